// The display: opening it, presenting at 60 frames a second, the drawing state
// and every draw call. The same renderer calls draw the real window and the
// harness's software target.
#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "backend.h"
#include "display_internal.h"
#include "pacing.h"

#include "font_glyphs.inc"

namespace media {

DrawState Draw;

namespace {

SDL_Window* Window = nullptr;
SDL_Renderer* WindowsRenderer = nullptr;  // kept for the whole run once made
SDL_Renderer* CurrentRenderer = nullptr;
SDL_Texture* FontTexture = nullptr;
// The font again at whole-number scales, each font pixel a square of texels:
// text at such a scale on whole pixels is then drawn unscaled, every texel
// on the pixel the scaled glyph would have put it on, and only within each
// glyph's lit box. Made when first needed, by scale.
constexpr int LargestSheetScale = 4;
SDL_Texture* FontSheets[LargestSheetScale + 1] = {};
SDL_Rect GlyphInk[96];  // each glyph's lit box in font pixels; empty for a blank
bool WindowRenderer = false;  // the current renderer is the real window's
bool SoftwareRenderer = false;  // the current renderer is SDL's own software one
// Scratch room for a scaled picture cut by the clip on the software renderer.
SDL_Texture* CutRoom = nullptr;
int CutRoomWidth = 0, CutRoomHeight = 0;
std::vector<Uint32> CutPixels;

// The clip rectangle after clamping to the screen; empty means draw nothing.
SDL_Rect ClipOnScreen = {0, 0, ScreenWidth, ScreenHeight};
bool ClipEmpty = false;

pacing::Pacer Pacer = pacing::Pacer::Timer;
pacing::Schedule Schedule;
pacing::RetraceWatch Watch;
int64_t LastPresentUs = 0;
int RequestedHz = 60;

// Off-screen layers, by number (0 is the screen and has no entry here).
constexpr int LayerCount = 4;
struct Layer {
    SDL_Texture* texture = nullptr;  // none while the harness draws nothing
    bool intact = false;             // made, and nothing drawn on it lost since
};
Layer Layers[LayerCount + 1];
int Target = 0;  // where drawing goes
// The screen's own origin and clip rectangle while a layer is the target.
double ScreenOriginX = 0, ScreenOriginY = 0;
int ScreenClipX = 0, ScreenClipY = 0, ScreenClipW = ScreenWidth, ScreenClipH = ScreenHeight;

volatile std::sig_atomic_t QuitSignal = 0;
std::terminate_handler PreviousTerminate = nullptr;

int64_t NowUs() {
    static const uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t counter = SDL_GetPerformanceCounter();
    return static_cast<int64_t>(counter / frequency * 1000000 + counter % frequency * 1000000 / frequency);
}

void OnQuitSignal(int) {
    if (QuitSignal) {
        // Asked twice: the program is stuck somewhere that answers no events
        // (a message box, say). Same last resort as a crash.
        alarm(2);
        SDL_Quit();
        _exit(1);
    }
    QuitSignal = 1;
}

void RestoreDesktop() {
    // Destroying the window (SDL_Quit does) gives the desktop its own mode back.
    SDL_Quit();
}

void OnTerminate() {
    RestoreDesktop();
    if (PreviousTerminate) PreviousTerminate();
    std::abort();
}

#ifndef __SANITIZE_ADDRESS__  // the sanitizer's own report of a crash matters more there
// A crash must not leave the desktop in 640x480. Restoring it is not safe in
// a signal handler, but the process is lost anyway; the alarm ends it should
// the attempt hang.
void OnCrash(int signal) {
    alarm(2);
    SDL_Quit();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

void InstallEndHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // SDL would turn these signals into SDL_QUIT, which the game ignores as a
    // close request; the user who sends them means it, so we end cleanly.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#ifndef __SANITIZE_ADDRESS__
    struct sigaction crash = {};
    crash.sa_handler = OnCrash;
    crash.sa_flags = SA_RESETHAND;
    sigemptyset(&crash.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(signal, &crash, nullptr);
#endif
    std::atexit(RestoreDesktop);
    PreviousTerminate = std::set_terminate(OnTerminate);
}

SDL_BlendMode BlendFor(int mode) {
    return mode == 4 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

Uint8 Alpha8() {
    return static_cast<Uint8>(Draw.alpha * 255);
}

// Whether draw calls reach the renderer at all.
bool Rendering() {
    return CurrentRenderer && Back->drawsPixels;
}

bool CanDraw() {
    return Rendering() && !ClipEmpty;
}

void ApplyClip() {
    long long x0 = Draw.clipX, y0 = Draw.clipY;
    long long x1 = x0 + (Draw.clipW > 0 ? Draw.clipW : 0);
    long long y1 = y0 + (Draw.clipH > 0 ? Draw.clipH : 0);
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > ScreenWidth) x1 = ScreenWidth;
    if (y1 > ScreenHeight) y1 = ScreenHeight;
    ClipEmpty = x1 <= x0 || y1 <= y0;
    if (ClipEmpty) return;  // never hand SDL an empty rectangle: OpenGL would keep the old scissor
    ClipOnScreen = {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
    if (CurrentRenderer) SDL_RenderSetClipRect(CurrentRenderer, &ClipOnScreen);
}

// The 96 glyphs in rows of 16, each font pixel `scale` texels square.
SDL_Texture* MakeFontSheet(int scale) {
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, 16 * 8 * scale, 6 * 16 * scale, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!sheet) return nullptr;
    for (int c = 0; c < 96; c++) {
        int left = c % 16 * 8, top = c / 16 * 16;
        for (int y = 0; y < 16 * scale; y++) {
            auto* line =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(sheet->pixels) + (top * scale + y) * sheet->pitch);
            for (int x = 0; x < 8 * scale; x++) {
                bool on = FontGlyphs[c][y / scale] & (0x80 >> (x / scale));
                line[left * scale + x] = on ? 0xFFFFFFFFu : 0x00FFFFFFu;
            }
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(CurrentRenderer, sheet);
    SDL_FreeSurface(sheet);
    if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}

void MakeFontTexture() {
    FontTexture = MakeFontSheet(1);
    for (int c = 0; c < 96; c++) {
        int x0 = 8, y0 = 16, x1 = 0, y1 = 0;
        for (int row = 0; row < 16; row++) {
            for (int bit = 0; bit < 8; bit++) {
                if (!(FontGlyphs[c][row] & (0x80 >> bit))) continue;
                x0 = std::min(x0, bit);
                y0 = std::min(y0, row);
                x1 = std::max(x1, bit + 1);
                y1 = std::max(y1, row + 1);
            }
        }
        GlyphInk[c] = x1 > x0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
    }
}

void DestroyFontSheets() {
    for (SDL_Texture*& sheet : FontSheets) {
        if (sheet) SDL_DestroyTexture(sheet);
        sheet = nullptr;
    }
}

SDL_Texture* FontSheet(int scale) {
    if (scale == 1) return FontTexture;
    if (!FontSheets[scale]) FontSheets[scale] = MakeFontSheet(scale);
    return FontSheets[scale];
}

bool MakeCutRoom(int width, int height) {
    if (CutRoom && CutRoomWidth >= width && CutRoomHeight >= height) return true;
    if (CutRoom) SDL_DestroyTexture(CutRoom);
    CutRoomWidth = std::max(width, CutRoomWidth);
    CutRoomHeight = std::max(height, CutRoomHeight);
    CutRoom = SDL_CreateTexture(CurrentRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, CutRoomWidth,
                                CutRoomHeight);
    if (!CutRoom) {
        CutRoomWidth = CutRoomHeight = 0;
        return false;
    }
    SDL_SetTextureBlendMode(CutRoom, SDL_BLENDMODE_NONE);  // copied back as it is
    return true;
}

// SDL's software renderer cuts a scaled picture at the clip rectangle by
// scaling a cut piece of the source into the cut destination, which puts its
// texels a pixel apart here and there from where the whole picture has them.
// A graphics card's scissor leaves every pixel as the whole picture draws it,
// and the wipes rely on that: beside the edge of a sliding screen, the screen
// underneath must look exactly as it does whole. So on the software renderer
// a cut picture is drawn whole onto a copy of what lies under it, and the
// part inside the clip is copied back. False when the picture is not scaled
// or not cut, and the plain draw serves.
bool DrawCutOnSoftware(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest) {
    if (!SoftwareRenderer || (dest.w == source.w && dest.h == source.h)) return false;
    if (std::fabs(dest.x) > 1e6f || std::fabs(dest.y) > 1e6f || dest.w > 16384 || dest.h > 16384) return false;
    // Where the renderer puts the whole picture, with a pixel to spare on
    // every side for however it rounds.
    SDL_Rect box = {int(dest.x) - 1, int(dest.y) - 1, int(dest.w) + 3, int(dest.h) + 3};
    SDL_Rect shown;
    if (!SDL_IntersectRect(&box, &ClipOnScreen, &shown)) return true;
    if (shown.w == box.w && shown.h == box.h) return false;
    if (!MakeCutRoom(box.w, box.h)) return false;
    CutPixels.resize(size_t(shown.w) * shown.h);
    SDL_Rect inRoom = {shown.x - box.x, shown.y - box.y, shown.w, shown.h};
    if (SDL_RenderReadPixels(CurrentRenderer, &shown, SDL_PIXELFORMAT_ARGB8888, CutPixels.data(), shown.w * 4) != 0 ||
        SDL_UpdateTexture(CutRoom, &inRoom, CutPixels.data(), shown.w * 4) != 0)
        return false;
    SDL_Texture* target = SDL_GetRenderTarget(CurrentRenderer);
    if (SDL_SetRenderTarget(CurrentRenderer, CutRoom) != 0) return false;
    SDL_RenderSetClipRect(CurrentRenderer, nullptr);
    // Moved by whole pixels only, so the renderer rounds it as it would have
    // on the screen.
    SDL_FRect whole = {dest.x - float(box.x), dest.y - float(box.y), dest.w, dest.h};
    SDL_RenderCopyF(CurrentRenderer, texture, &source, &whole);
    SDL_SetRenderTarget(CurrentRenderer, target);
    SDL_RenderSetClipRect(CurrentRenderer, &ClipOnScreen);
    SDL_RenderCopy(CurrentRenderer, CutRoom, &inRoom, &shown);
    return true;
}

// Draws `source` of `texture` so that the point (hx, hy), in source pixels from
// the source's top-left (it may lie outside), lands on (px, py), scaled and
// then turned clockwise about that point by the drawing state.
void DrawAbout(SDL_Texture* texture, const SDL_Rect& source, double px, double py, double hx, double hy) {
    double sx = Draw.scaleX, sy = Draw.scaleY;
    if (sx == 0 || sy == 0) return;
    int flip = SDL_FLIP_NONE;
    // A negative scale mirrors about the handle: SDL flips within the
    // destination, so the handle's distance is measured from the other edge.
    double cx = sx > 0 ? hx * sx : (source.w - hx) * -sx;
    double cy = sy > 0 ? hy * sy : (source.h - hy) * -sy;
    if (sx < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (sy < 0) flip |= SDL_FLIP_VERTICAL;
    SDL_FRect dest = {float(px - cx), float(py - cy), float(source.w * (sx > 0 ? sx : -sx)),
                      float(source.h * (sy > 0 ? sy : -sy))};
    if (Draw.rotation == 0 && flip == SDL_FLIP_NONE) {
        if (!DrawCutOnSoftware(texture, source, dest)) SDL_RenderCopyF(CurrentRenderer, texture, &source, &dest);
    } else {
        SDL_FPoint centre = {float(cx), float(cy)};
        SDL_RenderCopyExF(CurrentRenderer, texture, &source, &dest, Draw.rotation, &centre,
                          SDL_RendererFlip(flip));
    }
}

// `opaque`: every texel of the texture is fully opaque. Drawn at full
// opacity, unturned and unmirrored, such a picture covers what is under it
// exactly as alpha blending would leave it, so it is drawn without blending,
// which spares the renderer reading every pixel under it.
void Tint(SDL_Texture* texture, bool opaque = false) {
    SDL_SetTextureColorMod(texture, Uint8(Draw.r), Uint8(Draw.g), Uint8(Draw.b));
    SDL_SetTextureAlphaMod(texture, Alpha8());
    SDL_BlendMode mode = BlendFor(Draw.blend);
    // SDL's software renderer turns a picture into a new one with transparent
    // corners (and soft edges when filtered), so there only unturned ones.
    bool plain = Draw.scaleX > 0 && Draw.scaleY > 0 && (Draw.rotation == 0 || !SoftwareRenderer);
    if (opaque && plain && mode == SDL_BLENDMODE_BLEND && Alpha8() == 255) mode = SDL_BLENDMODE_NONE;
    SDL_SetTextureBlendMode(texture, mode);
}

// Changes how the image's texture is sampled. The renderer queues draws and
// reads the texture's sampling only when it runs them, so the draws queued so
// far are run first.
void SampleNearest(ImageData* image, bool nearest) {
    if (image->sampledNearest == nearest) return;
    SDL_RenderFlush(CurrentRenderer);
    SDL_SetTextureScaleMode(image->texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    image->sampledNearest = nearest;
}

void DestroyLayers() {
    for (Layer& layer : Layers) {
        if (layer.texture) SDL_DestroyTexture(layer.texture);
        layer = Layer();
    }
    Target = 0;
}

// A new layer is cleared to opaque black. Every draw on it then leaves it
// opaque (blending keeps an opaque destination opaque, adding leaves alpha
// alone), so it can always be shown as an opaque picture.
bool MakeLayer(int number) {
    Layer& layer = Layers[number];
    if (layer.intact) return true;
    if (!CurrentRenderer) return false;
    if (!Rendering()) {
        layer.intact = true;  // nothing is drawn anywhere; it only needs to exist
        return true;
    }
    if (!layer.texture) {
        if (!SDL_RenderTargetSupported(CurrentRenderer)) return false;
        layer.texture = SDL_CreateTexture(CurrentRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          ScreenWidth, ScreenHeight);
        if (!layer.texture) return false;
        SDL_SetTextureScaleMode(layer.texture, SDL_ScaleModeNearest);
    }
    SDL_Texture* previous = SDL_GetRenderTarget(CurrentRenderer);
    if (SDL_SetRenderTarget(CurrentRenderer, layer.texture) != 0) return false;
    SDL_SetRenderDrawBlendMode(CurrentRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(CurrentRenderer, 0, 0, 0, 255);
    SDL_RenderClear(CurrentRenderer);
    SDL_SetRenderTarget(CurrentRenderer, previous);
    ApplyClip();
    layer.intact = true;
    return true;
}

bool Drawable(unsigned char c) {
    return c >= 32 && c <= 127;
}

// Sleeps to just before the deadline (sleep is coarse), then spins to it,
// answering the system's events meanwhile.
void WaitUntil(int64_t deadlineUs) {
    for (;;) {
        int64_t left = deadlineUs - NowUs();
        if (left <= 0) return;
        if (left > 2000) {
            Uint32 ms = Uint32((left - 1500) / 1000);
            SDL_Delay(ms > 10 ? 10 : ms);
            PumpEvents();
        }
    }
}

// Presents a few black frames with vsync on and times them: only a retrace
// that really runs at 60 Hz may pace the game.
void ChoosePacer() {
    SDL_RendererInfo info;
    Pacer = pacing::Pacer::Timer;
    if (SDL_GetRendererInfo(CurrentRenderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC)) {
        std::vector<int64_t> intervals;
        int64_t last = 0;
        for (int i = 0; i < 11; i++) {
            SDL_SetRenderDrawColor(CurrentRenderer, 0, 0, 0, 255);
            SDL_RenderClear(CurrentRenderer);
            SDL_RenderPresent(CurrentRenderer);
            int64_t now = NowUs();
            if (i >= 3) intervals.push_back(now - last);  // the first presents settle the mode
            last = now;
            PumpEvents();
        }
        Pacer = pacing::ChoosePacer(intervals);
    }
    if (Pacer == pacing::Pacer::Timer) SDL_RenderSetVSync(CurrentRenderer, 0);
    SDL_SetRenderDrawColor(CurrentRenderer, 0, 0, 0, 255);
    SDL_RenderClear(CurrentRenderer);
    LastPresentUs = NowUs();
    pacing::Restart(Schedule, LastPresentUs);
}

// Where the mode switch cannot give 640x480, the desktop's own mode is kept
// and the frame scaled into it (SDL_RenderSetLogicalSize adds the bars).
bool EnterExclusiveMode(int width, int height, int hz) {
    SDL_DisplayMode want = {SDL_PIXELFORMAT_ARGB8888, width, height, hz, nullptr};
    SDL_DisplayMode got;
    int display = SDL_GetWindowDisplayIndex(Window);
    if (display < 0) display = 0;
    if (!SDL_GetClosestDisplayMode(display, &want, &got)) return false;
    if (got.w != width || got.h != height) return false;
    if (SDL_SetWindowDisplayMode(Window, &got) != 0) return false;
    if (SDL_SetWindowFullscreen(Window, SDL_WINDOW_FULLSCREEN) != 0) return false;
    SDL_DisplayMode now;
    return SDL_GetWindowDisplayMode(Window, &now) == 0 && now.w == width && now.h == height;
}

// Keeps the desktop's mode and covers it with the window. The window is
// first moved and sized over the whole display by hand: without a window
// manager (a bare X server) the full-screen request alone changes only SDL's
// idea of the window's size, and the frame would be scaled for a window that
// never grew.
void FillDesktop() {
    int display = SDL_GetWindowDisplayIndex(Window);
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0) {
        SDL_SetWindowBordered(Window, SDL_FALSE);
        SDL_SetWindowPosition(Window, bounds.x, bounds.y);
        SDL_SetWindowSize(Window, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

[[noreturn]] void CannotOpen(const char* what) {
    std::string text = std::string(what) + ": " + SDL_GetError();
    std::fprintf(stderr, "ScanSlide: %s\n", text.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "ScanSlide", text.c_str(), nullptr);
    SDL_Quit();
    std::exit(1);
}

}  // namespace

void TuneAllocator() {
    // Mesa's software rasteriser (and SDL's software renderer) allocate and
    // free large buffers around every frame; glibc would give that memory back
    // to the system each time and page-fault it in again, which made a busy
    // frame three to four times slower. A generous top pad keeps it. Setting
    // it also fixes glibc's threshold for serving a block by a mapping of its
    // own at 128 KB, so every picture decoded, converted or scaled (a
    // screen-sized one is a megabyte) would still come from the system and go
    // back to it, faulting in every page anew; loading spent a third of its
    // time on that. Such blocks come from the heap like any other.
    static bool done = false;
    if (!done) {
        mallopt(M_TOP_PAD, 64 << 20);
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
    }
    done = true;
}

SDL_Renderer* Renderer() {
    return CurrentRenderer;
}

void AttachRenderer(SDL_Renderer* renderer) {
    DetachRenderer();
    CurrentRenderer = renderer;
    Draw = DrawState();
    ClipEmpty = false;
    if (!renderer) return;
    SDL_RendererInfo info;
    SoftwareRenderer = SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE);
    MakeFontTexture();
    ApplyClip();
}

void DetachRenderer() {
    DestroyLayers();
    if (CutRoom) SDL_DestroyTexture(CutRoom);
    CutRoom = nullptr;
    CutRoomWidth = CutRoomHeight = 0;
    DestroyFontSheets();
    if (FontTexture) SDL_DestroyTexture(FontTexture);
    FontTexture = nullptr;
    CurrentRenderer = nullptr;
    WindowRenderer = false;
}

void LoseLayers() {
    if (Target != 0) SetDrawTarget(0);
    DestroyLayers();
}

void CheckQuitSignal() {
    if (QuitSignal) ExitProgram();
}

void LeaveFullScreen() {
    if (Window) SDL_SetWindowFullscreen(Window, 0);
}

void ReturnToFullScreen() {
    if (!Window) return;
    if (!EnterExclusiveMode(ScreenWidth, ScreenHeight, RequestedHz)) FillDesktop();
    pacing::Restart(Schedule, NowUs());
}


// Opens the window and its renderer once; true when it was made now.
bool OpenWindow(int hz) {
    if (Window) return false;
    if (hz > 0) RequestedHz = hz;

    InstallEndHandlers();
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
    Window = SDL_CreateWindow("ScanSlide", bounds.x, bounds.y, ScreenWidth, ScreenHeight,
                              SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (!Window) CannotOpen("The display cannot be opened");
    SDL_ShowWindow(Window);
    if (!EnterExclusiveMode(ScreenWidth, ScreenHeight, RequestedHz)) FillDesktop();

    SDL_Renderer* renderer =
        SDL_CreateRenderer(Window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(Window, -1, 0);
    if (!renderer) CannotOpen("No renderer for the display");
    SDL_RenderSetLogicalSize(renderer, ScreenWidth, ScreenHeight);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StopTextInput();

    WindowsRenderer = renderer;
    AttachRenderer(renderer);
    WindowRenderer = true;
    ChoosePacer();
    PumpEvents();
    ResetKeys();
    return true;
}

void OpenWindowDisplay(int hz) {
    if (OpenWindow(hz)) OpenAudio();
}

void DrawOnWindow() {
    AttachRenderer(WindowsRenderer);
    WindowRenderer = true;
}

bool DrawingOnWindow() {
    return WindowRenderer;
}

void PresentOnWindow(int sync) {
    if (!CurrentRenderer) return;
    PumpEvents();
    bool paced = sync != 0;
    if (paced && Pacer == pacing::Pacer::Timer) WaitUntil(pacing::NextFrameTime(Schedule, NowUs()));
    SDL_RenderPresent(CurrentRenderer);
    int64_t now = NowUs();
    if (paced && Pacer == pacing::Pacer::Retrace) {
        if (!pacing::RetraceStillHolds(Watch, now)) {
            Pacer = pacing::Pacer::Timer;
            SDL_RenderSetVSync(CurrentRenderer, 0);
            pacing::Restart(Schedule, now);
        }
    } else {
        Watch = pacing::RetraceWatch();
    }
    LastPresentUs = now;
    if (WindowRenderer) {
        // The back buffer is not kept; blacking all of it (SDL_RenderClear
        // ignores the clip) keeps the bars beside a scaled frame black.
        SDL_SetRenderDrawColor(CurrentRenderer, 0, 0, 0, 255);
        SDL_RenderClear(CurrentRenderer);
    }
    PumpEvents();
}

void HideSystemCursor() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_DISABLE);
}

void RestartDrawing() {
    if (!CurrentRenderer) return;
    SetDrawTarget(0);
    Draw = DrawState();
    ApplyClip();
    SDL_SetRenderDrawBlendMode(CurrentRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(CurrentRenderer, 0, 0, 0, 255);
    SDL_RenderFillRect(CurrentRenderer, nullptr);
}

}  // namespace media

using namespace media;

void OpenDisplay(int /*width*/, int /*height*/, int /*depth*/, int hz, int /*flags*/) {
    // The game is drawn at 640x480 whatever it asks; other sizes would only
    // scale the same frame.
    Back->openDisplay(hz);
}

void PresentFrame(int sync) {
    if (Target != 0) SetDrawTarget(0);
    Back->present(sync);
}

void ClearScreen() {
    RecordDraw(DrawnClear, "", 0, Draw.clipX, Draw.clipY, Draw.clipW, Draw.clipH);
    if (!CanDraw()) return;
    SDL_SetRenderDrawColor(CurrentRenderer, 0, 0, 0, 255);
    // SDL_RenderClear ignores the clip rectangle, so it serves only when the
    // clip is all of the target; it costs the renderer far less than a fill.
    if (ClipOnScreen.x == 0 && ClipOnScreen.y == 0 && ClipOnScreen.w == ScreenWidth &&
        ClipOnScreen.h == ScreenHeight) {
        SDL_RenderClear(CurrentRenderer);
        return;
    }
    SDL_SetRenderDrawBlendMode(CurrentRenderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(CurrentRenderer, &ClipOnScreen);
}

void SetDrawColor(int r, int g, int b) {
    auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    Draw.r = clamp(r);
    Draw.g = clamp(g);
    Draw.b = clamp(b);
}

void SetDrawAlpha(double alpha) {
    Draw.alpha = alpha >= 0 ? (alpha <= 1 ? alpha : 1) : 0;  // NaN gives 0
}

void SetBlendMode(int mode) {
    Draw.blend = mode;
}

void SetDrawRotation(double degrees) {
    Draw.rotation = degrees;
}

void SetDrawScale(double sx, double sy) {
    Draw.scaleX = sx;
    Draw.scaleY = sy;
}

void SetDrawOrigin(double x, double y) {
    Draw.originX = x;
    Draw.originY = y;
}

void SetClipRect(int x, int y, int width, int height) {
    Draw.clipX = x;
    Draw.clipY = y;
    Draw.clipW = width;
    Draw.clipH = height;
    ApplyClip();
}

void DrawImageFrame(Image image, double x, double y, int frame) {
    RecordDraw(DrawnImage, image ? image->source.c_str() : "", frame, x, y, 0, 0);
    if (!image || !image->texture || frame < 0 || frame >= image->frameCount || !CanDraw()) return;
    int cell = image->firstCell + frame;
    SDL_Rect source = {cell % image->cellsPerRow * image->frameWidth, cell / image->cellsPerRow * image->frameHeight,
                       image->frameWidth, image->frameHeight};
    double left = x + Draw.originX - image->handleX, top = y + Draw.originY - image->handleY;
    bool texelForPixel = Draw.rotation == 0 && Draw.scaleX == 1 && Draw.scaleY == 1 && left == std::floor(left) &&
                         top == std::floor(top) && std::fabs(left) < 1e9 && std::fabs(top) < 1e9;
    if (!texelForPixel) {
        SampleNearest(image, !(image->flags & 2));
        Tint(image->texture, image->opaque);
        DrawAbout(image->texture, source, x + Draw.originX, y + Draw.originY, image->handleX, image->handleY);
        return;
    }
    // Unscaled and unturned on whole pixels, every pixel shows one texel
    // whole, filtered or not; so it is sampled the cheaper way, and only the
    // spans that are not fully transparent are drawn.
    SampleNearest(image, true);
    Tint(image->texture, image->opaque);
    for (const Span& span : image->visible[frame]) {
        SDL_Rect part = {source.x + span.x, source.y + span.y, span.w, span.h};
        SDL_FRect dest = {float(left + span.x), float(top + span.y), float(span.w), float(span.h)};
        SDL_RenderCopyF(CurrentRenderer, image->texture, &part, &dest);
    }
}

void FillRect(double x, double y, double width, double height) {
    RecordDraw(DrawnRect, "", 0, x, y, width, height);
    if (!(width > 0 && height > 0) || !CanDraw()) return;
    SDL_SetRenderDrawBlendMode(CurrentRenderer, BlendFor(Draw.blend));
    SDL_SetRenderDrawColor(CurrentRenderer, Uint8(Draw.r), Uint8(Draw.g), Uint8(Draw.b), Alpha8());
    SDL_FRect rect = {float(x + Draw.originX), float(y + Draw.originY), float(width), float(height)};
    SDL_RenderFillRectF(CurrentRenderer, &rect);
}

void DrawString(const char* text, double x, double y) {
    RecordDraw(DrawnText, text ? text : "", 0, x, y, 0, 0);
    if (!text || !FontTexture || !CanDraw()) return;
    double left = x + Draw.originX, top = y + Draw.originY;
    int scale = int(Draw.scaleX);
    SDL_Texture* sheet = nullptr;
    if (Draw.rotation == 0 && Draw.scaleX == scale && Draw.scaleY == scale && scale >= 1 &&
        scale <= LargestSheetScale && left == std::floor(left) && top == std::floor(top) && std::fabs(left) < 1e9 &&
        std::fabs(top) < 1e9)
        sheet = FontSheet(scale);
    if (sheet) {
        Tint(sheet);
        int column = 0;
        for (const char* p = text; *p; p++) {
            auto c = static_cast<unsigned char>(*p);
            if (!Drawable(c)) continue;
            const SDL_Rect& ink = GlyphInk[c - 32];
            if (ink.w > 0) {
                SDL_Rect part = {((c - 32) % 16 * 8 + ink.x) * scale, ((c - 32) / 16 * 16 + ink.y) * scale,
                                 ink.w * scale, ink.h * scale};
                SDL_FRect dest = {float(left + (column * 8 + ink.x) * scale), float(top + ink.y * scale),
                                  float(part.w), float(part.h)};
                SDL_RenderCopyF(CurrentRenderer, sheet, &part, &dest);
            }
            column++;
        }
        return;
    }
    Tint(FontTexture);
    int column = 0;
    for (const char* p = text; *p; p++) {
        auto c = static_cast<unsigned char>(*p);
        if (!Drawable(c)) continue;
        SDL_Rect glyph = {(c - 32) % 16 * 8, (c - 32) / 16 * 16, 8, 16};
        // Every glyph turns about the text's own position, so the line turns as one.
        DrawAbout(FontTexture, glyph, x + Draw.originX, y + Draw.originY, -8.0 * column, 0);
        column++;
    }
}

int SetDrawTarget(int layer) {
    if (layer < 0 || layer > LayerCount) return 0;
    if (layer != 0 && !MakeLayer(layer)) return 0;
    if (layer == Target) return 1;
    if (Target == 0) {
        ScreenOriginX = Draw.originX;
        ScreenOriginY = Draw.originY;
        ScreenClipX = Draw.clipX;
        ScreenClipY = Draw.clipY;
        ScreenClipW = Draw.clipW;
        ScreenClipH = Draw.clipH;
    }
    if (layer == 0) {
        Draw.originX = ScreenOriginX;
        Draw.originY = ScreenOriginY;
        Draw.clipX = ScreenClipX;
        Draw.clipY = ScreenClipY;
        Draw.clipW = ScreenClipW;
        Draw.clipH = ScreenClipH;
    } else {
        Draw.originX = Draw.originY = 0;
        Draw.clipX = Draw.clipY = 0;
        Draw.clipW = ScreenWidth;
        Draw.clipH = ScreenHeight;
    }
    Target = layer;
    if (Rendering()) SDL_SetRenderTarget(CurrentRenderer, layer ? Layers[layer].texture : nullptr);
    ApplyClip();
    return 1;
}

int LayerIntact(int layer) {
    return layer >= 1 && layer <= LayerCount && Layers[layer].intact ? 1 : 0;
}

void ShowLayer(int layer, double x, double y) {
    if (Records) RecordDraw(DrawnImage, ("layer " + std::to_string(layer)).c_str(), 0, x, y, 0, 0);
    if (layer < 1 || layer > LayerCount || layer == Target || !Layers[layer].intact || !CanDraw()) return;
    SDL_Texture* texture = Layers[layer].texture;
    if (!texture) return;
    Tint(texture, true);
    DrawAbout(texture, {0, 0, ScreenWidth, ScreenHeight}, x + Draw.originX, y + Draw.originY, 0, 0);
}

int StringWidth(const char* text) {
    int width = 0;
    for (const char* p = text; p && *p; p++) {
        if (Drawable(static_cast<unsigned char>(*p))) width += 8;
    }
    return width;
}

void HideCursor() {
    Back->hideCursor();
}
