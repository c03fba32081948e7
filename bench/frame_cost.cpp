// What one heavy frame costs to draw and present: the 512 x 512 background
// at scale 2, turned, over the whole screen, then the 10 x 10 board: 100 tiles
// of 64 x 48, each with its frame overlay drawn three times (once alpha
// blended, twice additive) and a two-digit number at scale 2 over its shadow.
// Presented without waiting for the retrace or the frame timer, so the
// figures are the drawing alone. Measured on the real display (run it under
// Xvfb: OpenGL on llvmpipe there) and on the harness's software target.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "fixtures.h"
#include "media.h"
#include "media_harness.h"

namespace {

struct Scene {
    Image background, tiles, overlay;
};

// Pictures like the game's: an opaque pattern, a photograph-like gradient and
// a frame overlay with its own alpha.
Scene MakeScene() {
    fixtures::Bytes background(512 * 512 * 3), picture(640 * 480 * 3), overlay(64 * 48 * 4);
    for (int y = 0; y < 512; y++)
        for (int x = 0; x < 512; x++) {
            uint8_t* p = &background[(y * 512 + x) * 3];
            p[0] = uint8_t(40 + (x ^ y) % 64);
            p[1] = uint8_t(60 + (x / 32 + y / 32) % 2 * 60);
            p[2] = uint8_t(120 + x % 100);
        }
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            uint8_t* p = &picture[(y * 640 + x) * 3];
            p[0] = uint8_t(x * 255 / 639);
            p[1] = uint8_t(y * 255 / 479);
            p[2] = uint8_t((x + y) % 256);
        }
    for (int y = 0; y < 48; y++)
        for (int x = 0; x < 64; x++) {
            uint8_t* p = &overlay[(y * 64 + x) * 4];
            int edge = std::min(std::min(x, 63 - x), std::min(y, 47 - y));
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(edge < 3 ? 255 : edge < 8 ? 120 - edge * 10 : 0);
        }
    fixtures::Register("bench-background.png", fixtures::PngBytes(512, 512, 3, background));
    fixtures::Register("bench-picture.png", fixtures::PngBytes(640, 480, 3, picture));
    fixtures::Register("bench-overlay.png", fixtures::PngBytes(64, 48, 4, overlay));
    Scene scene;
    SetAutoMidHandle(1);
    scene.background = LoadImageFile("incbin::bench-background.png", -1);
    scene.overlay = LoadImageFile("incbin::bench-overlay.png", -1);
    SetAutoMidHandle(0);
    scene.tiles = LoadImageStrip("incbin::bench-picture.png", 64, 48, 0, 100, 0);
    SetAutoMidHandle(1);
    return scene;
}

void DrawHeavyFrame(const Scene& scene, int n) {
    SetDrawRotation(n % 360);
    SetDrawScale(2, 2);
    DrawImageFrame(scene.background, 320, 240, 0);
    SetDrawRotation(0);
    SetDrawScale(1, 1);
    for (int k = 0; k < 100; k++) {
        int x0 = k % 10 * 64, y0 = k / 10 * 48, cx = x0 + 32, cy = y0 + 24;
        std::string number = std::to_string(10 + k % 90);
        int width = StringWidth(number.c_str());
        DrawImageFrame(scene.tiles, x0, y0, (k * 37 + n) % 100);
        DrawImageFrame(scene.overlay, cx, cy, 0);
        SetDrawAlpha(0.5);
        SetDrawColor(0, 0, 0);
        SetDrawScale(2, 2);
        DrawString(number.c_str(), cx + 2 - width, cy - 12);
        SetDrawScale(1, 1);
        SetDrawAlpha(1);
        if (k % 3) {
            SetDrawColor(255, 0, 0);
        } else {
            SetDrawColor(0, 255, 0);
        }
        SetDrawScale(2, 2);
        DrawString(number.c_str(), cx - width, cy - 14);
        SetBlendMode(4);
        SetDrawScale(1, 1);
        DrawImageFrame(scene.overlay, cx, cy, 0);
        DrawImageFrame(scene.overlay, cx, cy, 0);
        SetDrawColor(255, 255, 255);
        SetBlendMode(3);
    }
}

double CpuMs() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);  // every thread, the renderer's included
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Spread {
    double median, p10, p90;
};

Spread SpreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[size_t(q * double(v.size() - 1) + 0.5)]; };
    return {at(0.5), at(0.1), at(0.9)};
}

void Measure(const char* what, const Scene& scene, int warmUp, int frames) {
    std::vector<double> wall, cpu;
    for (int n = 0; n < warmUp + frames; n++) {
        auto start = std::chrono::steady_clock::now();
        double cpuStart = CpuMs();
        ClearScreen();
        DrawHeavyFrame(scene, n);
        PresentFrame(0);
        if (n < warmUp) continue;
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        cpu.push_back(CpuMs() - cpuStart);
    }
    Spread w = SpreadOf(wall), c = SpreadOf(cpu);
    std::printf("%-34s %6d   %8.2f %7.2f %7.2f   %8.2f %7.2f %7.2f\n", what, frames, w.median, w.p10, w.p90,
                c.median, c.p10, c.p90);
    std::fflush(stdout);
}

}  // namespace

int main() {
    std::printf("Heavy frame: rotated background at scale 2, 100 tiles of 64x48, overlay x3, numbers at scale 2\n");
    std::printf("%-34s %6s   %8s %7s %7s   %8s %7s %7s\n", "target (ms per frame)", "frames", "wall p50", "p10", "p90",
                "cpu p50", "p10", "p90");

    harness::Start();  // the software target the tests draw on
    OpenDisplay(640, 480, 32, 60, 0);
    SetBlendMode(3);
    Measure("harness software renderer", MakeScene(), 5, 100);
    harness::Stop();

    OpenDisplay(640, 480, 32, 60, 0);
    SetBlendMode(3);
    Measure("real display (accelerated renderer)", MakeScene(), 30, 400);
    ExitProgram();
}
