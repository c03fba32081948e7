// The window: opened once, in an exclusive 640x480 mode where the display
// has one, otherwise covering the desktop with the frame scaled into it; and
// left for a moment while a message box is up.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backend.h"
#include "display_internal.h"
#include "input_internal.h"
#include "sound_internal.h"
#include "system_internal.h"

namespace media {

namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // the window's own, kept for the whole run once made
    int requestedHz = 60;              // the refresh rate the game asked for
};
WindowState Window;

// Where the mode switch cannot give 640x480, the desktop's own mode is kept
// and the frame scaled into it (SDL_RenderSetLogicalSize adds the bars).
bool EnterExclusiveMode(int width, int height, int hz) {
    SDL_DisplayMode want = {SDL_PIXELFORMAT_ARGB8888, width, height, hz, nullptr};
    SDL_DisplayMode got;
    int display = SDL_GetWindowDisplayIndex(Window.window);
    if (display < 0) display = 0;
    if (!SDL_GetClosestDisplayMode(display, &want, &got)) return false;
    if (got.w != width || got.h != height) return false;
    if (SDL_SetWindowDisplayMode(Window.window, &got) != 0) return false;
    if (SDL_SetWindowFullscreen(Window.window, SDL_WINDOW_FULLSCREEN) != 0) return false;
    SDL_DisplayMode now;
    return SDL_GetWindowDisplayMode(Window.window, &now) == 0 && now.w == width && now.h == height;
}

// Keeps the desktop's mode and covers it with the window. The window is
// first moved and sized over the whole display by hand: without a window
// manager (a bare X server) the full-screen request alone changes only SDL's
// idea of the window's size, and the frame would be scaled for a window that
// never grew.
void FillDesktop() {
    int display = SDL_GetWindowDisplayIndex(Window.window);
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0) {
        SDL_SetWindowBordered(Window.window, SDL_FALSE);
        SDL_SetWindowPosition(Window.window, bounds.x, bounds.y);
        SDL_SetWindowSize(Window.window, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(Window.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

[[noreturn]] void CannotOpen(const char* what) {
    std::string text = std::string(what) + ": " + SDL_GetError();
    std::fprintf(stderr, "ScanSlide: %s\n", text.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "ScanSlide", text.c_str(), nullptr);
    SDL_Quit();
    std::exit(1);
}

}  // namespace

bool OpenWindow(int hz) {
    if (Window.window) return false;
    if (hz > 0) Window.requestedHz = hz;

    InstallEndHandlers();
    KeepDriverCachesAside();
    TuneAllocator();
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) CannotOpen("The display cannot be opened");
    // Without any display SDL falls back on drivers that show nothing to
    // anybody; the game would then wait for ever for keys that cannot come.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_SetError("no display to show the game on");
        CannotOpen("The display cannot be opened");
    }

    // At the display's top-left corner, where the window must end up when it
    // covers the desktop: a bare X server moves no window once it is shown.
    SDL_Rect bounds = {0, 0, ScreenWidth, ScreenHeight};
    SDL_GetDisplayBounds(0, &bounds);
    Window.window = SDL_CreateWindow("ScanSlide", bounds.x, bounds.y, ScreenWidth, ScreenHeight,
                                     SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (!Window.window) CannotOpen("The display cannot be opened");
    WatchWindow(Window.window);
    SDL_ShowWindow(Window.window);
    if (!EnterExclusiveMode(ScreenWidth, ScreenHeight, Window.requestedHz)) FillDesktop();

    SDL_Renderer* renderer =
        SDL_CreateRenderer(Window.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(Window.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(Window.window, -1, 0);
    if (!renderer) CannotOpen("No renderer for the display");
    SDL_RenderSetLogicalSize(renderer, ScreenWidth, ScreenHeight);
    SDL_ShowCursor(Input.pointing ? SDL_ENABLE : SDL_DISABLE);  // a player who points sees the pointer
    SDL_StopTextInput();

    Window.renderer = renderer;
    DrawOnWindow();
    ChoosePacer();
    FitFrameToWindow(renderer);
    PumpEvents();
    ForgetKeys();
    return true;
}

void DrawOnWindow() {
    AttachRenderer(Window.renderer);
    Canvas.onWindow = true;
    if (Window.renderer) SDL_SetRenderTarget(Window.renderer, ScreenTarget());
    ApplyClip();
}

void LeaveFullScreen() {
    if (Window.window) SDL_SetWindowFullscreen(Window.window, 0);
    RedrawWholeFrame();
}

void ReturnToFullScreen() {
    if (!Window.window) return;
    if (!EnterExclusiveMode(ScreenWidth, ScreenHeight, Window.requestedHz)) FillDesktop();
    FitFrameToWindow(Window.renderer);
    RedrawWholeFrame();
    RestartPacing();
}

// ---- The real table's operations ----

void OpenWindowDisplay(int hz) {
    if (OpenWindow(hz)) OpenAudio();
}

void HideSystemCursor() {
    if (SDL_WasInit(SDL_INIT_VIDEO) && !Input.pointing) SDL_ShowCursor(SDL_DISABLE);
}

}  // namespace media

void OpenDisplay(int /*width*/, int /*height*/, int /*depth*/, int hz, int /*flags*/) {
    // The game is drawn at 640x480 whatever it asks; other sizes would only
    // scale the same frame.
    media::Back->openDisplay(hz);
}

void HideCursor() {
    media::Back->hideCursor();
}
