// Playing the real program as a player or a carer would: a copy of it in a
// folder of its own, started on an X server of the test's own, the splash
// screens passed once each asks for a key, the title, a game, Escape. Each
// step waits for the screen or the event it needs; none counts on time.
#pragma once

#include <string>
#include <vector>

#include "screens_seen.h"
#include "session.h"

namespace real {

// The program under test (the build's own), and the test programs built
// beside it (e.g. "make_photo", "real_display").
std::string ProgramPath();
std::string BuiltTool(const std::string& name);

// A copy of the program with the ten pictures in images/ beside it, in a
// fresh folder, as a user would copy it. `leaveOut` names a picture to leave
// out ("01.jpg"); with `music`, music.ogg goes with it when the build has one.
std::string CopyOfProgram(const std::string& leaveOut = "", bool music = false);

// The environment every start of the game gets: the dummy sound driver
// unless the test names another, a home and XDG folders of its own under
// `home` (empty: no player's settings), and under the address checker no
// leak report, since what the X and GL libraries leave behind once unloaded
// cannot be traced to a module (the headless tests look for the game's own
// leaks).
std::vector<std::string> GameEnvironment(const std::string& home);

// The line the game writes on standard error when picture `file` ("01.jpg")
// is missing.
std::string MissingLine(const std::string& file);

// One start of the program on an X server of its own.
struct Session {
    XServer x;
    Run game;
    Shot look;               // the last look at the screen
    Window window = 0;       // the game's window, once StartGame has seen it
    int mouseButton = 0;     // set: the player's switch is this mouse button, not Space
    std::string windowName;  // set: the game's window is the one of this name (under Wine), not its process's
};

// Starts the program with `launch` (its display set to the session's) and
// waits for its window. Empty on success.
std::string StartGame(Session& session, Launch launch);
// The window the game shows itself in; 0 if none.
Window GameWindow(const Session& session);

// Looks at the screen until `shows` holds, the program ends or `seconds`
// pass. The last look stays in session.look.
bool WaitForScreen(Session& session, bool (*shows)(const Capture&), double seconds = Patience);
// Whether the screen shows it now.
bool ShowsNow(Session& session, bool (*shows)(const Capture&));
// A quick press of the player's switch: Space, or the mouse button.
void PressSwitch(Session& session);
// Both splash screens, each with `key` (the switch when empty) once it asks
// for one, pressed again every few seconds until the splash goes: a press
// made while a screen fades is forgotten. True once the second is gone.
bool PassSplashes(Session& session, const std::string& key = "");
// The splashes with `key`, then the title.
bool ReachTitle(Session& session, const std::string& key = "");
// Waits until the title lights `entry` (0 play, 1 options, 2 quit).
bool WaitForLitEntry(Session& session, int entry);
// From the title, or the splashes' end: the switch at a player's steady pace
// until the board shows, then no more until it has settled. Play is the
// first entry the title lights, for some three seconds of its frames, which
// taps this close cannot miss; a tap before it is lit chooses nothing. The
// board is the first grid's, 4 x 4, unless `n` says another.
bool ReachBoard(Session& session, int n = 4);
// Presses the switch until the gap of the n x n board is in another cell: a
// tile slid.
bool MoveATile(Session& session, int n = 4);
// Whether the screen keeps still: two looks half a second apart differ in
// under 30% of their pixels (the title's turning background changes most).
bool ScreenKeepsStill(Session& session);
// Whether the screen moves: a look within `seconds` differs from the first
// in over 30% of its pixels.
bool ScreenTurns(Session& session, double seconds = Patience);
// Escape once a second until the program ends, as a carer who wants out:
// it passes a splash, leaves a game for the title and ends the title.
bool EscapeUntilEnd(Session& session);
// The message the game cannot go on without, in a box or, where no box can
// be shown, on its own screen: waits for it and dismisses it as a user
// would, Return on the box or a key on the screen, until the program ends.
// `where` says where it was seen ("a message box", "on the screen"). False,
// with `where` saying why, if the title comes instead or nothing shows.
bool DismissMessage(Session& session, std::string& where);

}  // namespace real
