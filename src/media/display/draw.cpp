// The drawing state and the draw calls that read it: images, rectangles and
// clearing. The same renderer calls draw on the real window and on a
// scripted run's software target.
#include <SDL.h>

#include <cmath>

#include "backend.h"
#include "display_internal.h"
#include "trace.h"

namespace media {

DrawState Draw;
CanvasState Canvas;

namespace {

SDL_BlendMode BlendFor(int mode) {
    return mode == AdditiveBlend ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

Uint8 Alpha8() {
    return static_cast<Uint8>(Draw.alpha * 255);
}

// Changes how the image's texture is sampled. The renderer queues draws and
// reads the texture's sampling only when it runs them, so the draws queued so
// far are run first.
void SampleNearest(ImageData* image, bool nearest) {
    if (image->sampledNearest == nearest) return;
    SDL_RenderFlush(Canvas.renderer);
    SDL_SetTextureScaleMode(image->texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    image->sampledNearest = nearest;
}

}  // namespace

bool Rendering() {
    return Canvas.renderer && Back->drawsPixels;
}

bool CanDraw() {
    return Rendering() && !Canvas.clipEmpty;
}

void ApplyClip() {
    long long x0 = Draw.clipX, y0 = Draw.clipY;
    long long x1 = x0 + (Draw.clipW > 0 ? Draw.clipW : 0);
    long long y1 = y0 + (Draw.clipH > 0 ? Draw.clipH : 0);
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > ScreenWidth) x1 = ScreenWidth;
    if (y1 > ScreenHeight) y1 = ScreenHeight;
    Canvas.clipEmpty = x1 <= x0 || y1 <= y0;
    if (Canvas.clipEmpty) return;  // never hand SDL an empty rectangle: OpenGL would keep the old scissor
    Canvas.clipOnScreen = {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
    if (Canvas.renderer) SDL_RenderSetClipRect(Canvas.renderer, &Canvas.clipOnScreen);
}

void DrawAbout(SDL_Texture* texture, const SDL_Rect& source, double px, double py, double hx, double hy) {
    double sx = Draw.scaleX, sy = Draw.scaleY;
    if (sx == 0 || sy == 0) return;
    int flip = SDL_FLIP_NONE;
    // A negative scale mirrors about the handle: SDL flips within the
    // destination, so the handle's distance is measured from the other edge.
    double cx = sx > 0 ? hx * sx : (source.w - hx) * -sx;
    double cy = sy > 0 ? hy * sy : (source.h - hy) * -sy;
    if (sx < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (sy < 0) flip |= SDL_FLIP_VERTICAL;
    SDL_FRect dest = {float(px - cx), float(py - cy), float(source.w * (sx > 0 ? sx : -sx)),
                      float(source.h * (sy > 0 ? sy : -sy))};
    if (Draw.rotation == 0 && flip == SDL_FLIP_NONE) {
        if (!DrawCutOnSoftware(texture, source, dest)) SDL_RenderCopyF(Canvas.renderer, texture, &source, &dest);
    } else {
        SDL_FPoint centre = {float(cx), float(cy)};
        SDL_RenderCopyExF(Canvas.renderer, texture, &source, &dest, Draw.rotation, &centre,
                          SDL_RendererFlip(flip));
    }
}

// Drawn at full opacity, unturned and unmirrored, an opaque picture covers
// what is under it exactly as alpha blending would leave it, so it is drawn
// without blending, which spares the renderer reading every pixel under it.
void Tint(SDL_Texture* texture, bool opaque) {
    SDL_SetTextureColorMod(texture, Uint8(Draw.r), Uint8(Draw.g), Uint8(Draw.b));
    SDL_SetTextureAlphaMod(texture, Alpha8());
    SDL_BlendMode mode = BlendFor(Draw.blend);
    // SDL's software renderer turns a picture into a new one with transparent
    // corners (and soft edges when filtered), so there only unturned ones.
    bool plain = Draw.scaleX > 0 && Draw.scaleY > 0 && (Draw.rotation == 0 || !Canvas.software);
    if (opaque && plain && mode == SDL_BLENDMODE_BLEND && Alpha8() == 255) mode = SDL_BLENDMODE_NONE;
    SDL_SetTextureBlendMode(texture, mode);
}

SDL_Renderer* Renderer() {
    return Canvas.renderer;
}

void AttachRenderer(SDL_Renderer* renderer) {
    DetachRenderer();
    Canvas.renderer = renderer;
    Draw = DrawState();
    Canvas.clipEmpty = false;
    if (!renderer) return;
    SDL_RendererInfo info;
    Canvas.software = SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE);
    MakeFont();
    ApplyClip();
}

void DetachRenderer() {
    ForgetHeldFrame();
    DestroyLayers();
    FreeCutRoom();
    DestroyFont();
    Canvas.renderer = nullptr;
    Canvas.onWindow = false;
}

void RestartDrawing() {
    if (!Canvas.renderer) return;
    ForgetHeldFrame();
    SetDrawTarget(0);
    Draw = DrawState();
    ApplyClip();
    SDL_SetRenderDrawBlendMode(Canvas.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(Canvas.renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(Canvas.renderer, nullptr);
}

}  // namespace media

using namespace media;

void ClearScreen() {
    if (HoldClear()) return;
    trace::Drew(DrawnClear, "", 0, Draw.clipX, Draw.clipY, Draw.clipW, Draw.clipH);
    if (!CanDraw()) return;
    SDL_SetRenderDrawColor(Canvas.renderer, 0, 0, 0, 255);
    // SDL_RenderClear ignores the clip rectangle, so it serves only when the
    // clip is all of the target; it costs the renderer far less than a fill.
    const SDL_Rect& clip = Canvas.clipOnScreen;
    if (clip.x == 0 && clip.y == 0 && clip.w == ScreenWidth && clip.h == ScreenHeight) {
        SDL_RenderClear(Canvas.renderer);
        return;
    }
    SDL_SetRenderDrawBlendMode(Canvas.renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(Canvas.renderer, &clip);
}

void SetDrawColor(int r, int g, int b) {
    auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    Draw.r = clamp(r);
    Draw.g = clamp(g);
    Draw.b = clamp(b);
}

void SetDrawAlpha(double alpha) {
    Draw.alpha = alpha >= 0 ? (alpha <= 1 ? alpha : 1) : 0;  // NaN gives 0
}

void SetBlendMode(int mode) {
    Draw.blend = mode;
}

void SetDrawRotation(double degrees) {
    Draw.rotation = degrees;
}

void SetDrawScale(double sx, double sy) {
    Draw.scaleX = sx;
    Draw.scaleY = sy;
}

void SetDrawOrigin(double x, double y) {
    Draw.originX = x;
    Draw.originY = y;
}

void SetClipRect(int x, int y, int width, int height) {
    Draw.clipX = x;
    Draw.clipY = y;
    Draw.clipW = width;
    Draw.clipH = height;
    ApplyClip();
}

void DrawImageFrame(Image image, double x, double y, int frame) {
    if (HoldImage(image, x, y, frame)) return;
    trace::Drew(DrawnImage, image ? image->source.c_str() : "", frame, x, y, 0, 0);
    if (!image || !image->texture || frame < 0 || frame >= image->frameCount || !CanDraw()) return;
    int cell = image->firstCell + frame;
    SDL_Rect source = {cell % image->cellsPerRow * image->frameWidth, cell / image->cellsPerRow * image->frameHeight,
                       image->frameWidth, image->frameHeight};
    double left = x + Draw.originX - image->handleX, top = y + Draw.originY - image->handleY;
    bool texelForPixel = Draw.rotation == 0 && Draw.scaleX == 1 && Draw.scaleY == 1 && left == std::floor(left) &&
                         top == std::floor(top) && std::fabs(left) < 1e9 && std::fabs(top) < 1e9;
    if (!texelForPixel) {
        SampleNearest(image, !(image->flags & FilteredLoad));
        Tint(image->texture, image->opaque);
        DrawAbout(image->texture, source, x + Draw.originX, y + Draw.originY, image->handleX, image->handleY);
        return;
    }
    // Unscaled and unturned on whole pixels, every pixel shows one texel
    // whole, filtered or not; so it is sampled the cheaper way, and only the
    // spans that are not fully transparent are drawn.
    SampleNearest(image, true);
    Tint(image->texture, image->opaque);
    for (const Span& span : image->visible[frame]) {
        SDL_Rect part = {source.x + span.x, source.y + span.y, span.w, span.h};
        SDL_FRect dest = {float(left + span.x), float(top + span.y), float(span.w), float(span.h)};
        SDL_RenderCopyF(Canvas.renderer, image->texture, &part, &dest);
    }
}

void FillRect(double x, double y, double width, double height) {
    if (HoldRect(x, y, width, height)) return;
    trace::Drew(DrawnRect, "", 0, x, y, width, height);
    if (!(width > 0 && height > 0) || !CanDraw()) return;
    SDL_SetRenderDrawBlendMode(Canvas.renderer, BlendFor(Draw.blend));
    SDL_SetRenderDrawColor(Canvas.renderer, Uint8(Draw.r), Uint8(Draw.g), Uint8(Draw.b), Alpha8());
    SDL_FRect rect = {float(x + Draw.originX), float(y + Draw.originY), float(width), float(height)};
    SDL_RenderFillRectF(Canvas.renderer, &rect);
}
