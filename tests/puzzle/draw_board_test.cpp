// The board on screen, read back pixel by pixel: the test pictures tell
// which piece of which picture every pixel came from.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "puzzle.h"
#include "puzzle_fixture.h"

namespace {

using DrawBoardTest = PuzzleTest;

const uint32_t PureGreen = 0x00FF00;
const uint32_t PureRed = 0xFF0000;

// The picture's pixel that the piece `frame` shows at (dx, dy) of its cell.
uint32_t PiecePixel(int frame, int dx, int dy) {
    int n = Game.GridSize;
    return PictureColour(Chosen.PictureIndex + 1, (frame % n) * Game.TileWidth + dx,
                         (frame / n) * Game.TileHeight + dy);
}

// The tile frame's border is at most two pixels wide.
bool OnBorder(int dx, int dy) {
    return dx < 2 || dy < 2 || dx >= Game.TileWidth - 2 || dy >= Game.TileHeight - 2;
}

// Where a number of up to two digits and its shadow may fall in a cell.
bool NearNumber(int dx, int dy) {
    int cx = Game.TileWidth / 2, cy = Game.TileHeight / 2;
    return dx >= cx - 16 && dx < cx + 18 && dy >= cy - 14 && dy < cy + 20;
}

struct NumberPixels {
    int green = 0, red = 0, astray = 0;  // astray: pure colour outside the number's box
};

NumberPixels CountNumberPixels(const Capture& shot, int column, int row, int tile) {
    NumberPixels count;
    int x0 = column * Game.TileWidth, y0 = row * Game.TileHeight;
    int cx = x0 + Game.TileWidth / 2, cy = y0 + Game.TileHeight / 2;
    int halfWidth = 8 * static_cast<int>(std::to_string(tile + 1).size());
    for (int dy = 0; dy < Game.TileHeight; dy++) {
        for (int dx = 0; dx < Game.TileWidth; dx++) {
            if (OnBorder(dx, dy)) continue;
            int x = x0 + dx, y = y0 + dy;
            uint32_t pixel = shot.At(x, y);
            if (pixel != PureGreen && pixel != PureRed) continue;
            if (pixel == PureGreen) count.green++;
            if (pixel == PureRed) count.red++;
            if (x < cx - halfWidth || x >= cx + halfWidth || y < cy - 14 || y >= cy + 18) count.astray++;
        }
    }
    return count;
}

// One cell as the board says it should look: the gap solid black; a tile
// showing its own piece of the picture, and its number in green at home and
// in red elsewhere, inside the number's box.
void ExpectCellDrawn(const Capture& shot, int column, int row) {
    int x0 = column * Game.TileWidth, y0 = row * Game.TileHeight;
    int tile = Game.Board[column][row];
    std::string where = "n " + std::to_string(Game.GridSize) + ", cell (" + std::to_string(column) + ", " +
                        std::to_string(row) + ") holding " + std::to_string(tile);
    if (tile == Game.TileCount - 1) {
        for (int dy = 0; dy < Game.TileHeight; dy++) {
            for (int dx = 0; dx < Game.TileWidth; dx++) {
                ASSERT_EQ(shot.At(x0 + dx, y0 + dy), 0u) << where << " at " << dx << ", " << dy;
            }
        }
        return;
    }
    for (int dy = 0; dy < Game.TileHeight; dy++) {
        for (int dx = 0; dx < Game.TileWidth; dx++) {
            if (OnBorder(dx, dy) || NearNumber(dx, dy)) continue;
            ASSERT_EQ(shot.At(x0 + dx, y0 + dy), PiecePixel(tile, dx, dy)) << where << " at " << dx << ", " << dy;
        }
    }
    NumberPixels count = CountNumberPixels(shot, column, row, tile);
    bool home = tile == column + row * Game.GridSize;
    EXPECT_GT(home ? count.green : count.red, 0) << where;
    EXPECT_EQ(home ? count.red : count.green, 0) << where;
    EXPECT_EQ(count.astray, 0) << where;
}

// At every size, on a board with the gap inside and several tiles away from
// home, each cell lands on its own rectangle: together they fill 640 x 480.
TEST_F(DrawBoardTest, EveryCellShowsItsPieceAndNumberAtEveryGridSize) {
    for (int difficulty = 0; difficulty < 4; difficulty++) {
        NewGame(difficulty);
        Slide({0, 0, 1, 1, 2, 3, 0, 1, 1, 2});
        Capture shot = ShootDrawing(DrawBoard);
        for (int row = 0; row < Game.GridSize; row++) {
            for (int column = 0; column < Game.GridSize; column++) ExpectCellDrawn(shot, column, row);
        }
        // Drawn over a white screen instead of a cleared one, not a pixel
        // of the white is left: the board covers every pixel itself.
        Capture overWhite = ShootDrawing([] {
            FillRect(0, 0, 640, 480);
            DrawBoard();
        });
        EXPECT_TRUE(overWhite.pixels == shot.pixels) << "n " << Game.GridSize;
        // The solved board: the gap is the bottom-right cell, reaching the
        // screen's last column and row.
        NewGame(difficulty);
        shot = ShootDrawing(DrawBoard);
        for (int row = 0; row < Game.GridSize; row++) {
            for (int column = 0; column < Game.GridSize; column++) ExpectCellDrawn(shot, column, row);
        }
        EXPECT_EQ(shot.At(639, 479), 0u);
        EXPECT_EQ(shot.At(640 - Game.TileWidth, 480 - Game.TileHeight), 0u);
    }
}

// The placement worked out for cell (1, 2) of the 4 x 4 grid: "10" in green
// at (224, 286) with its shadow at (226, 288), and "5" in red at (232, 286)
// with its shadow at (234, 288). The platform's own font shows where each
// glyph pixel must be.
TEST_F(DrawBoardTest, NumberAndShadowSitWhereTheExamplePutsThem) {
    struct Row {
        int frame;
        std::string text;
        int x, y;
        uint32_t colour;
    };
    const Row table[] = {{9, "10", 224, 286, PureGreen}, {4, "5", 232, 286, PureRed}};
    for (const Row& row : table) {
        NewGame(0);
        // Swap the wanted frame into cell (1, 2); the drawing reads only the board.
        Game.Board[row.frame % 4][row.frame / 4] = Game.Board[1][2];
        Game.Board[1][2] = row.frame;
        std::vector<char> number = TextMask(row.text, row.x, row.y);
        std::vector<char> shadow = TextMask(row.text, row.x + 2, row.y + 2);
        Capture shot = ShootDrawing(DrawBoard);
        int numberPixels = 0;
        for (int y = 240; y < 360; y++) {
            for (int x = 160; x < 320; x++) {
                size_t i = y * 640 + x;
                uint32_t pixel = shot.pixels[i];
                if (number[i]) {
                    numberPixels++;
                    EXPECT_EQ(pixel, row.colour) << row.text << " at " << x << ", " << y;
                } else if (shadow[i]) {
                    // Black at half opacity over the piece.
                    uint32_t piece = PiecePixel(row.frame, x - 160, y - 240);
                    EXPECT_NEAR(Red(pixel), Red(piece) / 2, 2) << row.text << " shadow at " << x << ", " << y;
                    EXPECT_NEAR(Green(pixel), Green(piece) / 2, 2) << row.text << " shadow at " << x << ", " << y;
                    EXPECT_NEAR(Blue(pixel), Blue(piece) / 2, 2) << row.text << " shadow at " << x << ", " << y;
                } else if (!OnBorder(x - 160, y - 240)) {
                    EXPECT_EQ(pixel, PiecePixel(row.frame, x - 160, y - 240))
                        << row.text << ": stray pixel at " << x << ", " << y;
                }
            }
        }
        EXPECT_GT(numberPixels, 20) << row.text;
    }
}

// Tile 15 slid out of its home turns red, number and glow, and green again
// when it slides back. The glow is the frame overlay added twice in the
// number's colour: at the same spots of the same piece, the home tile has
// twice the overlay's green added and the stray one twice its red.
TEST_F(DrawBoardTest, SlidingATileOutOfItsHomeTurnsItRedAndBackGreen) {
    NewGame(0);
    Capture overlay = ShootDrawing([] { DrawImageFrame(Frames[0], 80, 60, 0); });
    Capture home = ShootDrawing(DrawBoard);
    Slide({0});
    Capture away = ShootDrawing(DrawBoard);
    Slide({2});
    Capture back = ShootDrawing(DrawBoard);

    NumberPixels atHome = CountNumberPixels(home, 2, 3, 14);
    EXPECT_GT(atHome.green, 0);
    EXPECT_EQ(atHome.red, 0);
    NumberPixels moved = CountNumberPixels(away, 3, 3, 14);
    EXPECT_GT(moved.red, 0);
    EXPECT_EQ(moved.green, 0);
    EXPECT_EQ(moved.red, atHome.green);
    EXPECT_TRUE(back.pixels == home.pixels);

    int glowing = 0;
    for (int dy = 0; dy < 120; dy++) {
        for (int dx = 0; dx < 160; dx++) {
            if (NearNumber(dx, dy)) continue;
            uint32_t h = home.At(320 + dx, 360 + dy), a = away.At(480 + dx, 360 + dy), o = overlay.At(dx, dy);
            std::string at = std::to_string(dx) + ", " + std::to_string(dy);
            // Untinted channels stay as the piece under the overlay makes them.
            EXPECT_EQ(Blue(h), Blue(a)) << at;
            EXPECT_NEAR(Red(a) - Red(h), std::min(255 - Red(h), 2 * Red(o)), 2) << at;
            EXPECT_NEAR(Green(h) - Green(a), std::min(255 - Green(a), 2 * Green(o)), 2) << at;
            glowing += Red(a) > Red(h) + 4;
        }
    }
    EXPECT_GT(glowing, 100);
}

// Whatever the last cell was, the board leaves white, opaque, unscaled alpha
// blending behind: the next image drawn without setting anything shows as
// it is, and at half opacity it mixes evenly with the board.
TEST_F(DrawBoardTest, LeavesTheDrawingStateForAnUntintedAlphaBlendedImage) {
    const std::vector<int> walks[] = {{}, {0}, {0, 1, 1}};
    for (const std::vector<int>& walk : walks) {
        NewGame(0);
        Slide(walk);
        std::string what = "after " + std::to_string(walk.size()) + " slides";
        Capture plain = ShootDrawing([] {
            DrawBoard();
            DrawImageFrame(Game.PictureImage, 320, 240, 0);
        });
        for (int y = 0; y < 480; y += 3) {
            for (int x = 0; x < 640; x += 3) {
                uint32_t pixel = plain.At(x, y), expected = PictureColour(1, x, y);
                ASSERT_NEAR(Red(pixel), Red(expected), 1) << what << " at " << x << ", " << y;
                ASSERT_NEAR(Green(pixel), Green(expected), 1) << what << " at " << x << ", " << y;
                ASSERT_NEAR(Blue(pixel), Blue(expected), 1) << what << " at " << x << ", " << y;
            }
        }
        Capture board = ShootDrawing(DrawBoard);
        Capture mixed = ShootDrawing([] {
            DrawBoard();
            SetDrawAlpha(0.5);
            DrawImageFrame(Game.PictureImage, 320, 240, 0);
        });
        for (int y = 0; y < 480; y += 3) {
            for (int x = 0; x < 640; x += 3) {
                uint32_t under = board.At(x, y), over = PictureColour(1, x, y), pixel = mixed.At(x, y);
                ASSERT_NEAR(Red(pixel), (Red(under) + Red(over)) / 2, 2) << what << " at " << x << ", " << y;
                ASSERT_NEAR(Green(pixel), (Green(under) + Green(over)) / 2, 2) << what << " at " << x << ", " << y;
                ASSERT_NEAR(Blue(pixel), (Blue(under) + Blue(over)) / 2, 2) << what << " at " << x << ", " << y;
            }
        }
    }
}

}  // namespace
