// Drawing, checked on the pixels of the headless target: opacity, blending,
// masking, sampling, rotation, scale, origin, clipping, clearing and text.
#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures.h"
#include "harness_fixture.h"
#include "media.h"
#include "media_harness.h"
#include "paths.h"
#include "pixels.h"

namespace {

// Draws with the media calls onto the harness's 640 x 480 screen, then compares the pixels read
// back through At and Lit with colours and edges worked out by hand. The draw state persists
// between calls, so alpha, blend, colour, scale, rotation, origin and clip stay in force until a
// test sets them again. Images take one more setting, the handle, at load time, so
// SetAutoMidHandle has to come before the load. Most checks work on a black or freshly painted
// screen, where Lit, true for a pixel that is not black, tells drawn from untouched. The closing
// tests start and stop the harness themselves and look at its call records and saved frames.
bool Lit(int x, int y) {
    return harness::Pixel(x, y) != 0;
}

// Each lit pixel adds one, as bool converts to 0 or 1. The bounds are those of the display SetUp
// opens, so a full white screen gives 640 * 480 = 307200.
int LitPixels() {
    int count = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) count += Lit(x, y);
    return count;
}

class Drawing : public HarnessTest {
protected:
    // Runs before each test of this fixture. The harness has to be started before the display
    // opens, and the loops and full-screen rectangles below rely on this 640 x 480 size.
    void SetUp() override {
        harness::Start();
        OpenDisplay(640, 480, 32, 60, 0);
    }

    // An Image from pixels, through a PNG resource as the game's own artwork.
    Image Load(int w, int h, int channels, const fixtures::Bytes& pixels, int flags) {
        // The counter gives each picture of a test its own resource name: the first is
        // fixture-0.png, the next fixture-1.png. Otherwise two images loaded in one test would
        // share a name.
        std::string name = "fixture-" + std::to_string(loaded++) + ".png";
        fixtures::Register(name, fixtures::PngBytes(w, h, channels, pixels));
        Image image = LoadImageFile(("incbin::" + name).c_str(), flags);
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed load is
        // only recorded here and the test carries on with a null image.
        EXPECT_NE(image, nullptr);
        return image;
    }
    // Flags 0, so no masking and no filtering. The handle follows whatever SetAutoMidHandle says
    // at the moment of this call.
    Image White(int w, int h) { return Load(w, h, 3, fixtures::Solid(w, h, 3, {255, 255, 255}), 0); }

    // Resets clip, origin, blend, alpha and colour first, since any of them left over would cut,
    // shift or tint the fill. Blend mode 3, alpha 1 and a white draw colour remain afterwards, so
    // a test sets its own state after Paint, not before. Scale and rotation are not touched.
    void Paint(Rgb c) {  // the whole screen, opaque
        SetClipRect(0, 0, 640, 480);
        SetDrawOrigin(0, 0);
        SetBlendMode(3);
        SetDrawAlpha(1);
        SetDrawColor(c.r, c.g, c.b);
        FillRect(0, 0, 640, 480);
        SetDrawColor(255, 255, 255);
    }

    // GoogleTest builds a new fixture object for each test, so the numbering starts again at 0
    // every time.
    int loaded = 0;
};

// ---- Opacity and blending ----

TEST_F(Drawing, OpacityIsAlphaTimes255TruncatedAndClamped) {
    Image white = White(4, 4);
    struct Case {
        double alpha;
        int level;
    };
    // On black, a white source leaves exactly its opacity as the grey level. 0.7 * 255 = 178.5
    // must give 178, where rounding would give 179; 1.6 stops at 255 and -0.3 at 0.
    const Case cases[] = {{0.5, 127}, {0.1, 25}, {0.7, 178}, {0.999, 254}, {1.0, 255}, {1.6, 255}, {-0.3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        // Without a fresh black screen each case would blend over the one before, and the level
        // would no longer equal the opacity.
        ClearScreen();
        SetDrawAlpha(c.alpha);
        FillRect(0, 0, 4, 4);
        DrawImageFrame(white, 10, 0, 0);
        EXPECT_EQ(At(1, 1), (Rgb{c.level, c.level, c.level}));
        EXPECT_EQ(At(11, 1), (Rgb{c.level, c.level, c.level}));
    }
}

TEST_F(Drawing, BlendModesMixSourceAndDestinationAsStated) {
    Image white = White(4, 4);
    struct Case {
        int mode;
        Rgb want;  // (200, 50, 0) at opacity 127 onto (100, 100, 100)
    };
    // With a = 127 / 255, about 0.498, red in mode 3 is 200 * 0.498 + 100 * 0.502, about 150. In
    // mode 4 the destination keeps its full weight, so red is 99.6 + 100, about 200.
    const Case cases[] = {
        {3, {150, 75, 50}},    // source x a + destination x (1 - a)
        {1, {150, 75, 50}},    // the starting mode blends like 3
        {4, {200, 125, 100}},  // source x a + destination
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Paint sets the blend mode, alpha and colour itself, so the state under test must follow
        // it.
        Paint({100, 100, 100});
        SetBlendMode(c.mode);
        SetDrawAlpha(0.5);
        SetDrawColor(200, 50, 0);
        // Image and rectangle are drawn with the same state at separate places, so both kinds of
        // drawing are held to the same arithmetic.
        DrawImageFrame(white, 10, 10, 0);
        FillRect(20, 10, 4, 4);
        EXPECT_TRUE(Near(At(11, 11), c.want)) << "image";
        EXPECT_TRUE(Near(At(21, 11), c.want)) << "rectangle";
    }
}

TEST_F(Drawing, AdditiveBlendingSaturatesInsteadOfWrapping) {
    Paint({200, 200, 200});
    SetBlendMode(4);
    // 200 + 255 = 455 has to stop at 255; kept in eight bits it would wrap to 199. Paint has left
    // the alpha at 1 and the draw colour white.
    DrawImageFrame(White(4, 4), 10, 10, 0);
    EXPECT_EQ(At(11, 11), (Rgb{255, 255, 255}));
}

TEST_F(Drawing, ImageTexelsAreMultipliedByTheDrawColour) {
    Image image = Load(1, 1, 3, {200, 100, 50}, 0);
    SetDrawColor(255, 128, 0);
    // Per channel, texel * colour / 255: red 200 * 255 / 255 = 200, green 100 * 128 / 255, about
    // 50, and blue 50 * 0 = 0.
    DrawImageFrame(image, 5, 5, 0);
    EXPECT_TRUE(Near(At(5, 5), {200, 50, 0}));
}

// ---- Load flags ----

TEST_F(Drawing, MaskingMakesPureBlackTransparentOnlyWithoutAlpha) {
    // Three pixels side by side, drawn 8 times larger onto grey.
    struct Case {
        const char* what;
        int channels;
        fixtures::Bytes pixels;
        int flags;
        Rgb want[3];
    };
    const Rgb grey = {80, 80, 80};
    // The second pixel, one step from black, shows that masking takes exact black and has no
    // tolerance. In the RGBA rows opaque black stays even with the mask flag, and the
    // half-transparent red gives 255 * 128 / 255 + 80 * 127 / 255, about 167 for red and 40 for
    // the others.
    const Case cases[] = {
        {"RGB masked", 3, {0, 0, 0, 1, 0, 0, 255, 0, 0}, 1, {grey, {1, 0, 0}, {255, 0, 0}}},
        {"RGB unmasked", 3, {0, 0, 0, 1, 0, 0, 255, 0, 0}, 0, {{0, 0, 0}, {1, 0, 0}, {255, 0, 0}}},
        {"grey masked", 1, {0, 1, 200}, 1, {grey, {1, 1, 1}, {200, 200, 200}}},
        {"RGBA masked keeps its alpha", 4, {0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 128}, 1, {{0, 0, 0}, grey, {167, 40, 40}}},
        {"RGBA unmasked keeps its alpha", 4, {0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 128}, 0, {{0, 0, 0}, grey, {167, 40, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = Load(3, 1, c.channels, c.pixels, c.flags);
        Paint(grey);
        SetDrawScale(8, 8);
        DrawImageFrame(image, 100, 100, 0);
        SetDrawScale(1, 1);
        // Each texel covers 8 screen pixels, so the samples at x = 104, 112 and 120 lie in the
        // middle of their blocks, away from the borders between texels.
        for (int i = 0; i < 3; i++) EXPECT_TRUE(Near(At(100 + 8 * i + 4, 104), c.want[i])) << "pixel " << i;
    }
}

// Counts pixels from x0 up to but not including x1 that hold both red and blue. The source has one
// pure red and one pure blue texel, so only interpolation between them can give both channels a
// value over 20.
int MixedPixelsInRow(int x0, int x1, int y) {
    int mixed = 0;
    for (int x = x0; x < x1; x++) {
        Rgb c = At(x, y);
        if (c.r > 20 && c.b > 20) mixed++;
    }
    return mixed;
}

TEST_F(Drawing, FilteredImagesAreSampledBilinearlyOthersNearest) {
    const fixtures::Bytes redBlue = {255, 0, 0, 0, 0, 255};
    Image nearest = Load(2, 1, 3, redBlue, 0);
    Image masked = Load(2, 1, 3, redBlue, 1);
    Image filtered = Load(2, 1, 3, redBlue, 2);
    Image automatic = Load(2, 1, 3, redBlue, -1);
    // Two texels at scale 16 make a strip 32 pixels wide and 16 high. The four draws start 40 rows
    // apart, and rows 8, 48, 88 and 128 run through the middle of each.
    SetDrawScale(16, 16);
    DrawImageFrame(nearest, 0, 0, 0);
    DrawImageFrame(masked, 0, 40, 0);
    DrawImageFrame(filtered, 0, 80, 0);
    DrawImageFrame(automatic, 0, 120, 0);
    EXPECT_EQ(MixedPixelsInRow(0, 32, 8), 0);
    EXPECT_EQ(MixedPixelsInRow(0, 32, 48), 0);
    EXPECT_GT(MixedPixelsInRow(0, 32, 88), 4);
    EXPECT_GT(MixedPixelsInRow(0, 32, 128), 4);
    // Hard edges: exactly the left half red at nearest sampling.
    EXPECT_EQ(At(15, 8), (Rgb{255, 0, 0}));
    // The texel border lies at 1 * 16 = 16, so column 15 is the last red one and column 16 the
    // first blue one.
    EXPECT_EQ(At(16, 8), (Rgb{0, 0, 255}));
}

TEST_F(Drawing, AutomaticFlagsMaskBlack) {
    Image image = Load(2, 1, 3, {0, 0, 0, 0, 255, 0}, -1);
    Paint({80, 80, 80});
    SetDrawScale(16, 16);
    DrawImageFrame(image, 0, 0, 0);
    // The texel centres fall near x = 8 and x = 24. Sampling at 2 and 29, outside both, keeps the
    // colours clear of any blending between the masked and the green texel.
    EXPECT_TRUE(Near(At(2, 8), {80, 80, 80}));
    EXPECT_TRUE(Near(At(29, 8), {0, 255, 0}));
}

// ---- Geometry ----

TEST_F(Drawing, PositiveRotationTurnsClockwiseAboutTheDrawingPosition) {
    // A 40 x 40 picture, centre handle, with a bar from the centre to the right.
    fixtures::Bytes pixels(40 * 40 * 3, 0);
    // The bar fills rows 16 to 23 and columns 20 to 39 of the green channel. With the handle at
    // (20, 20) it reaches from the drawing position to 20 pixels right of it.
    for (int y = 16; y < 24; y++)
        for (int x = 20; x < 40; x++) pixels[(y * 40 + x) * 3 + 1] = 255;
    // The handle is taken at load time, so the setting is switched on just for this load and back
    // off straight after.
    SetAutoMidHandle(1);
    Image arrow = Load(40, 40, 3, pixels, 0);
    SetAutoMidHandle(0);
    struct Case {
        double degrees;
        int litX, litY;  // where the bar's far end must land
    };
    // Screen y grows downwards, so a clockwise quarter turn sends the end from (335, 240) to (320,
    // 255). 270 and -90 must agree.
    const Case cases[] = {{0, 335, 240}, {90, 320, 255}, {180, 305, 240}, {270, 320, 225}, {-90, 320, 225}};
    const int ends[4][2] = {{335, 240}, {320, 255}, {305, 240}, {320, 225}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        ClearScreen();
        SetDrawRotation(c.degrees);
        DrawImageFrame(arrow, 320, 240, 0);
        SetDrawRotation(0);
        // All four possible ends are probed for every angle, so a bar that is drawn at the right
        // place but also at a wrong one fails too.
        for (const auto& end : ends) {
            bool want = end[0] == c.litX && end[1] == c.litY;
            EXPECT_EQ(Lit(end[0], end[1]), want) << "at " << end[0] << ", " << end[1];
        }
    }
}

TEST_F(Drawing, RotationTurnsAboutTheHandleNotTheFrameCentre) {
    Image square = White(40, 40);  // handle at the top-left corner
    SetDrawRotation(90);
    DrawImageFrame(square, 320, 240, 0);
    // Turned about (320, 240), the square now hangs to the left of it.
    EXPECT_TRUE(Lit(300, 260));
    // This point would be lit if the square had not turned, or had turned about its own centre;
    // (300, 220) would be lit after a half turn.
    EXPECT_FALSE(Lit(340, 260));
    EXPECT_FALSE(Lit(300, 220));
}

TEST_F(Drawing, ScaleStretchesAboutTheHandle) {
    struct Case {
        bool midHandle;
        double sx, sy;
        int left, top, right, bottom;  // the lit area, right and bottom excluded
    };
    // With the handle in the middle of a 10 x 10 square, scale 3 spreads 15 pixels each way from
    // 100, giving 85 to 115. With the corner handle all growth goes right and down, giving 100 to
    // 130.
    const Case cases[] = {
        {true, 3, 3, 85, 85, 115, 115},
        {true, 2, 4, 90, 80, 110, 120},
        {false, 3, 3, 100, 100, 130, 130},
        {false, 0.5, 0.5, 100, 100, 105, 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.midHandle << " " << c.sx << "x" << c.sy);
        SetAutoMidHandle(c.midHandle);
        // Loaded anew in each case because the handle setting only affects images loaded after it.
        Image square = White(10, 10);
        ClearScreen();
        SetDrawScale(c.sx, c.sy);
        DrawImageFrame(square, 100, 100, 0);
        SetDrawScale(1, 1);
        // Two opposite corners must be lit and the neighbours just beyond each of the four sides
        // dark, which pins the area to the exact pixel.
        EXPECT_TRUE(Lit(c.left, c.top));
        EXPECT_TRUE(Lit(c.right - 1, c.bottom - 1));
        EXPECT_FALSE(Lit(c.left - 1, c.top));
        EXPECT_FALSE(Lit(c.left, c.top - 1));
        EXPECT_FALSE(Lit(c.right, c.bottom - 1));
        EXPECT_FALSE(Lit(c.right - 1, c.bottom));
    }
}

TEST_F(Drawing, OriginMovesDrawingButNotTheClipRectangle) {
    Image square = White(10, 10);
    SetDrawOrigin(100, 50);
    SetClipRect(0, 0, 150, 480);
    // With the origin at (100, 50) this covers x from 100 to 199 and y from 50 to 69. The clip,
    // still in screen coordinates, cuts it at x = 150.
    FillRect(0, 0, 100, 20);
    DrawImageFrame(square, 0, 30, 0);
    DrawString("\xdb", 0, 60);  // skipped: nothing
    EXPECT_TRUE(Lit(100, 50));
    EXPECT_TRUE(Lit(149, 69));
    EXPECT_FALSE(Lit(99, 50));   // the origin moved the rectangle
    EXPECT_FALSE(Lit(150, 50));  // the clip rectangle did not move with it
    EXPECT_TRUE(Lit(100, 80));
    EXPECT_TRUE(Lit(109, 89));
    EXPECT_FALSE(Lit(110, 80));
}

TEST_F(Drawing, ClipRectangleOffTheScreenClipsToWhatIsLeft) {
    struct Case {
        int x, y, w, h;
        int lit;  // pixels a full-screen fill lights
    };
    // The expected count is the overlap with the screen. A 100 x 100 clip at (-50, -50) keeps 50 x
    // 50, and one at (600, 440) keeps 40 x 40.
    const Case cases[] = {
        {-50, -50, 100, 100, 50 * 50},
        {600, 440, 100, 100, 40 * 40},
        {-10, 100, 700, 1, 640},
        {700, 0, 100, 100, 0},      // wholly to the right: nothing, not "no clipping"
        {0, -200, 640, 100, 0},     // wholly above
        {100, 100, -20, 50, 0},     // negative width
        {100, 100, 50, -1, 0},      // negative height
        {100, 100, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        // ClearScreen is itself limited by the clip, so the whole screen has to be opened up first
        // or pixels of the last case would stay and be counted.
        SetClipRect(0, 0, 640, 480);
        ClearScreen();
        SetClipRect(c.x, c.y, c.w, c.h);
        FillRect(-1000, -1000, 3000, 3000);
        // The image lies inside the area already filled, so it changes the count only if images
        // slip past a clip that holds rectangles back.
        DrawImageFrame(White(4, 4), 0, 0, 0);
        EXPECT_EQ(LitPixels(), c.lit);
    }
}

TEST_F(Drawing, WhollyOffClipAfterAVisibleOneStillDrawsNothing) {
    SetClipRect(10, 10, 20, 20);
    FillRect(0, 0, 640, 480);
    SetClipRect(0, 0, 640, 480);
    ClearScreen();
    SetClipRect(10, 10, 20, -5);  // must not fall back on the previous rectangle
    FillRect(0, 0, 640, 480);
    EXPECT_EQ(LitPixels(), 0);
    // A usable rectangle after the empty one must draw again, 20 * 20 = 400 pixels, so the empty
    // clip leaves no lasting block.
    SetClipRect(10, 10, 20, 20);
    FillRect(0, 0, 640, 480);
    EXPECT_EQ(LitPixels(), 400);
}

TEST_F(Drawing, ClearScreenFillsOnlyTheClipRectangleAndLeavesTheState) {
    Paint({255, 255, 255});
    SetClipRect(10, 10, 20, 20);
    SetBlendMode(4);
    SetDrawAlpha(0.2);
    SetDrawColor(255, 0, 0);
    ClearScreen();  // black and opaque whatever the blend mode and alpha
    // The clip covers 10 to 29 in both directions. The checks take its first and last pixel, then
    // neighbours just left, right and below, which must still be white.
    EXPECT_EQ(At(10, 10), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(29, 29), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(9, 10), (Rgb{255, 255, 255}));
    EXPECT_EQ(At(30, 29), (Rgb{255, 255, 255}));
    EXPECT_EQ(At(29, 30), (Rgb{255, 255, 255}));
    FillRect(0, 0, 640, 480);  // still red, additive, alpha 0.2, clipped
    // 255 * 0.2 = 51 added to the black just cleared. An opaque or normally coloured fill would
    // show that ClearScreen had altered the state.
    EXPECT_EQ(At(15, 15), (Rgb{51, 0, 0}));
    EXPECT_EQ(At(5, 5), (Rgb{255, 255, 255}));

    SetClipRect(700, 0, 10, 10);
    ClearScreen();  // wholly off: clears nothing
    EXPECT_EQ(At(5, 5), (Rgb{255, 255, 255}));
}

TEST_F(Drawing, RectanglesAreNeitherScaledNorTurned) {
    SetDrawScale(3, 3);
    SetDrawRotation(45);
    FillRect(100, 100, 10, 5);
    // 10 * 5 = 50 pixels, the unscaled area. At scale 3 it would be 30 * 15 = 450.
    EXPECT_EQ(LitPixels(), 50);
    EXPECT_TRUE(Lit(100, 100));
    EXPECT_TRUE(Lit(109, 104));
}

// ---- Images from strips and pictures ----

TEST_F(Drawing, StripFramesAreCellsRowByRowAcrossTheWholeWidth) {
    // A 3 x 2 grid of 4 x 4 cells, cell k in grey level 10 * (k + 1).
    fixtures::Bytes pixels(12 * 8);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 12; x++) pixels[y * 12 + x] = uint8_t(10 * (y / 4 * 3 + x / 4 + 1));
    fixtures::Register("cells.png", fixtures::PngBytes(12, 8, 1, pixels));
    // Starts at cell 2 and takes 3 cells, so the frames cross from the first row of the grid into
    // the second.
    Image strip = LoadImageStrip("incbin::cells.png", 4, 4, 2, 3, 0);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(harness::ImageFrames(strip), 3);
    EXPECT_EQ(harness::ImageWidth(strip), 4);
    EXPECT_EQ(harness::ImageHeight(strip), 4);
    for (int frame = 0; frame < 3; frame++) DrawImageFrame(strip, 10 * frame, 0, frame);
    EXPECT_EQ(At(1, 1), (Rgb{30, 30, 30}));  // frame 0 = cell 2, end of the first row
    EXPECT_EQ(At(11, 1), (Rgb{40, 40, 40}));  // frame 1 = cell 3, start of the second row
    EXPECT_EQ(At(21, 1), (Rgb{50, 50, 50}));
    ClearScreen();
    DrawImageFrame(strip, 0, 0, 3);  // past the last frame: nothing
    DrawImageFrame(strip, 0, 0, -1);
    EXPECT_EQ(LitPixels(), 0);

    struct Refused {
        const char* url;
        int cellWidth, cellHeight, first, count;
    };
    // A strip is refused as a whole instead of being shortened. In the second row 12 / 5 gives 2
    // cells across and 8 / 4 gives 2 down, so 4 exist where 5 are wanted.
    const Refused refused[] = {
        {"incbin::cells.png", 4, 4, 4, 3},  // 7 cells wanted, 6 there
        {"incbin::cells.png", 5, 4, 0, 5},  // only 2 whole cells per row
        {"incbin::cells.png", 4, 4, 0, 0},
        {"incbin::cells.png", 0, 4, 0, 1},
        {"incbin::cells.png", 4, 4, -1, 2},
        {"incbin::no-such.png", 4, 4, 0, 1},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(testing::Message() << r.url << " " << r.cellWidth << "x" << r.cellHeight << " from "
                                        << r.first << " count " << r.count);
        EXPECT_EQ(LoadImageStrip(r.url, r.cellWidth, r.cellHeight, r.first, r.count, 0), nullptr);
    }
}

TEST_F(Drawing, HandleIsFixedWhenTheImageIsLoaded) {
    SetAutoMidHandle(1);
    Image centred = White(10, 10);
    SetAutoMidHandle(0);
    Image cornered = White(10, 10);
    // Both draws happen with the setting off, yet the first image keeps its centre handle and
    // covers 95 to 104.
    DrawImageFrame(centred, 100, 100, 0);
    DrawImageFrame(cornered, 200, 100, 0);
    EXPECT_TRUE(Lit(95, 95));
    EXPECT_FALSE(Lit(94, 95));
    EXPECT_FALSE(Lit(105, 100));
    EXPECT_TRUE(Lit(200, 100));
    EXPECT_FALSE(Lit(199, 100));
}

TEST_F(Drawing, NoPictureNoImage) {
    // The casts pick the overload, as a bare nullptr would fit both the Picture and the path
    // version.
    EXPECT_EQ(LoadImageFile(static_cast<Picture>(nullptr), 0), nullptr);
    EXPECT_EQ(LoadImageFile("incbin::missing.png", -1), nullptr);
    EXPECT_EQ(LoadImageFile(static_cast<const char*>(nullptr), -1), nullptr);
    DrawImageFrame(nullptr, 10, 10, 0);  // harmless
    EXPECT_EQ(LitPixels(), 0);
}

// ---- Text ----

struct Glyph {
    // Indexed row first, then column, both counted from the captured area's top-left corner; true
    // means not black.
    std::vector<std::vector<bool>> on;
};

Glyph Capture(int x, int y, int w, int h) {
    Glyph g{std::vector<std::vector<bool>>(h, std::vector<bool>(w))};
    for (int row = 0; row < h; row++)
        for (int col = 0; col < w; col++) g.on[row][col] = Lit(x + col, y + row);
    return g;
}

TEST_F(Drawing, TextSitsInEightBySixteenCellsFromItsTopLeft) {
    DrawString("HH", 100, 50);
    int inside = 0;
    for (int y = 40; y < 80; y++)
        for (int x = 90; x < 130; x++)
            if (Lit(x, y)) {
                EXPECT_TRUE(x >= 100 && x < 116 && y >= 50 && y < 66) << x << ", " << y;
                inside++;
            }
    // Guards against an empty pass: if no text were drawn, the position check above would never
    // run and the two blank cells would still match.
    EXPECT_GT(inside, 20);
    EXPECT_EQ(Capture(100, 50, 8, 16).on, Capture(108, 50, 8, 16).on);  // the second cell repeats the first
}

TEST_F(Drawing, ScaledTextRepeatsEachFontPixelNearestNeighbour) {
    DrawString("R", 0, 0);
    // Taken at scale 1 as the pattern for the enlarged copy, where pixel (x, y) must equal font
    // pixel (x / 3, y / 2).
    Glyph one = Capture(0, 0, 8, 16);
    SetDrawScale(3, 2);
    DrawString("R", 100, 100);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 24; x++) ASSERT_EQ(Lit(100 + x, 100 + y), one.on[y / 2][x / 3]) << x << ", " << y;
}

TEST_F(Drawing, GlyphPixelsAreFullyOpaqueOrFullyTransparent) {
    Paint({60, 60, 60});
    SetDrawColor(255, 0, 0);
    SetDrawScale(2.5, 2.5);  // a scale that would show any smoothing
    DrawString("Sg8", 10, 10);
    int red = 0;
    for (int y = 10; y < 50; y++)
        for (int x = 10; x < 70; x++) {
            Rgb c = At(x, y);
            bool background = c == Rgb{60, 60, 60};
            EXPECT_TRUE(background || c == (Rgb{255, 0, 0})) << x << ", " << y;
            // Three cells of 8 x 16 at 2.5 fill 60 x 40 pixels, exactly the area scanned. Counting
            // the red ones makes sure that text was drawn at all.
            red += !background;
        }
    EXPECT_GT(red, 50);
}

// Text is UTF-8. A character without a glyph (a control character, the euro
// sign, the long s, a Chinese one) and a byte that is no part of a
// well-formed character are left out, and the text closes up over them.
TEST_F(Drawing, CharactersOutsideTheFontAreSkippedAndTakeNoRoom) {
    DrawString("AB", 100, 100);
    Glyph plain = Capture(100, 100, 40, 16);
    ClearScreen();
    // The literal is cut after some escapes because a hex escape takes every hex digit that
    // follows, so a joined \x01A would be one character. The capture is five cells wide, so a gap
    // or an extra glyph after AB would show.
    DrawString("\x01" "A\t\x80" "B\xe2\x82\xac" "\xc5\xbf" "\xe6\x9d\x8e" "\xc3", 100, 100);
    EXPECT_EQ(Capture(100, 100, 40, 16).on, plain.on);
}

// Eight pixels for every character the font has, whatever its length in
// bytes, at any scale; nothing for the rest. Measuring needs no display.
class TextWidth : public HarnessTest {};

TEST_F(TextWidth, CountsEightForEachCharacterWithAGlyph) {
    struct Case {
        const char* what;
        const char* text;
        int width;
    };
    // Widths count characters, not bytes: Zoë has four bytes but three characters, so 24, the same
    // as Zoe. Malformed input adds nothing by itself and does not swallow a valid neighbour, so a
    // lone lead byte before A still gives 8.
    const Case cases[] = {
        {"empty", "", 0},
        {"a digit", "7", 8},
        {"two digits", "10", 16},
        {"a space", " ", 8},
        {"the last ASCII character", "\x7f", 8},
        {"a tilde", "~", 8},
        {"a tab between letters", "A\tB", 16},
        {"a name with a diaeresis", "Zoë", 24},
        {"the same name without", "Zoe", 24},
        {"Polish small letters", "ąćęłńóśźż", 72},
        {"Polish capitals", "ĄĆĘŁŃÓŚŹŻ", 72},
        {"German", "äöüßÄÖÜ", 56},
        {"French", "àâæçéèêëîïôœùûüÿÀÇÉÈÊŒŸ«»", 200},
        {"Spanish", "¿¡ñÑáíóúÁÍÓÚ", 96},
        {"Portuguese", "ãõâêôÃÕÂÊÔ", 80},
        {"Italian", "ìòùÌÒÙ", 48},
        {"Dutch", "ëïËÏ", 32},
        {"a no-break space", "\xc2\xa0", 8},
        {"a lone continuation byte", "\x80", 0},
        {"a lead byte at the end", "\xc3", 0},
        {"a lead byte before a letter", "\xc3" "A", 8},
        {"a letter with a stray continuation byte", "\xc3\xab\xab", 8},
        {"an overlong a", "\xc1\xa1", 0},
        {"an overlong slash", "\xe0\x80\xaf", 0},
        {"a surrogate", "\xed\xa0\x80", 0},
        {"past the last code point", "\xf4\x90\x80\x80", 0},
        {"a byte that is never UTF-8", "\xff", 0},
        {"a C1 control character", "\xc2\x80", 0},
        {"the euro sign", "€", 0},
        {"a letter of the block the font lacks", "ſ", 0},
        {"a Chinese name", "李小龍", 0},
        {"a four-byte character", "\xf0\x9f\x98\x80", 0},
    };
    auto measure = [&](const char* when) {
        for (const Case& c : cases) EXPECT_EQ(StringWidth(c.text), c.width) << c.what << when;
        EXPECT_EQ(StringWidth(nullptr), 0) << when;
    };
    // Must stay ahead of harness::Start and OpenDisplay, as this pass checks measuring without a
    // display; the second pass repeats it with one.
    measure(" before any display");
    harness::Start();
    OpenDisplay(640, 480, 32, 60, 0);
    SetDrawScale(2, 2);  // the width ignores the scale
    measure(" on the display at scale 2");
}

// A letter beyond ASCII shows its own glyph, in the cell its place in the
// text gives it, not its bare letter's: at 1:1, at a whole scale (drawn from
// the font's scaled sheet) and at another scale (the general path).
TEST_F(Drawing, AccentedLettersShowTheirOwnGlyphs) {
    using Art = std::vector<std::string>;
    // Sixteen strings of eight characters, one per font pixel, with # for a lit one. The dots sit
    // in rows 2 and 3, above the body of the letter.
    const Art eDiaeresis = {"........", "........", ".##.##..", ".##.##..", "........", ".#####..",
                            "##...##.", "#######.", "##......", "##......", "##...##.", ".#####..",
                            "........", "........", "........", "........"};
    const Art zDot = {"........", "........", "...##...", "...##...", "........", "#######.",
                      "##..##..", "...##...", "..##....", ".##.....", "##...##.", "#######.",
                      "........", "........", "........", "........"};
    const Art lStroke = {"........", "........", "####....", ".##.....", ".##.....", ".##.....",
                         ".####...", "###.....", ".##.....", ".##...#.", ".##..##.", "#######.",
                         "........", "........", "........", "........"};
    struct Case {
        const char* text;
        const char* bare;  // the same text with the bare letter
        int cell;          // where the letter is in the text
        const Art& art;
    };
    const Case cases[] = {{"Zoë", "Zoe", 2, eDiaeresis}, {"\xc3\xab", "e", 0, eDiaeresis},
                          {"żaba", "zaba", 0, zDot}, {"Łódź", "Lódź", 0, lStroke}};
    struct Scale {
        int x, y;
    };
    for (Scale scale : {Scale{1, 1}, Scale{2, 2}, Scale{3, 2}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(scale.x) + " x " + std::to_string(scale.y));
            // The cell's left edge moves with the scale: for the third letter of Zoë, cell 2, at
            // scale 3 it is 40 + 2 * 8 * 3 = 88.
            const int left = 40 + c.cell * 8 * scale.x, top = 30;
            const int w = 8 * scale.x, h = 16 * scale.y;
            SetDrawScale(scale.x, scale.y);
            ClearScreen();
            DrawString(c.bare, 40, top);
            Glyph bare = Capture(left, top, w, h);
            ClearScreen();
            DrawString(c.text, 40, top);
            Glyph drawn = Capture(left, top, w, h);
            // Tells a missing accent apart from other drawing errors, since falling back on the
            // bare letter would make both captures equal.
            EXPECT_NE(drawn.on, bare.on);
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++)
                    ASSERT_EQ(drawn.on[y][x], c.art[y / scale.y][x / scale.x] == '#') << x << ", " << y;
        }
    }
}

TEST_F(Drawing, TextTakesColourAlphaAndBlend) {
    Paint({0, 0, 100});
    SetDrawColor(0, 255, 0);
    SetDrawAlpha(0.5);
    SetBlendMode(4);
    DrawString("|", 0, 0);  // a vertical bar through the middle of the cell
    Rgb lit = {0, 0, 0};
    for (int x = 0; x < 8; x++)
        if (At(x, 8).g > 0) lit = At(x, 8);
    // Alpha 0.5 gives level 127, so additive mode puts 127 green on top and leaves the
    // background's blue at its full 100. Normal blending would have halved the blue.
    EXPECT_TRUE(Near(lit, {0, 127, 100}));
}

}  // namespace

namespace {

// ---- The harness's own views of a frame ----

TEST(DrawRecords, KeepEveryCallAsPassedEvenWithoutRendering) {
    harness::Options options;
    options.recordDraws = true;
    // With rendering off, the calls must still be recorded while the pixels stay at 0, which the
    // loop at the end samples.
    options.render = false;
    harness::Start(options);
    OpenDisplay(640, 480, 32, 60, 0);
    fixtures::Register("dot.png", fixtures::PngBytes(1, 1, 3, {255, 255, 255}));
    Image dot = LoadImageFile("incbin::dot.png", 0);
    SetDrawOrigin(10, 20);
    SetDrawColor(1, 2, 3);
    SetDrawAlpha(0.25);
    SetBlendMode(4);
    SetDrawScale(2, 3);
    SetDrawRotation(45);
    DrawImageFrame(dot, 5, 6, 0);
    PresentFrame(-1);
    FillRect(1, 2, 3, 4);
    DrawString("hi", 7, 8);
    SetClipRect(11, 12, 13, 14);
    ClearScreen();

    const auto& calls = harness::DrawCalls();
    // Only the image, rectangle, text and clear calls are recorded; state changes and PresentFrame
    // add no entries. The size is asserted first because the indexing below depends on it.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, harness::DrawCall::Image);
    EXPECT_EQ(calls[0].source, "incbin::dot.png");
    EXPECT_EQ(calls[0].frame, 0);
    EXPECT_EQ(calls[0].x, 5);  // the origin is not added
    EXPECT_EQ(calls[0].y, 6);
    EXPECT_EQ(std::make_tuple(calls[0].r, calls[0].g, calls[0].b), std::make_tuple(1, 2, 3));
    EXPECT_EQ(calls[0].alpha, 0.25);
    EXPECT_EQ(calls[0].blend, 4);
    EXPECT_EQ(calls[0].scaleX, 2);
    EXPECT_EQ(calls[0].scaleY, 3);
    EXPECT_EQ(calls[0].rotation, 45);
    EXPECT_EQ(calls[1].kind, harness::DrawCall::Rect);
    // The frame number goes up with PresentFrame: the image came before it and has 0, the
    // rectangle after it and has 1.
    EXPECT_EQ(calls[1].frame, 1);
    EXPECT_EQ(calls[1].w, 3);
    EXPECT_EQ(calls[1].h, 4);
    EXPECT_EQ(calls[2].kind, harness::DrawCall::Text);
    EXPECT_EQ(calls[2].source, "hi");
    EXPECT_EQ(calls[3].kind, harness::DrawCall::Clear);
    // Nothing reached the pixels.
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 7) ASSERT_EQ(harness::Pixel(x, y), 0u);
    // These tests do not use the Drawing fixture, so each one stops the harness it started.
    harness::Stop();
}

TEST(SavedFrame, HoldsTheBackBufferPixelForPixel) {
    harness::Start();
    OpenDisplay(640, 480, 32, 60, 0);
    SetDrawColor(10, 200, 30);
    FillRect(0, 0, 320, 480);
    SetDrawColor(250, 5, 128);
    // A single pixel in a third colour right at the edge of the fill, so a shift by one column or
    // swapped channels would show.
    FillRect(320, 0, 1, 1);
    std::string path = MakeTempFolder("frame") + "/frame.png";
    harness::SaveFrame(path);
    Picture saved = LoadPicture(path.c_str());
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(harness::PictureWidth(saved), 640);
    ASSERT_EQ(harness::PictureHeight(saved), 480);
    // The reading below steps three bytes per pixel, so the channel count must be certain before
    // any byte is read.
    ASSERT_EQ(harness::PictureChannels(saved), 3);
    const uint8_t* pixels = harness::PicturePixels(saved);
    // Columns of row 0: both ends, the last of the large fill, the single pixel and the untouched
    // black after it. The three bytes are packed as red, green, blue from the high end to match
    // harness::Pixel.
    for (int x : {0, 319, 320, 321, 639}) {
        const uint8_t* p = pixels + x * 3;
        EXPECT_EQ(uint32_t(p[0] << 16 | p[1] << 8 | p[2]), harness::Pixel(x, 0)) << x;
    }
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    harness::Stop();
}

}  // namespace
