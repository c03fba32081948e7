// The clock, chance, message boxes, the program's end and its folder.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "display_internal.h"

namespace media {

namespace {
std::mt19937 Engine;
}

void ResetRandom() {
    Engine.seed(std::mt19937::default_seed);
}

}  // namespace media

using namespace media;

uint32_t Millis() {
    if (HarnessActive()) return HarnessMillis();
    // Time since the system started, not since the program did: the game seeds
    // its random numbers from the first reading, which must differ between runs.
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void PauseMillis(int ms) {
    if (HarnessActive()) {
        HarnessPause(ms);
        return;
    }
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

void SeedRandom(int32_t seed) {
    Engine.seed(static_cast<uint32_t>(seed));
}

int RandomInt(int low, int high) {
    if (low > high) std::swap(low, high);
    // The distribution rejects the engine's surplus values: no modulo bias.
    return std::uniform_int_distribution<int>(low, high)(Engine);
}

void ShowMessage(const char* text, int serious) {
    if (HarnessActive()) {
        HarnessMessage(text);
        return;
    }
    // An exclusive full-screen window would hide the box and leave the player
    // waiting on something they cannot see.
    LeaveFullScreen();
    Uint32 icon = serious ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(icon, "ScanSlide", text ? text : "", nullptr);
    ReturnToFullScreen();
}

void ExitProgram() {
    if (HarnessActive()) HarnessExit();
    media::CloseAudio();
    SDL_Quit();  // gives the desktop its own display mode back
    std::exit(0);
}

// Where an installed program keeps what it reads, relative to its own folder,
// and the entry that tells a folder holds it: both fixed by the build.
#ifndef SCANSLIDE_DATA_FOLDER
#define SCANSLIDE_DATA_FOLDER ""
#endif
#ifndef SCANSLIDE_DATA_MARK
#define SCANSLIDE_DATA_MARK ""
#endif

void UseProgramFolder() {
    std::error_code ignored;
    if (HarnessActive()) {
        if (!HarnessUseProgramFolder()) return;
    } else {
        char* base = SDL_GetBasePath();
        if (!base) return;
        std::filesystem::current_path(base, ignored);
        SDL_free(base);
    }
    // Installed, the program's folder holds programs only and its data sits
    // in a folder of its own, found from here so that a staged or moved tree
    // works as well; a folder that has the data beside the program (the
    // build's, a copy) stays the working folder.
    std::filesystem::path data = SCANSLIDE_DATA_FOLDER;
    if (data.empty() || std::filesystem::exists(SCANSLIDE_DATA_MARK, ignored)) return;
    if (std::filesystem::exists(data / SCANSLIDE_DATA_MARK, ignored)) std::filesystem::current_path(data, ignored);
}
