// The keyboard and the switch: press counts and held flags per key code, fed
// from SDL's events (or, in scripted runs, from events built the same way).
#include <SDL.h>

#include <iterator>

#include "backend.h"
#include "display_internal.h"
#include "input_internal.h"
#include "system_internal.h"

namespace media {

InputState Input;

namespace {

// Keys beyond the ASCII ones have no code in the game.
int CodeFor(SDL_Keycode key) {
    return key >= 0 && key < KeyCodes ? int(key) : -1;
}

bool Valid(int code) {
    return code >= 0 && code < KeyCodes;
}

// ---- The switch ----

int SwitchBitFor(SDL_Keycode key) {
    if (key == SDLK_SPACE) return SwitchSpace;
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return SwitchEnter;
    return 0;
}

// One of the switch's inputs went down. Only the first input down presses
// the switch: two pressed together are one press.
void SwitchInputDown(int kind, int64_t which) {
    bool wasDown = !Input.switchDown.empty();
    Input.switchDown.insert({kind, which});
    if (wasDown) return;
    if (Input.ignoreRepeatMs > 0 && Input.releasedOnce &&
        Back->millis() - Input.lastRelease < uint32_t(Input.ignoreRepeatMs)) {
        Input.ignoringPress = true;
        return;
    }
    Input.ignoringPress = false;
    if (kind == MouseInput || kind == JoystickInput || kind == TouchInput) Input.keyDowns++;  // keys count for WaitAnyKey already
    if (Input.acceptMs > 0) {
        Input.pressPending = true;
        Input.pendingSince = Back->millis();
        return;
    }
    Input.presses[SpaceKey]++;
    Input.held[SpaceKey] = true;
}

// A press held down long enough becomes a press, and the switch held, the
// first time the game looks after that; a touch let go sooner was nothing.
void AcceptHeldPress() {
    if (!Input.pressPending || Back->millis() - Input.pendingSince < uint32_t(Input.acceptMs)) return;
    Input.pressPending = false;
    Input.presses[SpaceKey]++;
    Input.held[SpaceKey] = true;
}

// The switch is up once its last input is up; the release of an ignored
// press also counts, so a contact that keeps bouncing stays ignored until it
// settles.
void SwitchInputUp(int kind, int64_t which) {
    if (!Input.switchDown.erase({kind, which}) || !Input.switchDown.empty()) return;
    Input.held[SpaceKey] = false;
    Input.ignoringPress = false;
    Input.pressPending = false;
    Input.releasedOnce = true;
    Input.lastRelease = Back->millis();
}

void ForgetSwitch() {
    Input.switchDown.clear();
    Input.ignoringPress = false;
    Input.pressPending = false;
    Input.held[SpaceKey] = false;
}

void OpenPad(int deviceIndex) {
    SDL_Joystick* pad = SDL_JoystickOpen(deviceIndex);
    if (pad) Input.pads[SDL_JoystickInstanceID(pad)] = pad;
}

void ClosePad(SDL_JoystickID id) {
    auto pad = Input.pads.find(id);
    if (pad == Input.pads.end()) return;
    for (auto down = Input.switchDown.begin(); down != Input.switchDown.end();) {
        auto next = std::next(down);
        if (down->first == JoystickInput && (down->second >> 8) == id) SwitchInputUp(JoystickInput, down->second);
        down = next;
    }
    SDL_JoystickClose(pad->second);
    Input.pads.erase(pad);
}

int64_t PadButton(SDL_JoystickID id, int button) {
    return (int64_t(id) << 8) | (button & 0xFF);
}

}  // namespace

void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN: {
            if (event.key.repeat) break;  // the system's automatic repeat is not a press
            Input.keyDowns++;
            int bit = SwitchBitFor(event.key.keysym.sym);
            if (bit) {
                // Space's count and held flag are the switch's, whichever
                // inputs make it; a key that is not a switch input does nothing.
                if (Input.switchInputs & bit)
                    SwitchInputDown(bit == SwitchSpace ? SpaceInput : EnterInput, event.key.keysym.sym);
                break;
            }
            int code = CodeFor(event.key.keysym.sym);
            if (code >= 0) {
                Input.presses[code]++;
                Input.held[code] = true;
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
            if (code >= 0) Input.held[code] = false;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (Input.switchInputs & SwitchMouse) SwitchInputDown(MouseInput, event.button.button);
            break;
        case SDL_MOUSEBUTTONUP:
            SwitchInputUp(MouseInput, event.button.button);
            break;
        case SDL_FINGERDOWN:
            // Each finger is an input of its own: a second finger down while
            // the first still is presses nothing.
            if (Input.switchInputs & SwitchTouch) SwitchInputDown(TouchInput, event.tfinger.fingerId);
            break;
        case SDL_FINGERUP:
            SwitchInputUp(TouchInput, event.tfinger.fingerId);
            break;
        case SDL_JOYBUTTONDOWN:
            if (Input.switchInputs & SwitchJoystick)
                SwitchInputDown(JoystickInput, PadButton(event.jbutton.which, event.jbutton.button));
            break;
        case SDL_JOYBUTTONUP:
            SwitchInputUp(JoystickInput, PadButton(event.jbutton.which, event.jbutton.button));
            break;
        case SDL_JOYDEVICEADDED:
            // Plugged in before the game or during it: usable at once.
            if (Input.switchInputs & SwitchJoystick) OpenPad(event.jdevice.which);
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
    for (int& count : Input.presses) count = 0;
}

void ForgetKeys() {
    ForgetPresses();
    for (bool& held : Input.held) held = false;
    ForgetSwitch();
    Input.keyDowns = 0;
}

// Clicks and pad buttons that reached SDL's queue, for scripted runs, whose
// keys come from the script: everything else on the queue stays there.
void DeliverSwitchEvents() {
    if (!(Input.switchInputs & (SwitchMouse | SwitchJoystick | SwitchTouch)) || !SDL_WasInit(SDL_INIT_EVENTS)) return;
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickUpdate();
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_FINGERMOTION) > 0) HandleEvent(event);
}

uint64_t KeyDownsSoFar() {
    return Input.keyDowns;
}

void WaitForRealKey() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;  // no display, no keyboard: nothing to wait for
    PumpEvents();
    ForgetPresses();
    uint64_t before = Input.keyDowns;
    while (Input.keyDowns == before) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 20)) HandleEvent(event);
        PumpEvents();
    }
}

}  // namespace media

using namespace media;

int KeyPressed(int code) {
    Back->deliverKeys();
    AcceptHeldPress();
    if (!Valid(code)) return 0;
    int count = Input.presses[code];
    Input.presses[code] = 0;
    return count;
}

int KeyHeld(int code) {
    Back->deliverKeys();
    AcceptHeldPress();
    return Valid(code) && Input.held[code] ? 1 : 0;
}

void ClearKeys() {
    Back->deliverKeys();
    ForgetPresses();
    for (bool& held : Input.held) held = false;
    // An input still down then presses the switch again only once it has
    // been let go and pressed anew, as a key does.
    ForgetSwitch();
}

void SetSwitchInputs(int inputs) {
    Input.switchInputs = inputs & (SwitchSpace | SwitchEnter | SwitchMouse | SwitchJoystick | SwitchTouch);
    if (Input.switchInputs & (SwitchMouse | SwitchTouch)) SDL_InitSubSystem(SDL_INIT_EVENTS);
    // SDL tells of every pad already plugged in, and of each one plugged in
    // later, by SDL_JOYDEVICEADDED; each is opened then.
    if (Input.switchInputs & SwitchJoystick) SDL_InitSubSystem(SDL_INIT_JOYSTICK);
}

void SetIgnoreRepeat(int ms) {
    Input.ignoreRepeatMs = ms > 0 ? ms : 0;
}

void SetAcceptDelay(int ms) {
    Input.acceptMs = ms > 0 ? ms : 0;
}

void WaitAnyKey() {
    Back->waitAnyKey();
}
