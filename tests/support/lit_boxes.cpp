/*
 * Finds outlined boxes among the recorded draw calls of one frame, then measures how they look in
 * captured pixels. LitBoxesDrawn yields each box with its twelve rectangles; NarrowestBands walks
 * inwards over a capture from that box's edges, while InkUnderBox tests a capture against the
 * rectangles themselves. CoveredOpaquePixels needs no box: it redraws the content over two
 * backgrounds and leaves the back buffer cleared, so the capture it is given must be taken
 * beforehand.
 */
#include "lit_boxes.h"

#include <algorithm>

#include "drawing_state.h"
#include "media.h"

namespace {

bool IsBlack(const harness::DrawCall& call) { return call.r == 0 && call.g == 0 && call.b == 0; }
bool IsYellow(const harness::DrawCall& call) { return call.r == 255 && call.g == 230 && call.b == 0; }
bool IsYellow(uint32_t pixel) { return pixel == 0xFFE600u; }

// Runs of black, yellow and black from (x, y) a step (dx, dy) at a time.
BoxBands BandsFrom(const Capture& shot, int x, int y, int dx, int dy) {
    auto inside = [](int px, int py) { return px >= 0 && px < FrameWidth && py >= 0 && py < FrameHeight; };
    // x and y are shared between the calls, so each run starts at the pixel where the one before
    // stopped; the three calls must stay in this order.
    auto run = [&](auto&& same) {
        int length = 0;
        while (inside(x, y) && same(shot.At(x, y))) x += dx, y += dy, length++;
        return length;
    };
    BoxBands bands;
    bands.outerBlack = run([](uint32_t p) { return p == 0; });
    bands.yellow = run([](uint32_t p) { return IsYellow(p); });
    bands.innerBlack = run([](uint32_t p) { return p == 0; });
    return bands;
}

Capture Drawn(uint32_t background, const std::function<void()>& draw) {
    ResetDrawingState();
    ClearScreen();
    SetDrawColor((background >> 16) & 255, (background >> 8) & 255, background & 255);
    FillRect(0, 0, FrameWidth, FrameHeight);
    SetDrawColor(255, 255, 255);
    draw();
    // Read back before the clearing below, which wipes this drawing from the buffer.
    Capture shot = ReadBackBuffer();
    ResetDrawingState();
    ClearScreen();
    return shot;
}

}  // namespace

std::vector<LitBox> LitBoxesDrawn(int frame) {
    std::vector<harness::DrawCall> run;
    std::vector<LitBox> boxes;
    for (const harness::DrawCall& call : harness::DrawCalls()) {
        if (call.frame != frame) continue;
        bool band = call.kind == harness::DrawCall::Rect && call.alpha == 1 && (IsBlack(call) || IsYellow(call));
        if (!band) {
            // Any other call in the frame breaks the run, so a box's rectangles must be drawn back
            // to back.
            run.clear();
            continue;
        }
        run.push_back(call);
        if (run.size() < 12) continue;
        bool shaped = true;
        for (size_t k = 0; k < 12; k++) shaped = shaped && (k >= 4 && k < 8 ? IsYellow(run[k]) : IsBlack(run[k]));
        if (!shaped) {
            // Only the oldest is dropped: after one stray black rectangle, a box's own twelve line
            // up on the thirteenth call.
            run.erase(run.begin());
            continue;
        }
        LitBox box;
        box.x0 = box.y0 = 1e9, box.x1 = box.y1 = -1e9;
        // The outer black band is drawn first, so its four rectangles alone give the box's edge.
        for (size_t k = 0; k < 4; k++) {
            box.x0 = std::min(box.x0, run[k].x), box.y0 = std::min(box.y0, run[k].y);
            box.x1 = std::max(box.x1, run[k].x + run[k].w), box.y1 = std::max(box.y1, run[k].y + run[k].h);
        }
        box.rects = run;
        boxes.push_back(box);
        run.clear();
    }
    return boxes;
}

BoxBands NarrowestBands(const Capture& shot, const LitBox& box) {
    int middleX = static_cast<int>((box.x0 + box.x1) / 2), middleY = static_cast<int>((box.y0 + box.y1) / 2);
    // x1 and y1 are exclusive: a box from 10 to 50 is entered from the right at 49.
    const BoxBands sides[4] = {
        BandsFrom(shot, static_cast<int>(box.x0), middleY, 1, 0),
        BandsFrom(shot, static_cast<int>(box.x1) - 1, middleY, -1, 0),
        BandsFrom(shot, middleX, static_cast<int>(box.y0), 0, 1),
        BandsFrom(shot, middleX, static_cast<int>(box.y1) - 1, 0, -1),
    };
    BoxBands narrowest = sides[0];
    for (const BoxBands& side : sides) {
        narrowest.outerBlack = std::min(narrowest.outerBlack, side.outerBlack);
        narrowest.yellow = std::min(narrowest.yellow, side.yellow);
        narrowest.innerBlack = std::min(narrowest.innerBlack, side.innerBlack);
    }
    return narrowest;
}

int InkUnderBox(const Capture& ink, const LitBox& box) {
    int count = 0;
    for (int y = 0; y < FrameHeight; y++) {
        for (int x = 0; x < FrameWidth; x++) {
            if (ink.At(x, y) == 0) continue;
            for (const harness::DrawCall& rect : box.rects) {
                if (x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h) {
                    count++;
                    // A pixel under two overlapping rectangles still counts once.
                    break;
                }
            }
        }
    }
    return count;
}

int CoveredOpaquePixels(const Capture& shot, const std::function<void()>& draw) {
    Capture overBlack = Drawn(0x000000, draw), overWhite = Drawn(0xFFFFFF, draw);
    int covered = 0;
    for (size_t i = 0; i < shot.pixels.size(); i++) {
        // Untouched or see-through pixels differ between the two backgrounds and are left out; a
        // cover of the very same colour goes uncounted.
        if (overBlack.pixels[i] == overWhite.pixels[i] && shot.pixels[i] != overBlack.pixels[i]) covered++;
    }
    return covered;
}
