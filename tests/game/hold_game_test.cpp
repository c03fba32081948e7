// Held scanning (--scan=hold), for a player who can hold the switch but not
// time a press: the light moves on only while the switch is held, and
// letting go takes what is lit, on the title and on the board.
#include <gtest/gtest.h>

#include <cstdio>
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

constexpr int Space = 32;

class HoldGame : public CarerOptionsTest {};

// What letting go takes on the title, at the pace of 2 seconds: a step of
// 120 frames from the press on, and nothing moves while the switch is up.
TEST_F(HoldGame, TheTitleTakesWhatIsLitWhenLetGo) {
    struct Row {
        const char* what;
        std::vector<std::pair<int, int>> presses;  // (frames after the first, frames held)
        int taken;   // the entry taken by the first press: 0 PLAY, 1 OPTIONS, 2 QUIT
        RunEnd end;  // Exhausted: still running at the end
    };
    const Row table[] = {
        {"a quick press takes PLAY", {{0, 1}}, 0, RunEnd::Exhausted},
        {"held a little under a step: still PLAY", {{0, 118}}, 0, RunEnd::Exhausted},
        {"held a step: OPTIONS", {{0, 125}}, 1, RunEnd::Exhausted},
        {"held two steps: QUIT, and with no hold after it the title again", {{0, 245}}, 2, RunEnd::Exhausted},
        {"QUIT, then a hold that fills the bar ends the program", {{0, 245}, {300, 200}}, 2, RunEnd::Exited},
    };
    for (const Row& row : table) {
        const int first = TitleFrame(2000);  // long after the title came: nothing moved meanwhile
        StartProgramIn(SourcePath(""), false, first + 800);
        UseCommandLine({"--scan=hold", "--pace=2"});
        DismissSplashes();
        for (const auto& press : row.presses) harness::TapAt(first + press.first, Space, press.second);
        std::vector<std::pair<int, int>> taken;  // (frame, entry)
        int litBefore = -2;
        harness::OnPresent([&](int frame) {
            if (frame == first - 1) litBefore = Front.TitleChoice;
            if (frame > first - 100 && Front.Action >= 0 && (taken.empty() || taken.back().first != frame - 1))
                taken.emplace_back(frame, Front.Action);
        });
        EXPECT_EQ(RunProgram(), row.end) << row.what;
        EXPECT_EQ(litBefore, 0) << row.what << ": PLAY lit all the while before the press";
        ASSERT_FALSE(taken.empty()) << row.what;
        EXPECT_EQ(taken.front(), std::make_pair(first + row.presses[0].second, row.taken)) << row.what;
        EXPECT_EQ(SoundFrames("incbin::shuffle.ogg").empty(), row.taken != 0) << row.what;
        harness::Stop();
    }
}

TEST_F(HoldGame, ScriptedPlayerSolvesA4x4ByHoldingAndLettingGo) {
    StartProgramIn(SourcePath(""), false, 400000);
    UseCommandLine({"--scan=hold", "--pace=1", "--grid=4", "--picture=2"});
    DismissSplashes();
    harness::TapAt(TitleFrame(100), Space);  // PLAY, lit first
    int fanfare = -1;
    harness::OnPresent([&](int frame) {
        if (fanfare < 0 && !SoundFrames("incbin::fanfare.ogg").empty()) fanfare = frame;
        if (fanfare >= 0 && frame > fanfare + 20) throw StopRun{};
    });
    PlayerJoinsHolding();
    ASSERT_EQ(RunProgram(), RunEnd::Stopped);
    EXPECT_TRUE(Player().trouble.empty()) << Player().trouble;
    EXPECT_EQ(Player().gamesSolved, 1);
    ASSERT_GT(Player().taps, 0);
    // One press a move: a quick one where the arrow already points the way.
    EXPECT_EQ(Player().pressFrames.size(), size_t(Player().taps));
    std::printf("hold style, 4 x 4 at a pace of 1 s: %d moves, %.2f presses and %.2f s a move\n", Player().taps,
                double(Player().pressFrames.size()) / Player().taps,
                (fanfare - Player().firstPlayFrame) / 60.0 / Player().taps);
}

}  // namespace
