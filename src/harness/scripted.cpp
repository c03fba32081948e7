// The scripted run's table: presenting advances a virtual clock as pacing
// would have advanced the real one, keys come from the script, messages are
// kept instead of shown, and the program's end unwinds the run.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "backend.h"
#include "display_internal.h"
#include "harness_internal.h"
#include "input_internal.h"
#include "media_harness.h"
#include "pacing.h"

namespace harness {

namespace {

// The mouse event SDL delivers for a click on the frame: its position
// already in the frame's coordinates, as the renderer's logical size gives.
void ApplyClick(const ScriptedKey& click) {
    SDL_Event event = {};
    event.type = click.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.timestamp = Uint32(Run.virtualMs);
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = click.down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = click.x;
    event.button.y = click.y;
    media::HandleEvent(event);
}

void Apply(const ScriptedKey& key) {
    if (key.pointer) {
        ApplyClick(key);
        return;
    }
    // The same event SDL would deliver: a second key-down without a key-up is
    // the system's automatic repeat.
    SDL_Event event = {};
    event.type = key.down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = Uint32(Run.virtualMs);
    event.key.state = key.down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key.code;
    if (key.down) {
        event.key.repeat = Run.scriptedDown.count(key.code) ? 1 : 0;
        Run.scriptedDown.insert(key.code);
    } else {
        Run.scriptedDown.erase(key.code);
    }
    media::HandleEvent(event);
}

void ScheduleKey(int frame, bool down, int code) {
    Run.script.emplace(frame, ScriptedKey{down, code});
}

// The frame is complete: the virtual clock moves on as pacing would have
// moved the real one, the hooks look at the frame, and the keys due by the
// next frame arrive.
void PresentScripted() {
    if (Run.presented >= Run.settings.maxFrames) {
        throw ScriptExhausted{"more than " + std::to_string(Run.settings.maxFrames) + " frames presented"};
    }
    Run.virtualMs = pacing::NextFrameTime(Run.schedule, Run.virtualMs * 1000) / 1000;
    for (size_t i = 0; i < Run.hooks.size(); i++) {
        auto hook = Run.hooks[i];  // a copy: the hook may add hooks
        hook(Run.presented);
    }
    Run.presented++;
    DrawNextFrameOrNot();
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
    media::ForgetKeys();
}

// Shows a frame on the window at once, before the hooks see it: the renderer
// draws only when it presents, so a hook that times frames must come after
// that. Events are drained so that the window stays answered; the keys are
// the script's, so real ones are dropped.
void ShowOnWindow() {
    SDL_Renderer* window = media::Renderer();
    media::ShowFrame(window);
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET) > 0)
        media::LoseLayers();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    PresentScripted();
    media::StartNextFrame(window);
}

// ---- The table's operations ----

// A test program ends by returning from main with the window still open.
// Closed here, before the game's own handler runs (they run last first),
// that handler sees the display already closed and has nothing to guard.
void CloseWindowAtExit() {
    SDL_Quit();
}

void OpenScripted(int hz) {
    if (Run.settings.realDisplay) {
        if (media::OpenWindow(hz)) std::atexit(CloseWindowAtExit);
        UseWindow();
        return;
    }
    // The headless target is always open; opening starts it black with a fresh state.
    if (!media::Renderer()) return;
    media::RestartDrawing();
    media::ForgetKeys();
}

void Present() {
    if (Run.settings.realDisplay && media::Canvas.onWindow) {
        ShowOnWindow();
    } else {
        PresentScripted();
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
        if (Run.script.empty()) throw ScriptExhausted{"WaitAnyKey: no scripted key-down is left"};
        ScriptedKey key = Run.script.begin()->second;
        Run.script.erase(Run.script.begin());
        Apply(key);
    }
}

uint32_t ReadVirtualClock() {
    return uint32_t(Run.virtualMs);
}

std::string ReadScriptedDateTime() {
    return Run.settings.localDateTime;
}

void PassVirtualTime(int ms) {
    if (ms > 0) Run.virtualMs += ms;
}

bool KeepMessage(const char* text, int) {
    Run.messages.push_back(text ? text : "");
    return Run.settings.messageBoxShows;
}

void EndRun(int status) {
    throw ProgramExited{status};
}

bool EnterScriptedFolder() {
    if (Run.settings.programFolder.empty()) return false;
    std::filesystem::current_path(Run.settings.programFolder);
    return true;
}

void KeepCursor() {}  // the window is the test's, and there may be none

}  // namespace

// Options::drawOnly: whether the frame about to start is drawn. Layers drawn
// on while nothing was drawn hold what they held before, so they are lost,
// and the game draws them again.
void DrawNextFrameOrNot() {
    if (!Run.settings.render || !Run.settings.drawOnly) return;
    bool draw = Run.settings.drawOnly(Run.presented);
    if (draw && !Scripted.drawsPixels) media::LoseLayers();
    Scripted.drawsPixels = draw;
}

media::Backend Scripted = {
    .openDisplay = OpenScripted,
    .present = Present,
    .deliverKeys = DeliverKeys,
    .waitAnyKey = WaitForScriptedKey,
    .millis = ReadVirtualClock,
    .localDateTime = ReadScriptedDateTime,
    .pause = PassVirtualTime,
    .showMessage = KeepMessage,
    .exitProgram = EndRun,
    .useProgramFolder = EnterScriptedFolder,
    .hideCursor = KeepCursor,
    .drawsPixels = true,
    // Every frame is drawn: the hooks read the target's pixels, which are
    // not blacked between frames, and the benchmark times the drawing.
    .keepsUnchangedFrames = false,
};

void ApplyDueKeys() {
    while (!Run.script.empty() && Run.script.begin()->first <= Run.presented) {
        ScriptedKey key = Run.script.begin()->second;
        Run.script.erase(Run.script.begin());
        Apply(key);
    }
}

// ---- The key script and the clock, as tests set them ----

void KeyDownAt(int frame, int code) {
    ScheduleKey(frame, true, code);
}

void KeyUpAt(int frame, int code) {
    ScheduleKey(frame, false, code);
}

void TapAt(int frame, int code, int heldFrames) {
    KeyDownAt(frame, code);
    KeyUpAt(frame + (heldFrames > 0 ? heldFrames : 1), code);
}

void ClickAt(int frame, int x, int y, int heldFrames) {
    ScriptedKey down{true, 0, true, x, y};
    ScriptedKey up{false, 0, true, x, y};
    Run.script.emplace(frame, down);
    Run.script.emplace(frame + (heldFrames > 0 ? heldFrames : 1), up);
}

uint32_t VirtualMillis() {
    return uint32_t(Run.virtualMs);
}

void SetVirtualMillis(uint32_t millis) {
    Run.virtualMs = millis;
    pacing::Restart(Run.schedule, Run.virtualMs * 1000);
}

const std::vector<std::string>& Messages() {
    return Run.messages;
}

}  // namespace harness
