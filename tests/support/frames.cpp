/*
 * Copies the harness's pixels row by row from the top, the order Capture::At indexes, and stores
 * the caller's clock reading unchecked.
 */
#include "frames.h"

#include "media_harness.h"

Capture ReadBackBuffer(uint32_t millis) {
    Capture capture;
    capture.millis = millis;
    capture.pixels.resize(FrameWidth * FrameHeight);
    for (int y = 0; y < FrameHeight; y++) {
        for (int x = 0; x < FrameWidth; x++) capture.pixels[y * FrameWidth + x] = harness::Pixel(x, y);
    }
    return capture;
}
