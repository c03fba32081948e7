// Images: pictures turned into textures on the current renderer, one texture
// holding every cell, with the load flags and the handle applied.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "display_internal.h"
#include "picture_internal.h"
#include "system_internal.h"

ImageData::~ImageData() {
    if (texture) SDL_DestroyTexture(texture);
}

namespace media {

ImageState& Images() {
    static auto* images = new ImageState;
    return *images;
}

namespace {

// A picture as ARGB8888 texels, rows without padding.
struct Texels {
    int width = 0, height = 0;
    std::vector<Uint32> argb;
    Uint8 AlphaAt(int x, int y) const { return Uint8(argb[size_t(y) * width + x] >> 24); }
};

// The picture's texels, with black made transparent where masking applies:
// a picture with its own alpha keeps it; in one without, every pure black
// pixel gets alpha 0 and every other 255. Done here in one pass rather than
// by a colour key and SDL's general conversion, many times slower.
Texels ToArgb(const PictureData& picture, bool masked) {
    Texels texels;
    texels.width = picture.width;
    texels.height = picture.height;
    texels.argb.resize(size_t(picture.width) * picture.height);
    const uint8_t* p = picture.pixels.data();
    Uint32* out = texels.argb.data();
    size_t count = texels.argb.size();
    masked = masked && picture.channels != 4;
    auto opaqueUnlessBlack = [masked](Uint32 rgb) { return rgb == 0 && masked ? 0u : 0xFF000000u | rgb; };
    switch (picture.channels) {
        case 4:
            for (size_t i = 0; i < count; i++, p += 4) out[i] = Uint32(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
            break;
        case 3:
            for (size_t i = 0; i < count; i++, p += 3) out[i] = opaqueUnlessBlack(p[0] << 16 | p[1] << 8 | p[2]);
            break;
        case 1:
            for (size_t i = 0; i < count; i++, p++) out[i] = opaqueUnlessBlack(p[0] * 0x010101u);
            break;
        default:
            texels.argb.clear();
    }
    return texels;
}

// Spans covering every texel of the cell (left, top, w, h) that is not fully
// transparent: the box around them, less the largest fully transparent
// rectangle found growing from its middle (a frame drawn around a picture
// is transparent inside). Drawing only these spans changes no pixel: a fully
// transparent texel leaves what is under it as it is, blended or added.
std::vector<Span> VisibleSpans(const Texels& texels, int left, int top, int w, int h) {
    int x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            if (!texels.AlphaAt(left + x, top + y)) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x + 1);
            y1 = std::max(y1, y + 1);
        }
    }
    if (x1 <= x0 || y1 <= y0) return {};
    auto clear = [&](int ax, int ay, int bx, int by) {  // [ax, bx) x [ay, by) fully transparent
        for (int y = ay; y < by; y++)
            for (int x = ax; x < bx; x++)
                if (texels.AlphaAt(left + x, top + y)) return false;
        return true;
    };
    int hx0 = (x0 + x1) / 2, hy0 = (y0 + y1) / 2, hx1 = hx0, hy1 = hy0;
    if (clear(hx0, hy0, hx0 + 1, hy0 + 1)) {
        hx1 = hx0 + 1;
        hy1 = hy0 + 1;
        for (bool grew = true; grew;) {
            grew = false;
            if (hx0 > x0 && clear(hx0 - 1, hy0, hx0, hy1)) hx0--, grew = true;
            if (hx1 < x1 && clear(hx1, hy0, hx1 + 1, hy1)) hx1++, grew = true;
            if (hy0 > y0 && clear(hx0, hy0 - 1, hx1, hy0)) hy0--, grew = true;
            if (hy1 < y1 && clear(hx0, hy1, hx1, hy1 + 1)) hy1++, grew = true;
        }
    }
    // A small hole is not worth four draws instead of one.
    long long box = (long long)(x1 - x0) * (y1 - y0), hole = (long long)(hx1 - hx0) * (hy1 - hy0);
    if (hole * 5 < box) return {{x0, y0, x1 - x0, y1 - y0}};
    std::vector<Span> spans;
    auto add = [&](int ax, int ay, int bx, int by) {
        if (bx > ax && by > ay) spans.push_back({ax, ay, bx - ax, by - ay});
    };
    add(x0, y0, x1, hy0);
    add(x0, hy1, x1, y1);
    add(x0, hy0, hx0, hy1);
    add(hx1, hy0, x1, hy1);
    return spans;
}

bool Opaque(const Texels& texels) {
    for (Uint32 texel : texels.argb)
        if (texel >> 24 != 255) return false;
    return true;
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
    if (flags == AutomaticLoad) flags = MaskedLoad | FilteredLoad;

    Texels texels = ToArgb(picture, flags & MaskedLoad);
    if (texels.argb.empty()) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             texels.width, texels.height);
    if (!texture) return nullptr;  // larger than the renderer takes, for one
    if (SDL_UpdateTexture(texture, nullptr, texels.argb.data(), texels.width * 4) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture, (flags & FilteredLoad) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);

    auto image = std::make_unique<ImageData>();
    image->texture = texture;
    // A picture without alpha that is not masked is opaque throughout.
    image->opaque = (picture.channels != 4 && !(flags & MaskedLoad)) || Opaque(texels);
    image->visible.resize(count);
    for (int k = 0; k < count; k++) {
        int cell = first + k;
        if (image->opaque) {
            image->visible[k] = {{0, 0, cellWidth, cellHeight}};
        } else {
            image->visible[k] = VisibleSpans(texels, cell % perRow * cellWidth, cell / perRow * cellHeight,
                                             cellWidth, cellHeight);
        }
    }
    image->sampledNearest = !(flags & FilteredLoad);

    image->frameWidth = cellWidth;
    image->frameHeight = cellHeight;
    image->frameCount = count;
    image->cellsPerRow = perRow;
    image->firstCell = first;
    if (Images().autoMidHandle) {
        image->handleX = cellWidth * 0.5;
        image->handleY = cellHeight * 0.5;
    }
    image->flags = flags;
    image->source = source;
    image->number = NewImageNumber();
    ImageData* made = image.get();
    Images().made.push_back(std::move(image));
    return made;
}

}  // namespace media

void SetAutoMidHandle(int on) {
    media::Images().autoMidHandle = on != 0;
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
    return media::MakeImage(*picture, picture->width, picture->height, 0, 1, flags, picture->source);
}

Image LoadImageStrip(const char* url, int cellWidth, int cellHeight, int first, int count, int flags) {
    return LoadCells(url, false, cellWidth, cellHeight, first, count, flags);
}

Image LoadImageStrip(Picture picture, int cellWidth, int cellHeight, int first, int count, int flags) {
    if (!picture) return nullptr;
    return media::MakeImage(*picture, cellWidth, cellHeight, first, count, flags, picture->source);
}

void FreeImage(Image image) {
    auto& made = media::Images().made;
    auto found = std::find_if(made.begin(), made.end(), [image](const auto& kept) { return kept.get() == image; });
    if (!image || found == made.end()) return;  // not one of ours (any more)
    media::DrawHeldNow();  // held draws may name it
    made.erase(found);  // and its texture with it
}
