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

// ---- The switches ----

int SwitchBitFor(SDL_Keycode key) {
    if (key == SDLK_SPACE) return SwitchSpace;
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return SwitchEnter;
    return 0;
}

// The switch an input of this kind belongs to, the choosing one first; null
// when it is neither's.
SwitchState* SwitchFor(int bit) {
    for (SwitchState& one : Input.switches) {
        if (one.inputs & bit) return &one;
    }
    return nullptr;
}

// One of a switch's inputs went down. Only the first input down presses
// the switch: two pressed together are one press.
void SwitchInputDown(SwitchState& one, int kind, int64_t which) {
    bool wasDown = !one.down.empty();
    one.down.insert({kind, which});
    if (wasDown) return;
    if (Input.ignoreRepeatMs > 0 && one.releasedOnce &&
        Back->millis() - one.lastRelease < uint32_t(Input.ignoreRepeatMs)) {
        one.ignoringPress = true;
        return;
    }
    one.ignoringPress = false;
    if (kind == MouseInput || kind == JoystickInput || kind == TouchInput) Input.keyDowns++;  // keys count for WaitAnyKey already
    one.pressBegan = Back->millis();
    if (Input.acceptMs > 0) {
        one.pressPending = true;
        one.pendingSince = one.pressBegan;
        return;
    }
    Input.presses[one.code]++;
    Input.held[one.code] = true;
}

// A press held down long enough becomes a press, and the switch held, the
// first time the game looks after that; a touch let go sooner was nothing.
void AcceptHeldPresses() {
    for (SwitchState& one : Input.switches) {
        if (!one.pressPending || Back->millis() - one.pendingSince < uint32_t(Input.acceptMs)) continue;
        one.pressPending = false;
        Input.presses[one.code]++;
        Input.held[one.code] = true;
    }
}

// A switch is up once its last input is up; the release of an ignored
// press also counts, so a contact that keeps bouncing stays ignored until it
// settles. An input that is up belongs to whichever switch holds it down.
void SwitchInputUp(int kind, int64_t which) {
    for (SwitchState& one : Input.switches) {
        if (!one.down.erase({kind, which}) || !one.down.empty()) continue;
        Input.held[one.code] = false;
        one.ignoringPress = false;
        one.pressPending = false;
        one.releasedOnce = true;
        one.lastRelease = Back->millis();
    }
}

void SwitchDown(int bit, int kind, int64_t which) {
    if (SwitchState* one = SwitchFor(bit)) SwitchInputDown(*one, kind, which);
}

void ForgetSwitches() {
    for (SwitchState& one : Input.switches) {
        one.down.clear();
        one.ignoringPress = false;
        one.pressPending = false;
        Input.held[one.code] = false;
    }
}

void OpenPad(int deviceIndex) {
    SDL_Joystick* pad = SDL_JoystickOpen(deviceIndex);
    if (pad) Input.pads[SDL_JoystickInstanceID(pad)] = pad;
}

void ClosePad(SDL_JoystickID id) {
    auto pad = Input.pads.find(id);
    if (pad == Input.pads.end()) return;
    for (SwitchState& one : Input.switches) {
        for (auto down = one.down.begin(); down != one.down.end();) {
            auto next = std::next(down);
            if (down->first == JoystickInput && (down->second >> 8) == id) SwitchInputUp(JoystickInput, down->second);
            down = next;
        }
    }
    SDL_JoystickClose(pad->second);
    Input.pads.erase(pad);
}

// ---- The pointer ----

// Frame pixels from SDL's: a click already comes in the frame's own
// coordinates (the renderer's logical size maps the window's pixels onto
// them, bars and scaling taken off); a finger comes as a share of the frame
// across and down.
void PointerDown(int kind, int64_t which, double x, double y) {
    Input.keyDowns++;  // a press of any kind dismisses WaitAnyKey
    Input.pointerDown.insert({kind, which});
    Input.pointerPresses++;
    Input.pointerX = static_cast<int>(x);
    Input.pointerY = static_cast<int>(y);
}

void PointerUp(int kind, int64_t which) {
    Input.pointerDown.erase({kind, which});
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
                // inputs make it, and StepKey's the step switch's; a key
                // that is neither's input does nothing.
                SwitchDown(bit, bit == SwitchSpace ? SpaceInput : EnterInput, event.key.keysym.sym);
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
            if (Input.pointing) {
                // The system's own click made from a finger: the finger itself counts.
                if (event.button.which != SDL_TOUCH_MOUSEID)
                    PointerDown(MouseInput, event.button.button, event.button.x, event.button.y);
                break;
            }
            SwitchDown(SwitchMouse, MouseInput, event.button.button);
            break;
        case SDL_MOUSEBUTTONUP:
            if (Input.pointing) {
                PointerUp(MouseInput, event.button.button);
                break;
            }
            SwitchInputUp(MouseInput, event.button.button);
            break;
        case SDL_FINGERDOWN:
            if (Input.pointing) {
                PointerDown(TouchInput, event.tfinger.fingerId, event.tfinger.x * ScreenWidth,
                            event.tfinger.y * ScreenHeight);
                break;
            }
            // Each finger is an input of its own: a second finger down while
            // the first still is presses nothing.
            SwitchDown(SwitchTouch, TouchInput, event.tfinger.fingerId);
            break;
        case SDL_FINGERUP:
            if (Input.pointing) {
                PointerUp(TouchInput, event.tfinger.fingerId);
                break;
            }
            SwitchInputUp(TouchInput, event.tfinger.fingerId);
            break;
        case SDL_JOYBUTTONDOWN:
            SwitchDown(SwitchJoystick, JoystickInput, PadButton(event.jbutton.which, event.jbutton.button));
            break;
        case SDL_JOYBUTTONUP:
            SwitchInputUp(JoystickInput, PadButton(event.jbutton.which, event.jbutton.button));
            break;
        case SDL_JOYDEVICEADDED:
            // Plugged in before the game or during it: usable at once.
            if (SwitchFor(SwitchJoystick)) OpenPad(event.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            ClosePad(event.jdevice.which);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            LoseLayers();
            break;
        case SDL_WINDOWEVENT:
            // What the window showed may be gone (uncovered, resized, shown
            // again): a frame that looks like the last is drawn all the same.
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    RedrawWholeFrame();
                    break;
                default:
                    break;
            }
            break;
        default:
            // SDL_QUIT among them: the desktop's close request is answered
            // by the display's watch (system/display_watch.cpp), which ends
            // the game at the next frame as a signal does.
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
    Input.pointerPresses = 0;
}

void ForgetKeys() {
    ForgetPresses();
    for (bool& held : Input.held) held = false;
    ForgetSwitches();
    Input.pointerDown.clear();
    Input.keyDowns = 0;
}

// Clicks and pad buttons that reached SDL's queue, for scripted runs, whose
// keys come from the script: everything else on the queue stays there.
void DeliverSwitchEvents() {
    if ((!SwitchFor(SwitchMouse | SwitchJoystick | SwitchTouch) && !Input.pointing) || !SDL_WasInit(SDL_INIT_EVENTS))
        return;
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
    AcceptHeldPresses();
    if (!Valid(code)) return 0;
    int count = Input.presses[code];
    Input.presses[code] = 0;
    return count;
}

int KeyHeld(int code) {
    Back->deliverKeys();
    AcceptHeldPresses();
    return Valid(code) && Input.held[code] ? 1 : 0;
}

uint32_t PressBeganAt(int code) {
    for (const SwitchState& one : Input.switches) {
        if (one.code == code) return one.pressBegan;
    }
    return 0;
}

void ClearKeys() {
    Back->deliverKeys();
    ForgetPresses();
    for (bool& held : Input.held) held = false;
    // An input still down then presses the switch again only once it has
    // been let go and pressed anew, as a key does.
    ForgetSwitches();
    Input.pointerDown.clear();
}

// Opens what the inputs need: the event queue for clicks and, for pads,
// the joystick subsystem, which tells of every pad already plugged in, and
// of each one plugged in later, by SDL_JOYDEVICEADDED; each is opened then.
static void SetInputsOf(SwitchState& one, int inputs) {
    one.inputs = inputs & (SwitchSpace | SwitchEnter | SwitchMouse | SwitchJoystick | SwitchTouch);
    if (one.inputs & (SwitchMouse | SwitchTouch)) SDL_InitSubSystem(SDL_INIT_EVENTS);
    if (one.inputs & SwitchJoystick) SDL_InitSubSystem(SDL_INIT_JOYSTICK);
}

void SetSwitchInputs(int inputs) {
    SetInputsOf(Input.switches[0], inputs);
}

void SetStepInputs(int inputs) {
    SetInputsOf(Input.switches[1], inputs);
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

void SetPointing(int on) {
    Input.pointing = on != 0;
    if (Input.pointing) SDL_InitSubSystem(SDL_INIT_EVENTS);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(Input.pointing ? SDL_ENABLE : SDL_DISABLE);
}

int PointerPressed(int* x, int* y) {
    Back->deliverKeys();
    int count = Input.pointerPresses;
    Input.pointerPresses = 0;
    if (count > 0) {
        if (x) *x = Input.pointerX;
        if (y) *y = Input.pointerY;
    }
    return count;
}

int PointerHeld() {
    Back->deliverKeys();
    return Input.pointerDown.empty() ? 0 : 1;
}
