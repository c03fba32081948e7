// A frame that draws what the frame on the screen drew leaves the screen as
// it is: on the window nothing of it is drawn or presented. Any change, in
// what is drawn or in the drawing state it is drawn with, and anything that
// may have spoilt what the screen shows, makes the next frame drawn whole.
//
// Run on the headless target made to stand for the window: the window's own
// present (pacing, showing, blacking the back buffer after), with a look at
// the back buffer just before it, which is what the window is shown. A frame
// left on the screen leaves the back buffer black: nothing was drawn.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend.h"
#include "display_internal.h"
#include "fixtures.h"
#include "frames.h"
#include "harness_fixture.h"
#include "input_internal.h"
#include "media.h"
#include "media_harness.h"

namespace {

// What a frame draws: a picture, a sheet of frames, text, a tinted
// half-transparent rectangle and a clipped fill, each with its own state.
struct Scene {
    double pictureX = 100, pictureY = 80;
    int stripFrame = 1;
    std::string clock = "00h 01m 07s";
    double alpha = 0.5;
    int red = 200;
    int blend = AlphaBlend;
    double scale = 1, rotation = 0;
    double originX = 0;
    int clipWidth = 300;
    bool extraDot = false;
    bool layerShown = false;
};

struct Seen {
    std::vector<Capture> frames;  // the back buffer as each present found it
};
Seen Looks;

void PresentAsTheWindowDoes() {
    Looks.frames.push_back(ReadBackBuffer());
    media::PresentOnWindow();
}

bool AllBlack(const Capture& frame) {
    for (uint32_t pixel : frame.pixels)
        if (pixel != 0) return false;
    return true;
}

int Differing(const Capture& a, const Capture& b) {
    int count = 0;
    for (size_t i = 0; i < a.pixels.size(); i++) count += a.pixels[i] != b.pixels[i];
    return count;
}

class ScreenAtRest : public HarnessTest {
protected:
    void SetUp() override {
        harness::Start();
        OpenDisplay(640, 480, 32, 60, 0);
        SetBlendMode(AlphaBlend);
        SetAutoMidHandle(1);
        picture = MakePicture(40, 30, 20, 120, 220);
        strip = LoadStrip();
        Looks = Seen();
        scripted = media::Back;
        window = media::RealBackend;
        window.present = PresentAsTheWindowDoes;
        media::Back = &window;
        media::Canvas.onWindow = true;
    }
    void TearDown() override {
        media::Canvas.onWindow = false;
        media::Back = scripted;
        HarnessTest::TearDown();
    }

    Image MakePicture(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        fixtures::Bytes pixels;
        for (int i = 0; i < w * h; i++) pixels.insert(pixels.end(), {r, g, uint8_t(b + i % 7)});
        std::string name = "rest-picture-" + std::to_string(loaded++) + ".png";
        fixtures::Register(name, fixtures::PngBytes(w, h, 3, pixels));
        return LoadImageFile(("incbin::" + name).c_str(), AutomaticLoad);
    }
    Image LoadStrip() {
        fixtures::Bytes pixels;
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 48; x++) pixels.insert(pixels.end(), {uint8_t(x * 5), uint8_t(255 - y * 9), 90, 255});
        fixtures::Register("rest-strip.png", fixtures::PngBytes(48, 16, 4, pixels));
        return LoadImageStrip("incbin::rest-strip.png", 16, 16, 0, 3, AutomaticLoad);
    }

    void Draw(const Scene& scene) {
        ClearScreen();
        DrawImageFrame(picture, scene.pictureX, scene.pictureY, 0);
        SetDrawRotation(scene.rotation);
        SetDrawScale(scene.scale, scene.scale);
        DrawImageFrame(strip, 300, 200, scene.stripFrame);
        SetDrawScale(1, 1);
        SetDrawRotation(0);
        SetDrawScale(2, 2);
        DrawString(scene.clock.c_str(), 20, 400);
        SetDrawScale(1, 1);
        SetDrawOrigin(scene.originX, 0);
        SetDrawColor(scene.red, 40, 60);
        SetDrawAlpha(scene.alpha);
        SetBlendMode(scene.blend);
        FillRect(200, 100, 120, 110);  // over the strip, where blending and adding differ
        SetBlendMode(AlphaBlend);
        SetDrawAlpha(1);
        SetDrawOrigin(0, 0);
        SetClipRect(400, 0, scene.clipWidth, 480);
        SetDrawColor(30, 200, 90);
        FillRect(380, 300, 200, 50);
        SetClipRect(0, 0, 640, 480);
        SetDrawColor(255, 255, 255);
        if (scene.extraDot) FillRect(5, 5, 1, 1);
        if (scene.layerShown) ShowLayer(1, 0, 240);
    }

    // The frame as the game would see it drawn at once: what the window must show.
    Capture Expected(const Scene& scene) {
        media::Canvas.onWindow = false;  // off the window every call draws at once
        SetClipRect(0, 0, 640, 480);
        ClearScreen();
        Draw(scene);
        Capture frame = ReadBackBuffer();
        ClearScreen();
        media::Canvas.onWindow = true;
        return frame;
    }

    // Presents the scene; what the back buffer held then.
    const Capture& Present(const Scene& scene) {
        Draw(scene);
        PresentFrame(-1);
        return Looks.frames.back();
    }

    Image picture = nullptr, strip = nullptr;
    int loaded = 0;
    const media::Backend* scripted = nullptr;
    media::Backend window = {};
};

TEST_F(ScreenAtRest, AFrameLikeTheOneOnTheScreenDrawsNothingAndTheNextChangeIsDrawnWhole) {
    Scene scene;
    Capture whole = Expected(scene);
    ASSERT_FALSE(AllBlack(whole));
    EXPECT_EQ(Differing(Present(scene), whole), 0) << "the first frame is drawn whole";
    media::FrameCounts before = media::CountedFrames();
    for (int frame = 0; frame < 5; frame++) {
        SCOPED_TRACE(frame);
        EXPECT_TRUE(AllBlack(Present(scene))) << "something was drawn for a frame like the last";
    }
    media::FrameCounts after = media::CountedFrames();
    EXPECT_EQ(after.framesKept - before.framesKept, 5);
    EXPECT_EQ(after.framesDrawn, before.framesDrawn);
    EXPECT_EQ(after.callsDrawn, before.callsDrawn) << "draw calls reached the renderer";

    scene.clock = "00h 01m 08s";
    EXPECT_EQ(Differing(Present(scene), Expected(scene)), 0) << "the clock's tick is drawn, and all the rest with it";
    EXPECT_TRUE(AllBlack(Present(scene)));
}

// Each change, however small, is a new frame: drawn whole, exactly as it
// would be drawn at once.
TEST_F(ScreenAtRest, AnyChangeInWhatIsDrawnOrHowIsDrawnWhole) {
    struct Change {
        const char* what;
        std::function<void(Scene&)> make;
    };
    const Change changes[] = {
        {"a picture moved by a pixel", [](Scene& s) { s.pictureX += 1; }},
        {"another frame of a strip", [](Scene& s) { s.stripFrame = 2; }},
        {"other text", [](Scene& s) { s.clock = "00h 01m 70s"; }},
        {"another alpha", [](Scene& s) { s.alpha = 0.75; }},
        {"another colour", [](Scene& s) { s.red = 201; }},
        {"another blend mode", [](Scene& s) { s.blend = AdditiveBlend; }},
        {"another scale", [](Scene& s) { s.scale = 2; }},
        {"another rotation", [](Scene& s) { s.rotation = 90; }},
        {"another origin", [](Scene& s) { s.originX = 3; }},
        {"another clip rectangle", [](Scene& s) { s.clipWidth = 100; }},
        {"a draw more", [](Scene& s) { s.extraDot = true; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        Scene scene;
        Present(scene);
        ASSERT_TRUE(AllBlack(Present(scene)));
        Scene changed = scene;
        change.make(changed);
        Capture expected = Expected(changed);
        ASSERT_NE(Differing(expected, Expected(scene)), 0) << "the change shows on the screen";
        EXPECT_EQ(Differing(Present(changed), expected), 0);
        EXPECT_TRUE(AllBlack(Present(changed)));
        // And back: the frame before it is not the one on the screen any more.
        EXPECT_EQ(Differing(Present(scene), Expected(scene)), 0);
    }
}

// An image freed and another made can get the freed one's address: the
// new picture is still a change.
TEST_F(ScreenAtRest, APictureReplacedIsAChange) {
    Scene scene;
    Present(scene);
    ASSERT_TRUE(AllBlack(Present(scene)));
    for (int replaced = 0; replaced < 3; replaced++) {
        SCOPED_TRACE(replaced);
        FreeImage(picture);
        picture = MakePicture(40, 30, uint8_t(60 + 50 * replaced), 20, 20);
        Capture expected = Expected(scene);
        EXPECT_EQ(Differing(Present(scene), expected), 0);
        EXPECT_TRUE(AllBlack(Present(scene)));
    }
}

// A layer keeps what is drawn on it: drawing on it is a change of what
// showing it shows, even where the draws are the same as before.
TEST_F(ScreenAtRest, ALayerDrawnOnIsAChangeAndALayerOnlyShownIsNot) {
    Scene scene;
    scene.layerShown = true;
    auto paintLayer = [](int r) {
        SetDrawTarget(1);
        SetDrawColor(r, 100, 100);
        SetBlendMode(AdditiveBlend);
        SetDrawAlpha(0.25);
        FillRect(0, 0, 640, 240);  // adds up on the layer, frame after frame
        SetDrawAlpha(1);
        SetBlendMode(AlphaBlend);
        SetDrawColor(255, 255, 255);
        SetDrawTarget(0);
    };
    paintLayer(40);
    Present(scene);
    ASSERT_TRUE(AllBlack(Present(scene)));
    uint32_t red = Looks.frames.front().At(10, 250) >> 16 & 255;
    ASSERT_GT(red, 0u);
    for (int again = 0; again < 3; again++) {
        SCOPED_TRACE(again);
        paintLayer(40);
        const Capture& seen = Present(scene);
        EXPECT_EQ(Differing(seen, Expected(scene)), 0);
        uint32_t now = seen.At(10, 250) >> 16 & 255;
        EXPECT_GT(now, red) << "the layer's red adds up, and the screen shows it";
        red = now;
        EXPECT_TRUE(AllBlack(Present(scene)));
    }
    EXPECT_TRUE(AllBlack(Present(scene)));
}

// What may have spoilt the screen makes the next frame drawn whole, though
// it draws what the last drew.
TEST_F(ScreenAtRest, WhatMaySpoilTheScreenHasTheNextFrameDrawnWhole) {
    struct Spoiler {
        const char* what;
        std::function<void()> happen;
    };
    auto windowEvent = [](Uint8 which) {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = which;
        media::HandleEvent(event);
    };
    auto renderEvent = [](Uint32 type) {
        SDL_Event event = {};
        event.type = type;
        media::HandleEvent(event);
    };
    const Spoiler spoilers[] = {
        {"the window exposed", [&] { windowEvent(SDL_WINDOWEVENT_EXPOSED); }},
        {"the window resized", [&] { windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED); }},
        {"the window shown again", [&] { windowEvent(SDL_WINDOWEVENT_RESTORED); }},
        {"the render targets lost", [&] { renderEvent(SDL_RENDER_TARGETS_RESET); }},
        {"the render device lost", [&] { renderEvent(SDL_RENDER_DEVICE_RESET); }},
        {"full screen again after a message box", [] {
             media::LeaveFullScreen();
             media::ReturnToFullScreen();
         }},
    };
    Scene scene;
    Capture whole = Expected(scene);
    for (const Spoiler& spoiler : spoilers) {
        SCOPED_TRACE(spoiler.what);
        Present(scene);
        ASSERT_TRUE(AllBlack(Present(scene)));
        spoiler.happen();
        EXPECT_EQ(Differing(Present(scene), whole), 0);
        EXPECT_TRUE(AllBlack(Present(scene)));
    }
}

// The window exposed while a frame left on the screen waits for its time:
// the frame is drawn then, before it is shown.
TEST_F(ScreenAtRest, TheWindowExposedWhileAFrameWaitsHasItDrawn) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    Scene scene;
    Present(scene);
    ASSERT_TRUE(AllBlack(Present(scene)));
    media::FrameCounts before = media::CountedFrames();
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_EXPOSED;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    Present(scene);  // the present finds the event
    media::FrameCounts after = media::CountedFrames();
    EXPECT_EQ(after.framesDrawn - before.framesDrawn, 1);
    EXPECT_EQ(after.framesKept, before.framesKept);
    EXPECT_GT(after.callsDrawn, before.callsDrawn);
    EXPECT_TRUE(AllBlack(Present(scene)));
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
