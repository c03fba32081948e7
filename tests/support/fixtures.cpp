/*
 * Builds small PNG and JPEG files in memory from raw 8-bit pixels, so that tests need no picture
 * files of their own. Pixels run row by row without padding, and their count is checked before an
 * encoder sees them. The encoded bytes can then be given a false size in their header, written to
 * disk or registered as a named resource. Failures reach the caller as exceptions; libjpeg's are
 * first turned into a false return, because they arrive by longjmp.
 */
#include "fixtures.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

#include "media.h"

namespace fixtures {

namespace {

// Encodes twice: the first call has no buffer and only reports the size needed, the second fills a
// buffer of that size. The row stride of 0 lets libpng work it out from the width. A null colormap
// is for formats without a palette.
Bytes WritePngImage(png_image& image, const void* pixels, const void* colormap) {
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap)) {
        throw std::runtime_error(std::string("PNG writer: ") + image.message);
    }
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colormap)) {
        throw std::runtime_error(std::string("PNG writer: ") + image.message);
    }
    out.resize(size);
    png_image_free(&image);
    return out;
}

// libjpeg reports errors by calling error_exit, which must not return; this
// one jumps back out of a function that holds no C++ objects.
struct JpegErrors {
    // Must stay the first member: libjpeg hands back a pointer to the manager, and JumpBack casts
    // it to the whole struct to reach the jump buffer.
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

void JumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->back, 1);
}

// Returns false on a libjpeg error. The output buffer is allocated by libjpeg and belongs to the
// caller, who frees it with free.
bool CompressJpeg(int width, int height, int components, const uint8_t* pixels, int quality, bool progressive,
                  unsigned char** out, unsigned long* size) {
    jpeg_compress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpBack;
    // Set before the first libjpeg call that can fail, since error_exit jumps here and needs a
    // filled buffer.
    if (setjmp(errors.back)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    // The defaults depend on the input colour space, so they come after it; quality and
    // progression then adjust them, and would be overwritten if set earlier.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + size_t(info.next_scanline) * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Straight through libjpeg at its defaults, every row in turn into `into`
// once the size is known; nothing else asked of it.
bool DecompressJpeg(const Bytes& jpeg, Decoded& into) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpBack;
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    into.width = int(info.output_width);
    into.height = int(info.output_height);
    // Known only after jpeg_start_decompress: with libjpeg's default output it is 1 for greyscale,
    // 3 for colour and 4 for CMYK.
    into.channels = info.output_components;
    into.pixels.resize(size_t(into.width) * into.height * into.channels);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = into.pixels.data() + size_t(info.output_scanline) * into.width * into.channels;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Demands an exact match: a 2 x 3 RGB picture needs 18 bytes. Signs are tested first, because a
// negative size cast to size_t would become huge.
void CheckSize(int width, int height, int channels, const Bytes& pixels) {
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * height * channels) {
        throw std::invalid_argument("fixture pixels do not match the size");
    }
}

}  // namespace

Bytes PngBytes(int width, int height, int channels, const Bytes& pixels) {
    CheckSize(width, height, channels, pixels);
    static const png_uint_32 formats[] = {0, PNG_FORMAT_GRAY, PNG_FORMAT_GA, PNG_FORMAT_RGB, PNG_FORMAT_RGBA};
    // Guards the table lookup below, whose entry 0 is only a filler so that the channel count can
    // be the index.
    if (channels < 1 || channels > 4) throw std::invalid_argument("PNG channels are 1 to 4");
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = formats[channels];
    return WritePngImage(image, pixels.data(), nullptr);
}

// Numbers the colours in order of first appearance, so red, blue, red gives a palette of red and
// blue and the indices 0, 1, 0. An index is one byte, hence the limit: a 257th distinct colour
// throws, while repeats of known ones are still accepted.
Bytes PalettePngBytes(int width, int height, const Bytes& rgb) {
    CheckSize(width, height, 3, rgb);
    std::map<uint32_t, uint8_t> index;
    Bytes colormap, indices;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        uint32_t key = uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
        auto found = index.find(key);
        if (found == index.end()) {
            if (index.size() == 256) throw std::invalid_argument("more than 256 colours for a palette");
            found = index.emplace(key, uint8_t(index.size())).first;
            colormap.insert(colormap.end(), {rgb[i], rgb[i + 1], rgb[i + 2]});
        }
        indices.push_back(found->second);
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = png_uint_32(index.size());
    return WritePngImage(image, indices.data(), colormap.data());
}

// Changes only what the header claims; the compressed pixels stay as they were. The header's
// checksum is made right again, so a decoder meets the false size rather than a checksum error.
// Numbers are stored most significant byte first: a width of 300 becomes 0, 0, 1, 44.
Bytes PngWithSize(Bytes png, uint32_t width, uint32_t height) {
    // Signature (8), then IHDR: length (4), type (4), width, height, ..., checksum.
    if (png.size() < 33 || std::memcmp(png.data() + 12, "IHDR", 4) != 0) {
        throw std::invalid_argument("not a PNG starting with its header chunk");
    }
    for (int i = 0; i < 4; i++) {
        png[16 + i] = uint8_t(width >> (24 - 8 * i));
        png[20 + i] = uint8_t(height >> (24 - 8 * i));
    }
    uint32_t crc = 0xFFFFFFFFu;  // over the chunk's type and data
    // Bytes 12 to 28 are the 4-byte type and the 13 bytes of header data; the length before them
    // is not part of the checksum.
    for (size_t i = 12; i < 29; i++) {
        crc ^= png[i];
        for (int bit = 0; bit < 8; bit++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    for (int i = 0; i < 4; i++) png[29 + i] = uint8_t(crc >> (24 - 8 * i));
    return png;
}

// Like PngWithSize, but JPEG stores the height before the width, in two bytes each, and has no
// checksum to renew. The search starts after the two-byte start marker and changes the first FF C0
// pair it meets. A progressive JPEG marks its frame header differently, so it is no use here.
Bytes JpegWithSize(Bytes jpeg, uint16_t width, uint16_t height) {
    for (size_t i = 2; i + 9 < jpeg.size(); i++) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // SOF0: length, precision, height, width
            jpeg[i + 5] = uint8_t(height >> 8);
            jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8);
            jpeg[i + 8] = uint8_t(width);
            return jpeg;
        }
    }
    throw std::invalid_argument("no baseline frame header (SOF0) in the JPEG");
}

Bytes JpegBytes(int width, int height, int components, const Bytes& pixels, int quality, bool progressive) {
    if (components != 1 && components != 3 && components != 4) {
        throw std::invalid_argument("JPEG components are 1, 3 or 4");
    }
    CheckSize(width, height, components, pixels);
    // Starting from null and 0 makes libjpeg allocate the buffer itself. It is freed before the
    // failure is thrown, so neither outcome keeps it.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool ok = CompressJpeg(width, height, components, pixels.data(), quality, progressive, &buffer, &size);
    Bytes out;
    if (ok) out.assign(buffer, buffer + size);
    std::free(buffer);
    if (!ok) throw std::runtime_error("JPEG writer failed");
    return out;
}

Decoded DecodeJpegWhole(const Bytes& jpeg) {
    Decoded decoded;
    if (!DecompressJpeg(jpeg, decoded)) throw std::runtime_error("libjpeg could not decode the fixture");
    return decoded;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // One test covers both steps: if the file could not be opened, the stream is already in a
    // failed state and the write does nothing.
    if (!file) throw std::runtime_error("cannot write " + path);
}

void WritePng(const std::string& path, int width, int height, int channels, const Bytes& pixels) {
    WriteFile(path, PngBytes(width, height, channels, pixels));
}

void WriteJpeg(const std::string& path, int width, int height, int components, const Bytes& pixels,
               int quality) {
    WriteFile(path, JpegBytes(width, height, components, pixels, quality));
}

// Takes over the bytes and keeps them until the program ends, because the resource is registered
// by address. Registering a name again adds another copy and frees nothing.
void Register(const std::string& name, Bytes bytes) {
    static std::deque<Bytes> kept;  // a deque never moves what it already holds
    kept.push_back(std::move(bytes));
    RegisterResource(name.c_str(), kept.back().data(), kept.back().size());
}

// Repeats one pixel: Solid(2, 1, 3, {255, 0, 0}) gives 255, 0, 0, 255, 0, 0. A zero width or
// height gives no bytes, which the encoders above refuse.
Bytes Solid(int width, int height, int channels, std::initializer_list<uint8_t> colour) {
    if (int(colour.size()) != channels) throw std::invalid_argument("colour has the wrong number of channels");
    Bytes out;
    out.reserve(size_t(width) * height * channels);
    for (int i = 0; i < width * height; i++) out.insert(out.end(), colour.begin(), colour.end());
    return out;
}

}  // namespace fixtures
