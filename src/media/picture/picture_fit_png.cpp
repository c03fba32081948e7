// PNG photographs fitted to a frame: rows are read one at a time and only
// the cut is kept, k x k stored pixels averaged into one for the largest
// whole k that leaves the cut at least the size it is scaled to. An
// interlaced picture's rows come pass by pass, each pixel put where it belongs.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "picture_decoding.h"
#include "system_internal.h"

namespace {

using media::FitCut;
using media::FitOutcome;
using media::ReducedPicture;
using media::CutFor;
using media::ExifOrientation;

// A read position over borrowed bytes; `at` never passes `size`.
struct PngInput {
    const uint8_t* bytes;
    size_t size, at;
};

// Subtracting avoids the overflow that at + count could have. png_error does not return: it goes
// through PngFail to the setjmp in ReadPng, so the copy runs only when all `count` bytes are
// there.
void PngRead(png_structp png, png_bytep into, size_t count) {
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (count > input->size - input->at) png_error(png, "cut short");
    std::memcpy(into, input->bytes + input->at, count);
    input->at += count;
}

// libpng requires that an error handler never return. The message is dropped; the caller sees only
// FitOutcome::Bad.
[[noreturn]] void PngFail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Without a handler libpng would print warnings to stderr; here decoding goes on silently.
void PngQuiet(png_structp, png_const_charp) {}

// Everything with a destructor lives here, outside the function that libpng
// may longjmp back into.
struct PngWork {
    std::vector<uint8_t> row;
    std::vector<uint32_t> sums;  // per reduced pixel and channel; colours weighted by alpha
    // With k at 1 pixels are copied straight to the output and `sums` stays empty.
    int k = 1, channels = 0;
    // Half-open ranges: x0 and y0 are kept, x1 and y1 are not.
    unsigned x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // the stored pixels kept
    int width = 0;                            // reduced pixels per row
    // One row is enough when rows arrive from top to bottom; interlaced passes return to every
    // part of the picture, so all rows are held.
    int rowsHeld = 1;                         // reduced rows in `sums`

    // Needs k, channels, width and rowsHeld set beforehand. It runs inside the setjmp region, so
    // running out of memory becomes false instead of an exception.
    bool Prepare(size_t rowBytes, PictureData& out, unsigned reducedHeight) noexcept {
        try {
            row.assign(rowBytes, 0);
            if (k > 1) sums.assign(size_t(width) * channels * rowsHeld, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return media::AllocatePixels(out, unsigned(width), reducedHeight, channels);
    }

    // Takes stored coordinates and drops pixels outside the cut. With x0 = 10 and k = 3, columns
    // 10 to 12 go to reduced column 0 and 13 starts column 1.
    void Add(unsigned x, unsigned y, const uint8_t* pixel, PictureData& out) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1) return;
        unsigned cx = (x - x0) / k, cy = (y - y0) / k;
        if (k == 1) {
            std::memcpy(&out.pixels[(size_t(cy) * width + cx) * channels], pixel, size_t(channels));
            return;
        }
        // The remainder picks the single held row when rowsHeld is 1, and row cy itself when all
        // are held.
        uint32_t* sum = &sums[((size_t(cy) % rowsHeld) * width + cx) * channels];
        // Weighting keeps the hidden colour of transparent pixels out of the average. Opaque red
        // beside a clear black pixel sums to 65025 red and 255 alpha, which Flush turns into red
        // 255 at alpha 128, not a darker red.
        if (channels == 4) {
            for (int c = 0; c < 3; c++) sum[c] += uint32_t(pixel[c]) * pixel[3];
            sum[3] += pixel[3];
        } else {
            for (int c = 0; c < channels; c++) sum[c] += pixel[c];
        }
    }

    // ReducedPicture row `cy` is complete: its averages go out and its sums are cleared.
    void Flush(unsigned cy, PictureData& out) {
        if (k == 1) return;
        uint32_t* sum = &sums[(size_t(cy) % rowsHeld) * width * channels];
        uint8_t* target = &out.pixels[size_t(cy) * width * channels];
        // Blocks at the right and bottom edges may be smaller: a cut 10 rows high with k = 4
        // leaves 2 rows for the last one. Dividing by the full k x k would darken them.
        uint32_t high = std::min<uint32_t>(k, y1 - y0 - cy * k);
        for (int cx = 0; cx < width; cx++, sum += channels, target += channels) {
            uint32_t count = std::min<uint32_t>(k, x1 - x0 - cx * k) * high;
            if (channels == 4) {
                uint32_t alpha = sum[3];
                // Adding half the divisor rounds to nearest. A fully transparent block has no
                // weight to divide by and becomes black.
                for (int c = 0; c < 3; c++) target[c] = alpha ? uint8_t((sum[c] + alpha / 2) / alpha) : 0;
                target[3] = uint8_t((alpha + count / 2) / count);
            } else {
                for (int c = 0; c < channels; c++) target[c] = uint8_t((sum[c] + count / 2) / count);
            }
            // The next reduced row may use the same sums, so they must start from zero.
            std::fill(sum, sum + channels, 0u);
        }
    }
};

// Any libpng call here may longjmp out to ReadPng, so no local may have a destructor; memory lives
// in `work` and `out`. The order matters: header, cut, conversions, buffers, then rows.
FitOutcome ReadPngRows(png_structp png, png_infop info, int width, int height, int leastWidth, int leastHeight,
                    FitCut& cut, PngWork& work, ReducedPicture& out) {
    png_read_info(png, info);
    png_uint_32 storedWidth = 0, storedHeight = 0;
    int depth = 0, type = 0, interlace = 0;
    png_get_IHDR(png, info, &storedWidth, &storedHeight, &depth, &type, &interlace, nullptr, nullptr);
    // The limits set in ReadPng cover each side alone; this also bounds the number of pixels.
    if (!media::FittedSizeAllowed(storedWidth, storedHeight)) return FitOutcome::Bad;
    int orientation = 1;
#ifdef PNG_eXIf_SUPPORTED
    png_bytep exif = nullptr;
    png_uint_32 exifSize = 0;
    if (png_get_eXIf_1(png, info, &exifSize, &exif)) orientation = ExifOrientation(exif, exifSize);
#endif
    if (CutFor(storedWidth, storedHeight, orientation, width, height, leastWidth, leastHeight, cut) != FitOutcome::Ok)
        return FitOutcome::TooSmall;

    // The same pixels as the whole-picture decoder gives: 8-bit grey, RGB or
    // RGBA, sixteen-bit samples taken as sRGB.
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    bool alpha = (type & PNG_COLOR_MASK_ALPHA) != 0;
    // The colour type does not show transparency given by a tRNS chunk, so `alpha` is set by hand
    // for the grey test below.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
        alpha = true;
    }
    if (depth == 16) png_set_scale_16(png);
    // Grey with alpha is widened to RGBA, since PictureData has no two-channel form.
    if (alpha && !(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    // Only after this call do the channel count and row size describe the converted rows.
    png_read_update_info(png, info);
    work.channels = png_get_channels(png, info);
    if (work.channels != 1 && work.channels != 3 && work.channels != 4) return FitOutcome::Bad;

    // The smaller ratio decides, so neither side falls below its target: a 4000 x 2250 cut for
    // 1280 x 720 gives 3.125 both ways and k = 3, hence 1334 x 750 reduced pixels. A cut to be
    // enlarged would give 0, raised to 1.
    work.k = std::max(1, int(std::min(std::floor(cut.w / cut.width), std::floor(cut.h / cut.height))));
    // Pixels only partly inside the cut are kept whole: from 10.5 with length 4 keeps 10 up to,
    // not including, 15. The clamps hold rounding errors inside the picture.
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
    if (!work.Prepare(png_get_rowbytes(png, info), out.pixels, reducedHeight)) return FitOutcome::Bad;
    // ScaleCut needs these to find the cut, since the kept area starts on a whole pixel and may
    // begin slightly before cut.x and cut.y.
    out.left = work.x0;
    out.top = work.y0;
    out.scaleX = out.scaleY = 1.0 / work.k;

    const int passes = interlaced ? PNG_INTERLACE_ADAM7_PASSES : 1;
    const int channels = work.channels;
    for (int pass = 0; pass < passes; pass++) {
        unsigned columns = interlaced ? PNG_PASS_COLS(storedWidth, pass) : storedWidth;
        unsigned rows = interlaced ? PNG_PASS_ROWS(storedHeight, pass) : storedHeight;
        // In a picture four pixels wide, for example, the second pass has no columns, as it starts
        // at column 4.
        if (columns == 0 || rows == 0) continue;  // libpng skips empty passes
        for (unsigned r = 0; r < rows; r++) {
            // Rows outside the cut must be read too, because the compressed data can only be
            // decoded in order. Interlace handling is not switched on, so a row holds just its
            // pass's pixels, packed together.
            png_read_row(png, work.row.data(), nullptr);
            media::AnswerWhileDecoding();
            unsigned y = interlaced ? PNG_ROW_FROM_PASS_ROW(r, pass) : r;
            if (y < work.y0 || y >= work.y1) continue;
            for (unsigned i = 0; i < columns; i++) {
                unsigned x = interlaced ? PNG_COL_FROM_PASS_COL(i, pass) : i;
                work.Add(x, y, &work.row[size_t(i) * channels], out.pixels);
            }
            unsigned cy = (y - work.y0) / work.k;
            // A reduced row is complete at its k-th stored row or at the end of the cut: 10 rows
            // with k = 3 flush after rows 2, 5, 8 and 9, counted from y0.
            if (!interlaced && ((y - work.y0 + 1) % work.k == 0 || y + 1 == work.y1)) work.Flush(cy, out.pixels);
        }
    }
    if (interlaced) {
        // Blocks gather pixels from several passes, so none can be averaged before the last pass
        // is done.
        for (unsigned cy = 0; cy < reducedHeight; cy++) work.Flush(cy, out.pixels);
    }
    png_read_end(png, nullptr);
    return FitOutcome::Ok;
}

FitOutcome ReadPng(const uint8_t* bytes, size_t size, int width, int height, int leastWidth, int leastHeight,
                FitCut& cut, PngWork& work, ReducedPicture& out) {
    PngInput input = {bytes, size, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngQuiet);
    if (!png) return FitOutcome::Bad;
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 at first and 1 when PngFail jumps back, so every later libpng error ends in
    // this branch. It must be set before any reading, and this function must still be running when
    // the jump comes.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return FitOutcome::Bad;
    }
    png_set_read_fn(png, &input, PngRead);
    // A header claiming a longer side makes png_read_info fail.
    png_set_user_limits(png, media::FittedMaxSide, media::FittedMaxSide);
    FitOutcome result = ReadPngRows(png, info, width, height, leastWidth, leastHeight, cut, work, out);
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

}  // namespace

namespace media {

FitOutcome ReadPngFitted(const uint8_t* bytes, size_t size, int width, int height, int leastWidth,
                         int leastHeight, FitCut& cut, ReducedPicture& out) {
    // `work` is declared outside the function that calls setjmp, so its vectors are released
    // normally even after a jump.
    PngWork work;
    return ReadPng(bytes, size, width, height, leastWidth, leastHeight, cut, work, out);
}

}  // namespace media
