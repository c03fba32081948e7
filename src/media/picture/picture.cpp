// Pictures in memory: PNG and JPEG decoding chosen by the bytes themselves,
// and bilinear rescaling.
#include <SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "media.h"
#include "picture_decoding.h"
#include "picture_internal.h"
#include "system_internal.h"

namespace {

// A progressive JPEG can be made of endless tiny scans that each cost a full
// pass over the picture; no real encoder writes anywhere near this many.
constexpr int MaxJpegScans = 1000;
// Nor this much work (scans times pixels): a large picture gets fewer scans,
// sixteen at the largest size allowed, so that a few hundred kilobytes
// claiming 64 megapixels in a thousand scans cannot keep the decoder busy for
// a minute. Real progressive files have about ten scans.
constexpr unsigned long long MaxJpegScanPixels = 1ull << 30;

}  // namespace

namespace media {

PictureState& Pictures() {
    static auto* pictures = new PictureState;
    return *pictures;
}

bool SizeAllowed(unsigned long long width, unsigned long long height) {
    return width > 0 && height > 0 && width <= MaxSide && height <= MaxSide &&
           width * height <= MaxPixels;
}

Picture KeepPicture(std::unique_ptr<PictureData> picture) {
    Picture raw = picture.get();
    Pictures().kept.push_back(std::move(picture));
    return raw;
}

void SetPictureTrouble(const std::string& why) {
    Pictures().trouble = why;
}

// Called from inside the JPEG decoder's setjmp region, so it must not let an
// exception out.
bool AllocatePixels(PictureData& out, unsigned width, unsigned height, int channels) noexcept {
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
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) return false;
    if (!SizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    // Sixteen-bit files without gamma information are nearly always plain
    // sRGB; libpng would otherwise take them as linear and brighten them.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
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
    int ok = png_image_finish_read(&image, nullptr, out.pixels.data(),
                                   static_cast<png_int_32>(image.width) * channels, nullptr);
    png_image_free(&image);  // already freed on both paths; harmless, and explicit
    return ok != 0;
}

}  // namespace

// ---- JPEG -------------------------------------------------------------------
// libjpeg reports fatal errors by calling error_exit, which must not return.
// Ours longjmps back into the decoding function, which therefore holds no
// object with a destructor: the jump would skip it.

namespace media {

[[noreturn]] void JpegFail(j_common_ptr info) {
    longjmp(reinterpret_cast<JpegErrors*>(info->err)->escape, 1);
}

void JpegMessage(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    if (level >= 0) return;  // trace output
    errors->manager.num_warnings++;
    // On a short file libjpeg only warns and fills the rest of the picture
    // with grey; a picture with a missing part counts as undecodable. It is
    // given up at once: decoding the rest of a large one would take seconds
    // only to be thrown away.
    int code = errors->manager.msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) {
        JpegFail(info);
    }
}

void JpegQuiet(j_common_ptr) {}

void JpegProgress(j_common_ptr info) {
    if (!info->is_decompressor) return;
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    unsigned long long scans = static_cast<unsigned long long>(decompress->input_scan_number);
    unsigned long long pixels = static_cast<unsigned long long>(decompress->image_width) * decompress->image_height;
    if (scans > MaxJpegScans || scans * pixels > MaxJpegScanPixels) JpegFail(info);
}

void PrepareJpeg(jpeg_decompress_struct& info, JpegErrors& errors, jpeg_progress_mgr& progress) {
    std::memset(&info, 0, sizeof info);
    std::memset(&progress, 0, sizeof progress);
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegFail;
    errors.manager.emit_message = JpegMessage;
    errors.manager.output_message = JpegQuiet;
    progress.progress_monitor = JpegProgress;
}

int JpegChannels(jpeg_decompress_struct& info) {
    if (info.num_components == 1) {
        info.out_color_space = JCS_GRAYSCALE;
        return 1;
    }
    if (info.num_components == 3 && (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB)) {
        info.out_color_space = JCS_RGB;
        return 3;
    }
    JpegFail(reinterpret_cast<j_common_ptr>(&info));  // CMYK, YCCK and the unknown
}

}  // namespace media

namespace {

using media::JpegFail;

bool DecodeJpeg(const uint8_t* bytes, size_t size, PictureData& out) {
    jpeg_decompress_struct info;
    media::JpegErrors errors;
    jpeg_progress_mgr progress;
    media::PrepareJpeg(info, errors, progress);
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) JpegFail(reinterpret_cast<j_common_ptr>(&info));

    int channels = media::JpegChannels(info);
    if (!SizeAllowed(info.image_width, info.image_height)) {
        JpegFail(reinterpret_cast<j_common_ptr>(&info));
    }
    jpeg_start_decompress(&info);
    if (info.output_components != channels ||
        !AllocatePixels(out, info.output_width, info.output_height, channels)) {
        JpegFail(reinterpret_cast<j_common_ptr>(&info));
    }
    const size_t stride = size_t(info.output_width) * channels;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.pixels.data() + stride * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) JpegFail(reinterpret_cast<j_common_ptr>(&info));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// ---- Scaling ----------------------------------------------------------------

// The picture as a fresh 32-bit RGBA surface, the only layout that
// SDL_SoftStretchLinear accepts.
SDL_Surface* ToRgba(const PictureData& picture) {
    Uint32 format = picture.channels == 1   ? SDL_PIXELFORMAT_INDEX8
                    : picture.channels == 3 ? SDL_PIXELFORMAT_RGB24
                                            : SDL_PIXELFORMAT_RGBA32;
    // The wrapper only reads the pixels; SDL's signature lacks the const.
    SDL_Surface* wrapper = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(picture.pixels.data()), picture.width, picture.height,
        picture.channels * 8, picture.width * picture.channels, format);
    if (!wrapper) return nullptr;
    if (picture.channels == 1) {
        SDL_Color grey[256];
        for (int i = 0; i < 256; ++i) {
            grey[i] = {Uint8(i), Uint8(i), Uint8(i), 255};
        }
        SDL_SetPaletteColors(wrapper->format->palette, grey, 0, 256);
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(wrapper, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(wrapper);
    return rgba;
}

// Copies an RGBA32 surface into a picture with the given channel count.
bool FromRgba(SDL_Surface* rgba, int channels, PictureData& out) {
    out.width = rgba->w;
    out.height = rgba->h;
    out.channels = channels;
    out.pixels.resize(size_t(rgba->w) * rgba->h * channels);
    SDL_Surface* source = rgba;
    if (channels == 3) {
        source = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGB24, 0);
        if (!source) return false;
    }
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
    if (source != rgba) SDL_FreeSurface(source);
    return true;
}

bool Consistent(const PictureData& picture) {
    return (picture.channels == 1 || picture.channels == 3 || picture.channels == 4) &&
           SizeAllowed(picture.width, picture.height) &&
           picture.pixels.size() == size_t(picture.width) * picture.height * picture.channels;
}

}  // namespace

namespace media {

bool IsPng(const uint8_t* bytes, size_t size) {
    return bytes && size >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
}

bool IsJpeg(const uint8_t* bytes, size_t size) {
    return bytes && size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool DecodePicture(const uint8_t* bytes, size_t size, PictureData& out) {
    PictureData decoded;
    bool ok = false;
    if (IsPng(bytes, size)) {
        ok = DecodePng(bytes, size, decoded);
    } else if (IsJpeg(bytes, size)) {
        ok = DecodeJpeg(bytes, size, decoded);
    }
    if (ok) out = std::move(decoded);
    return ok;
}

}  // namespace media

Picture LoadPicture(const char* url) {
    std::vector<uint8_t> bytes;
    if (!media::ReadUrl(url, bytes)) {
        media::SetPictureTrouble(media::CannotRead);
        return nullptr;
    }
    auto picture = std::make_unique<PictureData>();
    if (!media::DecodePicture(bytes.data(), bytes.size(), *picture)) {
        media::SetPictureTrouble(media::IsPng(bytes.data(), bytes.size()) || media::IsJpeg(bytes.data(), bytes.size())
                                     ? media::CannotDecode
                                     : media::NotAPicture);
        return nullptr;
    }
    media::SetPictureTrouble("");
    return media::KeepPicture(std::move(picture));
}

const char* PictureTrouble() {
    return media::Pictures().trouble.c_str();
}

void FreePicture(Picture picture) {
    auto& pictures = media::Pictures().kept;
    for (auto kept = pictures.begin(); kept != pictures.end(); ++kept) {
        if (kept->get() == picture) {
            pictures.erase(kept);
            return;
        }
    }
}

Picture ScalePicture(Picture picture, int width, int height) {
    if (!picture || !Consistent(*picture) || width <= 0 || height <= 0 ||
        !SizeAllowed(unsigned(width), unsigned(height))) {
        return nullptr;
    }
    SDL_Surface* source = ToRgba(*picture);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    auto scaled = std::make_unique<PictureData>();
    bool ok = source && target && SDL_SoftStretchLinear(source, nullptr, target, nullptr) == 0 &&
              FromRgba(target, picture->channels, *scaled);
    SDL_FreeSurface(source);
    SDL_FreeSurface(target);
    return ok ? media::KeepPicture(std::move(scaled)) : nullptr;
}
