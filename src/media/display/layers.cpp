// Off-screen layers: screen-sized render targets that keep what was drawn
// on them from frame to frame, until the renderer loses its targets.
#include <SDL.h>

#include "display_internal.h"
#include "trace.h"

namespace media {

namespace {

constexpr int LayerCount = 4;

struct Layer {
    SDL_Texture* texture = nullptr;  // none while draw calls reach no renderer
    bool intact = false;             // made, and nothing drawn on it lost since
};

struct LayerState {
    Layer layers[LayerCount + 1];  // by number; 0 is the screen and has no entry here
    int target = 0;                // where drawing goes
    // The screen's own origin and clip rectangle while a layer is the target.
    double screenOriginX = 0, screenOriginY = 0;
    int screenClipX = 0, screenClipY = 0, screenClipW = ScreenWidth, screenClipH = ScreenHeight;
};
LayerState Layers;

// A new layer is cleared to opaque black. Every draw on it then leaves it
// opaque (blending keeps an opaque destination opaque, adding leaves alpha
// alone), so it can always be shown as an opaque picture.
bool MakeLayer(int number) {
    Layer& layer = Layers.layers[number];
    if (layer.intact) return true;
    SDL_Renderer* renderer = Canvas.renderer;
    if (!renderer) return false;
    if (!Rendering()) {
        layer.intact = true;  // nothing is drawn anywhere; it only needs to exist
        return true;
    }
    if (!layer.texture) {
        if (!SDL_RenderTargetSupported(renderer)) return false;
        layer.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          ScreenWidth, ScreenHeight);
        if (!layer.texture) return false;
        SDL_SetTextureScaleMode(layer.texture, SDL_ScaleModeNearest);
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, layer.texture) != 0) return false;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderTarget(renderer, previous);
    ApplyClip();
    layer.intact = true;
    return true;
}

}  // namespace

void DestroyLayers() {
    LayerChanged(0);
    for (Layer& layer : Layers.layers) {
        if (layer.texture) SDL_DestroyTexture(layer.texture);
        layer = Layer();
    }
    Layers.target = 0;
}

void LoseLayers() {
    DrawOnScreen();
    DestroyLayers();
    LoseFrame();
    RedrawWholeFrame();  // the screen's frame may be gone with them
}

int DrawTargetLayer() {
    return Layers.target;
}

void DrawOnScreen() {
    if (Layers.target != 0) SetDrawTarget(0);
}

}  // namespace media

using namespace media;

int SetDrawTarget(int layer) {
    if (layer < 0 || layer > LayerCount) return 0;
    if (layer != 0) {
        // What the screen's held draws show of a layer is what it holds now.
        DrawHeldNow();
        LayerChanged(layer);
    }
    if (layer != 0 && !MakeLayer(layer)) return 0;
    if (layer == Layers.target) return 1;
    if (Layers.target == 0) {
        Layers.screenOriginX = Draw.originX;
        Layers.screenOriginY = Draw.originY;
        Layers.screenClipX = Draw.clipX;
        Layers.screenClipY = Draw.clipY;
        Layers.screenClipW = Draw.clipW;
        Layers.screenClipH = Draw.clipH;
    }
    if (layer == 0) {
        Draw.originX = Layers.screenOriginX;
        Draw.originY = Layers.screenOriginY;
        Draw.clipX = Layers.screenClipX;
        Draw.clipY = Layers.screenClipY;
        Draw.clipW = Layers.screenClipW;
        Draw.clipH = Layers.screenClipH;
    } else {
        Draw.originX = Draw.originY = 0;
        Draw.clipX = Draw.clipY = 0;
        Draw.clipW = ScreenWidth;
        Draw.clipH = ScreenHeight;
    }
    Layers.target = layer;
    if (Rendering()) SDL_SetRenderTarget(Canvas.renderer, layer ? Layers.layers[layer].texture : ScreenTarget());
    ApplyClip();
    return 1;
}

int LayerIntact(int layer) {
    return layer >= 1 && layer <= LayerCount && Layers.layers[layer].intact ? 1 : 0;
}

void ShowLayer(int layer, double x, double y) {
    if (HoldLayerShown(layer, x, y)) return;
    trace::LayerShown(layer, x, y);
    if (layer < 1 || layer > LayerCount || layer == Layers.target || !Layers.layers[layer].intact || !CanDraw())
        return;
    SDL_Texture* texture = Layers.layers[layer].texture;
    if (!texture) return;
    Tint(texture, true);
    DrawAbout(texture, {0, 0, ScreenWidth, ScreenHeight}, x + Draw.originX, y + Draw.originY, 0, 0);
}
