/*
 * Starts a private Xvfb server and a program on it, sends that program fake key presses and
 * clicks, and reads back what the screen shows. An XServer holds the server's process and the
 * test's own connection to it, which the window, input and screen calls share; a Run holds the
 * program's process, its exit status and the folder with its output. The order is server first,
 * then program, then WaitForWindow, which also gives the window the keyboard focus; after that
 * keys can be sent and shots taken. A shot has the real screen's size, and FrameOf brings it back
 * to the game's own frame size for the screen checks. The two start functions return an empty
 * string on success and otherwise the reason in words. Both processes are reaped here, and their
 * temporary folders are removed when their owners are destroyed.
 */
#include "session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "fixtures.h"
#include "paths.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

// POSIX leaves it to the program to declare this one.
extern char** environ;

namespace real {

namespace {

using Clock = std::chrono::steady_clock;

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A file that is missing or empty gives an empty string, so callers can read a log that was never
// written.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A window that goes away between two questions about it is no fault of the
// test's: Xlib's own handler would end the whole test program over it.
int IgnoreXError(Display*, XErrorEvent*) {
    // Xlib ignores the value returned here. The failed call still reports through its own result,
    // which is what the helpers below test.
    return 0;
}

// Waits for `pid` without blocking; true once it has ended, with its status
// as a shell gives it (128 + the signal for a signal).
bool Reap(pid_t pid, int& status) {
    // Exit code 3 gives 3, and death by SIGKILL (9) gives 137. When waitpid itself fails there is
    // no such child left to wait for, so that counts as ended, with status -1.
    int raw = 0;
    pid_t got = waitpid(pid, &raw, WNOHANG);
    if (got == 0) return false;
    if (got < 0) {
        status = -1;
        return true;
    }
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
    return true;
}

// A NULL-ended array of C strings over `strings`, for exec.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
    // The pointers lead into `strings`, which must outlive them and stay unchanged until the exec.
    // Callers build these arrays before they fork, so the child has nothing to allocate.
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The test's own environment with the launch's changes; where it sets a
// name twice, the later value wins.
std::vector<std::string> EnvironmentFor(const Launch& launch) {
    std::vector<std::string> env;
    auto remove = [&env](const std::string& name) {
        std::erase_if(env, [&name](const std::string& pair) { return pair.substr(0, pair.find('=')) == name; });
    };
    // The order matters: `unset` goes first, then DISPLAY, then `set`, so a launch can set again a
    // name it unset, or override DISPLAY. The inherited DISPLAY is dropped even when the launch
    // names no server, or the program would open on the display the tests were started from.
    for (char** entry = environ; *entry; entry++) env.push_back(*entry);
    for (const std::string& name : launch.unset) remove(name);
    remove("DISPLAY");
    if (launch.display) env.push_back("DISPLAY=" + launch.display->Name());
    for (const std::string& pair : launch.set) {
        remove(pair.substr(0, pair.find('=')));
        env.push_back(pair);
    }
    return env;
}

std::string WindowName(Display* x, Window window) {
    char* name = nullptr;
    std::string result;
    // A window without a name gives an empty string, the same as one that has gone away.
    if (XFetchName(x, window, &name) && name) {
        result = name;
        XFree(name);
    }
    return result;
}

bool HasClass(Display* x, Window window) {
    XClassHint hint = {nullptr, nullptr};
    if (!XGetClassHint(x, window, &hint)) return false;
    // A class that is there but empty counts as none. Both strings belong to the caller once
    // XGetClassHint succeeds, hence the two XFree calls.
    bool has = hint.res_class && *hint.res_class;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return has;
}

bool Viewable(Display* x, Window window) {
    XWindowAttributes attributes;
    // IsViewable asks more than being mapped: the window's ancestors must be mapped too.
    return XGetWindowAttributes(x, window, &attributes) && attributes.map_state == IsViewable;
}

long WindowPid(Display* x, Window window) {
    static Atom pidAtom = None;
    if (pidAtom == None) pidAtom = XInternAtom(x, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(x, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        // Xlib hands over 32-bit properties as an array of long, whatever the size of a long, so
        // the cast is to long and not to a 32-bit type. A window without the property leaves -1,
        // which matches no process.
        if (format == 32 && count == 1) pid = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return pid;
}

std::vector<Window> TopLevelWindows(Display* x) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> windows;
    // Only the root's direct children are listed, bottom of the stack first, so a search that
    // takes the first match takes the lowest such window.
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
        windows.assign(children, children + count);
        if (children) XFree(children);
    }
    return windows;
}

unsigned int KeyCodeOf(Display* x, const std::string& key) {
    KeySym symbol = XStringToKeysym(key.c_str());
    // 0 stands both for a name X does not know and for a key that is not on the server's keyboard.
    return symbol == NoSymbol ? 0 : XKeysymToKeycode(x, symbol);
}

}  // namespace

bool OnPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // Empty entries in PATH are skipped, though a shell would read them as the current folder.
        // With PATH unset there is nothing to search and the answer is false.
        if (!folder.empty() && access((folder + "/" + tool).c_str(), X_OK) == 0) return true;
    }
    return false;
}

bool WaitUntil(const std::function<bool()>& done, double seconds, int everyMs) {
    // The condition is tested before the clock, so it is tried at least once even with `seconds`
    // at 0, and once more after the last sleep. The wait can therefore overrun by up to one
    // `everyMs` plus the time `done` takes.
    auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (;;) {
        if (done()) return true;
        if (Clock::now() >= end) return false;
        SleepMs(everyMs);
    }
}

// ---- The X server ----

XServer::~XServer() {
    StopXServer(*this);
}

std::string StartXServer(XServer& server, int width, int height, int depth) {
    // The handler holds for the whole process, so it is set before any connection is opened. Call
    // this on a server that is not running: the old pid and log path would be overwritten here,
    // not stopped.
    XSetErrorHandler(IgnoreXError);
    // The log gets a folder to itself because StopXServer removes the log's whole parent folder.
    server.log = MakeTempFolder("xserver") + "/xvfb.log";
    int ready[2];
    if (pipe(ready) != 0) return "no pipe for -displayfd";
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv = CStrings(args);
    pid_t pid = fork();
    if (pid == 0) {
        int log = open(server.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Descriptor 3 is the one named to -displayfd in the arguments. Failures in the child show
        // to the parent only as the pipe closing without a number.
        if (log < 0 || dup2(log, 1) < 0 || dup2(log, 2) < 0 || dup2(ready[1], 3) < 0) _exit(126);
        // Nothing else of the test's: not its other servers' connections.
        close_range(4, ~0U, 0);
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    // The parent must give up its copy of the write end. While it held one, read would not report
    // the end of the pipe when Xvfb dies early, and the loop below would run its full time.
    close(ready[1]);
    if (pid < 0) {
        close(ready[0]);
        return "could not fork for Xvfb";
    }
    server.pid = pid;
    // The server writes its display number once it is ready for clients.
    std::string number;
    auto end = Clock::now() + std::chrono::seconds(int(Patience));
    // The number is complete only with its newline: a first read might bring "1" of "12\n". The
    // 100 ms limit on poll brings the loop back to look at the clock.
    while (number.find('\n') == std::string::npos && Clock::now() < end) {
        pollfd wait = {ready[0], POLLIN, 0};
        if (poll(&wait, 1, 100) <= 0) continue;
        char buffer[32];
        ssize_t got = read(ready[0], buffer, sizeof buffer);
        if (got <= 0) break;  // it ended without naming one
        number.append(buffer, size_t(got));
    }
    close(ready[0]);
    if (number.find('\n') == std::string::npos) {
        std::string why = "Xvfb named no display: " + ReadWhole(server.log);
        StopXServer(server);
        return why;
    }
    // stoi stops at the newline, so "12\n" gives 12.
    server.number = std::stoi(number);
    std::string name = server.Name();
    // The lambda stores each attempt in server.x, so the connection that ends the wait is the one
    // kept.
    WaitUntil([&] { return (server.x = XOpenDisplay(name.c_str())) != nullptr; }, Patience, 100);
    if (!server.x) {
        StopXServer(server);
        return "the X server " + name + " did not answer";
    }
    int event = 0, error = 0, major = 0, minor = 0;
    // KeyDown, Click and MovePointer all go through XTest, so a server without it is refused here
    // and not at the first key.
    if (!XTestQueryExtension(server.x, &event, &error, &major, &minor)) {
        StopXServer(server);
        return "the X server has no XTest extension";
    }
    return "";
}

void StopXServer(XServer& server) {
    // The connection is closed while the server still lives. Losing the server under an open
    // connection is an I/O error, which the error handler set above does not cover and which by
    // default ends the process.
    if (server.x) XCloseDisplay(server.x);
    server.x = nullptr;
    if (server.pid > 0) {
        // SIGTERM lets Xvfb clear away its own lock and socket; SIGKILL is for one that has not
        // gone after 30 seconds.
        kill(server.pid, SIGTERM);
        int status = 0;
        if (!WaitUntil([&] { return Reap(server.pid, status); }, 30)) {
            kill(server.pid, SIGKILL);
            waitpid(server.pid, nullptr, 0);
        }
    }
    // With pid, connection and log all reset, a second call does nothing, so the destructor can
    // follow an explicit stop.
    server.pid = -1;
    if (!server.log.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(server.log).parent_path(), ignored);
        server.log.clear();
    }
}

void KillXServer(XServer& server) {
    // This ends the server as a crash would, under the feet of its clients, but the test's own
    // connection is closed first so that the test survives it. The log stays until StopXServer or
    // the destructor removes it.
    if (server.x) XCloseDisplay(server.x);
    server.x = nullptr;
    if (server.pid > 0) {
        kill(server.pid, SIGKILL);
        waitpid(server.pid, nullptr, 0);
        // Killed, it leaves its lock and socket behind for the next server.
        std::error_code ignored;
        std::filesystem::remove("/tmp/.X" + std::to_string(server.number) + "-lock", ignored);
        std::filesystem::remove("/tmp/.X11-unix/X" + std::to_string(server.number), ignored);
    }
    server.pid = -1;
}

std::string ScreenSizeNow(const XServer& server) {
    // A new connection is needed: DisplayWidth and DisplayHeight read what Xlib stored when the
    // connection was opened, so server.x could still give the size from before a mode change.
    Display* x = XOpenDisplay(server.Name().c_str());
    if (!x) return "no answer";
    std::string size = std::to_string(DisplayWidth(x, 0)) + " x " + std::to_string(DisplayHeight(x, 0));
    XCloseDisplay(x);
    return size;
}

// ---- The program ----

Run::~Run() {
    // The program goes first, so that it cannot write into the folder while it is being removed.
    KillProgram(*this);
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

std::string StartProgram(Run& run, const Launch& launch) {
    // A Run can be used again: the earlier program is killed and its output removed before the new
    // one starts.
    KillProgram(run);
    if (!run.folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(run.folder, ignored);
    }
    run.folder = MakeTempFolder("run");
    run.ended = false;
    run.status = -1;
    std::string out = run.folder + "/out.txt", err = run.folder + "/err.txt";
    std::vector<std::string> args = {launch.program};
    args.insert(args.end(), launch.args.begin(), launch.args.end());
    std::vector<std::string> env = EnvironmentFor(launch);
    std::vector<char*> argv = CStrings(args), envp = CStrings(env);
    std::string startIn = launch.startIn.empty() ? run.folder : launch.startIn;
    // An empty result means only that the fork worked. If the program cannot be run, that shows
    // later as status 127, or 126 when its files or starting folder could not be opened.
    pid_t pid = fork();
    if (pid == 0) {
        // The program leads a process group of its own, so that kill(-pid) reaches whatever it
        // starts as well.
        setpgid(0, 0);
        int in = open("/dev/null", O_RDONLY);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || o < 0 || e < 0 || chdir(startIn.c_str()) != 0) _exit(126);
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        // Nothing else of the test's: not its own connection to the X server.
        close_range(3, ~0U, 0);
        // There is no search of PATH, and since chdir came first a relative program path is taken
        // from `startIn`.
        execve(launch.program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    if (pid < 0) return "could not fork";
    // Parent and child both set the group, because either may run first and the group must exist
    // before a kill is aimed at it. Once the child has done it and moved on to its exec, a failure
    // here does no harm.
    setpgid(pid, pid);
    run.pid = pid;
    return "";
}

bool Ended(Run& run) {
    // A run that was never started counts as ended. One already reaped must not be reaped again:
    // waitpid would fail and the real status would be replaced by -1.
    if (run.ended || run.pid <= 0) return true;
    if (Reap(run.pid, run.status)) {
        run.ended = true;
        // What it started (Wine's server, say) goes with it.
        kill(-run.pid, SIGKILL);
    }
    return run.ended;
}

bool WaitForEnd(Run& run, double seconds) {
    return WaitUntil([&] { return Ended(run); }, seconds);
}

void KillProgram(Run& run) {
    // Does nothing to a program already known to have ended, so its own exit status is kept.
    if (run.pid <= 0 || run.ended) return;
    kill(-run.pid, SIGKILL);
    kill(run.pid, SIGKILL);
    int raw = 0;
    waitpid(run.pid, &raw, 0);
    run.ended = true;
    // Recorded as 137 (128 + 9) without a look at `raw`.
    run.status = 128 + SIGKILL;
}

std::string Output(const Run& run) {
    // Can be read while the program runs, giving what it has written out so far, and after it
    // ends, until the next start or the Run's destruction removes the folder.
    return ReadWhole(run.folder + "/out.txt");
}

std::string Errors(const Run& run) {
    return ReadWhole(run.folder + "/err.txt");
}

bool SaidLine(const Run& run, const std::string& line) {
    std::stringstream lines(Errors(run));
    std::string said;
    while (std::getline(lines, said)) {
        // The whole line must match: "ready" is not found in "ready now". A last line still
        // lacking its newline is compared too.
        if (said == line) return true;
    }
    return false;
}

long PeakResidentKb(const Run& run) {
    std::ifstream status("/proc/" + std::to_string(run.pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // The figure follows the six characters of "VmHWM:", and atol skips the blanks, so "VmHWM:
        // 51200 kB" gives 51200. Ask while the program runs: afterwards the line is gone and the
        // result is 0.
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

bool HoldsOpen(const Run& run, const std::string& path) {
    std::error_code error;
    // The links under /proc name files by their resolved absolute path, so `path` is resolved the
    // same way before comparing. A file that does not exist gives false.
    std::filesystem::path wanted = std::filesystem::canonical(path, error);
    if (error) return false;
    std::string fds = "/proc/" + std::to_string(run.pid) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
        std::error_code unreadable;
        std::filesystem::path target = std::filesystem::read_symlink(entry.path(), unreadable);
        // A descriptor closed between the listing and this look is passed over. Pipes and sockets
        // have link texts such as "socket:[123]", which equal no file's path.
        if (!unreadable && target == wanted) return true;
    }
    return false;
}

// ---- Its windows ----

Window WindowOf(const XServer& server, pid_t pid) {
    for (Window window : TopLevelWindows(server.x)) {
        // Relies on the program's own window carrying its pid. A window not yet on the screen is
        // passed over, so polling this waits for it to be shown.
        if (WindowPid(server.x, window) == pid && Viewable(server.x, window)) return window;
    }
    return 0;
}

Window WindowNamed(const XServer& server, const std::string& name, bool classless, Window besides) {
    for (Window window : TopLevelWindows(server.x)) {
        // With `classless` set, a window that has a class is refused, which tells apart two
        // windows of the same name. `besides` leaves out a window already known.
        if (window != besides && WindowName(server.x, window) == name && !(classless && HasClass(server.x, window)) &&
            Viewable(server.x, window))
            return window;
    }
    return 0;
}

void Focus(const XServer& server, Window window) {
    // Fake key presses go to the window with the focus. X refuses the focus to a window that is
    // not viewable, so show it first; the XSync makes the change take effect before any key
    // follows.
    XSetInputFocus(server.x, window, RevertToParent, CurrentTime);
    XSync(server.x, False);
}

Window CoverScreen(const XServer& server) {
    int screen = DefaultScreen(server.x);
    XSetWindowAttributes attributes = {};
    attributes.override_redirect = True;  // placed as asked, by no window manager
    // The server paints the background by itself, so the cover needs no drawing code. An attribute
    // counts only if its bit is in the mask given to XCreateWindow. The caller ends the cover with
    // Uncover.
    attributes.background_pixel = WhitePixel(server.x, screen);
    Window cover = XCreateWindow(server.x, RootWindow(server.x, screen), 0, 0, unsigned(DisplayWidth(server.x, screen)),
                                 unsigned(DisplayHeight(server.x, screen)), 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(server.x, cover);
    XSync(server.x, False);
    return cover;
}

void Uncover(const XServer& server, Window cover) {
    XDestroyWindow(server.x, cover);
    XSync(server.x, False);
}

bool WaitForWindow(const XServer& server, Run& run, double seconds) {
    Window window = 0;
    // The wait also stops when the program ends, so a crash at start is reported at once and not
    // after the full time.
    WaitUntil([&] { return (window = WindowOf(server, run.pid)) != 0 || Ended(run); }, seconds, 100);
    if (!window) {
        // On failure no program is left running. One that ended by itself keeps its own status,
        // and one that was merely too slow gets 137.
        KillProgram(run);
        return false;
    }
    Focus(server, window);
    return true;
}

// ---- Keys, clicks and holds ----

void KeyDown(const XServer& server, const std::string& key) {
    // The key stays down until KeyUp is called with the same name. The XSync here and in the calls
    // below returns only once the server has handled the event, which keeps the order of events
    // and of shots taken after them.
    XTestFakeKeyEvent(server.x, KeyCodeOf(server.x, key), True, CurrentTime);
    XSync(server.x, False);
}

void KeyUp(const XServer& server, const std::string& key) {
    XTestFakeKeyEvent(server.x, KeyCodeOf(server.x, key), False, CurrentTime);
    XSync(server.x, False);
}

void Tap(const XServer& server, const std::string& key) {
    KeyDown(server, key);
    // The length of a quick tap, not a wait for anything.
    SleepMs(20);
    KeyUp(server, key);
}

void Click(const XServer& server, int button) {
    // The click lands wherever the pointer stands. Button 1 is the left one and 3 the right.
    XTestFakeButtonEvent(server.x, unsigned(button), True, CurrentTime);
    XSync(server.x, False);
    SleepMs(20);
    XTestFakeButtonEvent(server.x, unsigned(button), False, CurrentTime);
    XSync(server.x, False);
}

void MovePointer(const XServer& server, int x, int y) {
    // The -1 keeps the pointer on the screen it is on.
    XTestFakeMotionEvent(server.x, -1, x, y, CurrentTime);
    XSync(server.x, False);
}

void ClickAtScreen(const XServer& server, int x, int y, int button) {
    // The point is in screen pixels; ScreenPointOf turns a point of the game's frame into one.
    MovePointer(server, x, y);
    Click(server, button);
}

bool PointerShown(const XServer& server) {
    XFixesCursorImage* shape = XFixesGetCursorImage(server.x);
    if (!shape) return false;
    bool shown = false;
    // The top byte of each cursor pixel is its alpha. A program may hide the pointer by giving it
    // a fully transparent shape, so one pixel that is not transparent is enough to count as shown.
    for (size_t k = 0; k < size_t(shape->width) * shape->height && !shown; k++) shown = (shape->pixels[k] >> 24) != 0;
    XFree(shape);
    return shown;
}

// ---- The screen ----

Shot TakeShot(const XServer& server) {
    // Returned empty, with no pixels, when the server will not give the size or the image. The
    // picture is of the root with its windows on it; the pointer is not part of it.
    Shot shot;
    Window root = DefaultRootWindow(server.x), ignoredRoot = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    // The size now: the program may have changed the screen's mode.
    if (!XGetGeometry(server.x, root, &ignoredRoot, &x, &y, &width, &height, &border, &depth)) return shot;
    XImage* image = XGetImage(server.x, root, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) return shot;
    shot.width = int(width);
    shot.height = int(height);
    shot.pixels.resize(size_t(width) * height);
    // In this layout a row can be copied as whole words, with the unused top byte masked off to
    // leave 0xRRGGBB. Other layouts go through XGetPixel, one call for each pixel. Rows may be
    // padded, so their starts come from bytes_per_line and not from the width.
    const bool plain = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
                       image->blue_mask == 0xff && image->byte_order == LSBFirst;
    for (int row = 0; row < shot.height; row++) {
        uint32_t* to = &shot.pixels[size_t(row) * width];
        if (plain) {
            const uint32_t* from = reinterpret_cast<const uint32_t*>(image->data + size_t(row) * image->bytes_per_line);
            for (int column = 0; column < shot.width; column++) to[column] = from[column] & 0xffffff;
        } else {
            for (int column = 0; column < shot.width; column++) to[column] = uint32_t(XGetPixel(image, column, row));
        }
    }
    // This frees the pixel data along with the image, so nothing may point into it afterwards.
    XDestroyImage(image);
    return shot;
}

Capture FrameOf(const Shot& shot) {
    Capture frame;
    // An empty shot leaves the frame all black.
    frame.pixels.assign(size_t(FrameWidth) * FrameHeight, 0);
    if (shot.width <= 0 || shot.height <= 0) return frame;
    // Scaled to fill the screen's height or width, whichever comes first,
    // and centred: bars on the other two sides.
    double scale = std::min(double(shot.width) / FrameWidth, double(shot.height) / FrameHeight);
    // For a 640 x 480 frame on a 1280 x 720 screen the scale is min(2, 1.5) = 1.5, and left is
    // (1280 - 960) / 2 = 160 with top 0.
    double left = (shot.width - FrameWidth * scale) / 2, top = (shot.height - FrameHeight * scale) / 2;
    for (int y = 0; y < FrameHeight; y++) {
        int sy = std::min(shot.height - 1, int(top + (y + 0.5) * scale));
        for (int x = 0; x < FrameWidth; x++) {
            // The 0.5 samples the middle of each scaled pixel: at scale 1.5 and left 160, x = 0
            // reads column 160 and x = 639 reads column 1119. The min keeps rounding from stepping
            // past the last column.
            int sx = std::min(shot.width - 1, int(left + (x + 0.5) * scale));
            frame.pixels[size_t(y) * FrameWidth + x] = shot.At(sx, sy);
        }
    }
    return frame;
}

void ScreenPointOf(const Shot& shot, int x, int y, int& screenX, int& screenY) {
    // The same sum as in FrameOf, and the two must stay in step: the result is the very screen
    // pixel that FrameOf reads for (x, y). It needs a real shot, as an empty one gives -1 for
    // both.
    double scale = std::min(double(shot.width) / FrameWidth, double(shot.height) / FrameHeight);
    double left = (shot.width - FrameWidth * scale) / 2, top = (shot.height - FrameHeight * scale) / 2;
    screenX = std::min(shot.width - 1, int(left + (x + 0.5) * scale));
    screenY = std::min(shot.height - 1, int(top + (y + 0.5) * scale));
}

int Brightest(const Shot& shot, int x0, int y0, int width, int height) {
    int brightest = 0;
    // The area is clipped to the shot. One wholly outside it gives 0, the same as black.
    for (int y = std::max(0, y0); y < std::min(shot.height, y0 + height); y++) {
        for (int x = std::max(0, x0); x < std::min(shot.width, x0 + width); x++) {
            uint32_t p = shot.At(x, y);
            brightest = std::max({brightest, int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)});
        }
    }
    return brightest;
}

void KeepShot(const Shot& shot, const std::string& name) {
    const char* folder = std::getenv("SCANSLIDE_SHOTS");
    // Without the variable, or with an empty shot, nothing is written. Otherwise the folder is
    // made if need be.
    if (!folder || !*folder || shot.pixels.empty()) return;
    std::filesystem::create_directories(folder);
    fixtures::Bytes rgb;
    rgb.reserve(shot.pixels.size() * 3);
    // Each pixel becomes three bytes, red first: 0x12AB34 gives 0x12, 0xAB, 0x34.
    for (uint32_t p : shot.pixels) rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    fixtures::WritePng(std::string(folder) + "/" + name + ".png", shot.width, shot.height, 3, rgb);
}

}  // namespace real
