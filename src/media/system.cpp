// The clock, chance, message boxes, the program's end and its folder.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "backend.h"
#include "display_internal.h"

namespace media {

namespace {
std::mt19937 Engine;
}

void ResetRandom() {
    Engine.seed(std::mt19937::default_seed);
}

// ---- The real table's operations ----

uint32_t SystemMillis() {
    // Time since the system started, not since the program did: the game seeds
    // its random numbers from the first reading, which must differ between runs.
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SleepMillis(int ms) {
    if (ms <= 0) return;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // In short slices, so that the system's events (and a quit signal) are answered.
    for (;;) {
        auto left = end - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) break;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(10)));
        PumpEvents();
    }
}

void ShowMessageBox(const char* text, int serious) {
    // An exclusive full-screen window would hide the box and leave the player
    // waiting on something they cannot see.
    LeaveFullScreen();
    Uint32 icon = serious ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(icon, "ScanSlide", text ? text : "", nullptr);
    ReturnToFullScreen();
}

void EndProcess() {
    CloseAudio();
    SDL_Quit();  // gives the desktop its own display mode back
    std::exit(0);
}

void EnterFolderOfProgram() {
    char* base = SDL_GetBasePath();
    if (!base) return;
    std::error_code ignored;
    std::filesystem::current_path(base, ignored);
    SDL_free(base);
}

}  // namespace media

using namespace media;

uint32_t Millis() {
    return Back->millis();
}

void PauseMillis(int ms) {
    Back->pause(ms);
}

void SeedRandom(int32_t seed) {
    Engine.seed(static_cast<uint32_t>(seed));
}

int RandomInt(int low, int high) {
    if (low > high) std::swap(low, high);
    // The distribution rejects the engine's surplus values: no modulo bias.
    return std::uniform_int_distribution<int>(low, high)(Engine);
}

void ShowMessage(const char* text, int serious) {
    Back->showMessage(text, serious);
}

void ExitProgram() {
    Back->exitProgram();
    std::abort();  // no table returns from it
}

void UseProgramFolder() {
    Back->useProgramFolder();
}
