// The board for a player who points (--point=tap): a click on a tile in the
// gap's row or column slides it and every tile between it and the gap, one
// move a tile, in the frame the click lands in; a click anywhere else moves
// nothing; and holding on the board fills the bar that gives the game up.
#include <string>
#include <vector>

#include "carer_options.h"
#include "puzzle.h"
#include "puzzle_fixture.h"
#include "records.h"

namespace {

const int Escape = 27;

class PointPlay : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        UseCommandLine({"--point=tap"});
    }
    void TearDown() override {
        PuzzleTest::TearDown();
        UseCommandLine({});
    }
    // A 4 x 4 game with the gap one up from its corner, at (3, 2), and a
    // tile out of place beside it, so that no single click solves it.
    void NewGameWithGapAt32() {
        NewGame(0);
        Slide({0, 1, 2});  // the gap goes left, up and right again
        Game.Direction = 0;
    }
    int StartPlay() {
        StartClock();
        return harness::PresentedFrames();
    }
    bool GapShownAt(const Capture& shot, int column, int row) {
        int x = column * Game.TileWidth + Game.TileWidth / 2, y = row * Game.TileHeight + Game.TileHeight / 4;
        return shot.At(x, y) == 0;
    }
};

// The board as the player expects it after a click on cell (column, row):
// in the gap's row or column, the tiles from there to the gap shift one
// cell towards it and the gap takes the clicked cell.
std::vector<std::vector<int>> ShiftedTowardsTheGap(std::vector<std::vector<int>> board, int gapX, int gapY,
                                                   int column, int row) {
    int gap = board[gapX][gapY];
    if (row == gapY && column != gapX) {
        int step = column < gapX ? -1 : 1;
        for (int x = gapX; x != column; x += step) board[x][row] = board[x + step][row];
    } else if (column == gapX && row != gapY) {
        int step = row < gapY ? -1 : 1;
        for (int y = gapY; y != row; y += step) board[column][y] = board[column][y + step];
    } else {
        return board;
    }
    board[column][row] = gap;
    return board;
}

TEST_F(PointPlay, AClickSlidesTheLineFromTheTileToTheGapAndNothingElse) {
    struct Row {
        const char* what;
        int x, y;   // where the click lands
        int moves;  // tiles it slides
        int gapX, gapY;
    };
    // Tiles are 160 x 120; the gap is at (3, 2).
    const Row table[] = {
        {"the tile beside the gap, left", 2 * 160 + 80, 2 * 120 + 60, 1, 2, 2},
        {"the tile beside the gap, near its corner", 2 * 160 + 159, 2 * 120 + 119, 1, 2, 2},
        {"three tiles away in the gap's row", 10, 2 * 120 + 5, 3, 0, 2},
        {"two tiles up in the gap's column", 3 * 160 + 100, 10, 2, 3, 0},
        {"a diagonal tile", 2 * 160 + 80, 1 * 120 + 60, 0, 3, 2},
        {"a tile in neither line", 1 * 160 + 80, 3 * 120 + 60, 0, 3, 2},
        {"the gap itself", 3 * 160 + 80, 2 * 120 + 60, 0, 3, 2},
    };
    for (const Row& row : table) {
        NewGameWithGapAt32();
        const std::vector<std::vector<int>> before = Game.Board;
        std::vector<std::vector<int>> expected = ShiftedTowardsTheGap(before, 3, 2, row.x / 160, row.y / 120);
        int start = StartPlay();
        int click = start + 3;
        harness::ClickAt(click, row.x, row.y, 1);
        harness::TapAt(click + 4, Escape);
        CaptureFrames({click - 1, click});
        int movesBy = -1;
        onFrame = [&](int frame) {
            if (frame == click + 2) movesBy = Record.Moves;
        };
        size_t soundsBefore = harness::SoundEvents().size();
        PlayLoop();
        onFrame = nullptr;
        int moveSounds = 0;
        for (size_t k = soundsBefore; k < harness::SoundEvents().size(); k++) {
            const harness::SoundEvent& event = harness::SoundEvents()[k];
            if (event.kind == harness::SoundEvent::Play && event.sound.find("move.ogg") != std::string::npos) {
                EXPECT_EQ(event.frame, click) << row.what;
                moveSounds++;
            }
        }
        EXPECT_EQ(moveSounds, row.moves) << row.what;
        EXPECT_EQ(movesBy, row.moves) << row.what;
        EXPECT_EQ(Game.Board, expected) << row.what;
        EXPECT_EQ(Game.GapX, row.gapX) << row.what;
        EXPECT_EQ(Game.GapY, row.gapY) << row.what;
        // The frame the click lands in shows the board it left.
        EXPECT_TRUE(GapShownAt(shots[click - 1], 3, 2)) << row.what;
        EXPECT_TRUE(GapShownAt(shots[click], row.gapX, row.gapY)) << row.what;
        if (row.moves > 0) {
            EXPECT_FALSE(GapShownAt(shots[click], 3, 2)) << row.what;
        }
    }
}

// Held on the board, the pointer fills the give-up bar as the switch does:
// let go before the bar is full the game goes on, held through it the game
// is given up, on the tile or off it; with giving up switched off a hold
// does nothing more.
TEST_F(PointPlay, AHoldOnTheBoardGivesUpWhereTheCarerAllowsIt) {
    struct Row {
        const char* what;
        std::vector<std::string> options;
        int x, y;
        int held;
        bool endsByTheHold;  // given up by the hold, or later by Escape
        bool barShown;
    };
    const Row table[] = {
        {"a short hold on a tile", {"--point=tap"}, 2 * 160 + 80, 2 * 120 + 60, 10, false, false},
        {"held through the bar on a diagonal tile", {"--point=tap"}, 80, 60, 103, true, true},
        {"let go a frame before the bar is full", {"--point=tap"}, 80, 60, 102, false, true},
        {"held through the bar on the tile it moved", {"--point=tap"}, 2 * 160 + 80, 2 * 120 + 60, 103, true, true},
        {"giving up off", {"--point=tap", "--give-up-hold=off"}, 80, 60, 150, false, false},
    };
    for (const Row& row : table) {
        UseCommandLine(row.options);
        NewGameWithGapAt32();
        int start = StartPlay();
        int click = start + 3;
        harness::ClickAt(click, row.x, row.y, row.held);
        // The shortest hold that gives up, let go as the game ends, leaves
        // nothing in the script for the next row.
        if (!row.endsByTheHold) harness::TapAt(click + row.held + 5, Escape);
        bool barSeen = false;
        Capture panel = ShootDrawing([] { DrawImageFrame(ConfirmQuitImage, 320, 240, 0); });
        onFrame = [&](int) {
            barSeen = barSeen || (harness::Pixel(574, 240) == panel.At(574, 240) &&
                                  harness::Pixel(575, 250) == panel.At(575, 250));
        };
        PlayLoop();
        onFrame = nullptr;
        EXPECT_EQ(Game.GameResult, GameAbandoned) << row.what;
        // At the game's own timing the bar is full after 103 frames of holding.
        if (row.endsByTheHold) {
            EXPECT_EQ(harness::PresentedFrames(), click + 104) << row.what;
        } else {
            EXPECT_EQ(harness::PresentedFrames(), click + row.held + 5) << row.what;
        }
        EXPECT_EQ(barSeen, row.barShown) << row.what;
    }
}

}  // namespace
