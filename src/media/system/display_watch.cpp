// The connection to the display, watched so that however the desktop lets
// the game down, the program ends at once and cleanly instead of crashing or
// hanging: the X server gone (a logout, a crash of the desktop), the game's
// window destroyed or closed by another program.
//
// Under X, Xlib answers a lost connection by calling its I/O error handler,
// whose default exits the program through its exit handlers, which would
// close the display that is already gone; and it answers a refused request
// (the game's window destroyed under it) by calling its error handler, which
// SDL replaces by one that changes the screen's mode back from inside Xlib,
// where the call waits for ever on Xlib's own lock. Both are replaced here.
// SDL offers no way to set them, so Xlib's own setters are looked up in the
// copy of Xlib that SDL and the OpenGL driver load.
#include <SDL.h>

#include <csignal>

#include "platform/platform.h"
#include "system_internal.h"

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(_WIN32)
#define SCANSLIDE_WATCH_X 1
#include <SDL_syswm.h>  // Xlib's types, for its handlers
#include <dlfcn.h>
#include <poll.h>

#include <cstdlib>
#ifndef POLLRDHUP
#define POLLRDHUP 0  // Linux's own; elsewhere the hang-up shows as POLLHUP
#endif
#endif

namespace media {

namespace {

struct DisplayWatchState {
    volatile std::sig_atomic_t refusedCode = 0;  // the first X error met, once the window is up
    volatile std::sig_atomic_t connection = -1;  // the display's socket, once the window is up
    volatile std::sig_atomic_t lost = 0;
};
DisplayWatchState Watch;

constexpr const char* LostLine = "ScanSlide: the connection to the display was lost; the game ends.\n";

#ifdef SCANSLIDE_WATCH_X

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);

struct XlibSetters {
    ErrorHandler (*setErrorHandler)(ErrorHandler) = nullptr;
    IoErrorHandler (*setIoErrorHandler)(IoErrorHandler) = nullptr;
};
XlibSetters Xlib;

// Nothing more can be shown or given back on a display that is gone, and
// every call into Xlib would only come back here: the program ends on the
// spot, saying why.
int OnConnectionLost(Display*) {
    Watch.lost = 1;
    platform::WriteError(LostLine);
    platform::EndNow(1);
}

// Called with Xlib's lock held, so it must not call Xlib itself. Every error
// here would otherwise have ended the program; it is noted, and the next
// frame ends the program through its ordinary end, outside Xlib.
int OnRequestRefused(Display*, XErrorEvent* error) {
    if (!Watch.refusedCode) Watch.refusedCode = error->error_code ? error->error_code : -1;
    return 0;
}

#endif

// The game's window was closed by the desktop (its close button, Alt+F4, a
// session ending): the player, or whoever looks after the session, asked
// for the end, as a signal does.
int OnWindowEvent(void*, SDL_Event* event) {
    if (event->type == SDL_QUIT ||
        (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_CLOSE)) {
        AskToEnd();
    }
    return 1;
}

}  // namespace

void KeepDriverCachesAside() {
    // Mesa keeps compiled shaders in the player's cache folder, and on a
    // full disk its cache file, mapped into memory, crashes the program the
    // moment it is written to. The game's few small shaders compile in
    // moments; a player who wants the cache used anyway sets the variables
    // themselves, and that choice stands.
    SDL_setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    SDL_setenv("MESA_GLSL_CACHE_DISABLE", "true", 0);  // its name in older Mesa
}

void WatchDisplayConnection() {
#ifdef SCANSLIDE_WATCH_X
    if (!std::getenv("DISPLAY")) return;
    // Loaded now, the same copy SDL loads later; never unloaded, so the
    // handlers stay in place until the program's very end.
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    Xlib.setErrorHandler = reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(dlsym(library, "XSetErrorHandler"));
    Xlib.setIoErrorHandler =
        reinterpret_cast<IoErrorHandler (*)(IoErrorHandler)>(dlsym(library, "XSetIOErrorHandler"));
    if (Xlib.setIoErrorHandler) Xlib.setIoErrorHandler(OnConnectionLost);
    // SDL puts its own in place when it opens the display, and this one
    // back when it closes it.
    if (Xlib.setErrorHandler) Xlib.setErrorHandler(OnRequestRefused);
#endif
}

void WatchWindow(SDL_Window* window) {
    SDL_AddEventWatch(OnWindowEvent, nullptr);
#ifdef SCANSLIDE_WATCH_X
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Watch.connection = ConnectionNumber(info.info.x11.display);
    if (Xlib.setErrorHandler) Xlib.setErrorHandler(OnRequestRefused);
#else
    (void)window;
#endif
}

bool DisplayLost() {
#ifdef SCANSLIDE_WATCH_X
    if (Watch.lost) return true;
    if (Watch.connection < 0) return false;
    // The server's end of the socket hung up: it is gone, whatever Xlib has
    // noticed so far (the OpenGL driver talks to it without Xlib, and meets
    // the loss its own way, sometimes by crashing).
    pollfd socket = {Watch.connection, POLLRDHUP, 0};
    if (poll(&socket, 1, 0) == 1 && (socket.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL))) Watch.lost = 1;
    return Watch.lost != 0;
#else
    return false;
#endif
}

void EndForLostDisplay() {
    Watch.lost = 1;
    platform::WriteError(LostLine);
    platform::EndNow(1);
}

int DisplayRefusal() {
    return Watch.refusedCode;
}

}  // namespace media
