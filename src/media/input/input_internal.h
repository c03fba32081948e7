// The keyboard and the switch: press counts and held flags per key code, fed
// from SDL's events (or, in scripted runs, from events built the same way),
// and the inputs that act as the switch. Shared by the layer's files, the
// test harness and the layer's white-box tests; never included above the
// media layer.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "media.h"

namespace media {

// Key codes the game can ask about: SDL's are ASCII for the keys that have
// an ASCII meaning (Space 32, Escape 27, letters lower case).
constexpr int KeyCodes = 128;

// Which kind of input holds the switch down.
enum SwitchKind { SpaceInput, EnterInput, MouseInput, JoystickInput, TouchInput };

// One switch: the inputs that make it, which of them are down, and its
// last release. Its presses and held flag are those of its key code.
struct SwitchState {
    int code = SpaceKey;
    int inputs = 0;
    // Every input that is down and counts as this switch: (kind, which)
    // pairs, so that two buttons of one pad, or a key and a click, each hold it down.
    std::set<std::pair<int, int64_t>> down;
    bool ignoringPress = false;  // down, but its press came too soon and counts for nothing
    bool pressPending = false;   // down, but not yet for long enough to be a press
    uint32_t pendingSince = 0;
    uint32_t pressBegan = 0;     // Millis() when the last press that counts went down
    bool releasedOnce = false;   // there is a release to measure from
    uint32_t lastRelease = 0;
};

inline SwitchState NewSwitch(int code, int inputs) {
    SwitchState one;
    one.code = code;
    one.inputs = inputs;
    return one;
}

struct InputState {
    // What the keys have done: forgotten whenever a display opens.
    int presses[KeyCodes] = {};  // since the game last asked
    bool held[KeyCodes] = {};
    uint64_t keyDowns = 0;       // every press of any key, for WaitAnyKey
    // The switch (Space's count) and, for scanning with two, the step
    // switch (StepKey's), as the game set them up. An input listed for both
    // is the switch's.
    SwitchState switches[2] = {NewSwitch(SpaceKey, SwitchSpace), NewSwitch(StepKey, 0)};
    int ignoreRepeatMs = 0;
    int acceptMs = 0;  // how long a switch must be down before its press counts
    // The pointer (SetPointing): its presses since the game last asked, where
    // the last one landed on the 640x480 frame, and the buttons and fingers down.
    bool pointing = false;
    int pointerPresses = 0;
    int pointerX = 0, pointerY = 0;
    std::set<std::pair<int, int64_t>> pointerDown;
    std::map<SDL_JoystickID, SDL_Joystick*> pads;  // open while plugged in; closed with SDL_JoystickClose
};
extern InputState Input;

void HandleEvent(const SDL_Event& event);  // the one path for key events, real or scripted
void PumpEvents();                         // drains SDL's queue into HandleEvent
void ForgetKeys();                         // counts, held flags and the any-key counter: a display opened afresh
uint64_t KeyDownsSoFar();                  // every non-repeat key-down, mapped or not, and switch clicks and buttons
void DeliverSwitchEvents();  // clicks and pad buttons waiting on SDL's queue, into HandleEvent
void ForgetPresses();

}  // namespace media
