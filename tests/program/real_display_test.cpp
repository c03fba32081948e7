// The real display path in a real window, without the game: a small program
// (tests/tools/real_display.cpp) opens the display, presents, and ends
// cleanly through ExitProgram; ends cleanly on SIGTERM too; and dies of a
// crash without hanging. And the drawing tests whose subject is a shortcut
// the renderer could take differently from SDL's software renderer
// (off-screen layers, sampling without filtering, drawing only what is not
// transparent, not blending what is opaque), run again on the real
// display's renderer: OpenGL on llvmpipe here.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <ostream>
#include <regex>
#include <string>

#include "real_fixture.h"

namespace {

using namespace real;

class RealDisplay : public RealProgram {
protected:
    void Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        ASSERT_NO_FATAL_FAILURE(StartX());
        Launch launch;
        launch.program = BuiltTool("real_display");
        launch.args = args;
        launch.set = GameEnvironment(home);
        launch.set.insert(launch.set.end(), env.begin(), env.end());
        launch.unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
        launch.display = &session.x;
        ASSERT_EQ(StartProgram(session.game, launch), "");
    }
};

TEST_F(RealDisplay, PresentsAndEndsThroughExitProgram) {
    ASSERT_NO_FATAL_FAILURE(Start({}));
    ASSERT_TRUE(WaitForEnd(session.game)) << "it did not end";
    EXPECT_EQ(session.game.status, 0);
    // The pace it prints is for the reader: a frame's wall time depends on
    // how busy the machine is, so the pace is the benchmark's to measure.
    EXPECT_TRUE(std::regex_search(Output(session.game), std::regex("(^|\n)interval_ms=[0-9.]+\n")))
        << "it printed no frame interval: " << Output(session.game);
}

// SDL would make SIGTERM a quit event, which the game ignores; the program
// ends with status 0 instead, the desktop's mode given back.
TEST_F(RealDisplay, EndsCleanlyOnSigtermWhilePresenting) {
    ASSERT_NO_FATAL_FAILURE(Start({"--until-signal"}));
    ASSERT_TRUE(WaitUntil([&] { return Output(session.game).find("presenting") != std::string::npos || Ended(session.game); }));
    ASSERT_FALSE(Ended(session.game)) << "it ended by itself";
    kill(session.game.pid, SIGTERM);
    ASSERT_TRUE(WaitForEnd(session.game)) << "still running after SIGTERM";
    EXPECT_EQ(session.game.status, 0);
}

// A crash still ends the program, restoring the desktop on its way, with the
// crash's own status rather than a hang. (Under the address checker, which
// would report the fault itself and exit 1, the signal is let through.)
TEST_F(RealDisplay, ACrashEndsItWithTheCrashsStatus) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string options = std::string(asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0:handle_segv=0";
    ASSERT_NO_FATAL_FAILURE(Start({"--crash"}, {"ASAN_OPTIONS=" + options}));
    ASSERT_TRUE(WaitForEnd(session.game)) << "it hangs";
    EXPECT_EQ(session.game.status, 128 + SIGSEGV);
}

// On a display of the game's own size the frame is drawn on the window; on
// a larger one on a 640 x 480 texture scaled to it, which the tests' reading
// of pixels reads: every pixel the same either way.
struct Display {
    int width, height;
};

void PrintTo(const Display& display, std::ostream* out) {
    *out << display.width << " x " << display.height;
}

class RealRenderer : public RealDisplay, public ::testing::WithParamInterface<Display> {};

TEST_P(RealRenderer, DrawingShortcutsHold) {
    ASSERT_NO_FATAL_FAILURE(StartX(GetParam().width, GetParam().height));
    Launch launch;
    launch.program = BuiltTool("media_tests");
    launch.args = {"--gtest_filter=Layers.*:Shortcuts.*", "--gtest_brief=1"};
    launch.set = GameEnvironment(home);
    launch.set.push_back("SCANSLIDE_TEST_REAL_DISPLAY=1");
    launch.unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
    launch.display = &session.x;
    ASSERT_EQ(StartProgram(session.game, launch), "");
    ASSERT_TRUE(WaitForEnd(session.game)) << "the drawing tests did not end";
    std::string out = Output(session.game);
    EXPECT_EQ(session.game.status, 0) << out;
    std::smatch passed;
    ASSERT_TRUE(std::regex_search(out, passed, std::regex("\\[  PASSED  \\] ([0-9]+) test"))) << out;
    EXPECT_GT(std::stoi(passed[1]), 0) << "no drawing test ran";
    EXPECT_EQ(out.find("[  SKIPPED ]"), std::string::npos) << "drawing tests were skipped on the real display";
}

INSTANTIATE_TEST_SUITE_P(Displays, RealRenderer, ::testing::Values(Display{640, 480}, Display{1920, 1080}),
                         [](const ::testing::TestParamInfo<Display>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
