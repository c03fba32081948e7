// Picture decoding by content, refusal of bad and oversized files, and
// bilinear rescaling.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures.h"
#include "harness_fixture.h"
#include "media.h"
#include "media_harness.h"
#include "memory.h"
#include "paths.h"
#include "photos.h"

namespace {

using Bytes = std::vector<uint8_t>;

// ---- A PNG writer that controls every header field --------------------------
// Hand-made (stored, uncompressed deflate blocks) so that a test can write any
// colour type and bit depth, and can forge a header with a valid checksum.

uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Put32(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void AddChunk(Bytes& png, const char* type, const Bytes& data) {
    Put32(png, uint32_t(data.size()));
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    Put32(png, Crc32(png.data() + start, png.size() - start));
}

Bytes ZlibStored(const Bytes& raw) {
    Bytes out = {0x78, 0x01};
    size_t at = 0;
    do {
        size_t n = std::min<size_t>(65535, raw.size() - at);
        out.push_back(at + n == raw.size() ? 1 : 0);
        out.push_back(uint8_t(n));
        out.push_back(uint8_t(n >> 8));
        out.push_back(uint8_t(~n));
        out.push_back(uint8_t(~n >> 8));
        out.insert(out.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32(out, (b << 16) | a);
    return out;
}

enum ColorType { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

struct PngLayout {
    uint32_t width, height;
    int depth;
    ColorType type;
    Bytes rows;  // packed samples, row after row, without filter bytes
    Bytes palette = {};
    Bytes transparency = {};
};

Bytes MakePng(const PngLayout& layout) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Put32(header, layout.width);
    Put32(header, layout.height);
    header.insert(header.end(), {uint8_t(layout.depth), uint8_t(layout.type), 0, 0, 0});
    AddChunk(png, "IHDR", header);
    if (!layout.palette.empty()) AddChunk(png, "PLTE", layout.palette);
    if (!layout.transparency.empty()) AddChunk(png, "tRNS", layout.transparency);
    Bytes filtered;
    size_t rowBytes = layout.height ? layout.rows.size() / layout.height : 0;
    for (uint32_t y = 0; y < layout.height && rowBytes; ++y) {
        filtered.push_back(0);
        filtered.insert(filtered.end(), layout.rows.begin() + y * rowBytes,
                        layout.rows.begin() + (y + 1) * rowBytes);
    }
    AddChunk(png, "IDAT", ZlibStored(filtered));
    AddChunk(png, "IEND", {});
    return png;
}

// ---- JPEG through libjpeg itself -------------------------------------------

Bytes MakeJpeg(int width, int height, int components, const Bytes& pixels, bool progressive = false) {
    return fixtures::JpegBytes(width, height, components, pixels, 95, progressive);
}

// Four flat 16 x 16 quadrants: one colour per whole block of the encoder, so
// the decoded centres come back close to the input.
Bytes Quadrants(int components, const std::vector<Bytes>& colours) {
    Bytes pixels(32 * 32 * components);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const Bytes& colour = colours[(y / 16) * 2 + x / 16];
            std::copy(colour.begin(), colour.end(), pixels.begin() + (y * 32 + x) * components);
        }
    }
    return pixels;
}

// The first scan of a progressive JPEG (the DC values, read the same way
// whatever came before) said again and again. A decoder only warns about
// scans that bring nothing new, and runs each of them over the whole picture.
Bytes WithFirstScanRepeated(const Bytes& jpeg, int times) {
    auto scanAt = [&](size_t from) {
        while (from + 1 < jpeg.size() && !(jpeg[from] == 0xFF && (jpeg[from + 1] == 0xDA || jpeg[from + 1] == 0xD9))) {
            ++from;
        }
        return from;
    };
    size_t first = scanAt(2);
    size_t next = scanAt(first + 2);
    Bytes out(jpeg.begin(), jpeg.begin() + next);
    for (int i = 0; i < times; ++i) out.insert(out.end(), jpeg.begin() + first, jpeg.begin() + next);
    out.insert(out.end(), jpeg.begin() + next, jpeg.end());
    return out;
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Inputs the fuzz programs found a fault with, kept so that it stays fixed.
const std::string FuzzFindings = SourcePath("tests/fuzz/regressions/picture/");

Bytes Gradient(size_t size, int step) {
    Bytes out(size);
    for (size_t i = 0; i < size; ++i) out[i] = uint8_t(i * step);
    return out;
}

class Pictures : public StartedHarnessTest {
protected:
    Picture FromBytes(const std::string& name, const Bytes& bytes) {
        RegisterResource(name.c_str(), bytes.data(), bytes.size());
        return LoadPicture(("incbin::" + name).c_str());
    }
};

Bytes PixelsOf(Picture picture) {
    const uint8_t* p = harness::PicturePixels(picture);
    return Bytes(p, p + size_t(harness::PictureWidth(picture)) * harness::PictureHeight(picture) *
                            harness::PictureChannels(picture));
}

TEST_F(Pictures, PngColourTypesKeepTheirChannels) {
    struct Case {
        const char* what;
        PngLayout layout;
        int channels;
        Bytes pixels;
    } cases[] = {
        {"grey", {2, 2, 8, Grey, {0, 85, 170, 255}}, 1, {0, 85, 170, 255}},
        {"grey 2-bit", {4, 1, 2, Grey, {0b00011011}}, 1, {0, 85, 170, 255}},
        {"grey+alpha becomes RGBA", {2, 1, 8, GreyAlpha, {40, 255, 200, 0}}, 4,
         {40, 40, 40, 255, 200, 200, 200, 0}},
        {"RGB", {2, 1, 8, Rgb, {1, 2, 3, 250, 128, 7}}, 3, {1, 2, 3, 250, 128, 7}},
        {"RGBA", {2, 1, 8, Rgba, {1, 2, 3, 4, 250, 128, 7, 255}}, 4, {1, 2, 3, 4, 250, 128, 7, 255}},
        {"palette", {3, 1, 8, Palette, {2, 0, 1}, {10, 20, 30, 40, 50, 60, 70, 80, 90}}, 3,
         {70, 80, 90, 10, 20, 30, 40, 50, 60}},
        {"4-bit palette", {2, 1, 4, Palette, {0x10}, {10, 20, 30, 40, 50, 60}}, 3,
         {40, 50, 60, 10, 20, 30}},
        {"palette with tRNS becomes RGBA", {2, 1, 8, Palette, {0, 1}, {10, 20, 30, 40, 50, 60}, {0}},
         4, {10, 20, 30, 0, 40, 50, 60, 255}},
        // Sixteen-bit samples that are multiples of 257 map exactly to 8 bits.
        {"16-bit RGB", {1, 1, 16, Rgb, {0x00, 0x00, 0x80, 0x80, 0xFF, 0xFF}}, 3, {0, 128, 255}},
        {"16-bit grey", {2, 1, 16, Grey, {0x12, 0x12, 0xFE, 0xFE}}, 1, {0x12, 0xFE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture picture = FromBytes(std::string(c.what) + ".png", MakePng(c.layout));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(harness::PictureWidth(picture), int(c.layout.width));
        EXPECT_EQ(harness::PictureHeight(picture), int(c.layout.height));
        EXPECT_EQ(harness::PictureChannels(picture), c.channels);
        EXPECT_EQ(PixelsOf(picture), c.pixels);
    }
}

TEST_F(Pictures, JpegGreyAndColourDecodeCloseToTheirInput) {
    const std::vector<Bytes> grey = {{0}, {90}, {170}, {255}};
    const std::vector<Bytes> colour = {{255, 0, 0}, {0, 200, 0}, {20, 40, 230}, {240, 240, 240}};
    struct Case {
        const char* what;
        int channels;
        const std::vector<Bytes>& quadrants;
    } cases[] = {
        {"grey", 1, grey},
        {"colour", 3, colour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture picture =
            FromBytes(c.what, MakeJpeg(32, 32, c.channels, Quadrants(c.channels, c.quadrants)));
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(harness::PictureWidth(picture), 32);
        ASSERT_EQ(harness::PictureHeight(picture), 32);
        ASSERT_EQ(harness::PictureChannels(picture), c.channels);
        const uint8_t* pixels = harness::PicturePixels(picture);
        for (int q = 0; q < 4; ++q) {
            int x = (q % 2) * 16 + 8, y = (q / 2) * 16 + 8;
            for (int k = 0; k < c.channels; ++k) {
                EXPECT_NEAR(pixels[(y * 32 + x) * c.channels + k], c.quadrants[q][k], 6)
                    << "quadrant " << q << " channel " << k;
            }
        }
    }
}

// A whole JPEG goes through the same decoder as a photograph fitted to a
// frame, asked for all of it at its own size: it must come back exactly as
// libjpeg alone decodes it, whatever its size, its scans, or an orientation
// its camera recorded (which a whole picture leaves alone).
TEST_F(Pictures, JpegComesBackExactlyAsLibjpegDecodesItWhole) {
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"colour", MakeJpeg(64, 48, 3, Gradient(64 * 48 * 3, 7))},
        {"grey", MakeJpeg(64, 48, 1, Gradient(64 * 48, 5))},
        {"progressive", MakeJpeg(40, 30, 3, Gradient(40 * 30 * 3, 3), true)},
        {"of an odd size", MakeJpeg(37, 23, 3, Gradient(37 * 23 * 3, 11))},
        // Smaller than a block: a decoder that scaled while decoding would
        // still give the right size, but not these pixels.
        {"five by three", MakeJpeg(5, 3, 3, Gradient(5 * 3 * 3, 40))},
        {"a single pixel", MakeJpeg(1, 1, 1, {200})},
        {"recorded on its side", photos::JpegWithOrientation(MakeJpeg(30, 40, 3, Gradient(30 * 40 * 3, 9)), 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fixtures::Decoded expected = fixtures::DecodeJpegWhole(c.bytes);
        Picture picture = FromBytes(c.what, c.bytes);
        ASSERT_NE(picture, nullptr) << PictureTrouble();
        EXPECT_EQ(harness::PictureWidth(picture), expected.width);
        EXPECT_EQ(harness::PictureHeight(picture), expected.height);
        EXPECT_EQ(harness::PictureChannels(picture), expected.channels);
        EXPECT_TRUE(PixelsOf(picture) == expected.pixels) << "the pixels differ from libjpeg's";
    }
}

TEST_F(Pictures, FormatComesFromTheContentNotTheName) {
    Bytes png = MakePng({2, 1, 8, Rgb, {9, 8, 7, 6, 5, 4}});
    Bytes jpeg = MakeJpeg(8, 8, 1, Bytes(64, 128));

    Picture pngAsJpg = FromBytes("photo.jpg", png);
    ASSERT_NE(pngAsJpg, nullptr);
    EXPECT_EQ(PixelsOf(pngAsJpg), (Bytes{9, 8, 7, 6, 5, 4}));
    Picture jpegAsPng = FromBytes("art.png", jpeg);
    ASSERT_NE(jpegAsPng, nullptr);
    EXPECT_EQ(harness::PictureChannels(jpegAsPng), 1);

    // And the same through a real file, as the puzzle pictures are read.
    std::string folder = MakeTempFolder("pictures");
    std::filesystem::create_directory(folder + "/images");
    std::ofstream(folder + "/images/01.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    Picture fromFile = LoadPicture((folder + "\\images\\01.jpg").c_str());
    std::filesystem::remove_all(folder);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(PixelsOf(fromFile), (Bytes{9, 8, 7, 6, 5, 4}));
}

// CMYK as printing software writes it, under Adobe's marker with every ink
// inverted (libjpeg stores it as YCCK): each 60 lets through 60/255 of the
// light, the black too, so every channel is 60 x 60 / 255.
TEST_F(Pictures, CmykJpegDecodesToRgb) {
    Picture picture = FromBytes("CMYK", MakeJpeg(16, 16, 4, Bytes(16 * 16 * 4, 60)));
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(harness::PictureChannels(picture), 3);
    ASSERT_EQ(harness::PictureWidth(picture), 16);
    const uint8_t* pixels = harness::PicturePixels(picture);
    for (int i = 0; i < 16 * 16 * 3; i++) ASSERT_NEAR(pixels[i], 14, 2) << "byte " << i;
}

TEST_F(Pictures, BadFilesGiveNullNeverACrash) {
    Bytes png = MakePng({64, 64, 8, Rgb, Gradient(64 * 64 * 3, 7)});
    Bytes jpeg = MakeJpeg(64, 64, 3, Gradient(64 * 64 * 3, 5));
    // Valid as far as the header goes; the pixel data behind it is tiny.
    Bytes hugePng = MakePng({100000, 100000, 8, Rgb, {}});
    // Wider than any side allowed, even for a photograph fitted to a frame.
    Bytes widePng = MakePng({70000, 1, 8, Grey, Bytes(70000, 0)});
    Bytes manyPixelsPng = MakePng({9000, 9000, 8, Grey, {}});
    Bytes corruptPng = png;
    corruptPng[png.size() / 2] ^= 0x55;  // inside IDAT: the checksum no longer matches
    Bytes corruptJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x42, 0x99, 0x13};
    Bytes tinyProgressive = MakeJpeg(16, 16, 1, Gradient(16 * 16, 3), true);
    // Four megapixels: more than 256 scans are more work than a good file of
    // that size ever asks for, though far fewer than a thousand.
    Bytes largeProgressive = MakeJpeg(2048, 2048, 1, Gradient(2048 * 2048, 1), true);
    // Both decode as they were made, and with a few scans said twice.
    ASSERT_NE(FromBytes("tiny progressive", tinyProgressive), nullptr);
    ASSERT_NE(FromBytes("tiny progressive, 5 more scans", WithFirstScanRepeated(tinyProgressive, 5)), nullptr);
    ASSERT_NE(FromBytes("large progressive", largeProgressive), nullptr);
    auto half = [](const Bytes& bytes) { return Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2); };

    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"PNG signature only", Bytes(png.begin(), png.begin() + 8)},
        {"truncated PNG", half(png)},
        {"corrupt PNG", corruptPng},
        {"PNG claiming 100000 x 100000", hugePng},
        {"PNG wider than any side allowed", widePng},
        {"PNG of 81 megapixels", manyPixelsPng},
        {"JPEG start marker only", {0xFF, 0xD8, 0xFF}},
        {"truncated JPEG", half(jpeg)},
        {"JPEG missing only its end marker", Bytes(jpeg.begin(), jpeg.end() - 2)},
        {"JPEG cut after its header", Bytes(jpeg.begin(), jpeg.begin() + 700)},
        {"corrupt JPEG", corruptJpeg},
        {"JPEG claiming 20000 x 20000", fixtures::JpegWithSize(jpeg, 20000, 20000)},
        {"JPEG claiming 16000 x 16000", fixtures::JpegWithSize(jpeg, 16000, 16000)},
        {"small progressive JPEG of a thousand scans", WithFirstScanRepeated(tinyProgressive, 1000)},
        {"4-megapixel progressive JPEG of 300 scans", WithFirstScanRepeated(largeProgressive, 300)},
        // 146 bytes claiming 63 megapixels in one progressive scan that is
        // cut short: it once took seconds to decode in full before being
        // refused for the missing data.
        {"progressive JPEG of 63 megapixels cut short", ReadFile(FuzzFindings + "progressive-63-megapixels-cut-short.jpg")},
        {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FromBytes(c.what, c.bytes), nullptr);
        // The same bytes as a photograph fitted to the screen.
        EXPECT_EQ(LoadPictureFitted(("incbin::" + std::string(c.what)).c_str(), 640, 480), nullptr) << "fitted";
    }
    EXPECT_EQ(LoadPicture("incbin::never-registered.png"), nullptr);
    EXPECT_EQ(LoadPicture("no/such/folder/01.jpg"), nullptr);
}

// A picture given back frees its pixels; giving back one that is no longer
// kept, or none, changes nothing.
TEST_F(Pictures, FreePictureGivesItsPixelsBackOnce) {
    Picture big = FromBytes("big.png", MakePng({1000, 1000, 8, Rgb, Gradient(1000 * 1000 * 3, 1)}));
    ASSERT_NE(big, nullptr);
    Picture other = FromBytes("other.png", MakePng({2, 1, 8, Rgb, {9, 8, 7, 6, 5, 4}}));
    ASSERT_NE(other, nullptr);
    size_t before = HeapInUse();
    FreePicture(big);
    EXPECT_GE(before - HeapInUse(), size_t(1000 * 1000 * 3));
    FreePicture(big);
    FreePicture(nullptr);
    EXPECT_EQ(PixelsOf(other), (Bytes{9, 8, 7, 6, 5, 4}));
}

// ---- Scaling ----------------------------------------------------------------

TEST_F(Pictures, ScaleGivesExactlyTheAskedSizeAndKeepsChannels) {
    struct Case {
        int channels;
        ColorType type;
        uint32_t width, height;
        int toWidth, toHeight;
    } cases[] = {
        {3, Rgb, 640, 480, 160, 120},   // a puzzle picture into a thumbnail
        {3, Rgb, 1024, 768, 160, 120},  // squeezed
        {1, Grey, 3, 5, 7, 2},          // aspect ratio not kept
        {4, Rgba, 1, 1, 4, 4},
        {3, Rgb, 2, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.channels << " -> "
                                        << c.toWidth << "x" << c.toHeight);
        Picture source = FromBytes("source.png",
                                   MakePng({c.width, c.height, 8, c.type, Bytes(c.width * c.height * c.channels, 77)}));
        ASSERT_NE(source, nullptr);
        Picture scaled = ScalePicture(source, c.toWidth, c.toHeight);
        ASSERT_NE(scaled, nullptr);
        EXPECT_EQ(harness::PictureWidth(scaled), c.toWidth);
        EXPECT_EQ(harness::PictureHeight(scaled), c.toHeight);
        EXPECT_EQ(harness::PictureChannels(scaled), c.channels);
        // A flat picture stays flat whatever the filter.
        for (uint8_t value : PixelsOf(scaled)) ASSERT_EQ(value, 77);
        // The source is untouched.
        EXPECT_EQ(harness::PictureWidth(source), int(c.width));
    }
}

// Bilinear sampling with pixel centres aligned and edges clamped. SDL's
// stretch works in fixed point and lands within about one percent of it.
double Bilinear(const Bytes& pixels, int width, int height, int channels, int channel, double x, double y) {
    auto clamp = [](double v, int n) { return std::fmin(std::fmax(v, 0.0), double(n - 1)); };
    x = clamp(x, width);
    y = clamp(y, height);
    int x0 = int(x), y0 = int(y);
    int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    double fx = x - x0, fy = y - y0;
    auto at = [&](int px, int py) { return double(pixels[(py * width + px) * channels + channel]); };
    return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) + (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
}

TEST_F(Pictures, ScaleInterpolatesBilinearly) {
    // 2 x 2 with a different colour in each corner, up to 6 x 4: every target
    // pixel mixes up to four source pixels, in both directions independently.
    const Bytes corners = {0, 0, 0, 240, 0, 120, 0, 240, 60, 240, 240, 240};
    Picture source = FromBytes("corners.png", MakePng({2, 2, 8, Rgb, corners}));
    ASSERT_NE(source, nullptr);
    const int width = 6, height = 4;
    Picture scaled = ScalePicture(source, width, height);
    ASSERT_NE(scaled, nullptr);
    ASSERT_EQ(harness::PictureChannels(scaled), 3);
    const uint8_t* pixels = harness::PicturePixels(scaled);
    int mixed = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int k = 0; k < 3; ++k) {
                double expected =
                    Bilinear(corners, 2, 2, 3, k, (x + 0.5) * 2 / width - 0.5, (y + 0.5) * 2 / height - 0.5);
                EXPECT_NEAR(pixels[(y * width + x) * 3 + k], expected, 3.0)
                    << "at " << x << "," << y << " channel " << k;
                if (std::fmod(expected, 60.0) != 0) ++mixed;
            }
        }
    }
    EXPECT_GT(mixed, 0) << "the fixture must ask for values between the source colours";
}

TEST_F(Pictures, ScaleRefusesWhatCannotBeMade) {
    Picture source = FromBytes("small.png", MakePng({2, 2, 8, Grey, {1, 2, 3, 4}}));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(ScalePicture(nullptr, 10, 10), nullptr);
    EXPECT_EQ(ScalePicture(source, 0, 10), nullptr);
    EXPECT_EQ(ScalePicture(source, 10, -1), nullptr);
    EXPECT_EQ(ScalePicture(source, 100000, 100000), nullptr);
}

}  // namespace
