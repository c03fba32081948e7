// The boxes the bold cues draw round what is lit, found in a frame's draw
// calls and measured on its pixels: three bands, black, yellow and black,
// each drawn as four opaque rectangles from the box's edge inwards.
#pragma once

#include <functional>
#include <vector>

#include "frames.h"
#include "media_harness.h"

struct LitBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // its outer edge: x0 <= x < x1, y0 <= y < y1
    std::vector<harness::DrawCall> rects;  // the twelve rectangles of its bands
};

// The boxes drawn in harness frame `frame`, in the order they were drawn
// (the draw calls must have been recorded).
std::vector<LitBox> LitBoxesDrawn(int frame);

// The bands as the pixels show them, walking in from the middle of each of
// the four sides: the narrowest run of black, then of yellow, then of black
// met on any side.
struct BoxBands {
    int outerBlack = 0, yellow = 0, innerBlack = 0;
};
BoxBands NarrowestBands(const Capture& shot, const LitBox& box);

// How many pixels that `ink` shows (anything not black) lie under one of
// the box's rectangles.
int InkUnderBox(const Capture& ink, const LitBox& box);

// How many of the fully opaque pixels that `draw` draws (those it draws
// alike over black and over white) show otherwise in `shot`: what of it
// something drawn later covers.
int CoveredOpaquePixels(const Capture& shot, const std::function<void()>& draw);
