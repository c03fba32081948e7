// A beginner's first puzzles, played whole by the switch-only player: the
// program started with a small grid among those offered (--grids, --grid)
// and, or not, a short shuffle (--shuffle), PLAY taken, the picture solved
// with taps of Space alone and the completion screen left.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "carer_options.h"
#include "front_script.h"
#include "media_harness.h"
#include "paths.h"
#include "player.h"
#include "puzzle.h"
#include "screens.h"

namespace {

constexpr int PlayPress = TitleFrame(100);  // play is lit in title frames 51 to 249

class EasierPuzzles : public CarerOptionsTest {};

TEST_F(EasierPuzzles, TheSwitchOnlyPlayerSolvesSmallGrids) {
    struct Row {
        std::vector<std::string> options;
        int grid;
        int slides;  // of the shuffle: the game's own is ten a tile
    };
    const Row table[] = {
        {{"--grids=2,3,4", "--grid=3", "--shuffle=10"}, 3, 10},
        {{"--grids=2,3"}, 2, 40},
        {{"--grids=2,3,4,5,6,8,10", "--grid=6", "--shuffle=30"}, 6, 30},
    };
    for (const Row& row : table) {
        std::string what = ::testing::PrintToString(row.options);
        StartProgramIn(SourcePath(""), false, 200000);
        UseCommandLine(row.options);
        DismissSplashes();
        harness::TapAt(PlayPress, 32);
        PlayerJoins();
        // Until the title is back, its intro over: the completion screen was left.
        harness::OnPresent([](int) {
            if (Player().gamesEnded == 1 && Front.TitleCounter == -300) throw StopRun{};
        });
        ASSERT_EQ(RunProgram(), RunEnd::Stopped) << what;

        EXPECT_EQ(Player().trouble, "") << what;
        EXPECT_EQ(Player().gamesSolved, 1) << what;
        EXPECT_EQ(Player().replans, 0) << what;
        EXPECT_EQ(Game.GridSize, row.grid) << what;
        EXPECT_EQ(Game.TileWidth, 640 / row.grid) << what;
        EXPECT_EQ(Game.TileHeight, 480 / row.grid) << what;
        // The shuffle was shown after slides 1, 11, 21 ... and at its end.
        std::vector<int> start = SoundFrames("incbin::shuffle.ogg");
        std::vector<int> stop = SoundFrames("incbin::shuffle.ogg", harness::SoundEvent::Stop);
        ASSERT_EQ(start.size(), 1u) << what;
        ASSERT_EQ(stop.size(), 1u) << what;
        EXPECT_EQ(stop[0] - start[0], (row.slides - 1) / 10 + 2) << what;
        EXPECT_EQ(static_cast<int>(SoundFrames("incbin::move.ogg").size()), Player().taps) << what;
        EXPECT_EQ(SoundFrames("incbin::fanfare.ogg").size(), 1u) << what;
        std::cout << "[ player   ] " << row.grid << " x " << row.grid << " after " << row.slides << " slides: "
                  << Player().taps << " moves, " << Clock.TimeText << "\n";
    }
}

}  // namespace
