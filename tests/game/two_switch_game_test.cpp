// A whole game with two switches, from the first splash to the completion
// screen and back to the title: a player who only steps (Return) and takes
// (Space), never waiting on the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "carer_options.h"
#include "front_script.h"
#include "media_harness.h"
#include "paths.h"
#include "player.h"
#include "puzzle.h"
#include "screens.h"

namespace {

constexpr int Space = 32, Return = 13;

class TwoSwitchGame : public CarerOptionsTest {};

// The arrow turns only on the frame of a press or right after a move (the
// edge rule turns it off a closed side); the game is solved and the
// completion screen left with the switch.
TEST_F(TwoSwitchGame, ScriptedPlayerSolvesA4x4GameByStepsAndTakesOnly) {
    StartProgramIn(SourcePath(""), false, 60000);
    UseCommandLine({"--scan=two-switch", "--grid=4", "--picture=2"});
    DismissSplashes();
    const int takePlay = TitleFrame(100);  // play is lit from title frame 51
    harness::TapAt(takePlay, Space);
    std::vector<std::pair<int, int>> shown;  // (frame, direction) on every frame of a game running
    int fanfare = -1;
    bool seenTitleAgain = false;
    harness::OnPresent([&](int frame) {
        if (Game.GameResult == 0) shown.push_back({frame, Game.Direction});
        if (fanfare < 0 && !SoundFrames("incbin::fanfare.ogg").empty()) fanfare = frame;
        // Back on the title after the completion screen: enough seen.
        if (fanfare >= 0 && frame > fanfare + 100 && Front.TitleCounter == -300) seenTitleAgain = true;
        if (seenTitleAgain) throw StopRun{};
    });
    PlayerJoinsWithTwoSwitches(Return);

    ASSERT_EQ(RunProgram(), RunEnd::Stopped);
    EXPECT_TRUE(Player().trouble.empty()) << Player().trouble;
    EXPECT_EQ(Player().gamesSolved, 1);
    EXPECT_GE(fanfare, 0);
    // From the player's first look at the board (the shuffle has ended).
    std::vector<int> turns;
    for (size_t k = 1; k < shown.size(); k++) {
        if (shown[k].first > Player().firstPlayFrame && shown[k].second != shown[k - 1].second)
            turns.push_back(shown[k].first);
    }
    ASSERT_FALSE(turns.empty());
    // Every turn of the arrow came with a press: a step shows on its own
    // frame; a move, as its press ends, may turn the arrow off a closed side.
    const std::vector<int>& presses = Player().pressFrames;
    for (int turn : turns) {
        bool pressed = false;
        for (int back = 0; back <= 2; back++)
            pressed = pressed || std::find(presses.begin(), presses.end(), turn - back) != presses.end();
        EXPECT_TRUE(pressed) << "the arrow turned at frame " << turn << " with no press";
    }
    // The clock's ticks never turned it: each is low.
    for (const harness::SoundEvent& event : harness::SoundEvents()) {
        if (event.kind == harness::SoundEvent::Rate && event.rate == 1.0 &&
            event.sound.find("tick.ogg") != std::string::npos) {
            EXPECT_NE(std::find(presses.begin(), presses.end(), event.frame), presses.end())
                << "a turning tick at frame " << event.frame << " with no step";
        }
    }
}

}  // namespace
