// Images: pictures turned into textures on the current renderer, one texture
// holding every cell, with the load flags and the handle applied.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "display_internal.h"

namespace media {

namespace {

std::vector<ImageData*> Images;  // every Image made, so that a harness run can free them
bool AutoMidHandle = false;

// A surface over the picture's own bytes (no copy), in its own layout.
SDL_Surface* WrapPicture(const PictureData& picture, SDL_Palette*& greys) {
    void* pixels = const_cast<uint8_t*>(picture.pixels.data());  // only read, by the conversion
    switch (picture.channels) {
        case 4:
            return SDL_CreateRGBSurfaceWithFormatFrom(pixels, picture.width, picture.height, 32,
                                                      picture.width * 4, SDL_PIXELFORMAT_RGBA32);
        case 3:
            return SDL_CreateRGBSurfaceWithFormatFrom(pixels, picture.width, picture.height, 24,
                                                      picture.width * 3, SDL_PIXELFORMAT_RGB24);
        case 1: {
            // SDL has no grey format; a palette of 256 greys makes it one.
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
                pixels, picture.width, picture.height, 8, picture.width, SDL_PIXELFORMAT_INDEX8);
            if (!surface) return nullptr;
            greys = SDL_AllocPalette(256);
            if (!greys) {
                SDL_FreeSurface(surface);
                return nullptr;
            }
            SDL_Color colours[256];
            for (int i = 0; i < 256; i++) colours[i] = {Uint8(i), Uint8(i), Uint8(i), 255};
            SDL_SetPaletteColors(greys, colours, 0, 256);
            SDL_SetSurfacePalette(surface, greys);
            return surface;
        }
        default:
            return nullptr;
    }
}

// The picture as ARGB8888, with black made transparent where masking applies.
SDL_Surface* ToArgb(const PictureData& picture, bool masked) {
    SDL_Palette* greys = nullptr;
    SDL_Surface* source = WrapPicture(picture, greys);
    if (!source) return nullptr;
    // A picture with its own alpha keeps it; one without gets black as its
    // colour key, which the conversion turns into alpha 0 (and the rest 255).
    if (masked && picture.channels != 4) SDL_SetColorKey(source, SDL_TRUE, SDL_MapRGB(source->format, 0, 0, 0));
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(source);
    if (greys) SDL_FreePalette(greys);
    return converted;
}

}  // namespace

ImageData* MakeImage(const PictureData& picture, int cellWidth, int cellHeight, int first, int count,
                     int flags, const std::string& source) {
    SDL_Renderer* renderer = Renderer();
    if (!renderer) return nullptr;
    if (picture.width <= 0 || picture.height <= 0 || cellWidth <= 0 || cellHeight <= 0 || first < 0 ||
        count <= 0)
        return nullptr;
    if (picture.pixels.size() < size_t(picture.width) * size_t(picture.height) * size_t(picture.channels))
        return nullptr;
    int perRow = picture.width / cellWidth;
    long long cells = (long long)perRow * (picture.height / cellHeight);
    if (cells < (long long)first + count) return nullptr;
    if (flags == -1) flags = 3;

    SDL_Surface* surface = ToArgb(picture, flags & 1);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;  // larger than the renderer takes, for one
    SDL_SetTextureScaleMode(texture, (flags & 2) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);

    auto* image = new ImageData;
    image->texture = texture;
    image->frameWidth = cellWidth;
    image->frameHeight = cellHeight;
    image->frameCount = count;
    image->cellsPerRow = perRow;
    image->firstCell = first;
    if (AutoMidHandle) {
        image->handleX = cellWidth * 0.5;
        image->handleY = cellHeight * 0.5;
    }
    image->flags = flags;
    image->source = source;
    Images.push_back(image);
    return image;
}

void FreeAllImages() {
    for (ImageData* image : Images) {
        if (image->texture) SDL_DestroyTexture(image->texture);
        delete image;
    }
    Images.clear();
}

void SetAutoMidHandleDefault() {
    AutoMidHandle = false;
}

}  // namespace media

using namespace media;

void SetAutoMidHandle(int on) {
    AutoMidHandle = on != 0;
}

namespace {

Image LoadCells(const char* url, bool whole, int cellWidth, int cellHeight, int first, int count, int flags) {
    if (!url) return nullptr;
    std::vector<uint8_t> bytes;
    PictureData picture;
    if (!media::ReadUrl(url, bytes) || !media::DecodePicture(bytes.data(), bytes.size(), picture)) return nullptr;
    if (whole) {
        cellWidth = picture.width;
        cellHeight = picture.height;
    }
    return media::MakeImage(picture, cellWidth, cellHeight, first, count, flags, url);
}

}  // namespace

Image LoadImageFile(const char* url, int flags) {
    return LoadCells(url, true, 0, 0, 0, 1, flags);
}

Image LoadImageFile(Picture picture, int flags) {
    if (!picture) return nullptr;
    return media::MakeImage(*picture, picture->width, picture->height, 0, 1, flags, "");
}

Image LoadImageStrip(const char* url, int cellWidth, int cellHeight, int first, int count, int flags) {
    return LoadCells(url, false, cellWidth, cellHeight, first, count, flags);
}

void FreeImage(Image image) {
    auto found = std::find(media::Images.begin(), media::Images.end(), image);
    if (!image || found == media::Images.end()) return;  // not one of ours (any more)
    media::Images.erase(found);
    if (image->texture) SDL_DestroyTexture(image->texture);
    delete image;
}
