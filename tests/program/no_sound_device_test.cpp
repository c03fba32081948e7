// The real program with no sound device: SDL's dummy driver, a driver that
// does not exist, and ALSA on a machine without a sound card. Every sound
// call must go on silently while the game plays: both splashes, the title, a
// game (the shuffle noise, the ticks, a tile moved), Escape back to the
// title and Escape to end, with status 0. The program is a copy in a folder
// of its own, started from another folder, and neither folder may change:
// the game writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "paths.h"
#include "real_fixture.h"

namespace {

using namespace real;

class PlaysOnSilently : public RealProgram, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlaysOnSilently, ThroughAWholeGame) {
    std::string program = ProgramCopy("", true);
    std::string programFolder = std::filesystem::path(program).parent_path();
    std::string startedFrom = Folder("started-from");
    std::vector<std::string> programBefore = ListTree(programFolder), startedBefore = ListTree(startedFrom);

    ASSERT_NO_FATAL_FAILURE(StartX());
    ASSERT_NO_FATAL_FAILURE(StartGame(program, {}, {std::string("SDL_AUDIODRIVER=") + GetParam()}, startedFrom));
    ASSERT_TRUE(PassSplashes(session)) << "the splash screens did not show and go";
    ASSERT_TRUE(ReachBoard(session)) << "no game was reached";
    ASSERT_TRUE(MoveATile(session)) << "no tile moved";
    // The board stands still between moves, where the title turns.
    ASSERT_TRUE(ScreenKeepsStill(session)) << "the screen kept moving where the board should stand still";
    Capture board = FrameOf(session.look);
    KeepLook("board");

    // Escape abandons the game; the title comes back, turning.
    Tap(session.x, "Escape");
    ASSERT_TRUE(WaitForScreen(session, ShowsTitle)) << "Escape did not go back to the title";
    ASSERT_TRUE(ScreenTurns(session)) << "the title does not turn";
    KeepLook("title");
    EXPECT_GT(ShareDiffering(board, FrameOf(session.look), 25), 0.38) << "the board looks like the title";

    ASSERT_TRUE(EscapeUntilEnd(session)) << "Escape on the title did not end it";
    EXPECT_EQ(session.game.status, 0);
    EXPECT_EQ(ListTree(programFolder), programBefore) << "the program's folder changed";
    EXPECT_EQ(ListTree(startedFrom), startedBefore) << "the folder it was started from changed";
}

INSTANTIATE_TEST_SUITE_P(NoSoundDevice, PlaysOnSilently, ::testing::Values("dummy", "no-such-driver", "alsa"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

}  // namespace
