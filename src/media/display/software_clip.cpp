// SDL's software renderer cuts a scaled picture at the clip rectangle by
// scaling a cut piece of the source into the cut destination, which puts its
// texels a pixel apart here and there from where the whole picture has them.
// A graphics card's scissor leaves every pixel as the whole picture draws it,
// and the wipes rely on that: beside the edge of a sliding screen, the screen
// underneath must look exactly as it does whole. So on the software renderer
// a cut picture is drawn whole onto a copy of what lies under it, and the
// part inside the clip is copied back.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "display_internal.h"

namespace media {

namespace {

// Scratch room for a scaled picture cut by the clip; it grows to the largest
// picture cut so far and lives as long as the renderer.
struct CutRoomState {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::vector<Uint32> pixels;  // what lies under the picture, on its way into the room
};
CutRoomState CutRoom;

bool MakeCutRoom(int width, int height) {
    if (CutRoom.texture && CutRoom.width >= width && CutRoom.height >= height) return true;
    if (CutRoom.texture) SDL_DestroyTexture(CutRoom.texture);
    CutRoom.width = std::max(width, CutRoom.width);
    CutRoom.height = std::max(height, CutRoom.height);
    CutRoom.texture = SDL_CreateTexture(Canvas.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                        CutRoom.width, CutRoom.height);
    if (!CutRoom.texture) {
        CutRoom.width = CutRoom.height = 0;
        return false;
    }
    SDL_SetTextureBlendMode(CutRoom.texture, SDL_BLENDMODE_NONE);  // copied back as it is
    return true;
}

}  // namespace

// False when the picture is not scaled or not cut, and the plain draw serves.
bool DrawCutOnSoftware(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest) {
    if (!Canvas.software || (dest.w == source.w && dest.h == source.h)) return false;
    if (std::fabs(dest.x) > 1e6f || std::fabs(dest.y) > 1e6f || dest.w > 16384 || dest.h > 16384) return false;
    SDL_Renderer* renderer = Canvas.renderer;
    // Where the renderer puts the whole picture, with a pixel to spare on
    // every side for however it rounds.
    SDL_Rect box = {int(dest.x) - 1, int(dest.y) - 1, int(dest.w) + 3, int(dest.h) + 3};
    SDL_Rect shown;
    if (!SDL_IntersectRect(&box, &Canvas.clipOnScreen, &shown)) return true;
    if (shown.w == box.w && shown.h == box.h) return false;
    if (!MakeCutRoom(box.w, box.h)) return false;
    CutRoom.pixels.resize(size_t(shown.w) * shown.h);
    SDL_Rect inRoom = {shown.x - box.x, shown.y - box.y, shown.w, shown.h};
    if (SDL_RenderReadPixels(renderer, &shown, SDL_PIXELFORMAT_ARGB8888, CutRoom.pixels.data(), shown.w * 4) != 0 ||
        SDL_UpdateTexture(CutRoom.texture, &inRoom, CutRoom.pixels.data(), shown.w * 4) != 0)
        return false;
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, CutRoom.texture) != 0) return false;
    SDL_RenderSetClipRect(renderer, nullptr);
    // Moved by whole pixels only, so the renderer rounds it as it would have
    // on the screen.
    SDL_FRect whole = {dest.x - float(box.x), dest.y - float(box.y), dest.w, dest.h};
    SDL_RenderCopyF(renderer, texture, &source, &whole);
    SDL_SetRenderTarget(renderer, target);
    SDL_RenderSetClipRect(renderer, &Canvas.clipOnScreen);
    SDL_RenderCopy(renderer, CutRoom.texture, &inRoom, &shown);
    return true;
}

void FreeCutRoom() {
    if (CutRoom.texture) SDL_DestroyTexture(CutRoom.texture);
    CutRoom.texture = nullptr;
    CutRoom.width = CutRoom.height = 0;
}

}  // namespace media
