/*
 * Drives a running game by its screen: a step takes shots of the session's X display, judges them,
 * and sends key or mouse input until the wanted picture shows or the program ends. StartGame comes
 * first, since it fills in the process and window the later steps use; the splashes, the title and
 * the board then follow in the game's own order. The steps share the Session, whose `look` keeps a
 * shot for the caller. A wait for a screen also stops once the program has ended, and game.ended
 * is tested afterwards to turn that early stop into a failure.
 */
#include "play.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "paths.h"

namespace real {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Presses the switch whenever `pace` seconds have passed since the last
// press, and looks at the screen between presses, until `shows` holds or
// the program ends.
bool PressUntil(Session& session, double pace, const std::function<bool()>& shows) {
    // An hour back, so that for any pace shorter than that the first round presses at once instead
    // of waiting out the pace.
    auto lastPress = Clock::now() - std::chrono::hours(1);
    return WaitUntil([&] {
        if (Ended(session.game)) return true;
        if (SecondsSince(lastPress) >= pace) {
            PressSwitch(session);
            lastPress = Clock::now();
        }
        // Looked at in every round, also right after a press, so with a pace of 0.5 and rounds 100
        // ms apart several looks fall between two presses and no further press is made once one of
        // them succeeds.
        return shows();
    }, Patience, 100) && !session.game.ended;
}

}  // namespace

std::string ProgramPath() {
    return SCANSLIDE_PROGRAM;
}

std::string BuiltTool(const std::string& name) {
    return BuildPath("tests/" + name);
}

std::string CopyOfProgram(const std::string& leaveOut, bool music) {
    fs::path program(ProgramPath());
    std::string folder = MakeTempFolder("program");
    fs::copy_file(program, folder + "/" + program.filename().string());
    // Without the recursive option this copies the files directly in images/ but not folders
    // inside it. A missing images/ throws, while removing a `leaveOut` that is not there passes
    // silently.
    fs::copy(program.parent_path() / "images", folder + "/images");
    if (!leaveOut.empty()) fs::remove(folder + "/images/" + leaveOut);
    if (music && fs::exists(program.parent_path() / "music.ogg")) {
        fs::copy_file(program.parent_path() / "music.ogg", folder + "/music.ogg");
    }
    return folder + "/" + program.filename().string();
}

std::vector<std::string> GameEnvironment(const std::string& home) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Our setting goes after the caller's, because the later of two values for the same option
    // wins: "detect_leaks=1" becomes "detect_leaks=1:detect_leaks=0". Unset and empty are treated
    // alike, which avoids a leading colon.
    std::string options = asan && *asan ? std::string(asan) + ":detect_leaks=0" : "detect_leaks=0";
    return {"SDL_AUDIODRIVER=dummy", "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config",
            "XDG_DATA_HOME=" + home + "/data", "ASAN_OPTIONS=" + options};
}

std::string MissingLine(const std::string& file) {
    // The backslash is part of the expected text on every platform, so this is not a path to open.
    return "ScanSlide: images\\" + file + " is missing.";
}

std::string StartGame(Session& session, Launch launch) {
    // `launch` is a copy, so the caller's own keeps its display; the pointer leads into `session`,
    // which must stay where it is while the launch uses it.
    launch.display = &session.x;
    std::string trouble = StartProgram(session.game, launch);
    if (!trouble.empty()) return trouble;
    Window window = 0;
    WaitUntil([&] { return (window = GameWindow(session)) != 0 || Ended(session.game); }, Patience, 100);
    if (!window) {
        // Read before the kill, so that a program stopped here for showing no window is not
        // reported as one that ended by itself.
        bool ended = session.game.ended;
        KillProgram(session.game);
        return ended ? "it ended with status " + std::to_string(session.game.status) + " before any window"
                     : "no window appeared";
    }
    session.window = window;
    Focus(session.x, window);
    return "";
}

Window GameWindow(const Session& session) {
    if (!session.windowName.empty()) return WindowNamed(session.x, session.windowName);
    return WindowOf(session.x, session.game.pid);
}

bool ShowsNow(Session& session, bool (*shows)(const Capture&)) {
    // The shot is stored before it is judged, so after a failed wait session.look still holds the
    // picture that did not match.
    session.look = TakeShot(session.x);
    return shows(FrameOf(session.look));
}

void PressSwitch(Session& session) {
    if (session.mouseButton) Click(session.x, session.mouseButton);
    else Tap(session.x, "space");
}

bool WaitForScreen(Session& session, bool (*shows)(const Capture&), double seconds) {
    return WaitUntil([&] { return Ended(session.game) || ShowsNow(session, shows); }, seconds, 100) &&
           !session.game.ended;
}

bool PassSplashes(Session& session, const std::string& key) {
    for (bool (*splash)(const Capture&) : {ShowsFirstSplash, ShowsSecondSplash}) {
        // The splash and its prompt must both be in the same shot; the prompt alone could belong
        // to the other splash.
        bool prompted = WaitUntil([&] {
            if (Ended(session.game)) return true;
            session.look = TakeShot(session.x);
            Capture frame = FrameOf(session.look);
            return splash(frame) && ShowsSplashPrompt(frame);
        }, Patience, 100);
        if (!prompted || session.game.ended) return false;
        // Pressed again only if the splash is still there three seconds on.
        bool gone = WaitUntil([&] {
            if (key.empty()) PressSwitch(session);
            else Tap(session.x, key);
            // This inner wait sets the pace of the presses: it returns as soon as the splash goes,
            // or after three seconds lets the outer wait, which adds no pause of its own, press
            // again.
            return WaitUntil([&] { return Ended(session.game) || !ShowsNow(session, splash); }, 3, 100);
        }, Patience, 0);
        if (!gone || session.game.ended) return false;
    }
    return true;
}

bool ReachTitle(Session& session, const std::string& key) {
    return PassSplashes(session, key) && WaitForScreen(session, ShowsTitle);
}

bool WaitForLitEntry(Session& session, int entry) {
    return WaitUntil([&] {
        session.look = TakeShot(session.x);
        return Ended(session.game) || LitTitleEntry(FrameOf(session.look)) == entry;
    }, Patience, 100) && !session.game.ended;
}

bool ReachBoard(Session& session, int n) {
    if (!PressUntil(session, 0.5, [&] {
            session.look = TakeShot(session.x);
            return ShowsBoardOf(FrameOf(session.look), n);
        }))
        return false;
    // No presses from here on, since one could slide a tile while the board is being compared.
    // Each round takes two fresh shots 200 ms apart, so an unsettled pair is dropped rather than
    // compared with a later shot.
    return WaitUntil([&] {
        Capture before = FrameOf(TakeShot(session.x));
        // The span the two looks are apart, not a wait for anything.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        session.look = TakeShot(session.x);
        return Ended(session.game) || SettledBoard(before, FrameOf(session.look), n);
    }, Patience, 0) && !session.game.ended;
}

bool MoveATile(Session& session, int n) {
    int before = -1;
    bool seen = WaitUntil([&] {
        session.look = TakeShot(session.x);
        // A negative cell means no gap was made out, so the wait goes on until there is a real
        // cell to compare with.
        return Ended(session.game) || (before = GapCell(FrameOf(session.look), n)) >= 0;
    }, Patience, 100);
    if (!seen || session.game.ended) return false;
    return PressUntil(session, 1, [&] {
        session.look = TakeShot(session.x);
        int now = GapCell(FrameOf(session.look), n);
        // A look without a readable gap does not count as a move: with the gap first in cell 14, a
        // look giving -1 is passed over and one giving 10 ends the wait.
        return now >= 0 && now != before;
    });
}

bool ScreenKeepsStill(Session& session) {
    Capture before = FrameOf(TakeShot(session.x));
    // The span the screen is watched across, not a wait for anything.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    session.look = TakeShot(session.x);
    // ScreenTurns tests the same share with the opposite sign, and both are strict: exactly 0.3
    // counts neither as still nor as turning.
    return ShareDiffering(before, FrameOf(session.look), 25) < 0.3;
}

bool ScreenTurns(Session& session, double seconds) {
    Capture first = FrameOf(TakeShot(session.x));
    // Later looks are compared with the first one, not with the one before, so a slow change adds
    // up until it passes the limit.
    return WaitUntil([&] {
        session.look = TakeShot(session.x);
        return Ended(session.game) || ShareDiffering(first, FrameOf(session.look), 25) > 0.3;
    }, seconds, 100) && !session.game.ended;
}

bool EscapeUntilEnd(Session& session) {
    return WaitUntil([&] {
        if (Ended(session.game)) return true;
        Tap(session.x, "Escape");
        // Waiting up to a second for the end both spaces the key presses and stops the loop as
        // soon as the game goes.
        return WaitForEnd(session.game, 1);
    }, Patience, 0);
}

bool DismissMessage(Session& session, std::string& where) {
    where = "";
    // Kept apart from `where`, since the title may come after a message was seen and dismissed;
    // that is still a failure, and it is tested first below.
    bool titleCame = false;
    WaitUntil([&] {
        if (Ended(session.game)) return true;
        // The system's box: without a class under X, or under Wine a second
        // window of the game's name.
        Window box = session.windowName.empty() ? WindowNamed(session.x, "ScanSlide", true) : 0;
        if (!session.windowName.empty()) box = WindowNamed(session.x, session.windowName, false, session.window);
        if (box) {
            where = "a message box";
            Focus(session.x, box);
            Tap(session.x, "Return");
            // False if the program is still running after a second, so the next round looks again
            // and repeats the key if the message is still up.
            return WaitForEnd(session.game, 1);
        }
        if (ShowsNow(session, ShowsMessage)) {
            // A box seen in an earlier round keeps its name here, so `where` is not changed to the
            // screen if both appear in turn.
            if (where.empty()) where = "on the screen";
            Tap(session.x, "space");
            return WaitForEnd(session.game, 1);
        }
        titleCame = ShowsNow(session, ShowsTitle);
        return titleCame;
    }, Patience, 200);
    if (titleCame) {
        where = "the title came instead";
        return false;
    }
    if (!session.game.ended) {
        where = "nothing showed the message, and the program did not end";
        return false;
    }
    // `where` doubles as the record of a sighting: still empty here, the program ended before any
    // round saw a box or the message screen.
    if (where.empty()) {
        where = "it ended without showing the message";
        return false;
    }
    return true;
}

}  // namespace real
