// Photographs made to fill a frame: read no larger than the frame needs,
// turned upright, cut to the frame's shape about their centre and scaled to
// its exact size. A camera's 48-megapixel picture so costs a few megabytes:
// libjpeg scales while it decodes (DCT scaling), and PNG rows are averaged
// down as they arrive, so no picture is ever held at its full size.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numeric>
#include <string>
#include <vector>

#include "picture_internal.h"

namespace {

// ---- Where the frame's shape lies in the stored picture --------------------

// The part of the stored picture that becomes the frame, before it is turned
// upright: (x, y, w, h) in stored pixels, and the size (width x height) it is
// scaled to, which turning then makes the frame's.
struct Cut {
    unsigned storedWidth = 0, storedHeight = 0;
    int orientation = 1;  // as cameras record it: 1 upright, 2 to 8 mirrored and turned
    double x = 0, y = 0, w = 0, h = 0;
    int width = 0, height = 0;
};

bool Turned(int orientation) {
    return orientation >= 5;  // stored on its side: the stored rows are the picture's columns
}

enum class Outcome { Ok, TooSmall, Bad };

// The largest part of the picture, upright, with the frame's shape, about its
// centre. Too small when that part is narrower or lower than the least.
Outcome CutFor(unsigned storedWidth, unsigned storedHeight, int orientation, int width, int height,
               int leastWidth, int leastHeight, Cut& cut) {
    cut.storedWidth = storedWidth;
    cut.storedHeight = storedHeight;
    bool turned = Turned(orientation);
    double uprightWidth = turned ? storedHeight : storedWidth;
    double uprightHeight = turned ? storedWidth : storedHeight;
    double partWidth = uprightWidth, partHeight = uprightHeight;
    if (uprightWidth * height > uprightHeight * width) {
        partWidth = uprightHeight * width / height;
    } else {
        partHeight = uprightWidth * height / width;
    }
    if (partWidth < leastWidth || partHeight < leastHeight) return Outcome::TooSmall;
    cut.orientation = orientation;
    cut.w = turned ? partHeight : partWidth;
    cut.h = turned ? partWidth : partHeight;
    cut.x = (storedWidth - cut.w) / 2;
    cut.y = (storedHeight - cut.h) / 2;
    cut.width = turned ? height : width;
    cut.height = turned ? width : height;
    return Outcome::Ok;
}

// ---- The orientation a camera recorded ---------------------------------------
// libjpeg and libpng hand over the Exif block but do not read it, so the one
// tag the game needs is found here by hand: Orientation (0x0112) in the first
// directory of the TIFF structure that the block holds.
int ExifOrientation(const uint8_t* tiff, size_t size) {
    if (!tiff || size < 8) return 1;
    bool little;
    if (tiff[0] == 'I' && tiff[1] == 'I') {
        little = true;
    } else if (tiff[0] == 'M' && tiff[1] == 'M') {
        little = false;
    } else {
        return 1;
    }
    auto u16 = [&](size_t at) -> unsigned {
        return little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1];
    };
    auto u32 = [&](size_t at) -> size_t { return little ? u16(at) | size_t(u16(at + 2)) << 16 : size_t(u16(at)) << 16 | u16(at + 2); };
    if (u16(2) != 42) return 1;
    size_t directory = u32(4);
    if (directory < 8 || directory > size - 2) return 1;
    unsigned entries = u16(directory);
    for (unsigned i = 0; i < entries; i++) {
        size_t entry = directory + 2 + size_t(i) * 12;
        if (entry + 12 > size) break;
        const unsigned tag = u16(entry), type = u16(entry + 2);
        if (tag == 0x0112 && type == 3 && u32(entry + 4) >= 1) {  // SHORT, at least one value
            unsigned value = u16(entry + 8);
            return value >= 1 && value <= 8 ? int(value) : 1;
        }
    }
    return 1;
}

// ---- Pictures decoded smaller than stored ------------------------------------

// The decoder's output: `pixels` hold the stored picture from (left, top) on,
// at `scaleX` x `scaleY` decoded pixels per stored pixel.
struct Reduced {
    PictureData pixels;
    double left = 0, top = 0, scaleX = 1, scaleY = 1;
};

// --- JPEG: libjpeg scales by M/8 while decoding; the smallest M that leaves
// the cut at least the size it is scaled to costs the least.
Outcome ReadJpeg(const uint8_t* bytes, size_t size, int width, int height, int leastWidth, int leastHeight,
                 Cut& cut, Reduced& out) {
    jpeg_decompress_struct info;
    media::JpegErrors errors;
    jpeg_progress_mgr progress;
    media::PrepareJpeg(info, errors, progress);
    // Set before the longjmp can come back here, so volatile.
    volatile Outcome tooSmall = Outcome::Bad;
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        return tooSmall;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);  // Exif lives in APP1
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) media::JpegFail(reinterpret_cast<j_common_ptr>(&info));
    int channels = media::JpegChannels(info);
    if (!media::SizeAllowed(info.image_width, info.image_height)) media::JpegFail(reinterpret_cast<j_common_ptr>(&info));

    int orientation = 1;
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length > 6 &&
            std::memcmp(marker->data, "Exif\0\0", 6) == 0) {
            orientation = ExifOrientation(marker->data + 6, marker->data_length - 6);
            break;
        }
    }
    if (CutFor(info.image_width, info.image_height, orientation, width, height, leastWidth, leastHeight, cut) !=
        Outcome::Ok) {
        tooSmall = Outcome::TooSmall;
        media::JpegFail(reinterpret_cast<j_common_ptr>(&info));
    }
    info.scale_denom = 8;
    for (unsigned eighths = 1; eighths <= 8; eighths++) {
        info.scale_num = eighths;
        jpeg_calc_output_dimensions(&info);
        double scaleX = double(info.output_width) / info.image_width;
        double scaleY = double(info.output_height) / info.image_height;
        if (cut.w * scaleX >= cut.width && cut.h * scaleY >= cut.height) break;
    }
    jpeg_start_decompress(&info);
    if (info.output_components != channels ||
        !media::AllocatePixels(out.pixels, info.output_width, info.output_height, channels)) {
        media::JpegFail(reinterpret_cast<j_common_ptr>(&info));
    }
    out.scaleX = double(info.output_width) / info.image_width;
    out.scaleY = double(info.output_height) / info.image_height;
    const size_t stride = size_t(info.output_width) * channels;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.pixels.pixels.data() + stride * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) media::JpegFail(reinterpret_cast<j_common_ptr>(&info));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return Outcome::Ok;
}

// --- PNG: rows are read one at a time and only the cut is kept, k x k
// stored pixels averaged into one for the largest whole k that leaves the cut
// at least the size it is scaled to. An interlaced picture's rows come pass
// by pass, each pixel put where it belongs.

struct PngInput {
    const uint8_t* bytes;
    size_t size, at;
};

void PngRead(png_structp png, png_bytep into, size_t count) {
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (count > input->size - input->at) png_error(png, "cut short");
    std::memcpy(into, input->bytes + input->at, count);
    input->at += count;
}

[[noreturn]] void PngFail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void PngQuiet(png_structp, png_const_charp) {}

// Everything with a destructor lives here, outside the function that libpng
// may longjmp back into.
struct PngWork {
    std::vector<uint8_t> row;
    std::vector<uint32_t> sums;  // per reduced pixel and channel; colours weighted by alpha
    int k = 1, channels = 0;
    unsigned x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // the stored pixels kept
    int width = 0;                            // reduced pixels per row
    int rowsHeld = 1;                         // reduced rows in `sums`

    bool Prepare(size_t rowBytes, PictureData& out, unsigned reducedHeight) noexcept {
        try {
            row.assign(rowBytes, 0);
            if (k > 1) sums.assign(size_t(width) * channels * rowsHeld, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return media::AllocatePixels(out, unsigned(width), reducedHeight, channels);
    }

    void Add(unsigned x, unsigned y, const uint8_t* pixel, PictureData& out) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1) return;
        unsigned cx = (x - x0) / k, cy = (y - y0) / k;
        if (k == 1) {
            std::memcpy(&out.pixels[(size_t(cy) * width + cx) * channels], pixel, size_t(channels));
            return;
        }
        uint32_t* sum = &sums[((size_t(cy) % rowsHeld) * width + cx) * channels];
        if (channels == 4) {
            for (int c = 0; c < 3; c++) sum[c] += uint32_t(pixel[c]) * pixel[3];
            sum[3] += pixel[3];
        } else {
            for (int c = 0; c < channels; c++) sum[c] += pixel[c];
        }
    }

    // Reduced row `cy` is complete: its averages go out and its sums are cleared.
    void Flush(unsigned cy, PictureData& out) {
        if (k == 1) return;
        uint32_t* sum = &sums[(size_t(cy) % rowsHeld) * width * channels];
        uint8_t* target = &out.pixels[size_t(cy) * width * channels];
        uint32_t high = std::min<uint32_t>(k, y1 - y0 - cy * k);
        for (int cx = 0; cx < width; cx++, sum += channels, target += channels) {
            uint32_t count = std::min<uint32_t>(k, x1 - x0 - cx * k) * high;
            if (channels == 4) {
                uint32_t alpha = sum[3];
                for (int c = 0; c < 3; c++) target[c] = alpha ? uint8_t((sum[c] + alpha / 2) / alpha) : 0;
                target[3] = uint8_t((alpha + count / 2) / count);
            } else {
                for (int c = 0; c < channels; c++) target[c] = uint8_t((sum[c] + count / 2) / count);
            }
            std::fill(sum, sum + channels, 0u);
        }
    }
};

Outcome ReadPngRows(png_structp png, png_infop info, int width, int height, int leastWidth, int leastHeight,
                    Cut& cut, PngWork& work, Reduced& out) {
    png_read_info(png, info);
    png_uint_32 storedWidth = 0, storedHeight = 0;
    int depth = 0, type = 0, interlace = 0;
    png_get_IHDR(png, info, &storedWidth, &storedHeight, &depth, &type, &interlace, nullptr, nullptr);
    if (!media::SizeAllowed(storedWidth, storedHeight)) return Outcome::Bad;
    int orientation = 1;
#ifdef PNG_eXIf_SUPPORTED
    png_bytep exif = nullptr;
    png_uint_32 exifSize = 0;
    if (png_get_eXIf_1(png, info, &exifSize, &exif)) orientation = ExifOrientation(exif, exifSize);
#endif
    if (CutFor(storedWidth, storedHeight, orientation, width, height, leastWidth, leastHeight, cut) != Outcome::Ok)
        return Outcome::TooSmall;

    // The same pixels as the whole-picture decoder gives: 8-bit grey, RGB or
    // RGBA, sixteen-bit samples taken as sRGB.
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    bool alpha = (type & PNG_COLOR_MASK_ALPHA) != 0;
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
        alpha = true;
    }
    if (depth == 16) png_set_scale_16(png);
    if (alpha && !(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    work.channels = png_get_channels(png, info);
    if (work.channels != 1 && work.channels != 3 && work.channels != 4) return Outcome::Bad;

    work.k = std::max(1, int(std::min(std::floor(cut.w / cut.width), std::floor(cut.h / cut.height))));
    auto span = [](double from, double length, unsigned size, unsigned& first, unsigned& last) {
        first = unsigned(std::clamp(std::floor(from), 0.0, double(size)));
        last = unsigned(std::clamp(std::ceil(from + length), double(first), double(size)));
    };
    span(cut.x, cut.w, storedWidth, work.x0, work.x1);
    span(cut.y, cut.h, storedHeight, work.y0, work.y1);
    work.width = int((work.x1 - work.x0 + work.k - 1) / work.k);
    unsigned reducedHeight = (work.y1 - work.y0 + work.k - 1) / work.k;
    bool interlaced = interlace != PNG_INTERLACE_NONE;
    work.rowsHeld = interlaced ? int(reducedHeight) : 1;
    if (!work.Prepare(png_get_rowbytes(png, info), out.pixels, reducedHeight)) return Outcome::Bad;
    out.left = work.x0;
    out.top = work.y0;
    out.scaleX = out.scaleY = 1.0 / work.k;

    const int passes = interlaced ? PNG_INTERLACE_ADAM7_PASSES : 1;
    const int channels = work.channels;
    for (int pass = 0; pass < passes; pass++) {
        unsigned columns = interlaced ? PNG_PASS_COLS(storedWidth, pass) : storedWidth;
        unsigned rows = interlaced ? PNG_PASS_ROWS(storedHeight, pass) : storedHeight;
        if (columns == 0 || rows == 0) continue;  // libpng skips empty passes
        for (unsigned r = 0; r < rows; r++) {
            png_read_row(png, work.row.data(), nullptr);
            unsigned y = interlaced ? PNG_ROW_FROM_PASS_ROW(r, pass) : r;
            if (y < work.y0 || y >= work.y1) continue;
            for (unsigned i = 0; i < columns; i++) {
                unsigned x = interlaced ? PNG_COL_FROM_PASS_COL(i, pass) : i;
                work.Add(x, y, &work.row[size_t(i) * channels], out.pixels);
            }
            unsigned cy = (y - work.y0) / work.k;
            if (!interlaced && ((y - work.y0 + 1) % work.k == 0 || y + 1 == work.y1)) work.Flush(cy, out.pixels);
        }
    }
    if (interlaced) {
        for (unsigned cy = 0; cy < reducedHeight; cy++) work.Flush(cy, out.pixels);
    }
    png_read_end(png, nullptr);
    return Outcome::Ok;
}

Outcome ReadPng(const uint8_t* bytes, size_t size, int width, int height, int leastWidth, int leastHeight,
                Cut& cut, PngWork& work, Reduced& out) {
    PngInput input = {bytes, size, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngQuiet);
    if (!png) return Outcome::Bad;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return Outcome::Bad;
    }
    png_set_read_fn(png, &input, PngRead);
    png_set_user_limits(png, media::MaxSide, media::MaxSide);
    Outcome result = ReadPngRows(png, info, width, height, leastWidth, leastHeight, cut, work, out);
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

// ---- Scaling the cut to its size ------------------------------------------------

// For each output pixel along one axis, the input pixels it is made of and
// their weights: the area it covers when shrinking, the two nearest when
// enlarging (bilinear, pixel centres aligned).
struct Taps {
    std::vector<int> offset, index;
    std::vector<float> weight;
};

Taps TapsFor(double from, double length, int outputs, int size) {
    Taps taps;
    const double step = length / outputs;
    taps.offset.push_back(0);
    for (int i = 0; i < outputs; i++) {
        size_t first = taps.index.size();
        if (step >= 1) {
            double a = from + i * step, b = a + step, total = 0;
            for (int p = int(std::floor(a)); p < int(std::ceil(b)); p++) {
                double w = std::min(b, p + 1.0) - std::max(a, double(p));
                if (w <= 0) continue;
                taps.index.push_back(std::clamp(p, 0, size - 1));
                taps.weight.push_back(float(w));
                total += w;
            }
            for (size_t t = first; t < taps.weight.size(); t++) taps.weight[t] = float(taps.weight[t] / total);
        } else {
            double centre = std::clamp(from + (i + 0.5) * step - 0.5, 0.0, double(size - 1));
            int p = int(centre);
            double f = centre - p;
            taps.index.push_back(p);
            taps.weight.push_back(float(1 - f));
            if (f > 0) {
                taps.index.push_back(std::min(p + 1, size - 1));
                taps.weight.push_back(float(f));
            }
        }
        taps.offset.push_back(int(taps.index.size()));
    }
    return taps;
}

// The cut, in the reduced picture's pixels, scaled to width x height. With
// alpha, colours are weighted by it, so that transparent pixels lend none.
void Scale(const Reduced& in, const Cut& cut, PictureData& out) {
    const PictureData& from = in.pixels;
    const double x = (cut.x - in.left) * in.scaleX, y = (cut.y - in.top) * in.scaleY;
    const double w = cut.w * in.scaleX, h = cut.h * in.scaleY;
    const int channels = from.channels;
    out.width = cut.width;
    out.height = cut.height;
    out.channels = channels;
    if (from.width == cut.width && from.height == cut.height && x == 0 && y == 0 && w == cut.width &&
        h == cut.height) {
        out.pixels = from.pixels;  // already the size: nothing to scale, pixel for pixel
        return;
    }
    out.pixels.assign(size_t(cut.width) * cut.height * channels, 0);
    Taps across = TapsFor(x, w, cut.width, from.width);
    Taps down = TapsFor(y, h, cut.height, from.height);
    const auto [lowest, highest] = std::minmax_element(across.index.begin(), across.index.end());
    const int x0 = *lowest, x1 = *highest + 1;
    std::vector<float> line(size_t(from.width) * channels);
    for (int j = 0; j < cut.height; j++) {
        std::fill(line.begin() + size_t(x0) * channels, line.begin() + size_t(x1) * channels, 0.0f);
        for (int t = down.offset[j]; t < down.offset[j + 1]; t++) {
            const uint8_t* source = &from.pixels[size_t(down.index[t]) * from.width * channels];
            const float weight = down.weight[t];
            for (int p = x0; p < x1; p++) {
                const uint8_t* pixel = source + size_t(p) * channels;
                float* into = &line[size_t(p) * channels];
                if (channels == 4) {
                    const float alpha = pixel[3] * weight;
                    for (int c = 0; c < 3; c++) into[c] += pixel[c] * alpha;
                    into[3] += alpha;
                } else {
                    for (int c = 0; c < channels; c++) into[c] += pixel[c] * weight;
                }
            }
        }
        uint8_t* target = &out.pixels[size_t(j) * cut.width * channels];
        for (int i = 0; i < cut.width; i++, target += channels) {
            float sum[4] = {0, 0, 0, 0};
            for (int t = across.offset[i]; t < across.offset[i + 1]; t++) {
                const float* value = &line[size_t(across.index[t]) * channels];
                for (int c = 0; c < channels; c++) sum[c] += value[c] * across.weight[t];
            }
            if (channels == 4) {
                const float alpha = sum[3];
                for (int c = 0; c < 3; c++) sum[c] = alpha > 0 ? sum[c] / alpha : 0;
            }
            for (int c = 0; c < channels; c++) target[c] = uint8_t(std::clamp(std::lround(sum[c]), 0L, 255L));
        }
    }
}

// The scaled cut turned upright: each upright pixel (u, v) taken from the
// stored pixel the orientation names.
void TurnUpright(const PictureData& in, int orientation, PictureData& out) {
    const bool turned = Turned(orientation);
    const int width = turned ? in.height : in.width, height = turned ? in.width : in.height;
    const int channels = in.channels, lastX = in.width - 1, lastY = in.height - 1;
    out.width = width;
    out.height = height;
    out.channels = channels;
    out.pixels.resize(in.pixels.size());
    for (int v = 0; v < height; v++) {
        for (int u = 0; u < width; u++) {
            int x = u, y = v;
            switch (orientation) {
                case 2: x = lastX - u; break;
                case 3: x = lastX - u; y = lastY - v; break;
                case 4: y = lastY - v; break;
                case 5: x = v; y = u; break;
                case 6: x = v; y = lastY - u; break;
                case 7: x = lastX - v; y = lastY - u; break;
                case 8: x = lastX - v; y = u; break;
                default: break;
            }
            std::memcpy(&out.pixels[(size_t(v) * width + u) * channels],
                        &in.pixels[(size_t(y) * in.width + x) * channels], size_t(channels));
        }
    }
}

std::string TooSmall(const Cut& cut, int width, int height, int leastWidth, int leastHeight) {
    int divisor = std::gcd(width, height);
    return "is too small: " + std::to_string(cut.storedWidth) + " x " + std::to_string(cut.storedHeight) +
           " pixels, and its " + std::to_string(width / divisor) + ":" + std::to_string(height / divisor) +
           " middle part must be at least " + std::to_string(leastWidth) + " x " + std::to_string(leastHeight);
}

}  // namespace

namespace media {

bool DecodePictureFitted(const uint8_t* bytes, size_t size, int width, int height, int leastWidth,
                         int leastHeight, PictureData& out, std::string& trouble) {
    if (width <= 0 || height <= 0 || !SizeAllowed(unsigned(width), unsigned(height))) {
        trouble = CannotDecode;
        return false;
    }
    Cut cut;
    Reduced reduced;
    Outcome outcome = Outcome::Bad;
    if (IsJpeg(bytes, size)) {
        outcome = ReadJpeg(bytes, size, width, height, leastWidth, leastHeight, cut, reduced);
    } else if (IsPng(bytes, size)) {
        PngWork work;
        outcome = ReadPng(bytes, size, width, height, leastWidth, leastHeight, cut, work, reduced);
    } else {
        trouble = NotAPicture;
        return false;
    }
    if (outcome != Outcome::Ok) {
        trouble = outcome == Outcome::TooSmall ? TooSmall(cut, width, height, leastWidth, leastHeight)
                                               : CannotDecode;
        return false;
    }
    try {
        PictureData scaled;
        Scale(reduced, cut, scaled);
        if (cut.orientation == 1) {
            out = std::move(scaled);
        } else {
            TurnUpright(scaled, cut.orientation, out);
        }
    } catch (const std::bad_alloc&) {
        trouble = CannotDecode;
        return false;
    }
    return true;
}

}  // namespace media

Picture LoadPictureFitted(const char* url, int width, int height, int leastWidth, int leastHeight) {
    std::vector<uint8_t> bytes;
    if (!media::ReadUrl(url, bytes)) {
        media::SetPictureTrouble(media::CannotRead);
        return nullptr;
    }
    auto picture = std::make_unique<PictureData>();
    std::string trouble;
    if (!media::DecodePictureFitted(bytes.data(), bytes.size(), width, height, leastWidth, leastHeight, *picture,
                                    trouble)) {
        media::SetPictureTrouble(trouble);
        return nullptr;
    }
    picture->source = url;
    media::SetPictureTrouble("");
    return media::KeepPicture(std::move(picture));
}
