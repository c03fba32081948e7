// The drawing layer saves the renderer work where that cannot change a
// pixel: an unscaled, unturned image on whole pixels is sampled without
// filtering and only where it is not fully transparent; an opaque image at
// full opacity replaces what is under it without blending. These tests look
// for the ways such shortcuts could go wrong, and for the promise the wipes
// build on: the clip rectangle only hides, it never moves a pixel.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures.h"
#include "media.h"
#include "media_harness.h"
#include "pixels.h"

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

int Red(uint32_t p) { return p >> 16 & 255; }
int Green(uint32_t p) { return p >> 8 & 255; }
int Blue(uint32_t p) { return p & 255; }

class Shortcuts : public OnTheDisplay {
protected:
    Image Load(int w, int h, const std::function<Rgba(int x, int y)>& texel, int flags, int cellW = 0,
               int cellH = 0, int count = 1) {
        fixtures::Bytes pixels(w * h * 4);
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                Rgba c = texel(x, y);
                uint8_t* p = &pixels[(y * w + x) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        }
        std::string name = "shortcut-" + std::to_string(loaded++) + ".png";
        fixtures::Register(name, fixtures::PngBytes(w, h, 4, pixels));
        std::string url = "incbin::" + name;
        Image image = cellW ? LoadImageStrip(url.c_str(), cellW, cellH, 0, count, flags)
                            : LoadImageFile(url.c_str(), flags);
        EXPECT_NE(image, nullptr);
        return image;
    }
    static void Paint(int r, int g, int b) {
        SetDrawColor(r, g, b);
        FillRect(0, 0, 640, 480);
        SetDrawColor(255, 255, 255);
    }
    int loaded = 0;
};

// A frame two texels wide round a transparent inside, with texels here and
// there inside it and a half-transparent corner: every texel that is not
// fully transparent shows, at 1:1 and on whole pixels, blended as it should.
TEST_F(Shortcuts, EveryTexelThatIsNotFullyTransparentIsDrawn) {
    auto texel = [](int x, int y) -> Rgba {
        if (x < 2 || y < 2 || x >= 38 || y >= 28) return {255, 255, 255, 255};  // the frame
        if (x == 30 && y == 20) return {0, 0, 255, 255};                       // a dot off the middle
        if (x == 5 && y == 25) return {255, 0, 0, 128};                        // a half-transparent one
        if (x == 20 && y == 15) return {0, 255, 0, 3};                         // nearly transparent
        return {0, 0, 0, 0};
    };
    for (int flags : {0, 2, 3}) {
        Image image = Load(40, 30, texel, flags);
        Paint(0, 0, 0);
        DrawImageFrame(image, 100, 50, 0);  // the handle is the top-left corner
        for (int y = 0; y < 30; y++) {
            for (int x = 0; x < 40; x++) {
                Rgba t = texel(x, y);
                uint32_t p = harness::Pixel(100 + x, 50 + y);
                std::string at = "flags " + std::to_string(flags) + " at " + std::to_string(x) + ", " +
                                 std::to_string(y);
                ASSERT_NEAR(Red(p), t.r * t.a / 255, 1) << at;
                ASSERT_NEAR(Green(p), t.g * t.a / 255, 1) << at;
                ASSERT_NEAR(Blue(p), t.b * t.a / 255, 1) << at;
            }
        }
    }
}

// Each frame of a strip has its own transparent parts.
TEST_F(Shortcuts, EachFrameOfAStripShowsItsOwnTexels) {
    // Frame 0 is a ring, frame 1 a solid block, frame 2 a dot in the middle.
    auto texel = [](int x, int y) -> Rgba {
        int frame = x / 20, fx = x % 20;
        bool on = frame == 0 ? (fx < 3 || y < 3 || fx >= 17 || y >= 17) : frame == 1 ? true : (fx == 10 && y == 10);
        return on ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 0};
    };
    Image strip = Load(60, 20, texel, 3, 20, 20, 3);
    for (int frame = 0; frame < 3; frame++) {
        Paint(0, 0, 0);
        DrawImageFrame(strip, 0, 0, frame);
        for (int y = 0; y < 20; y++) {
            for (int x = 0; x < 20; x++) {
                ASSERT_EQ(harness::Pixel(x, y) != 0, texel(frame * 20 + x, y).a != 0)
                    << "frame " << frame << " at " << x << ", " << y;
            }
        }
    }
}

// Scaled, the same image is filtered as before, even when it is also drawn
// unscaled in the same frame, before and after a scaled draw: the renderer
// runs its draws only later, each with the sampling it was queued with.
TEST_F(Shortcuts, FilteringStaysForTheScaledDrawsOfAFrame) {
    Image pair = Load(2, 1, [](int x, int) -> Rgba { return x ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255}; },
                      2);
    Paint(0, 0, 255);
    SetDrawScale(16, 16);
    DrawImageFrame(pair, 0, 0, 0);
    SetDrawScale(1, 1);
    DrawImageFrame(pair, 300, 300, 0);
    SetDrawScale(16, 16);
    DrawImageFrame(pair, 0, 100, 0);
    SetDrawScale(1, 1);
    DrawImageFrame(pair, 300, 310, 0);  // the last draw unscaled: its sampling stays set
    // Reading the pixels runs the draws the renderer has queued.
    for (int y : {5, 105}) {
        int grey = Red(harness::Pixel(16, y));
        EXPECT_GT(grey, 40) << "row " << y;  // between the black and the white texel: filtered
        EXPECT_LT(grey, 215) << "row " << y;
    }
    EXPECT_EQ(harness::Pixel(300, 300), 0u);
    EXPECT_EQ(harness::Pixel(301, 300), 0xFFFFFFu);
}

// A picture without transparency covers what is under it at full opacity,
// but still mixes at partial opacity, adds in additive mode and is tinted.
TEST_F(Shortcuts, OpaquePicturesStillMixAddAndTint) {
    SetAutoMidHandle(1);  // turned or not, it covers (195..204, 195..204)
    Image grey = Load(10, 10, [](int, int) -> Rgba { return {100, 100, 100, 255}; }, 0);
    struct Case {
        const char* what;
        double alpha;
        int blend;
        int r, g, b;       // the draw colour
        int wantR, wantG, wantB;  // over (0, 0, 200)
    };
    const Case cases[] = {
        {"covers", 1, 3, 255, 255, 255, 100, 100, 100},
        {"mixes", 0.5, 3, 255, 255, 255, 50, 50, 150},
        {"adds", 1, 4, 255, 255, 255, 100, 100, 255},
        {"tinted", 1, 3, 255, 0, 255, 100, 0, 100},
    };
    for (const Case& c : cases) {
        for (double rotation : {0.0, 90.0}) {
            Paint(0, 0, 200);
            SetDrawAlpha(c.alpha);
            SetBlendMode(c.blend);
            SetDrawColor(c.r, c.g, c.b);
            SetDrawRotation(rotation);
            DrawImageFrame(grey, 200, 200, 0);
            SetDrawRotation(0);
            SetDrawColor(255, 255, 255);
            SetBlendMode(3);
            SetDrawAlpha(1);
            uint32_t p = harness::Pixel(200, 200);
            std::string what = std::string(c.what) + (rotation ? ", turned" : "");
            EXPECT_NEAR(Red(p), c.wantR, 2) << what;
            EXPECT_NEAR(Green(p), c.wantG, 2) << what;
            EXPECT_NEAR(Blue(p), c.wantB, 2) << what;
        }
    }
}

// A scaled picture cut by the clip rectangle shows inside it exactly the
// pixels it shows drawn whole, and nothing outside it: a screen sliding over
// another relies on that to leave the one underneath as it was. Each texel
// has its own colour, so a texel sampled one pixel off shows.
TEST_F(Shortcuts, TheClipHidesAScaledPictureWithoutMovingIt) {
    Image picture = Load(20, 12, [](int x, int y) -> Rgba {
        return {uint8_t(12 * x), uint8_t(20 * y), uint8_t((x * 7 + y * 13) & 255), uint8_t(y == 5 ? 128 : 255)};
    }, 0);
    struct Case {
        const char* what;
        double scale, alpha, x, y;
        int clipX, clipY, clipW, clipH;
    };
    // The picture's top-left corner lands on (x, y); 20 x 12 texels scaled.
    const Case cases[] = {
        {"shrunk, cut on the right", 0.7, 1, 100, 100, 0, 0, 109, 480},
        {"shrunk, cut on the left", 0.7, 1, 100, 100, 105, 0, 535, 480},
        {"enlarged, cut on the right", 1.5, 1, 100, 100, 0, 0, 117, 480},
        {"enlarged, cut at the bottom", 1.5, 1, 100, 100, 0, 0, 640, 111},
        {"enlarged, cut on the top and left", 1.5, 1, 100, 100, 113, 107, 527, 373},
        {"enlarged half-transparent, cut on the left", 1.5, 0.5, 100, 100, 121, 0, 519, 480},
        {"enlarged off whole pixels, cut on the right", 2.5, 1, 100.5, 100.25, 0, 0, 131, 480},
    };
    const int left = 90, top = 90, size = 70;  // the pixels compared, round the picture
    for (const Case& c : cases) {
        std::vector<uint32_t> whole;
        for (bool cut : {false, true}) {
            SetClipRect(0, 0, 640, 480);
            Paint(0, 0, 200);
            if (cut) SetClipRect(c.clipX, c.clipY, c.clipW, c.clipH);
            SetDrawScale(c.scale, c.scale);
            SetDrawAlpha(c.alpha);
            DrawImageFrame(picture, c.x, c.y, 0);
            SetDrawAlpha(1);
            SetDrawScale(1, 1);
            SetClipRect(0, 0, 640, 480);
            long wrong = 0;
            for (int y = top; y < top + size; y++) {
                for (int x = left; x < left + size; x++) {
                    uint32_t p = harness::Pixel(x, y);
                    if (!cut) {
                        whole.push_back(p);
                        continue;
                    }
                    bool inside = x >= c.clipX && x < c.clipX + c.clipW && y >= c.clipY && y < c.clipY + c.clipH;
                    uint32_t want = inside ? whole[(y - top) * size + (x - left)] : 0x0000C8u;
                    wrong += p != want;
                }
            }
            if (cut) {
                EXPECT_EQ(wrong, 0) << c.what;
            }
        }
        // The picture did land in the compared square, and the clip cut it.
        EXPECT_NE(whole[(int(c.y) + 3 - top) * size + (int(c.x) + 3 - left)], 0x0000C8u) << c.what;
    }
}

// Text at a whole scale on whole pixels is drawn from the font blown up
// beforehand, glyph box by glyph box: each font pixel still becomes a square
// of that many pixels, in the text's colour and alpha, and nothing else in
// the glyph's cell changes. Every printable character of ASCII and of
// U+00A1 to U+017F (those the font lacks are skipped alike at every scale),
// at every scale the font is blown up to.
TEST_F(Shortcuts, TextAtWholeScalesRepeatsEachFontPixel) {
    std::vector<int> all;
    for (int c = 33; c < 127; c++) all.push_back(c);
    for (int c = 0xA1; c < 0x180; c++) all.push_back(c);
    for (size_t start = 0; start < all.size(); start += 16) {
        std::string line;  // sixteen characters in UTF-8
        for (size_t k = start; k < start + 16 && k < all.size(); k++) {
            int c = all[k];
            if (c < 0x80) {
                line += char(c);
            } else {
                line += char(0xC0 | c >> 6);
                line += char(0x80 | (c & 0x3F));
            }
        }
        Paint(0, 0, 0);
        DrawString(line.c_str(), 0, 0);
        std::vector<bool> one(128 * 16);
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 128; x++) one[y * 128 + x] = harness::Pixel(x, y) == 0xFFFFFFu;
        for (int scale : {2, 3, 4}) {
            Paint(0, 40, 200);
            SetDrawScale(scale, scale);
            SetDrawAlpha(0.5);
            SetDrawColor(255, 0, 0);
            DrawString(line.c_str(), 3, 20);
            SetDrawColor(255, 255, 255);
            SetDrawAlpha(1);
            SetDrawScale(1, 1);
            for (int y = 0; y < 16 * scale; y++) {
                for (int x = 0; x < 128 * scale; x++) {
                    uint32_t p = harness::Pixel(3 + x, 20 + y);
                    bool lit = one[y / scale * 128 + x / scale];
                    std::string at = line + " at scale " + std::to_string(scale) + ", " + std::to_string(x) + ", " +
                                     std::to_string(y);
                    ASSERT_NEAR(Red(p), lit ? 127 : 0, 1) << at;
                    ASSERT_NEAR(Green(p), lit ? 20 : 40, 1) << at;
                    ASSERT_NEAR(Blue(p), lit ? 100 : 200, 1) << at;
                }
            }
        }
    }
}

}  // namespace
