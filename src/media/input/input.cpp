// The keyboard: press counts and held flags per key code, fed from SDL's key
// events (or, in scripted runs, from events built the same way).
#include <SDL.h>

#include <map>
#include <set>
#include <utility>

#include "backend.h"
#include "display_internal.h"

namespace media {

namespace {

constexpr int KeyCodes = 128;
int Presses[KeyCodes];
bool Held[KeyCodes];
uint64_t KeyDowns = 0;  // every press of any key, for WaitAnyKey

// SDL's key codes are ASCII for the keys that have an ASCII meaning (Space is
// 32, Escape 27, letters lower case); the others have no code in the game.
int CodeFor(SDL_Keycode key) {
    return key >= 0 && key < KeyCodes ? int(key) : -1;
}

bool Valid(int code) {
    return code >= 0 && code < KeyCodes;
}

// ---- The switch ----
// Every input that is down and counts as the switch: (kind, which) pairs, so
// that two buttons of one pad, or a key and a click, each hold it down.
enum SwitchKind { SpaceInput, EnterInput, MouseInput, JoystickInput };
int SwitchInputs = SwitchSpace;
int IgnoreRepeatMs = 0;
std::set<std::pair<int, int64_t>> SwitchDown;
bool IgnoringPress = false;    // the switch is down, but its press came too soon and counts for nothing
bool ReleasedOnce = false;     // there is a release to measure from
uint32_t LastRelease = 0;
std::map<SDL_JoystickID, SDL_Joystick*> Pads;

int SwitchBitFor(SDL_Keycode key) {
    if (key == SDLK_SPACE) return SwitchSpace;
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return SwitchEnter;
    return 0;
}

// One of the switch's inputs went down. Only the first input down presses
// the switch: two pressed together are one press.
void SwitchInputDown(int kind, int64_t which) {
    bool wasDown = !SwitchDown.empty();
    SwitchDown.insert({kind, which});
    if (wasDown) return;
    if (IgnoreRepeatMs > 0 && ReleasedOnce && Back->millis() - LastRelease < uint32_t(IgnoreRepeatMs)) {
        IgnoringPress = true;
        return;
    }
    IgnoringPress = false;
    Presses[SpaceKey]++;
    Held[SpaceKey] = true;
    if (kind == MouseInput || kind == JoystickInput) KeyDowns++;  // keys count for WaitAnyKey already
}

// The switch is up once its last input is up; the release of an ignored
// press also counts, so a contact that keeps bouncing stays ignored until it
// settles.
void SwitchInputUp(int kind, int64_t which) {
    if (!SwitchDown.erase({kind, which}) || !SwitchDown.empty()) return;
    Held[SpaceKey] = false;
    IgnoringPress = false;
    ReleasedOnce = true;
    LastRelease = Back->millis();
}

void ForgetSwitch() {
    SwitchDown.clear();
    IgnoringPress = false;
    Held[SpaceKey] = false;
}

void OpenPad(int deviceIndex) {
    SDL_Joystick* pad = SDL_JoystickOpen(deviceIndex);
    if (pad) Pads[SDL_JoystickInstanceID(pad)] = pad;
}

void ClosePad(SDL_JoystickID id) {
    auto pad = Pads.find(id);
    if (pad == Pads.end()) return;
    for (auto down = SwitchDown.begin(); down != SwitchDown.end();) {
        auto next = std::next(down);
        if (down->first == JoystickInput && (down->second >> 8) == id) SwitchInputUp(JoystickInput, down->second);
        down = next;
    }
    SDL_JoystickClose(pad->second);
    Pads.erase(pad);
}

int64_t PadButton(SDL_JoystickID id, int button) {
    return (int64_t(id) << 8) | (button & 0xFF);
}

}  // namespace

void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN: {
            if (event.key.repeat) break;  // the system's automatic repeat is not a press
            KeyDowns++;
            int bit = SwitchBitFor(event.key.keysym.sym);
            if (bit) {
                // Space's count and held flag are the switch's, whichever
                // inputs make it; a key that is not a switch input does nothing.
                if (SwitchInputs & bit) SwitchInputDown(bit == SwitchSpace ? SpaceInput : EnterInput, event.key.keysym.sym);
                break;
            }
            int code = CodeFor(event.key.keysym.sym);
            if (code >= 0) {
                Presses[code]++;
                Held[code] = true;
            }
            break;
        }
        case SDL_KEYUP: {
            int bit = SwitchBitFor(event.key.keysym.sym);
            if (bit) {
                SwitchInputUp(bit == SwitchSpace ? SpaceInput : EnterInput, event.key.keysym.sym);
                break;
            }
            int code = CodeFor(event.key.keysym.sym);
            if (code >= 0) Held[code] = false;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (SwitchInputs & SwitchMouse) SwitchInputDown(MouseInput, event.button.button);
            break;
        case SDL_MOUSEBUTTONUP:
            SwitchInputUp(MouseInput, event.button.button);
            break;
        case SDL_JOYBUTTONDOWN:
            if (SwitchInputs & SwitchJoystick) SwitchInputDown(JoystickInput, PadButton(event.jbutton.which, event.jbutton.button));
            break;
        case SDL_JOYBUTTONUP:
            SwitchInputUp(JoystickInput, PadButton(event.jbutton.which, event.jbutton.button));
            break;
        case SDL_JOYDEVICEADDED:
            // Plugged in before the game or during it: usable at once.
            if (SwitchInputs & SwitchJoystick) OpenPad(event.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            ClosePad(event.jdevice.which);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            LoseLayers();
            break;
        default:
            // SDL_QUIT among them: a close request from the system has no effect.
            break;
    }
}

void PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    CheckQuitSignal();
}

void ForgetPresses() {
    for (int& count : Presses) count = 0;
}

void ResetKeys() {
    ForgetPresses();
    for (bool& held : Held) held = false;
    ForgetSwitch();
    KeyDowns = 0;
}

void ResetSwitch() {
    for (auto& pad : Pads) SDL_JoystickClose(pad.second);
    Pads.clear();
    // Clicks and pad events of an earlier scripted run must not reach this one.
    if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_FlushEvents(SDL_MOUSEMOTION, SDL_FINGERDOWN - 1);
    ForgetSwitch();
    SwitchInputs = SwitchSpace;
    IgnoreRepeatMs = 0;
    ReleasedOnce = false;
    LastRelease = 0;
}

// Clicks and pad buttons that reached SDL's queue, for scripted runs, whose
// keys come from the script: everything else on the queue stays there.
void DeliverSwitchEvents() {
    if (!(SwitchInputs & (SwitchMouse | SwitchJoystick)) || !SDL_WasInit(SDL_INIT_EVENTS)) return;
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickUpdate();
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_FINGERDOWN - 1) > 0) HandleEvent(event);
}

uint64_t KeyDownsSoFar() {
    return KeyDowns;
}

void WaitForRealKey() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;  // no display, no keyboard: nothing to wait for
    PumpEvents();
    ForgetPresses();
    uint64_t before = KeyDowns;
    while (KeyDowns == before) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 20)) HandleEvent(event);
        PumpEvents();
    }
}

}  // namespace media

using namespace media;

int KeyPressed(int code) {
    Back->deliverKeys();
    if (!Valid(code)) return 0;
    int count = Presses[code];
    Presses[code] = 0;
    return count;
}

int KeyHeld(int code) {
    Back->deliverKeys();
    return Valid(code) && Held[code] ? 1 : 0;
}

void ClearKeys() {
    Back->deliverKeys();
    ForgetPresses();
    for (bool& held : Held) held = false;
    // An input still down then presses the switch again only once it has
    // been let go and pressed anew, as a key does.
    ForgetSwitch();
}

void SetSwitchInputs(int inputs) {
    SwitchInputs = inputs & (SwitchSpace | SwitchEnter | SwitchMouse | SwitchJoystick);
    if (SwitchInputs & SwitchMouse) SDL_InitSubSystem(SDL_INIT_EVENTS);
    // SDL tells of every pad already plugged in, and of each one plugged in
    // later, by SDL_JOYDEVICEADDED; each is opened then.
    if (SwitchInputs & SwitchJoystick) SDL_InitSubSystem(SDL_INIT_JOYSTICK);
}

void SetIgnoreRepeat(int ms) {
    IgnoreRepeatMs = ms > 0 ? ms : 0;
}

void WaitAnyKey() {
    Back->waitAnyKey();
}
