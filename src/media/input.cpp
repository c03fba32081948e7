// The keyboard: press counts and held flags per key code, fed from SDL's key
// events (or, in scripted runs, from events built the same way).
#include <SDL.h>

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

}  // namespace

void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN: {
            if (event.key.repeat) break;  // the system's automatic repeat is not a press
            KeyDowns++;
            int code = CodeFor(event.key.keysym.sym);
            if (code >= 0) {
                Presses[code]++;
                Held[code] = true;
            }
            break;
        }
        case SDL_KEYUP: {
            int code = CodeFor(event.key.keysym.sym);
            if (code >= 0) Held[code] = false;
            break;
        }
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
    KeyDowns = 0;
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
}

void WaitAnyKey() {
    Back->waitAnyKey();
}
