// Photographs fitted to a frame: turned upright by their recorded
// orientation, cut to the frame's shape about their middle, scaled to its
// exact size; the pictures that cannot be fitted and why.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures.h"
#include "media.h"
#include "media_harness.h"
#include "paths.h"
#include "photos.h"

namespace {

using fixtures::Bytes;

class FittedPictures : public ::testing::Test {
protected:
    void SetUp() override { harness::Start(); }
    void TearDown() override { harness::Stop(); }

    Picture Fit(const std::string& name, const Bytes& bytes, int width = 640, int height = 480) {
        fixtures::Register(name, bytes);
        return LoadPictureFitted(("incbin::" + name).c_str(), width, height, 320, 240);
    }
};

Bytes PixelsOf(Picture picture) {
    const uint8_t* p = harness::PicturePixels(picture);
    return Bytes(p, p + size_t(harness::PictureWidth(picture)) * harness::PictureHeight(picture) *
                            harness::PictureChannels(picture));
}

// Detail in every pixel, so that any shift or blur of a picture that should
// come back as it is shows.
void Busy(int x, int y, uint8_t* pixel, int channels) {
    unsigned h = unsigned(x) * 2654435761u ^ unsigned(y) * 40503u;
    for (int c = 0; c < channels; c++) pixel[c] = uint8_t((h >> (8 * (c % 4))) + x * (c + 1) + y);
    if (channels == 4) pixel[3] = uint8_t(x * 255 / 639);  // from clear to opaque
}

// A picture of the frame's size, upright, is what the game had before it
// fitted pictures: the stock pictures must look exactly as they did.
TEST_F(FittedPictures, APictureOfTheFramesSizeComesBackPixelForPixel) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Six "channels" are the three of 16-bit RGB, two bytes each.
    auto busy = [](int channels) {
        return photos::Pixels(640, 480, channels, [channels](int x, int y, uint8_t* p) { Busy(x, y, p, channels); });
    };
    const Case cases[] = {
        {"colour JPEG", fixtures::JpegBytes(640, 480, 3, busy(3), 90)},
        {"grey JPEG", fixtures::JpegBytes(640, 480, 1, busy(1), 90)},
        {"JPEG recorded upright", photos::JpegWithOrientation(fixtures::JpegBytes(640, 480, 3, busy(3)), 1)},
        {"RGB PNG", photos::Png(640, 480, 3, busy(3), false)},
        {"RGBA PNG", photos::Png(640, 480, 4, busy(4), false)},
        {"interlaced grey PNG", photos::Png(640, 480, 1, busy(1), true)},
        {"interlaced RGBA PNG", photos::Png(640, 480, 4, busy(4), true)},
        {"16-bit RGB PNG", photos::Png(640, 480, 3, busy(6), false, 0, 16)},
        {"palette PNG", fixtures::PalettePngBytes(640, 480, photos::Pixels(640, 480, 3, [](int x, int y, uint8_t* p) {
             p[0] = uint8_t(x / 40 * 16), p[1] = uint8_t(y / 30 * 16), p[2] = 99;
         }))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::Register(std::string(c.what) + " whole", c.bytes);
        Picture whole = LoadPicture(("incbin::" + std::string(c.what) + " whole").c_str());
        Picture fitted = Fit(c.what, c.bytes);
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(fitted, nullptr) << PictureTrouble();
        EXPECT_EQ(harness::PictureWidth(fitted), 640);
        EXPECT_EQ(harness::PictureHeight(fitted), 480);
        EXPECT_EQ(harness::PictureChannels(fitted), harness::PictureChannels(whole));
        EXPECT_TRUE(PixelsOf(fitted) == PixelsOf(whole)) << "the fitted picture differs from the decoded one";
        EXPECT_STREQ(PictureTrouble(), "");
    }
}

// Four corners of four colours, stored as a camera stores a picture taken in
// some turn of the hand; the orientation it records says how to turn it back.
// Stored on its side (5 to 8) the picture is 300 x 400, so that upright it is
// 4:3 and no corner is cut away.
TEST_F(FittedPictures, EveryRecordedOrientationTurnsThePictureUpright) {
    enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };
    const uint8_t colours[4][3] = {{230, 30, 30}, {30, 210, 40}, {40, 50, 220}, {235, 225, 40}};
    struct Case {
        int orientation;
        Corner storedTopLeftGoesTo, storedTopRightGoesTo;
    } cases[] = {
        {1, TopLeft, TopRight},     {2, TopRight, TopLeft},  // mirrored left to right
        {3, BottomRight, BottomLeft},                       // upside down
        {4, BottomLeft, BottomRight},                       // mirrored top to bottom
        {5, TopLeft, BottomLeft},                           // mirrored along the diagonal
        {6, TopRight, BottomRight},                         // to be turned a quarter clockwise
        {7, BottomRight, TopRight},                         // the other diagonal
        {8, BottomLeft, TopLeft},                           // a quarter anticlockwise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation));
        const bool onItsSide = c.orientation >= 5;
        const int width = onItsSide ? 300 : 400, height = onItsSide ? 400 : 300;
        Bytes pixels = photos::Pixels(width, height, 3, [&](int x, int y, uint8_t* p) {
            const uint8_t* colour = colours[(x >= width / 2 ? 1 : 0) + (y >= height / 2 ? 2 : 0)];
            std::copy(colour, colour + 3, p);
        });
        // Both byte orders a camera may write its Exif block in.
        Bytes jpeg = photos::JpegWithOrientation(fixtures::JpegBytes(width, height, 3, pixels), c.orientation,
                                                 c.orientation % 2 == 0);
        Picture fitted = Fit("turned" + std::to_string(c.orientation), jpeg);
        ASSERT_NE(fitted, nullptr) << PictureTrouble();
        ASSERT_EQ(harness::PictureWidth(fitted), 640);
        ASSERT_EQ(harness::PictureHeight(fitted), 480);
        const uint8_t* out = harness::PicturePixels(fitted);
        auto cornerColour = [&](Corner corner) {
            int x = corner == TopRight || corner == BottomRight ? 600 : 40;
            int y = corner == BottomLeft || corner == BottomRight ? 440 : 40;
            return out + (size_t(y) * 640 + x) * 3;
        };
        const struct {
            int stored;
            Corner upright;
        } checks[] = {{TopLeft, c.storedTopLeftGoesTo}, {TopRight, c.storedTopRightGoesTo}};
        for (auto check : checks) {
            const uint8_t* seen = cornerColour(check.upright);
            for (int k = 0; k < 3; k++) {
                EXPECT_NEAR(seen[k], colours[check.stored][k], 8)
                    << "stored corner " << check.stored << " at upright corner " << check.upright << ", channel " << k;
            }
        }
    }
}

// A smooth picture whose red grows with x and green with y, in stored
// pixels: whatever filter scales it, each fitted pixel shows the stored
// place it comes from, so the cut's place and size can be read off it.
struct Gradient {
    double width, height;
    void At(int x, int y, uint8_t* p) const {
        p[0] = uint8_t(std::lround(x * 255.0 / (width - 1)));
        p[1] = uint8_t(std::lround(y * 255.0 / (height - 1)));
        p[2] = 128;
    }
};

TEST_F(FittedPictures, AnyShapeIsCutToTheFramesShapeAboutItsMiddle) {
    struct Case {
        const char* what;
        int width, height;
        bool jpeg;
        int orientation;
        double left, top, cutWidth, cutHeight;  // the cut, in upright pixels
    } cases[] = {
        {"panorama 1600 x 400", 1600, 400, false, 0, 1600 / 2.0 - 800 / 3.0, 0, 1600 / 3.0, 400},
        {"the smallest: 320 x 240", 320, 240, false, 0, 0, 0, 320, 240},
        {"portrait 600 x 1000", 600, 1000, false, 0, 0, 275, 600, 450},
        {"12 megapixels, JPEG", 4000, 3000, true, 0, 0, 0, 4000, 3000},
        {"tall panorama, JPEG", 900, 3000, true, 0, 0, 1162.5, 900, 675},
        {"phone photo on its side, PNG", 800, 600, false, 6, 0, 175, 600, 450},
        // Wider than a picture decoded whole may be: fitted, it is reduced
        // as it is decoded and never held whole.
        {"panorama 20000 x 500, JPEG", 20000, 500, true, 0, 10000 - 1000 / 3.0, 0, 2000 / 3.0, 500},
        {"panorama 20000 x 300, PNG", 20000, 300, false, 0, 10000 - 200, 0, 400, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Gradient gradient{double(c.width), double(c.height)};
        Bytes pixels = photos::Pixels(c.width, c.height, 3, [&](int x, int y, uint8_t* p) { gradient.At(x, y, p); });
        Bytes bytes = c.jpeg ? fixtures::JpegBytes(c.width, c.height, 3, pixels, 95)
                             : photos::Png(c.width, c.height, 3, pixels, false, c.orientation);
        Picture fitted = Fit(c.what, bytes);
        ASSERT_NE(fitted, nullptr) << PictureTrouble();
        ASSERT_EQ(harness::PictureWidth(fitted), 640);
        ASSERT_EQ(harness::PictureHeight(fitted), 480);
        const uint8_t* out = harness::PicturePixels(fitted);
        int worst = 0;
        for (int v = 8; v < 480; v += 37) {
            for (int u = 8; u < 640; u += 41) {
                // The middle of upright pixel (u, v) in the picture's own upright pixels...
                double ux = c.left + (u + 0.5) * c.cutWidth / 640 - 0.5;
                double uy = c.top + (v + 0.5) * c.cutHeight / 480 - 0.5;
                // ... and where that lies as stored (orientation 6: turned a quarter).
                double x = c.orientation == 6 ? uy : ux;
                double y = c.orientation == 6 ? c.height - 1 - ux : uy;
                uint8_t want[3];
                gradient.At(int(std::lround(x)), int(std::lround(y)), want);
                const uint8_t* seen = out + (size_t(v) * 640 + u) * 3;
                for (int k = 0; k < 2; k++) worst = std::max(worst, std::abs(seen[k] - want[k]));
            }
        }
        EXPECT_LE(worst, 3) << "the fitted picture does not show the middle of the stored one";
    }
}

// Shrinking averages areas: a fine pattern of black and white lines becomes
// an even grey, where sampling a few pixels would show stripes or one colour.
TEST_F(FittedPictures, ShrinkingAveragesTheAreaOfEachPixel) {
    for (bool jpeg : {false, true}) {
        SCOPED_TRACE(jpeg ? "JPEG" : "PNG");
        const int width = 2560, height = 1920;
        Bytes lines = photos::Pixels(width, height, 1, [](int x, int, uint8_t* p) { *p = x % 2 ? 255 : 0; });
        Bytes bytes = jpeg ? fixtures::JpegBytes(width, height, 1, lines, 100) : photos::Png(width, height, 1, lines, true);
        Picture fitted = Fit(jpeg ? "lines.jpg" : "lines.png", bytes);
        ASSERT_NE(fitted, nullptr) << PictureTrouble();
        ASSERT_EQ(harness::PictureChannels(fitted), 1);
        int lowest = 255, highest = 0;
        for (uint8_t value : PixelsOf(fitted)) {
            lowest = std::min<int>(lowest, value);
            highest = std::max<int>(highest, value);
        }
        EXPECT_GE(lowest, 120);
        EXPECT_LE(highest, 135);
    }
}

// Transparent pixels lend no colour to their neighbours when averaged: a
// red picture whose every other column is clear black stays red, half clear.
TEST_F(FittedPictures, AlphaIsAveragedWithoutDarkeningTheColours) {
    Bytes pixels = photos::Pixels(1280, 960, 4, [](int x, int, uint8_t* p) {
        p[0] = x % 2 ? 0 : 220, p[1] = x % 2 ? 0 : 40, p[2] = x % 2 ? 0 : 30, p[3] = x % 2 ? 0 : 255;
    });
    Picture fitted = Fit("half clear", photos::Png(1280, 960, 4, pixels, false));
    ASSERT_NE(fitted, nullptr) << PictureTrouble();
    ASSERT_EQ(harness::PictureChannels(fitted), 4);
    const uint8_t* p = harness::PicturePixels(fitted) + (240 * 640 + 320) * 4;
    EXPECT_NEAR(p[0], 220, 2);
    EXPECT_NEAR(p[1], 40, 2);
    EXPECT_NEAR(p[3], 128, 2);
}

// A picture whose middle part of the frame's shape is smaller than the least
// is refused before it is decoded, and so is one that cannot be read; the
// reason says which.
TEST_F(FittedPictures, WhatCannotBeFittedIsRefusedWithItsReason) {
    auto jpeg = [](int width, int height) {
        return fixtures::JpegBytes(width, height, 3, fixtures::Solid(width, height, 3, {90, 120, 150}));
    };
    Bytes good = jpeg(640, 480);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;  // "" for a picture that is taken
    } cases[] = {
        {"320 x 240", jpeg(320, 240), ""},
        {"319 x 240", jpeg(319, 240), "is too small: 319 x 240 pixels, and its 4:3 middle part must be at least 320 x 240"},
        {"320 x 239", jpeg(320, 239), "is too small"},
        {"panorama 2000 x 239", jpeg(2000, 239), "is too small"},
        {"tall 240 x 2000", photos::Png(240, 2000, 1, Bytes(240 * 2000, 7), false), "is too small"},
        {"240 x 320 on its side: 320 x 240 upright", photos::JpegWithOrientation(jpeg(240, 320), 8), ""},
        {"320 x 240 on its side: 240 x 320 upright", photos::JpegWithOrientation(jpeg(320, 240), 6), "is too small"},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, "is not a PNG or JPEG picture"},
        {"JPEG cut short", Bytes(good.begin(), good.begin() + good.size() / 2), "is damaged"},
        {"four-component (YCCK) JPEG", fixtures::JpegBytes(640, 480, 4, Bytes(640 * 480 * 4, 60)), ""},
        {"JPEG claiming 20000 x 20000", fixtures::JpegWithSize(good, 20000, 20000), "is damaged"},
        {"PNG claiming 100000 x 100000", fixtures::PngWithSize(fixtures::PngBytes(8, 8, 1, Bytes(64, 1)), 100000, 100000),
         "is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture fitted = Fit(c.what, c.bytes);
        if (*c.reason == 0) {
            EXPECT_NE(fitted, nullptr) << PictureTrouble();
            EXPECT_STREQ(PictureTrouble(), "");
        } else {
            EXPECT_EQ(fitted, nullptr);
            EXPECT_EQ(std::string(PictureTrouble()).rfind(c.reason, 0), 0u) << PictureTrouble();
        }
    }
    EXPECT_EQ(LoadPictureFitted("no/such/folder/01.jpg", 640, 480, 320, 240), nullptr);
    EXPECT_STREQ(PictureTrouble(), "") << "nothing there: no more to say than that it is missing";
    std::string folder = MakeTempFolder("fitted");
    EXPECT_EQ(LoadPictureFitted(folder.c_str(), 640, 480, 320, 240), nullptr) << "a folder";
    EXPECT_STREQ(PictureTrouble(), "cannot be opened or read");
    std::filesystem::remove_all(folder);
}

}  // namespace
