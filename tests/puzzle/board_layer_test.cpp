// The board kept between frames: DrawBoard keeps what it drew and redraws
// only the cells that changed, kind by kind. Whatever happened since the
// last frame, it must show exactly what drawing every cell afresh, one call
// after another in the order of the board's drawing rule, shows.
#include <set>
#include <string>
#include <vector>

#include "media_harness.h"
#include "puzzle.h"
#include "puzzle_fixture.h"
#include "screens.h"

namespace {

using BoardLayerTest = PuzzleTest;

// The board's drawing rule, cell after cell, straight onto the screen.
void DrawBoardCallByCall() {
    SetDrawAlpha(1);
    SetDrawScale(1, 1);
    int n = Game.GridSize;
    for (int row = 0; row < n; row++) {
        for (int column = 0; column < n; column++) {
            int x0 = column * Game.TileWidth, y0 = row * Game.TileHeight;
            int cx = x0 + Game.TileWidth / 2, cy = y0 + Game.TileHeight / 2;
            int tile = Game.Board[column][row];
            if (tile == Game.TileCount - 1) {
                SetDrawColor(0, 0, 0);
                FillRect(x0, y0, Game.TileWidth, Game.TileHeight);
                SetDrawColor(255, 255, 255);
                continue;
            }
            std::string number = std::to_string(tile + 1);
            int width = StringWidth(number.c_str());
            DrawImageFrame(Game.PuzzleImage, x0, y0, tile);
            DrawImageFrame(Frames[Chosen.Difficulty], cx, cy, 0);
            SetDrawAlpha(0.5);
            SetDrawColor(0, 0, 0);
            SetDrawScale(2, 2);
            DrawString(number.c_str(), cx + 2 - width, cy - 12);
            SetDrawScale(1, 1);
            SetDrawAlpha(1);
            if (tile == column + row * n) {
                SetDrawColor(0, 255, 0);
            } else {
                SetDrawColor(255, 0, 0);
            }
            SetDrawScale(2, 2);
            DrawString(number.c_str(), cx - width, cy - 14);
            SetBlendMode(4);
            SetDrawScale(1, 1);
            DrawImageFrame(Frames[Chosen.Difficulty], cx, cy, 0);
            DrawImageFrame(Frames[Chosen.Difficulty], cx, cy, 0);
            SetDrawColor(255, 255, 255);
            SetBlendMode(3);
        }
    }
}

// The first row (from the top) where two shots differ, or -1.
int FirstDifferingRow(const Capture& a, const Capture& b, int fromRow = 0) {
    for (int y = fromRow; y < 480; y++) {
        for (int x = 0; x < 640; x++) {
            if (a.At(x, y) != b.At(x, y)) return y;
        }
    }
    return -1;
}

void ExpectAsDrawnAfresh(const std::string& what) {
    Capture kept = ShootDrawing(DrawBoard);
    Capture afresh = ShootDrawing(DrawBoardCallByCall);
    EXPECT_EQ(FirstDifferingRow(kept, afresh), -1) << what;
}

// One slide at a time, as in play: each changes two cells.
TEST_F(BoardLayerTest, EverySlideShowsAsIfTheBoardWereDrawnAfresh) {
    for (int difficulty = 0; difficulty < 4; difficulty++) {
        NewGame(difficulty, difficulty * 3);
        ExpectAsDrawnAfresh("solved board, n " + std::to_string(Game.GridSize));
        const int walk[] = {0, 0, 1, 1, 2, 1, 0, 3, 3, 2, 2, 1, 0, 0, 0, 1};
        for (int step = 0; step < 16; step++) {
            Slide({walk[step]});
            ApplyEdgeRule();
            ExpectAsDrawnAfresh("n " + std::to_string(Game.GridSize) + " after slide " + std::to_string(step));
        }
        // Back home again: every number green once more.
        for (int step = 15; step >= 0; step--) Slide({(walk[step] + 2) % 4});
        ExpectAsDrawnAfresh("n " + std::to_string(Game.GridSize) + " slid back home");
    }
}

// Many slides between two frames, as in the shuffle; and cells changed by
// hand, without a slide: the board alone decides what shows.
TEST_F(BoardLayerTest, ManyChangesBetweenTwoFramesShowAllAtOnce) {
    NewGame(3);
    DrawBoard();
    Slide({0, 0, 0, 1, 1, 2, 1, 0, 0, 3, 0, 1, 1, 1});
    ExpectAsDrawnAfresh("fourteen slides");
    std::swap(Game.Board[0][0], Game.Board[5][5]);
    std::swap(Game.Board[9][0], Game.Board[0][9]);
    ExpectAsDrawnAfresh("tiles swapped by hand");
    Game.Board[3][3] = Game.TileCount - 1;  // a second gap, drawn as the rule says
    ExpectAsDrawnAfresh("a cell turned into a gap");
}

// A new game replaces the board: another grid size, another picture at the
// same size, the same picture and size again after a played board.
TEST_F(BoardLayerTest, ANewGameShowsItsOwnBoardWhole) {
    struct Planned {
        int difficulty, picture;
        std::vector<int> slides;
    };
    const Planned games[] = {
        {0, 0, {0, 1}},       {3, 0, {0, 0, 1}},    {3, 4, {1, 0}},  {3, 4, {}},
        {3, 5, {0, 1, 2, 1}}, {1, 9, {1, 1, 0, 3}}, {2, 9, {0}},     {0, 0, {}},
    };
    for (const Planned& game : games) {
        NewGame(game.difficulty, game.picture);
        std::string what = "n " + std::to_string(Game.GridSize) + ", picture " + std::to_string(game.picture + 1);
        ExpectAsDrawnAfresh(what + ", solved");
        Slide(game.slides);
        ExpectAsDrawnAfresh(what + ", after " + std::to_string(game.slides.size()) + " slides");
    }
}

// Every frame of the shuffle shows the board of its moment, every changed
// cell already in its new place.
TEST_F(BoardLayerTest, EveryShuffleFrameShowsTheBoardOfItsMoment) {
    for (int difficulty : {0, 3}) {
        NewGame(difficulty, 2);
        DrawBoard();
        int frames = 0, differing = 0;
        onFrame = [&](int) {
            Capture shown = ReadBackBuffer();
            Capture afresh = ShootDrawing(DrawBoardCallByCall);
            frames++;
            differing += FirstDifferingRow(shown, afresh) >= 0;
        };
        ShuffleGame();
        onFrame = nullptr;
        EXPECT_EQ(frames, Game.TileCount + 1);  // every tenth of TileCount * 10 slides, and the last
        EXPECT_EQ(differing, 0) << "n " << Game.GridSize;
    }
}

// The wipe into a game uncovers the new board from the bottom: every row it
// has uncovered is the board's, at every step; the last step shows it whole.
TEST_F(BoardLayerTest, TheWipeIntoAGameUncoversTheNewBoard) {
    NewGame(0, 1);
    Slide({0, 1, 1});
    DrawBoard();  // the layer holds another game's board
    NewGame(3, 6);
    std::vector<int> badRows;
    int step = 0;
    onFrame = [&](int) {
        Capture shown = ReadBackBuffer();
        int uncovered = 480 - 24 * step;
        Capture afresh = ShootDrawing(DrawBoardCallByCall);
        int row = FirstDifferingRow(shown, afresh, uncovered);
        if (row >= 0) badRows.push_back(step);
        step++;
    };
    WipeTitleToGame();
    onFrame = nullptr;
    EXPECT_EQ(step, 21);
    EXPECT_TRUE(badRows.empty()) << "first step with a wrong board row: " << badRows.front();
}

// What is drawn, as the harness records it: a board that did not change is
// shown from what was kept; a slide redraws its two cells and nothing else.
TEST_F(BoardLayerTest, OnlyChangedCellsAreDrawnAgain) {
    harness::Options options;
    options.recordDraws = true;
    Restart(options);
    NewGame(3);
    auto callsOf = [](const std::function<void()>& draw) {
        size_t before = harness::DrawCalls().size();
        draw();
        std::vector<harness::DrawCall> calls(harness::DrawCalls().begin() + before, harness::DrawCalls().end());
        return calls;
    };
    auto piecesIn = [](const std::vector<harness::DrawCall>& calls) {
        std::set<std::pair<int, int>> cells;
        for (const harness::DrawCall& call : calls) {
            if (call.kind == harness::DrawCall::Image && call.source.rfind("images", 0) == 0)
                cells.insert({int(call.x), int(call.y)});
            if (call.kind == harness::DrawCall::Rect) cells.insert({int(call.x), int(call.y)});
        }
        return cells;
    };
    std::vector<harness::DrawCall> first = callsOf(DrawBoard);
    EXPECT_EQ(piecesIn(first).size(), 100u);
    std::vector<harness::DrawCall> again = callsOf(DrawBoard);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].source, "layer 1");
    Slide({0});
    std::vector<harness::DrawCall> slid = callsOf(DrawBoard);
    EXPECT_EQ(piecesIn(slid), (std::set<std::pair<int, int>>{{512, 432}, {576, 432}}));
    // The slid tile: piece, frame, shadow, number, two glows; the gap: one black rectangle.
    EXPECT_EQ(slid.size(), 6u + 1u + 1u);
}

}  // namespace
