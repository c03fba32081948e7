// The real program as a player meets it: an X server of the test's own, the
// program started on it with the folder, arguments and environment the test
// gives, keys, clicks and holds sent through the XTest extension, and the
// screen read back with XGetImage.
//
// Nothing here sleeps for a fixed time in place of waiting for something:
// every wait looks again and again, with a short sleep between looks, for
// what it waits for, and its deadline is only the bound at which the test
// calls it a fault. The bound is generous, for a machine busy with other
// work: a program that works gets there long before it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frames.h"

struct _XDisplay;  // Xlib's Display; its header's macros stay out of the tests

namespace real {

// Seconds any one wait may take before it is a fault. On an idle machine
// nothing the program does takes a tenth of it; the bound is for a machine
// kept at a load of 15 on two cores by other work.
constexpr double Patience = 120;

// True when `tool` is a program on the PATH.
bool OnPath(const std::string& tool);

// Waits until `done` holds, looking every `everyMs` milliseconds, for up to
// `seconds`. False if the time runs out first.
bool WaitUntil(const std::function<bool()>& done, double seconds = Patience, int everyMs = 50);

// ---- An X server of the test's own ----
// Each test starts its own, on a display number the server picks itself and
// reports through -displayfd, so that tests side by side never meet each
// other's server. It runs with -noreset: a server that starts over when its
// last client leaves refuses a program that connects just then.
struct XServer {
    pid_t pid = -1;
    int number = -1;          // the display number, as in ":N"
    _XDisplay* x = nullptr;   // the test's own connection: keys, clicks, shots
    std::string log;          // the server's own output
    XServer() = default;
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer();
    std::string Name() const { return ":" + std::to_string(number); }
};

// Starts Xvfb with one screen of width x height at `depth` bits and connects
// to it. Empty on success, otherwise what went wrong.
std::string StartXServer(XServer& server, int width, int height, int depth = 24);
// Ends the server, which takes every window on it with it.
void StopXServer(XServer& server);
// Kills the server outright, as a desktop that goes away under the program:
// the test's own connection is closed first, the program's is simply lost.
void KillXServer(XServer& server);
// The screen's size as a client connecting now sees it, "W x H".
std::string ScreenSizeNow(const XServer& server);

// ---- The program ----
struct Launch {
    std::string program;               // the file to run
    std::vector<std::string> args;     // after the program's name
    std::string startIn;               // the working folder it is started from
    std::vector<std::string> set;      // NAME=value, added to the test's own environment
    std::vector<std::string> unset;    // names taken out of it
    const XServer* display = nullptr;  // DISPLAY names it; none at all when null
};

struct Run {
    pid_t pid = -1;
    std::string folder;  // holds what it wrote: out.txt (standard output), err.txt (standard error)
    bool ended = false;
    int status = -1;     // its exit status once ended, or 128 + the signal that ended it
    Run() = default;
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    ~Run();              // a program still running is killed with all it started
};

// Starts the program in a process group of its own. Empty on success.
std::string StartProgram(Run& run, const Launch& launch);
// Whether it has ended (collecting its status if it just did).
bool Ended(Run& run);
// Waits up to `seconds` for it to end by itself.
bool WaitForEnd(Run& run, double seconds = Patience);
// Kills it and everything it started.
void KillProgram(Run& run);
// What it has written so far.
std::string Output(const Run& run);
std::string Errors(const Run& run);
// Whether standard error holds `line` as a whole line.
bool SaidLine(const Run& run, const std::string& line);
// The most memory it has ever had resident (VmHWM), in kB; 0 if unreadable.
long PeakResidentKb(const Run& run);
// Whether it holds the file `path` open now.
bool HoldsOpen(const Run& run, const std::string& path);

// ---- Its windows ----
using Window = unsigned long;
// The first top-level window the process made (_NET_WM_PID), shown on the
// screen; 0 if none yet.
Window WindowOf(const XServer& server, pid_t pid);
// A shown top-level window with the given name; 0 if none. With
// `classless`, only one without a class hint: the game's own window has a
// class, the message box the system shows for it under X does not. A
// window other than `besides`: under Wine the box has the game's name too.
Window WindowNamed(const XServer& server, const std::string& name, bool classless = false, Window besides = 0);
// Gives the window the keyboard, as a click on it would.
void Focus(const XServer& server, Window window);
// Another program's window over the whole screen, plain white, as a window
// opened over the game would be; Uncover takes it away again, and what it
// covered must then be drawn anew by whoever owns it.
Window CoverScreen(const XServer& server);
void Uncover(const XServer& server, Window cover);
// Waits for the program's window and gives it the keyboard; false (and the
// program ended) if none comes.
bool WaitForWindow(const XServer& server, Run& run, double seconds = Patience);

// ---- Keys, clicks and holds ----
// Keys by their X names: "space", "Return", "Escape", "x".
void KeyDown(const XServer& server, const std::string& key);
void KeyUp(const XServer& server, const std::string& key);
// Down and up again at once, as a quick press of a switch. A hold is
// KeyDown, a wait for what the hold is to bring about, and KeyUp.
void Tap(const XServer& server, const std::string& key);
// A click of mouse button `button` (1 left, 3 right) where the pointer is.
void Click(const XServer& server, int button);
// The pointer moved to (x, y) on the screen; and then a click of `button` there.
void MovePointer(const XServer& server, int x, int y);
void ClickAtScreen(const XServer& server, int x, int y, int button = 1);

// Whether the pointer shows where it is now: its shape has a pixel that
// is not wholly transparent (a program that hides it gives it an empty one).
bool PointerShown(const XServer& server);

// ---- The screen ----
struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};
Shot TakeShot(const XServer& server);
// The game's 640 x 480 frame as the screen shows it, wherever it was scaled
// to and placed: each frame pixel is read at the middle of its place.
Capture FrameOf(const Shot& shot);
// Where the frame's pixel (x, y) lies on a screen shot like `shot` (its middle).
void ScreenPointOf(const Shot& shot, int x, int y, int& screenX, int& screenY);
// The brightest channel value (0 to 255) in the area of the shot.
int Brightest(const Shot& shot, int x, int y, int width, int height);
// Writes the shot as NAME.png into the folder SCANSLIDE_SHOTS names, when
// it is set: for looking at what a test saw.
void KeepShot(const Shot& shot, const std::string& name);

}  // namespace real
