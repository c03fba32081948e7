// A whole game with one switch stepping (--scan=step), from the title to the
// completion screen: a press lights the next way round the gap, a pause
// moves the tile. The player never waits on the clock, and no tick of it is
// heard, since time moves nothing in this style.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "carer_options.h"
#include "front_script.h"
#include "media_harness.h"
#include "paths.h"
#include "player.h"
#include "puzzle.h"
#include "screens.h"

namespace {

constexpr int Space = 32;

class StepGame : public CarerOptionsTest {};

TEST_F(StepGame, ScriptedPlayerSolvesA4x4ByPressesAndPauses) {
    StartProgramIn(SourcePath(""), false, 200000);
    UseCommandLine({"--scan=step", "--dwell=1", "--grid=4", "--picture=2"});
    DismissSplashes();
    // PLAY is lit first: round the three entries and back, then the pause.
    for (int k = 0; k < 3; k++) harness::TapAt(TitleFrame(60 + 10 * k), Space);
    int fanfare = -1;
    harness::OnPresent([&](int frame) {
        if (fanfare < 0 && !SoundFrames("incbin::fanfare.ogg").empty()) fanfare = frame;
        if (fanfare >= 0 && frame > fanfare + 20) throw StopRun{};
    });
    PlayerJoinsStepping();
    ASSERT_EQ(RunProgram(), RunEnd::Stopped);
    EXPECT_TRUE(Player().trouble.empty()) << Player().trouble;
    EXPECT_EQ(Player().gamesSolved, 1);
    ASSERT_GT(Player().taps, 0);
    double perMove = double(Player().pressFrames.size()) / Player().taps;
    std::printf("step style, 4 x 4: %d moves, %zu presses, %.2f presses a move\n", Player().taps,
                Player().pressFrames.size(), perMove);
    // A move the same way as the last is one press and the pause, not a
    // round of the arrow: about a third of the moves are such.
    EXPECT_LE(perMove, 2.0);
    // The clock counted in silence: every tick heard was a step.
    for (const harness::SoundEvent& event : harness::SoundEvents()) {
        if (event.kind == harness::SoundEvent::Rate && event.sound.find("tick.ogg") != std::string::npos &&
            event.frame > Player().firstPlayFrame && event.frame < fanfare) {
            EXPECT_EQ(event.rate, 1.0) << "a tick of the clock at frame " << event.frame;
        }
    }
}

}  // namespace
