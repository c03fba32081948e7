// The board on screen: each tile's piece of the picture under its frame, its
// number, and the colour that tells whether the tile is home: green when it
// is, red when it is not, on the number and as a glow along the frame.
//
// Every cell is drawn by one rule, in this order: its piece, the frame over
// it, the number's shadow, the number in green or red, and the frame added
// twice in that colour; the gap is a black cell. Drawn cell after cell that
// is some six hundred draws, switching between blendings a few hundred times,
// which costs more than a whole frame where the renderer has no graphics
// chip to lean on. Two things make it cheap without changing a pixel:
//
// - The board changes only when a tile slides. It is drawn into an
//   off-screen layer and shown from there; a DrawBoard redraws into the layer
//   only the cells whose tile changed since the layer was last drawn.
// - Cells never overlap, and the first thing drawn in a cell (its piece, or
//   the black of the gap) covers all of it, so a cell looks the same whatever
//   was drawn in the other cells before it. The cells being redrawn are
//   therefore drawn kind by kind: all pieces, all frames, all shadows, all
//   numbers, all glows. Each cell still gets its own calls in its own order
//   and in the drawing state the rule gives them, and the blending changes
//   a few times a board instead of a few hundred.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "puzzle.h"

static const int BoardLayer = 1;

// What the layer shows: the tile in each cell, row by row, and what those
// tiles were drawn with. No tiles when the layer shows nothing to keep.
struct DrawnBoardState {
    std::vector<int> Tiles;
    int TileWidth = 0, TileHeight = 0;
    Image Picture = nullptr, Frame = nullptr;
    bool Bold = false;
};
static DrawnBoardState Drawn;

void ForgetDrawnBoard() {
    Drawn = DrawnBoardState();
}

// The cells to draw into the layer: those that changed, or every one when
// the layer no longer shows this board's picture, frame and tile size.
static std::vector<int> CellsToDraw(int n) {
    bool sameLook = LayerIntact(BoardLayer) && Drawn.Tiles.size() == size_t(n * n) &&
                    Drawn.TileWidth == Game.TileWidth && Drawn.TileHeight == Game.TileHeight &&
                    Drawn.Picture == Game.PuzzleImage && Drawn.Frame == Frames[Chosen.Difficulty] &&
                    Drawn.Bold == Settings.BoldCues;
    std::vector<int> cells;
    for (int row = 0; row < n; row++) {
        for (int column = 0; column < n; column++) {
            int cell = column + row * n;
            if (!sameLook || Drawn.Tiles[cell] != Game.Board[column][row]) cells.push_back(cell);
        }
    }
    return cells;
}

static void RememberDrawnBoard(int n) {
    Drawn.Tiles.resize(n * n);
    for (int row = 0; row < n; row++) {
        for (int column = 0; column < n; column++) Drawn.Tiles[column + row * n] = Game.Board[column][row];
    }
    Drawn.TileWidth = Game.TileWidth;
    Drawn.TileHeight = Game.TileHeight;
    Drawn.Picture = Game.PuzzleImage;
    Drawn.Frame = Frames[Chosen.Difficulty];
    Drawn.Bold = Settings.BoldCues;
}

int BoldLineFor(int tileHeight) {
    return tileHeight / 24 > 2 ? tileHeight / 24 : 2;
}

// The outline's three bands together: black, yellow twice as wide, black.
static int BoldOutlineWidth() {
    return 4 * BoldLineFor(Game.TileHeight);
}

// The numbers are drawn at twice the font's size. With bold cues on the
// small tiles of 8 x 8 and 10 x 10 they are drawn at the font's own size,
// 16 pixels high: at twice it the badges would hide half the photo.
static int NumberScale() {
    return Settings.BoldCues && Game.TileHeight < 96 ? 1 : 2;
}

// With bold cues a number sits on an opaque black badge, on which the red of
// a tile away from home reads at better than 5 to 1 and the green at 15 to
// 1, whatever the picture behind. The badge leaves a margin of two font
// pixels round the digits, scaled with them.
// A part of the screen, in pixels.
struct BoardArea {
    int x, y, width, height;
};

static BoardArea BadgeArea(int tile, int centreX, int centreY) {
    std::string number = std::to_string(tile + 1);
    int scale = NumberScale();
    int width = StringWidth(number.c_str()) * scale;
    return {centreX - width / 2 - 2 * scale, centreY - 17 * scale / 2, width + 4 * scale, 19 * scale};
}

static void DrawBadge(int tile, int centreX, int centreY) {
    BoardArea badge = BadgeArea(tile, centreX, centreY);
    FillRect(badge.x, badge.y, badge.width, badge.height);
}

// The badge covers the number and its shadow.
static BoardArea NumberArea(int column, int row) {
    int x0 = column * Game.TileWidth, y0 = row * Game.TileHeight;
    return BadgeArea(Game.Board[column][row], x0 + Game.TileWidth / 2, y0 + Game.TileHeight / 2);
}

// ... and a home tile carries a tick, a shape that tells home without
// telling green from red. It sits in the tile's top-left corner just inside
// where the outline of the tile a press would move runs, so that the outline
// never hides it, and the number's badge in the middle leaves it room at
// every grid size.
static BoardArea HomeMarkArea(int column, int row) {
    int inset = BoldOutlineWidth();
    return {column * Game.TileWidth + inset, row * Game.TileHeight + inset, Game.TileHeight / 4,
            Game.TileHeight / 4};
}

static void DrawHomeMark(int column, int row) {
    BoardArea mark = HomeMarkArea(column, row);
    int x0 = mark.x, y0 = mark.y, side = mark.width;
    SetDrawColor(0, 0, 0);
    FillRect(x0, y0, side, side);
    SetDrawColor(0, 255, 0);
    int stroke = side / 6 > 2 ? side / 6 : 2;
    // The short stroke down to the right, then the long one up to the right.
    int left = x0 + side / 6, bottomX = x0 + side * 2 / 5, bottomY = y0 + side - side / 5 - stroke;
    for (int x = left; x <= bottomX; x++) FillRect(x, bottomY - (bottomX - x), stroke, stroke);
    for (int x = bottomX; x <= x0 + side - side / 6 - stroke; x++) FillRect(x, bottomY - (x - bottomX), stroke, stroke);
}

// With bold cues the gap is striped yellow on its black, diagonally: a dark
// tile or a dark part of a photo is never taken for it. The stripes are
// drawn a pixel row at a time, the renderer's rectangles being upright.
static int GapStripeWidth() {
    return Game.TileHeight / 8 > 3 ? Game.TileHeight / 8 : 3;
}

static void DrawGapStripes(int x0, int y0) {
    int width = GapStripeWidth(), period = 2 * width;
    SetDrawColor(255, 230, 0);
    for (int y = 0; y < Game.TileHeight; y++) {
        // Yellow where (x + y) mod period < width: each row's runs start
        // one pixel further left than the row above's.
        for (int start = -(y % period); start < Game.TileWidth; start += period) {
            int left = start > 0 ? start : 0;
            int right = start + width < Game.TileWidth ? start + width : Game.TileWidth;
            if (right > left) FillRect(x0 + left, y0 + y, right - left, 1);
        }
    }
}

// The number sits centred on the tile, with a soft shadow a font pixel down
// and right so it reads on light and dark pictures. StringWidth measures the
// text at scale 1.
static void DrawNumberShadow(int tile, int centreX, int centreY) {
    std::string number = std::to_string(tile + 1);
    int scale = NumberScale();
    DrawString(number.c_str(), centreX + scale - StringWidth(number.c_str()) * scale / 2, centreY - 6 * scale);
}

static void DrawNumber(int tile, int centreX, int centreY) {
    std::string number = std::to_string(tile + 1);
    int scale = NumberScale();
    DrawString(number.c_str(), centreX - StringWidth(number.c_str()) * scale / 2, centreY - 7 * scale);
}

// With bold cues the arrow is drawn whole and opaque, but never over the
// number of the tile it points from: five sixths of a tile high and at most
// 120 pixels, the 4 x 4's own arrow (on a 2 x 2 or 3 x 3 board a tile-high
// arrow would fill half the screen). Its tail reaches into that tile only
// across the outline, and no nearer than 2 pixels to the number's badge;
// its head lies out on the gap. Its centre starts where the plain arrow's
// is, on the edge between the two cells, and moves towards the gap by as
// much as that takes. Neither the number nor the tick is ever under it.
BoldArrow BoldArrowFor(int direction) {
    // By direction: left, up, right, down of the gap.
    static const int StepX[4] = {-1, 0, 1, 0}, StepY[4] = {0, -1, 0, 1};
    int width = Game.TileWidth, height = Game.TileHeight;
    int column = Game.GapX + StepX[direction], row = Game.GapY + StepY[direction];
    BoardArea number = NumberArea(column, row);
    int x0 = column * width, y0 = row * height;
    // How far the number lies from the edge the arrow crosses, and that edge's middle.
    int room = 0;
    double x = 0, y = 0;
    if (direction == DirectionLeft) {
        room = x0 + width - (number.x + number.width);
        x = x0 + width, y = y0 + height / 2;
    } else if (direction == DirectionUp) {
        room = y0 + height - (number.y + number.height);
        x = x0 + width / 2, y = y0 + height;
    } else if (direction == DirectionRight) {
        room = number.x - x0;
        x = x0, y = y0 + height / 2;
    } else {
        room = number.y - y0;
        x = x0 + width / 2, y = y0;
    }
    BoldArrow arrow;
    arrow.side = std::min(height * 5 / 6, 120);
    int reach = std::min(BoldOutlineWidth(), room - 2);
    double shift = std::max(0.0, arrow.side / 2.0 - reach);
    arrow.x = x - StepX[direction] * shift;
    arrow.y = y - StepY[direction] * shift;
    return arrow;
}

// Draws the given cells (column + row * n) by the rule above, kind by kind.
static void DrawCells(const std::vector<int>& cells, int n) {
    int gap = Game.TileCount - 1;
    std::vector<int> home, away, gaps;
    for (int cell : cells) {
        int tile = Game.Board[cell % n][cell / n];
        if (tile == gap) {
            gaps.push_back(cell);
        } else if (tile == cell) {
            home.push_back(cell);
        } else {
            away.push_back(cell);
        }
    }
    auto x0 = [](int cell, int n) { return cell % n * Game.TileWidth; };
    auto y0 = [](int cell, int n) { return cell / n * Game.TileHeight; };
    auto tileIn = [](int cell, int n) { return Game.Board[cell % n][cell / n]; };

    // The pieces, in the colour and blending the caller left (white, alpha
    // blending), and the black of the gap.
    for (const std::vector<int>* group : {&home, &away}) {
        for (int cell : *group) DrawImageFrame(Game.PuzzleImage, x0(cell, n), y0(cell, n), tileIn(cell, n));
    }
    if (!gaps.empty()) {
        SetDrawColor(0, 0, 0);
        for (int cell : gaps) FillRect(x0(cell, n), y0(cell, n), Game.TileWidth, Game.TileHeight);
        if (Settings.BoldCues) {
            for (int cell : gaps) DrawGapStripes(x0(cell, n), y0(cell, n));
        }
        SetDrawColor(255, 255, 255);
    }
    if (home.empty() && away.empty()) return;

    int halfX = Game.TileWidth / 2, halfY = Game.TileHeight / 2;
    for (const std::vector<int>* group : {&home, &away}) {
        for (int cell : *group) DrawImageFrame(Frames[Chosen.Difficulty], x0(cell, n) + halfX, y0(cell, n) + halfY, 0);
    }

    if (Settings.BoldCues) {
        SetDrawColor(0, 0, 0);
        for (const std::vector<int>* group : {&home, &away}) {
            for (int cell : *group) DrawBadge(tileIn(cell, n), x0(cell, n) + halfX, y0(cell, n) + halfY);
        }
    }
    SetDrawAlpha(0.5);
    SetDrawColor(0, 0, 0);
    SetDrawScale(NumberScale(), NumberScale());
    for (const std::vector<int>* group : {&home, &away}) {
        for (int cell : *group) DrawNumberShadow(tileIn(cell, n), x0(cell, n) + halfX, y0(cell, n) + halfY);
    }
    SetDrawScale(1, 1);
    SetDrawAlpha(1);

    SetDrawScale(NumberScale(), NumberScale());
    SetDrawColor(0, 255, 0);
    for (int cell : home) DrawNumber(tileIn(cell, n), x0(cell, n) + halfX, y0(cell, n) + halfY);
    SetDrawColor(255, 0, 0);
    for (int cell : away) DrawNumber(tileIn(cell, n), x0(cell, n) + halfX, y0(cell, n) + halfY);

    // The frame's border added twice in the number's colour makes the whole
    // tile's edge glow green or red, visible from across the room.
    SetBlendMode(AdditiveBlend);
    SetDrawScale(1, 1);
    SetDrawColor(0, 255, 0);
    for (int cell : home) {
        DrawImageFrame(Frames[Chosen.Difficulty], x0(cell, n) + halfX, y0(cell, n) + halfY, 0);
        DrawImageFrame(Frames[Chosen.Difficulty], x0(cell, n) + halfX, y0(cell, n) + halfY, 0);
    }
    SetDrawColor(255, 0, 0);
    for (int cell : away) {
        DrawImageFrame(Frames[Chosen.Difficulty], x0(cell, n) + halfX, y0(cell, n) + halfY, 0);
        DrawImageFrame(Frames[Chosen.Difficulty], x0(cell, n) + halfX, y0(cell, n) + halfY, 0);
    }
    SetDrawColor(255, 255, 255);
    SetBlendMode(AlphaBlend);
    if (Settings.BoldCues) {
        for (int cell : home) DrawHomeMark(cell % n, cell / n);
        SetDrawColor(255, 255, 255);
    }
}

void DrawBoard() {
    SetDrawAlpha(1);
    SetDrawScale(1, 1);
    // The side comes from the tile count set up with the board, and the gap
    // and the tiles at home are told by the numbers in the cells, never by
    // GapX and GapY: the screen shows what the cells hold.
    int n = static_cast<int>(std::sqrt(static_cast<double>(Game.TileCount)));
    std::vector<int> cells = CellsToDraw(n);
    // Turning to the layer and back costs the renderer a good part of a frame
    // of its own, so it is done only when there is something to redraw.
    if (cells.empty() || SetDrawTarget(BoardLayer)) {
        if (!cells.empty()) {
            DrawCells(cells, n);
            RememberDrawnBoard(n);
            SetDrawTarget(0);
        }
        SetDrawColor(255, 255, 255);
        SetBlendMode(AlphaBlend);
        ShowLayer(BoardLayer, 0, 0);
    } else {
        // A display without layers: every cell, straight onto the screen.
        std::vector<int> all(n * n);
        for (int cell = 0; cell < n * n; cell++) all[cell] = cell;
        DrawCells(all, n);
        SetDrawColor(255, 255, 255);
        SetBlendMode(AlphaBlend);
    }
}
