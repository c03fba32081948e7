/*
 * Starts the harness and display before each drawing test, then splits packed pixels into channels
 * for comparison within a tolerance.
 */
#include "pixels.h"

#include <cstdint>
#include <cstdlib>

#include "media.h"

harness::Options OnTheDisplayAskedFor() {
    harness::Options options;
    // Only the variable's presence counts, so even a value of 0 selects the real display.
    options.realDisplay = std::getenv("SCANSLIDE_TEST_REAL_DISPLAY") != nullptr;
    return options;
}

void OnTheDisplay::SetUp() {
    harness::Start(OnTheDisplayAskedFor());
    OpenDisplay(640, 480, 32, 60, 0);
    SetBlendMode(3);
}

Rgb At(int x, int y) {
    uint32_t p = harness::Pixel(x, y);
    // Bits above the low 24 are dropped: 0xFF285AA0 gives 40, 90, 160.
    return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
}

::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}
