// Frames read back from the harness as pixels.
#pragma once

#include <cstdint>
#include <vector>

constexpr int FrameWidth = 640;
constexpr int FrameHeight = 480;

struct Capture {
    uint32_t millis = 0;           // the clock the frame was drawn at, where a test keeps it
    std::vector<uint32_t> pixels;  // FrameWidth x FrameHeight, 0xRRGGBB
    uint32_t At(int x, int y) const { return pixels[y * FrameWidth + x]; }
};

// The frame being presented (inside a presentation hook), otherwise the back
// buffer, with the clock reading it was drawn at when the caller knows it.
Capture ReadBackBuffer(uint32_t millis = 0);
