// The real program where there is no display to show the game on: no X
// server at all, a video driver that does not exist, and an X display on
// which no renderer can be made (8 bits per pixel). Each time the program
// must say why on standard error and end with a status of its own, neither
// crashing nor hanging; where it can also show its message in a box, the
// box is dismissed as a user would and the program must then end.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "real_fixture.h"

namespace {

using namespace real;

struct DisplayFault {
    const char* name;
    int depth;           // the X server's bits per pixel; 0: no X server at all
    const char* driver;  // SDL_VIDEODRIVER, or null for SDL's own choice
};

void PrintTo(const DisplayFault& fault, std::ostream* out) {
    *out << fault.name;
}

class DisplayFaults : public RealProgram, public ::testing::WithParamInterface<DisplayFault> {};

TEST_P(DisplayFaults, EndTheProgramWithAMessageAndAStatusOfItsOwn) {
    const DisplayFault& fault = GetParam();
    Launch launch;
    launch.program = ProgramPath();
    launch.set = GameEnvironment(home);
    launch.unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
    if (fault.driver) launch.set.push_back(std::string("SDL_VIDEODRIVER=") + fault.driver);
    if (fault.depth) {
        ASSERT_NO_FATAL_FAILURE(StartX(1024, 768, fault.depth));
        launch.display = &session.x;
    }
    ASSERT_EQ(StartProgram(session.game, launch), "");
    if (fault.depth) {
        // Where it shows its message in a box, the box must be dismissed.
        std::string where;
        DismissMessage(session, where);
        std::cout << "the message: " << where << "\n";
    }
    // Without any X server there is nothing to dismiss: it must end by
    // itself. (SDL would fall back on its invisible off-screen driver, which
    // shows the game to nobody and waits for keys that cannot come.)
    ASSERT_TRUE(WaitForEnd(session.game)) << "still running: it hangs";
    EXPECT_NE(session.game.status, 0);
    EXPECT_LT(session.game.status, 124) << "a signal's status, or a crash's";
    EXPECT_NE(("\n" + Errors(session.game)).find("\nScanSlide: "), std::string::npos)
        << "no message on standard error";
}

INSTANTIATE_TEST_SUITE_P(Displays, DisplayFaults, ::testing::Values(
    DisplayFault{"no_display", 0, nullptr},
    DisplayFault{"no_such_video_driver", 0, "no-such-driver"},
    DisplayFault{"no_renderer_at_8_bits_per_pixel", 8, nullptr},
    DisplayFault{"no_such_video_driver_under_X", 24, "no-such-driver"}),
    [](const ::testing::TestParamInfo<DisplayFault>& info) { return std::string(info.param.name); });

}  // namespace
