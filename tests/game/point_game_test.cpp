// A whole game by pointing (--point=tap), from the first splash to the
// title again: the title's PLAY clicked, every move a click on the tile that
// is to slide, never a wait for the arrow, and the completion screen left
// with a click on the picture.
#include <gtest/gtest.h>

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

class PointGame : public CarerOptionsTest {};

TEST_F(PointGame, ScriptedPlayerSolvesA4x4ByClickingTheTilesAlone) {
    StartProgramIn(SourcePath(""), false, 60000);
    UseCommandLine({"--point=tap", "--grid=4", "--picture=3"});
    DismissSplashes();
    // PLAY at rest, clicked while the scan lights QUIT (title frame 460 + 200).
    harness::ClickAt(TitleFrame(660), 170, 320);
    int fanfare = -1;
    harness::OnPresent([&](int frame) {
        if (fanfare < 0 && !SoundFrames("incbin::fanfare.ogg").empty()) fanfare = frame;
        if (fanfare >= 0 && frame > fanfare + 100 && Front.TitleCounter == -300) throw StopRun{};
    });
    PlayerJoinsPointing();

    ASSERT_EQ(RunProgram(), RunEnd::Stopped);
    EXPECT_TRUE(Player().trouble.empty()) << Player().trouble;
    EXPECT_EQ(Player().gamesSolved, 1);
    EXPECT_EQ(Player().replans, 0);
    EXPECT_GT(Player().taps, 0);
    // Every move was a click's: as many move sounds in play as clicks on tiles.
    int movesInPlay = 0;
    for (int frame : SoundFrames("incbin::move.ogg"))
        movesInPlay += frame >= Player().firstPlayFrame && frame <= Player().lastEndFrame;
    EXPECT_EQ(movesInPlay, Player().taps);
    // Each move in the frame of its click, three frames apart at most per tile.
    EXPECT_LE(Player().lastEndFrame - Player().firstPlayFrame, 3 * Player().taps + 3);
}

}  // namespace
