/*
 * Turns lists of options into the program's settings, and schedules mouse, finger and joystick
 * input against the frames presented. The scheduling calls only register hooks with the harness,
 * so they have to be made before the frames they name go by. Clicks and touches are pushed as SDL
 * events, while a pad button sets the state of a virtual joystick that SDL then reports itself.
 * The pads sit in one list shared by the hooks, which the fixture's teardown empties as it
 * restores settings and profile.
 */
#include "carer_options.h"

#include <SDL.h>

#include <stdexcept>

#include "media_harness.h"
#include "command_line.h"
#include "profile.h"
#include "settings.h"

namespace {

// Index stays -1 and joystick null until the plug-in frame is presented; teardown relies on this
// to pass over a pad whose frame never came.
struct Pad {
    int index = -1;
    SDL_Joystick* joystick = nullptr;
};
std::vector<Pad> Pads;

void PushButton(Uint32 type, Uint8 state) {
    SDL_Event event = {};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = state;
    event.button.clicks = 1;
    // Only a negative result is an error: SDL returns 0 for an event dropped by a filter, and that
    // goes by without a throw.
    if (SDL_PushEvent(&event) < 0) throw std::runtime_error(std::string("SDL_PushEvent: ") + SDL_GetError());
}

void PushFinger(Uint32 type, SDL_FingerID finger) {
    SDL_Event event = {};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = 0.5f;
    event.tfinger.y = 0.5f;
    event.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    if (SDL_PushEvent(&event) < 0) throw std::runtime_error(std::string("SDL_PushEvent: ") + SDL_GetError());
}

}  // namespace

int ReadOptions(const std::vector<std::string>& options, std::string& reply) {
    std::vector<const char*> argv = {"scanslide"};
    for (const std::string& option : options) argv.push_back(option.c_str());
    return ReadCommandLine(static_cast<int>(argv.size()), argv.data(), reply);
}

int ReadOptions(const std::vector<std::string>& options) {
    std::string reply;
    return ReadOptions(options, reply);
}

void UseCommandLine(const std::vector<std::string>& options) {
    std::string reply;
    if (ReadOptions(options, reply) != -1) throw std::runtime_error("the options were refused: " + reply);
}

// A hook sees frame f being presented; what it queues arrives with the keys
// scripted for frame f + 1.
void ClickAt(int frame, int heldFrames) {
    SDL_InitSubSystem(SDL_INIT_EVENTS);  // a queue to put it on, whatever the switch
    harness::OnPresent([=](int presented) {
        // ClickAt(10, 3) pushes the press as frame 9 is presented and the release as frame 12 is,
        // so they arrive for frames 10 and 13. Frame 0 would wait for a frame -1 and never press.
        if (presented == frame - 1) PushButton(SDL_MOUSEBUTTONDOWN, SDL_PRESSED);
        if (presented == frame + heldFrames - 1) PushButton(SDL_MOUSEBUTTONUP, SDL_RELEASED);
    });
}

void TouchAt(int frame, int heldFrames, int finger) {
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    harness::OnPresent([=](int presented) {
        if (presented == frame - 1) PushFinger(SDL_FINGERDOWN, finger);
        if (presented == frame + heldFrames - 1) PushFinger(SDL_FINGERUP, finger);
    });
}

int PlugInPadAt(int frame) {
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    int number = static_cast<int>(Pads.size());
    // The slot is taken now so that the number can be returned before the run; the hook keeps that
    // number, not a pointer, because later pads may move the vector's storage.
    Pads.push_back(Pad{});
    harness::OnPresent([=](int presented) {
        if (presented != frame) return;
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0, 4, 0);
        if (index < 0) throw std::runtime_error(std::string("no virtual joystick: ") + SDL_GetError());
        Pads[number].index = index;
        Pads[number].joystick = SDL_JoystickOpen(index);
    });
    return number;
}

void PadButtonAt(int pad, int frame, int button, int heldFrames) {
    harness::OnPresent([=](int presented) {
        // The pad must already be open here: one plugged in at frame 5 is sure to be ready for a
        // press at frame 7, sent as frame 6 is presented.
        if (presented == frame - 1) SDL_JoystickSetVirtualButton(Pads.at(pad).joystick, button, SDL_PRESSED);
        if (presented == frame + heldFrames - 1)
            SDL_JoystickSetVirtualButton(Pads.at(pad).joystick, button, SDL_RELEASED);
    });
}

void CarerOptionsTest::TearDown() {
    HarnessTest::TearDown();
    // The game's own settings again; the next harness::Start resets the
    // media layer's switch.
    Settings = DefaultSettings();
    Profile = ProfileState();
    for (Pad& pad : Pads) {
        if (pad.joystick) SDL_JoystickClose(pad.joystick);
        if (pad.index >= 0) {
            // The device index of a virtual joystick is its place among all
            // joysticks; find it again by being virtual.
            for (int i = 0; i < SDL_NumJoysticks(); i++) {
                if (SDL_JoystickIsVirtual(i)) {
                    SDL_JoystickDetachVirtual(i);
                    // Detaching shifts the indices after it, so each pad restarts the search.
                    // Which virtual joystick goes first does not matter.
                    break;
                }
            }
        }
    }
    Pads.clear();
}
