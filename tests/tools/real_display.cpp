// Opens the real display, draws and presents 30 + 120 frames with PresentFrame(1),
// prints the mean frame interval and ends through ExitProgram. With
// --until-signal it keeps presenting until the process is told to stop; with
// --crash it dies of a segmentation fault after a few frames.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "media.h"

namespace {

void DrawFrame(int n) {
    SetDrawColor(40, 90, 160);
    FillRect(20 + n % 400, 200, 200, 80);
    SetDrawColor(255, 255, 255);
    SetDrawScale(2, 2);
    DrawString(("frame " + std::to_string(n)).c_str(), 40, 40);
    SetDrawScale(1, 1);
}

}  // namespace

int main(int argc, char** argv) {
    bool untilSignal = argc > 1 && std::strcmp(argv[1], "--until-signal") == 0;
    bool crash = argc > 1 && std::strcmp(argv[1], "--crash") == 0;
    OpenDisplay(640, 480, 32, 60, 0);
    SetBlendMode(3);
    HideCursor();
    if (crash) {
        for (int n = 0; n < 10; n++) {
            DrawFrame(n);
            PresentFrame(1);
            ClearScreen();
        }
        std::raise(SIGSEGV);
    }
    if (untilSignal) {
        std::printf("presenting until a signal\n");
        std::fflush(stdout);
        for (int n = 0;; n++) {
            DrawFrame(n);
            PresentFrame(1);
            ClearScreen();
        }
    }
    using Clock = std::chrono::steady_clock;
    // The first frames compile shaders and upload textures; time the steady ones.
    for (int n = 0; n < 30; n++) {
        DrawFrame(n);
        PresentFrame(1);
        ClearScreen();
    }
    auto start = Clock::now();
    const int frames = 120;
    for (int n = 1; n <= frames; n++) {
        DrawFrame(n);
        PresentFrame(1);
        ClearScreen();
    }
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("frames=%d\ntotal_ms=%.1f\ninterval_ms=%.3f\n", frames, ms, ms / frames);
    std::fflush(stdout);
    ExitProgram();
}
