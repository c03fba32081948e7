// Frames that look like the one on the screen cost nothing. A pupil spends
// most of a game looking at a board that does not change: the arrow turns
// every second or two, and the completion screen stands still until a key.
// Yet the game draws every frame whole, 60 times a second, and on a laptop
// without a graphics chip (or in a browser's software GL) every one of
// those frames is rasterised again by the processor, on battery.
//
// So on the window the draw calls of a frame are not drawn at once: each is
// listed, with the drawing state it was made with, and held. When the frame
// is presented its list is compared with the one of the frame on the screen.
// The same list on a target blacked after every present (the window's is)
// makes the same pixels, so the screen is left as it is and nothing is drawn
// or presented; the frame is still paced and counted as every frame is. Any
// other list is drawn whole, in the order it was made.
//
// What the list cannot see is told to it: a layer drawn on, made or lost
// (each layer has a version, which its showing is listed with), an image
// freed, the window exposed, resized or made full-screen again, the
// renderer's targets or device lost. Images never change their pixels, and
// each has a number of its own, so one made where a freed one was is never
// taken for it. Draws on a layer are drawn as they come: a layer keeps what
// is drawn on it, so drawing it again would change it, and a frame that
// draws on one is always drawn.
#include <SDL.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "backend.h"
#include "display_internal.h"

namespace media {

namespace {

constexpr int LayerSlots = 8;  // more than the layers there are, by number

enum class Held : uint8_t { Clear, Image, Rect, Text, Layer };

// One draw call and the state it was made with.
struct HeldDraw {
    Held kind = Held::Clear;
    int which = 0;                     // the image's frame, or the layer shown
    const ImageData* image = nullptr;  // to draw it with; compared by its number
    uint64_t version = 0;              // the image's number, or the layer's version when shown
    double x = 0, y = 0, w = 0, h = 0;
    size_t textAt = 0, textLength = 0;  // in the list's text
    DrawState state;
};

bool SameState(const DrawState& a, const DrawState& b) {
    return std::tie(a.r, a.g, a.b, a.alpha, a.blend, a.rotation, a.scaleX, a.scaleY, a.originX, a.originY, a.clipX,
                    a.clipY, a.clipW, a.clipH) == std::tie(b.r, b.g, b.b, b.alpha, b.blend, b.rotation, b.scaleX,
                                                           b.scaleY, b.originX, b.originY, b.clipX, b.clipY,
                                                           b.clipW, b.clipH);
}

struct DrawList {
    std::vector<HeldDraw> draws;
    std::string text;  // every text drawn, one after another, each ended by a NUL
    void Clear() {
        draws.clear();
        text.clear();
    }
};

bool SameDraw(const HeldDraw& a, const DrawList& aList, const HeldDraw& b, const DrawList& bList) {
    if (a.kind != b.kind || a.which != b.which || a.version != b.version || a.x != b.x || a.y != b.y ||
        a.w != b.w || a.h != b.h || a.textLength != b.textLength || !SameState(a.state, b.state))
        return false;
    return a.textLength == 0 ||
           std::memcmp(aList.text.data() + a.textAt, bList.text.data() + b.textAt, a.textLength) == 0;
}

bool SameList(const DrawList& a, const DrawList& b) {
    if (a.draws.size() != b.draws.size()) return false;
    for (size_t i = 0; i < a.draws.size(); i++) {
        if (!SameDraw(a.draws[i], a, b.draws[i], b)) return false;
    }
    return true;
}

struct FrameMemoryState {
    DrawList frame;  // the draws of the frame being made
    DrawList shown;  // those of the frame on the screen
    // The frame's draws so far are drawn already, and the rest are drawn as
    // they come: it draws on a layer, or something made it draw at once.
    bool drawingThrough = false;
    bool replaying = false;   // the listed draws are being drawn: each call draws
    bool redrawNext = true;   // the screen cannot be trusted: the next frame is drawn whole
    bool frameStays = false;  // the frame just finished is the one on the screen
    uint64_t layerVersion[LayerSlots] = {};
    uint64_t nextImageNumber = 1;
    FrameCounts counts;
};
FrameMemoryState Memory;

// Only the window's target is blacked after every present (StartNextFrame),
// so only there does the same list make the same frame.
bool Keeping() {
    return Back->keepsUnchangedFrames && Canvas.onWindow && Rendering();
}

void DrawListed(const DrawList& list) {
    if (list.draws.empty()) return;
    DrawState live = Draw;
    Memory.replaying = true;
    bool first = true;
    for (const HeldDraw& draw : list.draws) {
        bool newClip = first || draw.state.clipX != Draw.clipX || draw.state.clipY != Draw.clipY ||
                       draw.state.clipW != Draw.clipW || draw.state.clipH != Draw.clipH;
        first = false;
        Draw = draw.state;
        if (newClip) ApplyClip();
        switch (draw.kind) {
            case Held::Clear:
                ClearScreen();
                break;
            case Held::Image:
                DrawImageFrame(const_cast<ImageData*>(draw.image), draw.x, draw.y, draw.which);
                break;
            case Held::Rect:
                FillRect(draw.x, draw.y, draw.w, draw.h);
                break;
            case Held::Text:
                DrawString(list.text.c_str() + draw.textAt, draw.x, draw.y);
                break;
            case Held::Layer:
                ShowLayer(draw.which, draw.x, draw.y);
                break;
        }
        Memory.counts.callsDrawn++;
    }
    Memory.replaying = false;
    Draw = live;
    ApplyClip();
}

// Lists the call; true when it is held, false when the caller draws it now.
bool Hold(HeldDraw draw, const char* text = nullptr) {
    if (Memory.replaying || !Keeping()) return false;
    if (DrawTargetLayer() != 0) {
        // Never held, nor listed: the layer's version tells what showing it shows.
        DrawHeldNow();
        return false;
    }
    draw.state = Draw;
    if (text) {
        draw.textAt = Memory.frame.text.size();
        draw.textLength = std::strlen(text);
        Memory.frame.text.append(text, draw.textLength);
        Memory.frame.text.push_back('\0');
    }
    Memory.frame.draws.push_back(draw);
    if (!Memory.drawingThrough) return true;
    Memory.counts.callsDrawn++;
    return false;
}

}  // namespace

uint64_t NewImageNumber() {
    return Memory.nextImageNumber++;
}

bool HoldClear() {
    HeldDraw draw;
    draw.kind = Held::Clear;
    return Hold(draw);
}

bool HoldImage(Image image, double x, double y, int frame) {
    HeldDraw draw;
    draw.kind = Held::Image;
    draw.image = image;
    draw.version = image ? image->number : 0;
    draw.which = frame;
    draw.x = x;
    draw.y = y;
    return Hold(draw);
}

bool HoldRect(double x, double y, double width, double height) {
    HeldDraw draw;
    draw.kind = Held::Rect;
    draw.x = x;
    draw.y = y;
    draw.w = width;
    draw.h = height;
    return Hold(draw);
}

bool HoldText(const char* text, double x, double y) {
    HeldDraw draw;
    draw.kind = Held::Text;
    draw.x = x;
    draw.y = y;
    return Hold(draw, text ? text : "");
}

bool HoldLayerShown(int layer, double x, double y) {
    HeldDraw draw;
    draw.kind = Held::Layer;
    draw.which = layer;
    draw.version = layer >= 0 && layer < LayerSlots ? Memory.layerVersion[layer] : 0;
    draw.x = x;
    draw.y = y;
    return Hold(draw);
}

void DrawHeldNow() {
    if (Memory.drawingThrough || Memory.replaying) return;
    Memory.drawingThrough = true;
    if (Keeping()) DrawListed(Memory.frame);
}

void LayerChanged(int layer) {
    if (layer > 0 && layer < LayerSlots) {
        Memory.layerVersion[layer]++;
        return;
    }
    for (uint64_t& version : Memory.layerVersion) version++;
}

void RedrawWholeFrame() {
    Memory.redrawNext = true;
}

void ForgetHeldFrame() {
    Memory.frame.Clear();
    Memory.shown.Clear();
    Memory.drawingThrough = false;
    Memory.frameStays = false;
    Memory.redrawNext = true;
}

bool FinishFrame() {
    Memory.frameStays = false;
    if (!Keeping()) {
        ForgetHeldFrame();
        return false;
    }
    bool stays = !Memory.drawingThrough && !Memory.redrawNext && SameList(Memory.frame, Memory.shown);
    if (!stays) DrawHeldNow();
    std::swap(Memory.frame, Memory.shown);
    Memory.frame.Clear();
    Memory.drawingThrough = false;
    Memory.redrawNext = false;
    Memory.frameStays = stays;
    if (stays) Memory.counts.framesKept++;
    else Memory.counts.framesDrawn++;
    return stays;
}

bool FrameStays() {
    if (!Memory.frameStays) return false;
    if (!Memory.redrawNext || !Keeping()) return true;
    // Something asked for the screen to be drawn again since the frame was
    // finished (the window was exposed while it waited for its time).
    Memory.redrawNext = false;
    Memory.frameStays = false;
    DrawListed(Memory.shown);
    Memory.counts.framesKept--;
    Memory.counts.framesDrawn++;
    return false;
}

FrameCounts CountedFrames() {
    return Memory.counts;
}

}  // namespace media
