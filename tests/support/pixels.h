// Reading back the drawing tests' pixels, and where they are drawn.
#pragma once

#include <gtest/gtest.h>

#include "colour.h"
#include "harness_fixture.h"
#include "media_harness.h"

// The headless target, or with SCANSLIDE_TEST_REAL_DISPLAY set the real
// display's renderer (program/real_display_test.cpp runs the drawing tests
// so on an X server of its own), where the renderer's own shortcuts could
// differ.
harness::Options OnTheDisplayAskedFor();

// A drawing test on that display, opened at 640 x 480 with alpha blending.
class OnTheDisplay : public HarnessTest {
protected:
    void SetUp() override;
};

// The back buffer's pixel at (x, y).
Rgb At(int x, int y);

// Renderers' blends may differ by 1 or 2 from exact arithmetic.
::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 2);
