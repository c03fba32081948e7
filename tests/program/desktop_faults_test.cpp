// The real program under a desktop that misbehaves, each case on an X server
// of its own:
// - a missing picture where the system's message box cannot be shown (a bare
//   X server has no helper for it): the message must appear on the game's
//   own screen and on standard error, a key must end it, and the status
//   must be 1;
// - the X server killed while the game runs: the program must end by itself
//   with a status of its own and a message, not hang;
// - SIGHUP, SIGTERM and SIGINT on the first splash screen (waiting for a
//   key), the title, the board and while the message is shown: each a clean
//   end, status 0, and the screen left at the size it had.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "real_fixture.h"

namespace {

using namespace real;

class DesktopFaults : public RealProgram {};

TEST_F(DesktopFaults, AMissingPictureWithNoBoxIsShownOnTheGamesScreen) {
    ASSERT_NO_FATAL_FAILURE(StartX());
    ASSERT_NO_FATAL_FAILURE(StartGame(ProgramCopy("01.jpg")));
    ASSERT_TRUE(PassSplashes(session)) << "the splash screens did not show and go";
    ASSERT_TRUE(WaitUntil([&] { return SaidLine(session.game, MissingLine("01.jpg")) || Ended(session.game); }))
        << "the message never reached standard error";
    ASSERT_TRUE(WaitForScreen(session, ShowsMessage)) << "the message never showed on the screen";
    KeepLook("message");
    Tap(session.x, "x");
    ASSERT_TRUE(WaitForEnd(session.game)) << "a key did not end it";
    EXPECT_EQ(session.game.status, 1);
}

// Past the splash screens: every screen presents frames the same way, and it
// is there that the lost connection is met.
TEST_F(DesktopFaults, TheXServerKilledEndsTheProgramWithAMessage) {
    ASSERT_NO_FATAL_FAILURE(StartX());
    ASSERT_NO_FATAL_FAILURE(StartGame(ProgramCopy()));
    ASSERT_TRUE(PassSplashes(session)) << "the splash screens did not show and go";
    ASSERT_FALSE(Ended(session.game)) << "the program ended before its X server was killed";
    KillXServer(session.x);
    // The program's own bound is two seconds; this one only tells an end
    // from a hang on a machine that may be very busy.
    ASSERT_TRUE(WaitForEnd(session.game)) << "still running: it hangs";
    EXPECT_NE(session.game.status, 0);
    EXPECT_LT(session.game.status, 128) << "a signal's status, not a failure of its own";
    EXPECT_NE(("\n" + Errors(session.game)).find("\nScanSlide: "), std::string::npos)
        << "no message on standard error";
}

enum class Where { Splash, Title, Board, Message };

struct QuitSignal {
    Where where;
    int signal;
    const char* name;
};

void PrintTo(const QuitSignal& quit, std::ostream* out) {
    *out << quit.name;
}

class QuitSignals : public RealProgram, public ::testing::WithParamInterface<QuitSignal> {};

TEST_P(QuitSignals, EndTheProgramCleanlyLeavingTheScreenAsItWas) {
    const QuitSignal& quit = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartX());
    std::string sizeBefore = ScreenSizeNow(session.x);
    ASSERT_NO_FATAL_FAILURE(StartGame(ProgramCopy(quit.where == Where::Message ? "01.jpg" : "")));
    switch (quit.where) {
    case Where::Splash:
        // Waiting for its key.
        ASSERT_TRUE(WaitForScreen(session, ShowsFirstSplash)) << "never reached the first splash";
        break;
    case Where::Title:
        // Return passes a splash and does nothing on the title.
        ASSERT_TRUE(ReachTitle(session, "Return")) << "never reached the title";
        break;
    case Where::Board:
        ASSERT_TRUE(ReachTitle(session, "Return")) << "never reached the title";
        ASSERT_TRUE(ReachBoard(session)) << "never reached the board";
        break;
    case Where::Message:
        ASSERT_TRUE(PassSplashes(session)) << "the splash screens did not show and go";
        ASSERT_TRUE(WaitForScreen(session, ShowsMessage)) << "never reached the message";
        break;
    }
    kill(session.game.pid, quit.signal);
    ASSERT_TRUE(WaitForEnd(session.game)) << "still running after the signal";
    EXPECT_EQ(session.game.status, 0) << "not a clean end";
    EXPECT_EQ(ScreenSizeNow(session.x), sizeBefore) << "the screen was left at another size";
}

INSTANTIATE_TEST_SUITE_P(Screens, QuitSignals, ::testing::Values(
    QuitSignal{Where::Splash, SIGHUP, "SIGHUP_on_the_splash"},
    QuitSignal{Where::Splash, SIGTERM, "SIGTERM_on_the_splash"},
    QuitSignal{Where::Splash, SIGINT, "SIGINT_on_the_splash"},
    QuitSignal{Where::Title, SIGHUP, "SIGHUP_on_the_title"},
    QuitSignal{Where::Title, SIGTERM, "SIGTERM_on_the_title"},
    QuitSignal{Where::Title, SIGINT, "SIGINT_on_the_title"},
    QuitSignal{Where::Board, SIGHUP, "SIGHUP_on_the_board"},
    QuitSignal{Where::Board, SIGTERM, "SIGTERM_on_the_board"},
    QuitSignal{Where::Board, SIGINT, "SIGINT_on_the_board"},
    QuitSignal{Where::Message, SIGHUP, "SIGHUP_on_the_message"},
    QuitSignal{Where::Message, SIGTERM, "SIGTERM_on_the_message"},
    QuitSignal{Where::Message, SIGINT, "SIGINT_on_the_message"}),
    [](const ::testing::TestParamInfo<QuitSignal>& info) { return std::string(info.param.name); });

}  // namespace
