// Off-screen layers, checked on the pixels of the headless target: what a new
// layer holds, where drawing goes while one is the target, the origin and
// clip rectangle each keeps, how a layer is shown, and when it is lost. Also
// images given back with FreeImage.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "fixtures.h"
#include "media.h"
#include "media_harness.h"
#include "pixels.h"

namespace {

class Layers : public OnTheDisplay {
protected:
    static void Fill(Rgb c, int x, int y, int w, int h) {
        SetDrawColor(c.r, c.g, c.b);
        FillRect(x, y, w, h);
        SetDrawColor(255, 255, 255);
    }
    static void Paint(Rgb c) { Fill(c, 0, 0, 640, 480); }
};

const Rgb Black = {0, 0, 0}, White = {255, 255, 255}, Red = {255, 0, 0}, Blue = {0, 0, 255},
          Green = {0, 255, 0};

TEST_F(Layers, ANewLayerIsOpaqueBlackAndIntactOnceUsed) {
    EXPECT_EQ(LayerIntact(1), 0);
    ASSERT_EQ(SetDrawTarget(1), 1);
    EXPECT_EQ(LayerIntact(1), 1);
    EXPECT_EQ(LayerIntact(2), 0);
    SetDrawTarget(0);
    Paint(White);
    ShowLayer(1, 0, 0);
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 7) ASSERT_EQ(At(x, y), Black) << x << ", " << y;
}

TEST_F(Layers, NumbersOutsideOneToFourAreRefused) {
    EXPECT_EQ(SetDrawTarget(-1), 0);
    EXPECT_EQ(SetDrawTarget(5), 0);
    EXPECT_EQ(LayerIntact(0), 0);
    EXPECT_EQ(LayerIntact(5), 0);
    // Drawing still goes to the screen.
    Fill(Red, 0, 0, 10, 10);
    EXPECT_EQ(At(5, 5), Red);
}

TEST_F(Layers, DrawingOnALayerLeavesTheScreenAloneUntilItIsShown) {
    Paint(Blue);
    SetDrawTarget(1);
    Fill(Red, 100, 100, 50, 40);
    ClearScreen();  // the whole layer black again
    Fill(Green, 10, 20, 30, 40);
    SetDrawTarget(0);
    EXPECT_EQ(At(20, 30), Blue);
    EXPECT_EQ(At(120, 120), Blue);
    ShowLayer(1, 0, 0);
    EXPECT_EQ(At(10, 20), Green);
    EXPECT_EQ(At(39, 59), Green);
    EXPECT_EQ(At(40, 30), Black);
    EXPECT_EQ(At(120, 120), Black);
}

// Two layers keep what was drawn on each.
TEST_F(Layers, EachLayerKeepsItsOwnPicture) {
    SetDrawTarget(1);
    Fill(Red, 0, 0, 640, 480);
    SetDrawTarget(2);
    Fill(Green, 0, 0, 640, 480);
    SetDrawTarget(1);
    Fill(Blue, 0, 0, 10, 10);
    SetDrawTarget(0);
    ShowLayer(1, 0, 0);
    EXPECT_EQ(At(5, 5), Blue);
    EXPECT_EQ(At(50, 50), Red);
    ShowLayer(2, 0, 0);
    EXPECT_EQ(At(5, 5), Green);
}

// The screen's origin and clip rectangle are its own: a layer starts with
// the origin at (0, 0) and all of it drawable, may set its own, and the
// screen finds its own again.
TEST_F(Layers, OriginAndClipBelongToTheTarget) {
    SetDrawOrigin(100, 50);
    SetClipRect(100, 50, 200, 100);
    SetDrawTarget(1);
    Fill(Red, 0, 0, 20, 20);  // at the layer's (0, 0), not clipped away
    SetDrawOrigin(300, 0);
    SetClipRect(300, 0, 10, 10);
    Fill(Green, 0, 0, 640, 480);  // only (300..309, 0..9) of the layer
    SetDrawTarget(0);
    Fill(Blue, 0, 0, 640, 480);  // the screen's origin and clip again
    EXPECT_EQ(At(99, 60), Black);
    EXPECT_EQ(At(100, 50), Blue);
    EXPECT_EQ(At(299, 149), Blue);
    EXPECT_EQ(At(300, 150), Black);

    SetDrawOrigin(0, 0);
    SetClipRect(0, 0, 640, 480);
    ShowLayer(1, 0, 0);
    EXPECT_EQ(At(10, 10), Red);
    EXPECT_EQ(At(305, 5), Green);
    EXPECT_EQ(At(311, 5), Black);
    EXPECT_EQ(At(305, 11), Black);

    // Shown at an origin, within a clip, at an offset.
    Paint(White);
    SetDrawOrigin(5, 6);
    SetClipRect(0, 0, 320, 480);
    ShowLayer(1, 10, 20);
    EXPECT_EQ(At(15, 26), Red);
    EXPECT_EQ(At(14, 26), White);
    EXPECT_EQ(At(34, 45), Red);
    EXPECT_EQ(At(35, 46), Black);
    EXPECT_EQ(At(319, 200), Black);
    EXPECT_EQ(At(320, 200), White);
}

// Shown like any image: tinted by the colour, mixed by alpha and blend mode;
// whatever is drawn on a layer, what shows through is never the screen
// under it at full opacity.
TEST_F(Layers, ShownInTheDrawingStateAndAlwaysOpaque) {
    SetDrawTarget(1);
    Fill(White, 0, 0, 640, 240);
    SetDrawAlpha(0.5);
    Fill(Red, 0, 240, 640, 240);  // half red over the black: dark red, still opaque
    SetDrawAlpha(1);
    SetBlendMode(4);
    Fill(Green, 0, 0, 10, 10);  // adding keeps the layer opaque too
    SetBlendMode(3);
    SetDrawTarget(0);

    Paint(Blue);
    ShowLayer(1, 0, 0);
    EXPECT_EQ(At(100, 100), White);
    EXPECT_TRUE(Near(At(100, 300), {127, 0, 0}));
    EXPECT_EQ(At(5, 5), White);

    Paint(Blue);
    SetDrawColor(255, 0, 0);
    ShowLayer(1, 0, 0);
    EXPECT_EQ(At(100, 100), Red);
    SetDrawColor(255, 255, 255);

    Paint(Blue);
    SetDrawAlpha(0.5);
    ShowLayer(1, 0, 0);
    EXPECT_TRUE(Near(At(100, 100), {127, 127, 255}));
    SetDrawAlpha(1);

    Paint(Blue);
    SetBlendMode(4);
    ShowLayer(1, 0, 0);
    EXPECT_EQ(At(100, 100), White);
    EXPECT_TRUE(Near(At(100, 300), {127, 0, 255}));
    SetBlendMode(3);

    // Scaled about its top-left corner, sampled without filtering.
    Paint(Blue);
    SetDrawScale(0.5, 0.5);
    ShowLayer(1, 0, 0);
    SetDrawScale(1, 1);
    EXPECT_EQ(At(100, 100), White);
    EXPECT_TRUE(Near(At(100, 200), {127, 0, 0}));
    EXPECT_EQ(At(400, 100), Blue);
}

TEST_F(Layers, PresentingSendsDrawingBackToTheScreen) {
    SetDrawTarget(1);
    PresentFrame(-1);
    Fill(Red, 0, 0, 10, 10);
    EXPECT_EQ(At(5, 5), Red);
    SetDrawTarget(0);
    ShowLayer(1, 0, 0);
    EXPECT_EQ(At(5, 5), Black);
}

// A layer does not outlive its display: a new harness run starts without it.
TEST_F(Layers, LostWhenTheDisplayStartsAgain) {
    SetDrawTarget(1);
    Fill(Red, 0, 0, 640, 480);
    SetDrawTarget(0);
    ASSERT_EQ(LayerIntact(1), 1);
    harness::Stop();
    harness::Start(OnTheDisplayAskedFor());
    OpenDisplay(640, 480, 32, 60, 0);
    EXPECT_EQ(LayerIntact(1), 0);
    Paint(White);
    ShowLayer(1, 0, 0);  // nothing to show
    EXPECT_EQ(At(5, 5), White);
    SetDrawTarget(1);
    SetDrawTarget(0);
    ShowLayer(1, 0, 0);
    EXPECT_EQ(At(5, 5), Black);
}

// Without rendering nothing reaches any pixel, but the layer still exists
// for the game's bookkeeping.
TEST(LayersWithoutRendering, ExistButDrawNothing) {
    harness::Options options;
    options.render = false;
    harness::Start(options);
    OpenDisplay(640, 480, 32, 60, 0);
    EXPECT_EQ(SetDrawTarget(3), 1);
    EXPECT_EQ(LayerIntact(3), 1);
    FillRect(0, 0, 640, 480);
    SetDrawTarget(0);
    ShowLayer(3, 0, 0);
    EXPECT_EQ(harness::Pixel(5, 5), 0u);
    harness::Stop();
}

TEST_F(Layers, FreedImagesAreGoneAndTheOthersStay) {
    fixtures::Register("red.png", fixtures::PngBytes(4, 4, 3, fixtures::Solid(4, 4, 3, {255, 0, 0})));
    fixtures::Register("green.png", fixtures::PngBytes(4, 4, 3, fixtures::Solid(4, 4, 3, {0, 255, 0})));
    Image red = LoadImageFile("incbin::red.png", 0);
    Image green = LoadImageFile("incbin::green.png", 0);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(green, nullptr);
    FreeImage(red);
    FreeImage(red);  // a second time: not ours any more, left alone
    FreeImage(nullptr);
    DrawImageFrame(green, 0, 0, 0);
    EXPECT_EQ(At(1, 1), Green);
    // A new image may take the freed one's place; it draws as itself.
    Image again = LoadImageFile("incbin::red.png", 0);
    DrawImageFrame(again, 10, 0, 0);
    EXPECT_EQ(At(11, 1), Red);
    EXPECT_EQ(harness::ImageWidth(green), 4);
}

}  // namespace
