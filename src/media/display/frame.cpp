// The frame on a screen larger than the game's: every draw goes to a
// 640x480 texture, which presenting brings to the window in one scaled copy
// between black bars. Drawing each picture at the screen's own size would
// make every draw cost as many pixels as the screen has, and a 4K desktop
// on a software renderer would run the game at a fraction of its pace, where
// every wait and every hold is counted in frames. Where the display gives
// the game its own 640x480 mode, drawing goes straight to the window, as
// there is nothing to scale.
#include <SDL.h>

#include "display_internal.h"
#include "scripted_switches.h"

namespace media {

namespace {

struct FrameState {
    SDL_Texture* texture = nullptr;  // the 640x480 frame, while the window is any other size
    SDL_Renderer* renderer = nullptr;  // the renderer it was made on
};
FrameState Frame;

void MakeFrame(SDL_Renderer* renderer) {
    Frame.renderer = renderer;
    Frame.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ScreenWidth,
                                      ScreenHeight);
    if (!Frame.texture) return;  // drawn at the screen's size after all, as the logical size scales it
    // Nearest, as SDL scaled the whole frame before (its scale quality left
    // at its default); filtering it would cost the software renderer a third
    // more for every pixel of a 4K screen.
    SDL_SetTextureScaleMode(Frame.texture, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(Frame.texture, SDL_BLENDMODE_NONE);
}

}  // namespace

void FitFrameToWindow(SDL_Renderer* renderer) {
    if (!renderer) return;
    // The renderer's output size is its target's while it draws on one.
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    if (target) SDL_SetRenderTarget(renderer, nullptr);
    int width = 0, height = 0;
    bool measured = SDL_GetRendererOutputSize(renderer, &width, &height) == 0;
    if (target) SDL_SetRenderTarget(renderer, target);
    bool scaled = measured &&
                  (width != ScreenWidth || height != ScreenHeight) && SDL_RenderTargetSupported(renderer) &&
                  !scripted::ScaleEachDraw();
    bool made = Frame.texture && Frame.renderer == renderer;
    if (scaled == made) return;
    RedrawWholeFrame();
    DestroyFrame();
    // The logical size places the frame between the bars, and is what scales
    // every draw where the renderer has no targets: the same picture, dearer.
    SDL_RenderSetLogicalSize(renderer, ScreenWidth, ScreenHeight);
    if (scaled) MakeFrame(renderer);
    if (Frame.texture) {
        SDL_SetRenderTarget(renderer, Frame.texture);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    if (renderer == Canvas.renderer) ApplyClip();
}

SDL_Texture* ScreenTarget() {
    return Frame.texture && Frame.renderer == Canvas.renderer ? Frame.texture : nullptr;
}

void ShowFrame(SDL_Renderer* renderer) {
    bool onFrame = Frame.texture && renderer == Frame.renderer;
    if (onFrame) {
        // The logical size letterboxes the frame: it is fitted whole into
        // the window, centred, at whatever scale fills the shorter way, with
        // the bars black from the clear.
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, Frame.texture, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer);
    // The window may have changed size since the last frame; drawing on it,
    // it is measured without a target switched away from.
    if (onFrame || !SDL_GetRenderTarget(renderer)) FitFrameToWindow(renderer);
    if (Frame.texture && renderer == Frame.renderer) SDL_SetRenderTarget(renderer, Frame.texture);
    ApplyClip();
}

// A reset renderer may have taken the texture with it; a new one is made,
// and the frame being drawn is lost as the layers are.
void LoseFrame() {
    if (!Frame.texture) return;
    SDL_Renderer* renderer = Frame.renderer;
    DestroyFrame();
    FitFrameToWindow(renderer);
}

void DestroyFrame() {
    if (Frame.texture) {
        if (Frame.renderer && SDL_GetRenderTarget(Frame.renderer) == Frame.texture)
            SDL_SetRenderTarget(Frame.renderer, nullptr);
        SDL_DestroyTexture(Frame.texture);
    }
    Frame = FrameState();
}

}  // namespace media
