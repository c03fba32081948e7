/*
 * Makes picture bytes in memory, with an optional Exif orientation. One builder produces the TIFF
 * block for both formats: the JPEG function splices it in as a segment right after the start
 * marker, and the PNG function hands it to libpng as an eXIf chunk. PNG output is gathered through
 * a write callback, so no file is touched. Pixels fills a buffer in the layout the PNG function
 * takes at depth 8.
 */
#include "photos.h"

#include <png.h>

#include <csetjmp>
#include <stdexcept>

namespace photos {

namespace {

// The TIFF structure an Exif block holds: header, then one directory whose
// entries are sorted by tag, as cameras write them. Orientation is not the
// first entry, so a reader has to walk the directory.
Bytes ExifTiff(int orientation, bool bigEndian) {
    Bytes tiff;
    auto put16 = [&](unsigned value) {
        if (bigEndian) {
            tiff.insert(tiff.end(), {uint8_t(value >> 8), uint8_t(value)});
        } else {
            tiff.insert(tiff.end(), {uint8_t(value), uint8_t(value >> 8)});
        }
    };
    auto put32 = [&](uint32_t value) {
        if (bigEndian) {
            put16(value >> 16);
            put16(value & 0xFFFF);
        } else {
            put16(value & 0xFFFF);
            put16(value >> 16);
        }
    };
    tiff.insert(tiff.end(), bigEndian ? std::initializer_list<uint8_t>{'M', 'M'} : std::initializer_list<uint8_t>{'I', 'I'});
    put16(42);
    put32(8);  // the first directory follows the header
    put16(3);  // entries
    // ImageWidth (LONG) 4000, Orientation (SHORT), ResolutionUnit (SHORT) inches.
    put16(0x0100), put16(4), put32(1), put32(4000);
    // A SHORT fills only the first half of the four-byte value field, hence the zero after it:
    // orientation 6 becomes 00 06 00 00 big-endian and 06 00 00 00 little-endian.
    put16(0x0112), put16(3), put32(1), put16(unsigned(orientation)), put16(0);
    put16(0x0128), put16(3), put32(1), put16(2), put16(0);
    put32(0);  // no further directory
    return tiff;
}

}  // namespace

Bytes JpegWithOrientation(const Bytes& jpeg, int orientation, bool bigEndian) {
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) throw std::invalid_argument("not a JPEG");
    Bytes body = {'E', 'x', 'i', 'f', 0, 0};
    Bytes tiff = ExifTiff(orientation, bigEndian);
    body.insert(body.end(), tiff.begin(), tiff.end());
    // The segment length counts its own two bytes but not the marker: 6 for the Exif prefix, 50 of
    // TIFF and 2 make 58.
    size_t length = body.size() + 2;
    Bytes out = {0xFF, 0xD8, 0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)};
    out.insert(out.end(), body.begin(), body.end());
    // Skips the picture's own start marker, which out already begins with.
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

namespace {

// libpng calls this for each piece of output; the pointer given to png_set_write_fn comes back as
// the vector to extend.
void Append(png_structp png, png_bytep data, size_t size) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

void Flush(png_structp) {}

}  // namespace

Bytes Png(int width, int height, int channels, const Bytes& pixels, bool interlaced, int orientation, int depth) {
    // At depth 16 each sample takes two bytes, high byte first as PNG stores them; a row of 5 RGB
    // pixels is then 30 bytes.
    const size_t rowBytes = size_t(width) * channels * (depth / 8);
    if ((depth != 8 && depth != 16) || pixels.size() != rowBytes * height)
        throw std::invalid_argument("pixels do not match the size");
    // Indexed by channel count; the zeros at 0 and 2 are fillers that the next check keeps from
    // being used.
    const int types[] = {0, PNG_COLOR_TYPE_GRAY, 0, PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA};
    if (channels != 1 && channels != 3 && channels != 4) throw std::invalid_argument("channels are 1, 3 or 4");
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, where its structs are freed before the
    // exception is thrown.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG writer failed");
    }
    png_set_write_fn(png, &out, Append, Flush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, types[channels],
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    Bytes exif;
    if (orientation) {
        exif = ExifTiff(orientation, true);
        png_set_eXIf_1(png, info, png_uint_32(exif.size()), exif.data());
    }
    png_write_info(png, info);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // libpng wants non-const row pointers. With every row at hand, png_write_image can make the
    // interlacing passes itself.
    for (int y = 0; y < height; y++) rows[size_t(y)] = const_cast<png_bytep>(&pixels[size_t(y) * rowBytes]);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Calls colour for each pixel, row by row from the top, with a pointer to its first channel: at
// width 4 in RGB, pixel (1, 2) starts at byte 27. Channels it leaves alone stay 0.
Bytes Pixels(int width, int height, int channels, const std::function<void(int x, int y, uint8_t* pixel)>& colour) {
    Bytes out(size_t(width) * height * channels);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) colour(x, y, &out[(size_t(y) * width + x) * channels]);
    }
    return out;
}

}  // namespace photos
