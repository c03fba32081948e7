// The headless harness: a software render target in place of the window, a
// virtual clock, a scripted keyboard and records of what the game did, all
// put in through the media layer's back-end table for the length of a run.
#include <SDL.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "backend.h"
#include "display_internal.h"
#include "harness_records.h"
#include "media_harness.h"
#include "pacing.h"

namespace {

struct ScriptedKey {
    bool down;
    int code;
};

bool Active = false;
harness::Options Settings;
SDL_Surface* Target = nullptr;
SDL_Renderer* Software = nullptr;

int Presented = 0;
int64_t VirtualMs = 0;  // wider than Millis(), which wraps
pacing::Schedule Schedule;

std::vector<std::function<void(int)>> Hooks;
std::multimap<int, ScriptedKey> Script;  // by frame; equal frames keep their order
std::set<int> ScriptedDown;              // keys the script holds down, for the repeat flag

std::vector<std::string> MessageLog;
std::vector<harness::DrawCall> DrawLog;
std::filesystem::path FolderBefore;

void Apply(const ScriptedKey& key) {
    // The same event SDL would deliver: a second key-down without a key-up is
    // the system's automatic repeat.
    SDL_Event event = {};
    event.type = key.down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = Uint32(VirtualMs);
    event.key.state = key.down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key.code;
    if (key.down) {
        event.key.repeat = ScriptedDown.count(key.code) ? 1 : 0;
        ScriptedDown.insert(key.code);
    } else {
        ScriptedDown.erase(key.code);
    }
    media::HandleEvent(event);
}

void Schedule_(int frame, bool down, int code) {
    Script.emplace(frame, ScriptedKey{down, code});
}

void ApplyDueKeys() {
    while (!Script.empty() && Script.begin()->first <= Presented) {
        ScriptedKey key = Script.begin()->second;
        Script.erase(Script.begin());
        Apply(key);
    }
}

// The frame is complete: the virtual clock moves on as pacing would have
// moved the real one, the hooks look at the frame, and the keys due by the
// next frame arrive.
void PresentScripted(int sync) {
    if (Presented >= Settings.maxFrames) {
        throw harness::ScriptExhausted{"more than " + std::to_string(Settings.maxFrames) + " frames presented"};
    }
    if (sync != 0) VirtualMs = pacing::NextFrameTime(Schedule, VirtualMs * 1000) / 1000;
    for (size_t i = 0; i < Hooks.size(); i++) {
        auto hook = Hooks[i];  // a copy: the hook may add hooks
        hook(Presented);
    }
    Presented++;
    ApplyDueKeys();
}

// Runs on the real display are measured without any waiting: the retrace is
// not waited for, and the virtual clock paces nothing.
void UseWindow() {
    media::DrawOnWindow();
    SDL_Renderer* window = media::Renderer();
    SDL_RenderSetVSync(window, 0);
    SDL_SetRenderDrawColor(window, 0, 0, 0, 255);
    SDL_RenderClear(window);
    media::ResetKeys();
}

// Shows a frame on the window at once, before the hooks see it: the renderer
// draws only when it presents, so a hook that times frames must come after
// that. Events are drained so that the window stays answered; the keys are
// the script's, so real ones are dropped.
void ShowOnWindow(int sync) {
    SDL_Renderer* window = media::Renderer();
    SDL_RenderPresent(window);
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET) > 0)
        media::LoseLayers();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    PresentScripted(sync);
    SDL_SetRenderDrawColor(window, 0, 0, 0, 255);
    SDL_RenderClear(window);
}

// ---- The scripted run's table ----

// A test program ends by returning from main with the window still open.
// Closed here, before the game's own handler runs (they run last first),
// that handler sees the display already closed and has nothing to guard.
void CloseWindowAtExit() {
    SDL_Quit();
}

void OpenScripted(int hz) {
    if (Settings.realDisplay) {
        if (media::OpenWindow(hz)) std::atexit(CloseWindowAtExit);
        UseWindow();
        return;
    }
    // The headless target is always open; opening starts it black with a fresh state.
    if (!media::Renderer()) return;
    media::RestartDrawing();
    media::ResetKeys();
}

void Present(int sync) {
    if (Settings.realDisplay && media::Canvas.onWindow) {
        ShowOnWindow(sync);
    } else {
        PresentScripted(sync);
    }
}

// Before every key query: the script's keys due by now, then the clicks and
// pad buttons a test put on SDL's queue (SDL_PushEvent, a virtual joystick).
void DeliverKeys() {
    ApplyDueKeys();
    media::DeliverSwitchEvents();
}

void WaitForScriptedKey() {
    ApplyDueKeys();
    media::ForgetPresses();
    uint64_t before = media::KeyDownsSoFar();
    // The waiting is instant: the script's next real key-down ends it, whatever
    // its frame, with everything scripted before it. A click or pad button on
    // SDL's queue is taken first: it was put there before the wait asked.
    while (media::KeyDownsSoFar() == before) {
        media::DeliverSwitchEvents();
        if (media::KeyDownsSoFar() != before) break;
        if (Script.empty()) throw harness::ScriptExhausted{"WaitAnyKey: no scripted key-down is left"};
        ScriptedKey key = Script.begin()->second;
        Script.erase(Script.begin());
        Apply(key);
    }
}

uint32_t ReadVirtualClock() {
    return uint32_t(VirtualMs);
}

void PassVirtualTime(int ms) {
    if (ms > 0) VirtualMs += ms;
}

bool KeepMessage(const char* text, int) {
    MessageLog.push_back(text ? text : "");
    return Settings.messageBoxShows;
}

void EndRun(int status) {
    throw harness::ProgramExited{status};
}

bool EnterScriptedFolder() {
    if (Settings.programFolder.empty()) return false;
    std::filesystem::current_path(Settings.programFolder);
    return true;
}

void KeepCursor() {}  // the window is the test's, and there may be none

void RecordDrawCall(DrawKind kind, const char* source, int imageFrame, double x, double y, double w, double h) {
    if (!Settings.recordDraws) return;
    harness::DrawCall call;
    call.kind = harness::DrawCall::Kind(kind);
    call.frame = Presented;
    call.source = source;
    call.imageFrame = imageFrame;
    call.x = x;
    call.y = y;
    call.w = w;
    call.h = h;
    const media::DrawState& state = media::Draw;
    call.r = state.r;
    call.g = state.g;
    call.b = state.b;
    call.alpha = state.alpha;
    call.blend = state.blend;
    call.scaleX = state.scaleX;
    call.scaleY = state.scaleY;
    call.rotation = state.rotation;
    DrawLog.push_back(call);
}

media::Backend Scripted = {
    .openDisplay = OpenScripted,
    .present = Present,
    .deliverKeys = DeliverKeys,
    .waitAnyKey = WaitForScriptedKey,
    .millis = ReadVirtualClock,
    .pause = PassVirtualTime,
    .showMessage = KeepMessage,
    .exitProgram = EndRun,
    .useProgramFolder = EnterScriptedFolder,
    .hideCursor = KeepCursor,
    .drawsPixels = true,
};

const media::Recorder Recorder = {
    .draw = RecordDrawCall,
    .sound = harness::RecordSoundCall,
    .opened = harness::RecordOpenedFile,
};

}  // namespace

namespace harness {

void Start(const Options& options) {
    Stop();
    Active = true;
    Settings = options;
    Scripted.drawsPixels = options.render;
    media::UseBackend(&Scripted, &Recorder);
    std::error_code ignored;
    FolderBefore = std::filesystem::current_path(ignored);

    media::ResetSound();
    media::ResetResources();
    ForgetSoundRecords();
    ForgetOpenedFiles();
    media::FreeAllImages();

    if (options.realDisplay) {
        // Nothing to draw on until the game opens the display.
        media::AttachRenderer(nullptr);
    } else {
        Target = SDL_CreateRGBSurfaceWithFormat(0, media::ScreenWidth, media::ScreenHeight, 32,
                                                SDL_PIXELFORMAT_ARGB8888);
        if (!Target) throw std::runtime_error(std::string("harness: no render target: ") + SDL_GetError());
        SDL_FillRect(Target, nullptr, 0xFF000000u);
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        media::TuneAllocator();
        Software = SDL_CreateSoftwareRenderer(Target);
        if (!Software) throw std::runtime_error(std::string("harness: no software renderer: ") + SDL_GetError());
        media::AttachRenderer(Software);
    }

    media::ResetKeys();
    media::ResetSwitch();
    media::ResetRandom();
    media::SetAutoMidHandleDefault();
    Presented = 0;
    VirtualMs = options.startMillis;
    pacing::Restart(Schedule, VirtualMs * 1000);
    Hooks.clear();
    Script.clear();
    ScriptedDown.clear();
    MessageLog.clear();
    DrawLog.clear();
}

void Stop() {
    if (!Active) return;
    media::FreeAllImages();
    media::DetachRenderer();
    if (Software) SDL_DestroyRenderer(Software);
    if (Target) SDL_FreeSurface(Target);
    Software = nullptr;
    Target = nullptr;
    media::ResetSwitch();
    media::ResetSound();
    media::ResetResources();
    ForgetSoundRecords();
    ForgetOpenedFiles();
    Hooks.clear();
    Script.clear();
    ScriptedDown.clear();
    std::error_code ignored;
    if (!FolderBefore.empty()) std::filesystem::current_path(FolderBefore, ignored);
    media::UseBackend(nullptr, nullptr);
    Active = false;
}

int PresentedFrames() {
    return Presented;
}

void OnPresent(std::function<void(int frame)> hook) {
    Hooks.push_back(std::move(hook));
}

namespace {

// The window's back buffer, read back from the renderer (real display only).
SDL_Surface* ReadWindow() {
    SDL_Renderer* renderer = media::Renderer();
    if (!renderer) return nullptr;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, media::ScreenWidth, media::ScreenHeight, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (frame && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, frame->pixels, frame->pitch) != 0) {
        SDL_FreeSurface(frame);
        return nullptr;
    }
    return frame;
}

}  // namespace

uint32_t Pixel(int x, int y) {
    if (Settings.realDisplay) {
        if (x < 0 || y < 0 || x >= media::ScreenWidth || y >= media::ScreenHeight || !media::Renderer()) return 0;
        SDL_Rect one = {x, y, 1, 1};
        Uint32 pixel = 0;
        SDL_RenderReadPixels(media::Renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        return pixel & 0xFFFFFFu;
    }
    if (!Target || x < 0 || y < 0 || x >= Target->w || y >= Target->h) return 0;
    SDL_RenderFlush(Software);
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(Target->pixels) + y * Target->pitch);
    return row[x] & 0xFFFFFFu;
}

void SaveFrame(const std::string& pngPath) {
    SDL_Surface* source = Settings.realDisplay ? ReadWindow() : Target;
    if (!source) return;
    if (Software) SDL_RenderFlush(Software);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGB24, 0);
    if (source != Target) SDL_FreeSurface(source);
    if (!rgb) return;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = rgb->w;
    image.height = rgb->h;
    image.format = PNG_FORMAT_RGB;
    png_image_write_to_file(&image, pngPath.c_str(), 0, rgb->pixels, rgb->pitch, nullptr);
    png_image_free(&image);
    SDL_FreeSurface(rgb);
}

void KeyDownAt(int frame, int code) {
    Schedule_(frame, true, code);
}

void KeyUpAt(int frame, int code) {
    Schedule_(frame, false, code);
}

void TapAt(int frame, int code, int heldFrames) {
    KeyDownAt(frame, code);
    KeyUpAt(frame + (heldFrames > 0 ? heldFrames : 1), code);
}

uint32_t VirtualMillis() {
    return uint32_t(VirtualMs);
}

void SetVirtualMillis(uint32_t millis) {
    VirtualMs = millis;
    pacing::Restart(Schedule, VirtualMs * 1000);
}

const std::vector<std::string>& Messages() {
    return MessageLog;
}

const std::vector<DrawCall>& DrawCalls() {
    return DrawLog;
}

int ImageWidth(Image image) {
    return image ? image->frameWidth : 0;
}

int ImageHeight(Image image) {
    return image ? image->frameHeight : 0;
}

int ImageFrames(Image image) {
    return image ? image->frameCount : 0;
}

}  // namespace harness
