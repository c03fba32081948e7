// The real program under a desktop that misbehaves, each case on an X server
// of its own:
// - a missing picture where the system's message box cannot be shown (a bare
//   X server has no helper for it): the message must appear on the game's
//   own screen and on standard error, a key must end it, and the status
//   must be 1;
// - the X server killed at any moment, from the program's first connection
//   to the board: the program must end by itself with status 1 and its line
//   on standard error, neither crashing nor hanging;
// - the game's window destroyed, closed or unmapped by another program: an
//   end with a line and status 1, a clean end, or a game that carries on;
// - a signal while the pictures load: the end comes there, not after them;
// - the cache folder full or read-only: the game starts and plays;
// - SIGHUP, SIGTERM and SIGINT on the first splash screen (waiting for a
//   key), the title, the board and while the message is shown: each a clean
//   end, status 0 (1 on the message, which tells of a failure), and the
//   screen left at the size it had.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "paths.h"
#include "real_fixture.h"

// After the tests' own headers, which Xlib's macros would trip over.
#include <X11/Xlib.h>

namespace {

using namespace real;
namespace fs = std::filesystem;

const std::string DisplayLostLine = "ScanSlide: the connection to the display was lost; the game ends.";

// Whether standard error holds a line of the program's own: the line that
// says why it ended.
bool SaidWhy(const Run& run) {
    return ("\n" + Errors(run)).find("\nScanSlide: ") != std::string::npos;
}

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

// The X server killed at every tenth of a second of the program's first
// three seconds: connecting, opening the window, making the renderer (where
// the OpenGL driver once crashed on the replies it no longer got), the
// first splash fading in and waiting for its key. Whatever the moment, the
// end is the program's own: status 1 and a line saying why, never a crash's
// status. The moments are chosen, not waited for: any of them must hold.
TEST_F(DesktopFaults, TheXServerKilledAtAnyMomentOfTheStartEndsItWithStatusOne) {
    std::string program = ProgramCopy();
    std::vector<std::string> faults;
    for (int ms = 0; ms <= 3000; ms += 100) {
        XServer x;
        ASSERT_EQ(StartXServer(x, 1024, 768), "") << "no X server";
        real::Run run;
        Launch launch;
        launch.program = program;
        launch.set = GameEnvironment(home);
        launch.unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
        launch.display = &x;
        ASSERT_EQ(StartProgram(run, launch), "");
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        KillXServer(x);
        if (!WaitForEnd(run)) {
            faults.push_back("at " + std::to_string(ms) + " ms: still running, it hangs");
            continue;
        }
        if (run.status != 1 || !SaidWhy(run))
            faults.push_back("at " + std::to_string(ms) + " ms: status " + std::to_string(run.status) +
                             ", standard error: " + Errors(run));
    }
    EXPECT_TRUE(faults.empty()) << [&] {
        std::string all;
        for (const std::string& fault : faults) all += fault + "\n";
        return all;
    }();
}

// Later on, while the pictures load, on the title and in a game: the lost
// connection is met wherever the program is, and told in its own words.
enum class Moment { Loading, Title, Board };

struct XServerKill {
    Moment moment;
    const char* name;
};

void PrintTo(const XServerKill& kill, std::ostream* out) {
    *out << kill.name;
}

class XServerKilled : public RealProgram, public ::testing::WithParamInterface<XServerKill> {};

TEST_P(XServerKilled, EndsTheProgramWithItsLineAndStatusOne) {
    ASSERT_NO_FATAL_FAILURE(StartX());
    ASSERT_NO_FATAL_FAILURE(StartGame(ProgramCopy()));
    ASSERT_TRUE(PassSplashes(session)) << "the splash screens did not show and go";
    if (GetParam().moment != Moment::Loading) {
        ASSERT_TRUE(WaitForScreen(session, ShowsTitle)) << "never reached the title";
    }
    if (GetParam().moment == Moment::Board) {
        ASSERT_TRUE(ReachBoard(session)) << "never reached the board";
    }
    ASSERT_FALSE(Ended(session.game)) << "the program ended before its X server was killed";
    KillXServer(session.x);
    // The program's own bound is two seconds; this one only tells an end
    // from a hang on a machine that may be very busy.
    ASSERT_TRUE(WaitForEnd(session.game)) << "still running: it hangs";
    EXPECT_EQ(session.game.status, 1);
    EXPECT_TRUE(SaidLine(session.game, DisplayLostLine)) << "its line is not on standard error";
}

INSTANTIATE_TEST_SUITE_P(Moments, XServerKilled, ::testing::Values(
    XServerKill{Moment::Loading, "while_the_pictures_load"},
    XServerKill{Moment::Title, "on_the_title"},
    XServerKill{Moment::Board, "on_the_board"}),
    [](const ::testing::TestParamInfo<XServerKill>& info) { return std::string(info.param.name); });

// ---- The game's window, as another program may treat it ----

enum class WindowFault { Destroyed, Closed, Unmapped };

struct WindowCase {
    WindowFault fault;
    bool onBoard;
    const char* name;
};

void PrintTo(const WindowCase& window, std::ostream* out) {
    *out << window.name;
}

// Does to the game's window what a desktop tool (xdotool, xkill's gentler
// cousins, a window manager's close button) does, from the test's own
// connection.
void DoToWindow(const XServer& server, XID window, WindowFault fault) {
    Display* x = server.x;
    switch (fault) {
    case WindowFault::Destroyed:
        XDestroyWindow(x, window);
        break;
    case WindowFault::Closed: {
        // What a window manager sends when its close button is pressed.
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(x, window, False, NoEventMask, &event);
        break;
    }
    case WindowFault::Unmapped:
        XUnmapWindow(x, window);
        break;
    }
    XSync(x, False);
}

class WindowTakenAway : public RealProgram, public ::testing::WithParamInterface<WindowCase> {};

// Destroyed, the window's requests are refused: the program ends with a
// line and status 1 (it once hung for good, inside the X library). Closed,
// as by a close button: a clean end, as a signal gives. Unmapped: the game
// carries on, and once the window is back it plays on and Escape ends it.
TEST_P(WindowTakenAway, EndsTheGameCleanlyOrCarriesOn) {
    const WindowCase& taken = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartX());
    ASSERT_NO_FATAL_FAILURE(StartGame(ProgramCopy()));
    ASSERT_TRUE(ReachTitle(session)) << "never reached the title";
    if (taken.onBoard) {
        ASSERT_TRUE(ReachBoard(session)) << "never reached the board";
    }
    XID window = GameWindow(session);
    ASSERT_NE(window, 0u) << "no window to take away";
    DoToWindow(session.x, window, taken.fault);
    switch (taken.fault) {
    case WindowFault::Destroyed:
        ASSERT_TRUE(WaitForEnd(session.game)) << "still running: it hangs";
        EXPECT_EQ(session.game.status, 1);
        EXPECT_NE(Errors(session.game).find("ScanSlide: the display refused"), std::string::npos)
            << "no line says why it ended";
        break;
    case WindowFault::Closed:
        ASSERT_TRUE(WaitForEnd(session.game)) << "still running after its window was closed";
        EXPECT_EQ(session.game.status, 0) << "not a clean end";
        break;
    case WindowFault::Unmapped: {
        ASSERT_TRUE(WaitUntil([&] { return GameWindow(session) == 0 || Ended(session.game); }))
            << "the window stayed on the screen";
        ASSERT_FALSE(Ended(session.game)) << "it ended with its window unmapped";
        XMapWindow(session.x.x, window);
        XSync(session.x.x, False);
        ASSERT_TRUE(WaitUntil([&] { return GameWindow(session) != 0 || Ended(session.game); }))
            << "the window did not come back";
        Focus(session.x, window);
        if (taken.onBoard) {
            Tap(session.x, "Escape");  // gives the game up, back to the title
        }
        ASSERT_TRUE(WaitForScreen(session, ShowsTitle)) << "the game did not carry on";
        EXPECT_TRUE(ScreenTurns(session)) << "the title stands still";
        EXPECT_TRUE(EscapeUntilEnd(session)) << "Escape did not end it";
        EXPECT_EQ(session.game.status, 0);
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, WindowTakenAway, ::testing::Values(
    WindowCase{WindowFault::Destroyed, false, "destroyed_on_the_title"},
    WindowCase{WindowFault::Destroyed, true, "destroyed_on_the_board"},
    WindowCase{WindowFault::Closed, false, "closed_on_the_title"},
    WindowCase{WindowFault::Closed, true, "closed_on_the_board"},
    WindowCase{WindowFault::Unmapped, false, "unmapped_on_the_title"},
    WindowCase{WindowFault::Unmapped, true, "unmapped_on_the_board"}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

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
    // The message tells of a failure, whose status the end keeps.
    EXPECT_EQ(session.game.status, quit.where == Where::Message ? 1 : 0) << "not a clean end";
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

// ---- The player's cache folder full or read-only ----
// A school's shared computer often has a full disk. The program must start
// and play a game with its cache folder (XDG_CACHE_HOME) on a small file
// system that is full, or mounted read-only: once the graphics driver's
// shader cache, mapped from a file there, crashed it before its window
// showed. The file system is mounted in a mount namespace of the program's
// own (unshare), so nothing of it outlives the program.
struct CacheFolder {
    const char* options;  // for mount -t tmpfs
    bool fill;
    const char* name;
};

void PrintTo(const CacheFolder& cache, std::ostream* out) {
    *out << cache.name;
}

class CacheFolders : public RealProgram, public ::testing::WithParamInterface<CacheFolder> {};

// Where `tool` is on the PATH, for starting it by its whole path; "" if nowhere.
std::string FoundOnPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= folders.size();) {
        size_t colon = folders.find(':', start);
        if (colon == std::string::npos) colon = folders.size();
        std::string candidate = folders.substr(start, colon - start) + "/" + tool;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = colon + 1;
    }
    return "";
}

TEST_P(CacheFolders, LeaveTheGameToStartAndPlay) {
    const CacheFolder& cache = GetParam();
    std::string unshare = FoundOnPath("unshare");
    if (unshare.empty() || geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system for the cache needs unshare and root";
    std::string folder = Folder("cache");
    // Tried first, on its own: where mounting is not allowed (a container
    // without the right), the case cannot be set up and is skipped.
    {
        real::Run trial;
        Launch launch;
        launch.program = unshare;
        launch.args = {"-m", "mount", "-t", "tmpfs", "-o", cache.options, "tmpfs", folder};
        ASSERT_EQ(StartProgram(trial, launch), "");
        ASSERT_TRUE(WaitForEnd(trial));
        if (trial.status != 0) GTEST_SKIP() << "no tmpfs can be mounted here: " << Errors(trial);
    }
    std::string script = std::string("mount -t tmpfs -o ") + cache.options + " tmpfs \"$0\" || exit 125; " +
                         (cache.fill ? "cat /dev/zero > \"$0/filling\" 2>/dev/null; " : "") +
                         "df -k \"$0\" >&2; exec \"$@\"";
    Launch launch;
    launch.program = unshare;
    launch.args = {"-m", "sh", "-c", script, folder, ProgramCopy()};
    launch.set = GameEnvironment(home);
    launch.set.push_back("XDG_CACHE_HOME=" + folder);
    launch.unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "MESA_SHADER_CACHE_DISABLE", "MESA_GLSL_CACHE_DISABLE"};
    ASSERT_NO_FATAL_FAILURE(StartX());
    ASSERT_EQ(real::StartGame(session, launch), "");
    ASSERT_TRUE(ReachTitle(session)) << "never reached the title";
    ASSERT_TRUE(ReachBoard(session)) << "never reached the board";
    EXPECT_TRUE(MoveATile(session)) << "no tile moved";
    EXPECT_TRUE(EscapeUntilEnd(session)) << "Escape did not end it";
    EXPECT_EQ(session.game.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Caches, CacheFolders, ::testing::Values(
    CacheFolder{"size=256k", true, "on_a_full_disk"},
    CacheFolder{"ro,size=256k", false, "read_only"}),
    [](const ::testing::TestParamInfo<CacheFolder>& info) { return std::string(info.param.name); });

}  // namespace
