// Pictures in memory: the pictures handed to the game, whole pictures decoded
// as PNG or JPEG by what their bytes hold, and bilinear rescaling.
#include <SDL.h>
#include <png.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "media.h"
#include "picture_decoding.h"
#include "picture_internal.h"
#include "system_internal.h"

namespace media {

// Created on first use and never deleted, so the kept pictures and the trouble text outlive every
// static destructor. All functions here share this one state, and nothing here locks it.
PictureState& Pictures() {
    static auto* pictures = new PictureState;
    return *pictures;
}

// The sides are checked before the product, so the multiplication cannot overflow. 16384 x 4096 is
// exactly MaxPixels and passes; 16384 x 4097 is refused. A negative int passed in converts to a
// huge unsigned value and fails the side check.
bool SizeAllowed(unsigned long long width, unsigned long long height) {
    return width > 0 && height > 0 && width <= MaxSide && height <= MaxSide &&
           width * height <= MaxPixels;
}

// The same test with the wider caps, where the pixel cap usually decides for long panoramas: 65535
// x 3051 is 199,947,285 pixels and passes, one row more is refused.
bool FittedSizeAllowed(unsigned long long width, unsigned long long height) {
    return width > 0 && height > 0 && width <= FittedMaxSide && height <= FittedMaxSide &&
           width * height <= FittedMaxPixels;
}

// The raw pointer is taken first because the move empties `picture`. The list owns the picture
// from here on; the PictureData itself does not move when the list changes, so the returned handle
// holds until FreePicture erases it.
Picture KeepPicture(std::unique_ptr<PictureData> picture) {
    Picture raw = picture.get();
    Pictures().kept.push_back(std::move(picture));
    return raw;
}

void SetPictureTrouble(const std::string& why) {
    Pictures().trouble = why;
}

// Called from inside the decoders' setjmp regions, so it must not let an
// exception out.
bool AllocatePixels(PictureData& out, unsigned width, unsigned height, int channels) noexcept {
    // Widening the first factor makes the whole product a size_t. The dimensions are written only
    // once the pixels exist.
    try {
        out.pixels.assign(size_t(width) * height * channels, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.channels = channels;
    return true;
}

}  // namespace media

namespace {

using media::AllocatePixels;
using media::SizeAllowed;

// ---- PNG --------------------------------------------------------------------

bool DecodePng(const uint8_t* bytes, size_t size, PictureData& out) {
    // libpng's simplified reader wants the structure zeroed and its version set before the first
    // call.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) return false;
    // Only the header has been read so far, so an oversized picture is refused before its pixels
    // are allocated. From here on each early return has to free what libpng holds.
    if (!SizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    // Sixteen-bit files without gamma information are nearly always plain
    // sRGB; libpng would otherwise take them as linear and brighten them.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // Alpha is tested first, so grey with alpha becomes RGBA and no two-channel picture ever
    // arises. Writing image.format asks libpng to convert to that layout.
    int channels;
    if (image.format & PNG_FORMAT_FLAG_ALPHA) {
        image.format = PNG_FORMAT_RGBA;  // grey+alpha, palette with tRNS, RGBA
        channels = 4;
    } else if (image.format & PNG_FORMAT_FLAG_COLOR) {
        image.format = PNG_FORMAT_RGB;  // RGB, opaque palette
        channels = 3;
    } else {
        image.format = PNG_FORMAT_GRAY;
        channels = 1;
    }
    if (!AllocatePixels(out, image.width, image.height, channels)) {
        png_image_free(&image);
        return false;
    }
    // The stride counts samples, not pixels: 100 RGB pixels make 300. Being positive, it puts the
    // top row first. No background is needed since alpha is kept, and no colour map since the
    // formats are direct.
    int ok = png_image_finish_read(&image, nullptr, out.pixels.data(),
                                   static_cast<png_int_32>(image.width) * channels, nullptr);
    png_image_free(&image);  // already freed on both paths; harmless, and explicit
    return ok != 0;
}

// ---- Scaling ----------------------------------------------------------------

// The picture as a fresh 32-bit RGBA surface, the only layout that
// SDL_SoftStretchLinear accepts.
SDL_Surface* ToRgba(const PictureData& picture) {
    // SDL has no plain grey format, so grey goes in as palette indices. The wrapper borrows the
    // picture's pixels, which must stay alive until it is freed.
    Uint32 format = picture.channels == 1   ? SDL_PIXELFORMAT_INDEX8
                    : picture.channels == 3 ? SDL_PIXELFORMAT_RGB24
                                            : SDL_PIXELFORMAT_RGBA32;
    // The wrapper only reads the pixels; SDL's signature lacks the const.
    SDL_Surface* wrapper = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(picture.pixels.data()), picture.width, picture.height,
        picture.channels * 8, picture.width * picture.channels, format);
    if (!wrapper) return nullptr;
    // Index i maps to the grey i, opaque: a stored 200 becomes (200, 200, 200, 255) in the
    // conversion.
    if (picture.channels == 1) {
        SDL_Color grey[256];
        for (int i = 0; i < 256; ++i) {
            grey[i] = {Uint8(i), Uint8(i), Uint8(i), 255};
        }
        SDL_SetPaletteColors(wrapper->format->palette, grey, 0, 256);
    }
    // The converted surface has pixels of its own, so the wrapper can go at once. The caller frees
    // the result, which is null if the conversion failed.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(wrapper, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(wrapper);
    return rgba;
}

// Copies an RGBA32 surface into a picture with the given channel count.
bool FromRgba(SDL_Surface* rgba, int channels, PictureData& out) {
    // `out` is changed before the conversion below can fail, so a caller must discard it when this
    // returns false.
    out.width = rgba->w;
    out.height = rgba->h;
    out.channels = channels;
    out.pixels.resize(size_t(rgba->w) * rgba->h * channels);
    SDL_Surface* source = rgba;
    if (channels == 3) {
        source = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGB24, 0);
        if (!source) return false;
    }
    // Rows are copied one by one because SDL may pad them: five RGB pixels take 15 bytes, but the
    // surface's pitch is 16, while PictureData has no gaps.
    const size_t rowBytes = size_t(rgba->w) * channels;
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(source->pixels) + size_t(y) * source->pitch;
        uint8_t* target = out.pixels.data() + rowBytes * y;
        if (channels == 1) {
            for (int x = 0; x < rgba->w; ++x) target[x] = row[x * 4];  // R = G = B for grey
        } else {
            std::memcpy(target, row, rowBytes);
        }
    }
    // Only the RGB copy made here is freed; `rgba` remains the caller's.
    if (source != rgba) SDL_FreeSurface(source);
    return true;
}

// ToRgba gives SDL a bare pointer and dimensions, so a pixel buffer that does not match them would
// be read past its end.
bool Consistent(const PictureData& picture) {
    return (picture.channels == 1 || picture.channels == 3 || picture.channels == 4) &&
           SizeAllowed(picture.width, picture.height) &&
           picture.pixels.size() == size_t(picture.width) * picture.height * picture.channels;
}

}  // namespace

namespace media {

// The size is checked before the bytes are touched, so null or fewer than eight bytes is simply
// not a PNG.
bool IsPng(const uint8_t* bytes, size_t size) {
    return bytes && size >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
}

bool IsJpeg(const uint8_t* bytes, size_t size) {
    return bytes && size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// Decoding goes into a local picture, so `out` keeps its old contents on failure.
bool DecodePicture(const uint8_t* bytes, size_t size, PictureData& out) {
    PictureData decoded;
    bool ok = false;
    if (IsPng(bytes, size)) {
        ok = DecodePng(bytes, size, decoded);
    } else if (IsJpeg(bytes, size)) {
        ok = ReadJpegAsStored(bytes, size, decoded);
    }
    if (ok) out = std::move(decoded);
    return ok;
}

}  // namespace media

Picture LoadPicture(const char* url) {
    std::vector<uint8_t> bytes;
    // Each outcome sets the trouble text, success with an empty one, so PictureTrouble never tells
    // of an earlier load.
    if (!media::ReadUrl(url, bytes)) {
        // A file that is simply not there needs no more words than "is missing."
        media::SetPictureTrouble(media::UrlFileIsAbsent(url) ? "" : media::CannotRead);
        return nullptr;
    }
    auto picture = std::make_unique<PictureData>();
    if (!media::DecodePicture(bytes.data(), bytes.size(), *picture)) {
        // The signatures are looked at again to tell a damaged PNG or JPEG from a file of another
        // kind.
        media::SetPictureTrouble(media::IsPng(bytes.data(), bytes.size()) || media::IsJpeg(bytes.data(), bytes.size())
                                     ? media::CannotDecode
                                     : media::NotAPicture);
        return nullptr;
    }
    media::SetPictureTrouble("");
    return media::KeepPicture(std::move(picture));
}

// The pointer leads into the shared string, so it holds only until the next SetPictureTrouble;
// copy the text to keep it longer.
const char* PictureTrouble() {
    return media::Pictures().trouble.c_str();
}

// Erasing the entry destroys the picture. It also invalidates the iterator, hence the immediate
// return. A pointer that is not in the list changes nothing.
void FreePicture(Picture picture) {
    auto& pictures = media::Pictures().kept;
    for (auto kept = pictures.begin(); kept != pictures.end(); ++kept) {
        if (kept->get() == picture) {
            pictures.erase(kept);
            return;
        }
    }
}

// The original is left as it was; the result is a separate picture that needs its own FreePicture.
// Signs are checked before the casts to unsigned.
Picture ScalePicture(Picture picture, int width, int height) {
    if (!picture || !Consistent(*picture) || width <= 0 || height <= 0 ||
        !SizeAllowed(unsigned(width), unsigned(height))) {
        return nullptr;
    }
    SDL_Surface* source = ToRgba(*picture);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    auto scaled = std::make_unique<PictureData>();
    // The chain stops at the first failure, so SDL never stretches a null surface. Both surfaces
    // are freed below on either outcome, as SDL_FreeSurface accepts null.
    bool ok = source && target && SDL_SoftStretchLinear(source, nullptr, target, nullptr) == 0 &&
              FromRgba(target, picture->channels, *scaled);
    SDL_FreeSurface(source);
    SDL_FreeSurface(target);
    return ok ? media::KeepPicture(std::move(scaled)) : nullptr;
}
