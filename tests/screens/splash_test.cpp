// The two splash screens: their fades, their prompts, the two-second hold of
// the first, and which key presses count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_script.h"
#include "harness_fixture.h"
#include "media_harness.h"
#include "paths.h"

namespace {

class Splash : public HarnessTest {};

// Frames of the sequence when each splash is dismissed at once.
constexpr int FirstHold = 10, FirstPrompt = 11, FirstFadeOut = 12;
constexpr int SecondFadeIn = 22, SecondAlone = 32, SecondPrompt = 33, SecondFadeOut = 34;

// x 128..512, y 434..466: where the prompt is drawn.
bool PromptAreaDiffers(const Capture& a, const Capture& b) {
    return DifferingShare(a, b, 128, 434, 512, 466) > 0.01;
}
bool SameOutsidePrompt(const Capture& a, const Capture& b) {
    return SameArea(a, b, 0, 0, 640, 434) && SameArea(a, b, 0, 466, 640, 480) &&
           SameArea(a, b, 0, 434, 128, 466) && SameArea(a, b, 512, 434, 640, 466);
}
bool SameFrame(const Capture& a, const Capture& b) { return SameArea(a, b, 0, 0, 640, 480); }

double Brightness(const Capture& frame) {
    double sum = 0;
    for (uint32_t p : frame.pixels) sum += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255);
    return sum;
}

TEST_F(Splash, FadesHoldsAndPromptsFrameByFrame) {
    std::vector<Capture> frames;
    StartProgramIn(SourcePath(""));
    harness::OnPresent([&](int frame) {
        if (frame < SplashFrames) frames.push_back(CaptureFrame(frame));
        if (frame == SplashFrames) throw StopRun{};
    });
    DismissSplashes();
    ASSERT_EQ(RunProgram(), RunEnd::Stopped);
    ASSERT_EQ(frames.size(), static_cast<size_t>(SplashFrames));

    // First splash: fades in alone, in ten steps of a tenth, none at alpha 0.
    double full = Brightness(frames[FirstHold]);
    ASSERT_GT(full, 0);
    for (int step = 1; step <= 10; step++) {
        EXPECT_NEAR(Brightness(frames[step - 1]) / full, 0.1 * step, 0.02) << "fade-in step " << step;
    }
    EXPECT_TRUE(SameFrame(frames[9], frames[FirstHold])) << "the hold shows the picture alone";
    EXPECT_TRUE(PromptAreaDiffers(frames[FirstHold], frames[FirstPrompt]));
    EXPECT_TRUE(SameOutsidePrompt(frames[FirstHold], frames[FirstPrompt]));
    // Its fade-out takes the prompt along; the last step is still at a tenth.
    EXPECT_TRUE(SameFrame(frames[FirstFadeOut], frames[FirstPrompt]));
    double withPrompt = Brightness(frames[FirstPrompt]);
    for (int step = 10; step >= 1; step--) {
        EXPECT_NEAR(Brightness(frames[FirstFadeOut + 10 - step]) / withPrompt, 0.1 * step, 0.02)
            << "fade-out step " << step;
    }

    // Second splash: the prompt fades in with it, is missing from one frame,
    // and is back while it waits; each fade-in step matches its fade-out step.
    for (int step = 1; step <= 10; step++) {
        EXPECT_TRUE(SameFrame(frames[SecondFadeIn + step - 1], frames[SplashFrames - step]))
            << "step " << step;
    }
    EXPECT_TRUE(PromptAreaDiffers(frames[SecondAlone], frames[SecondPrompt]));
    EXPECT_TRUE(SameOutsidePrompt(frames[SecondAlone], frames[SecondPrompt]));
    EXPECT_TRUE(SameFrame(frames[SecondAlone - 1], frames[SecondPrompt]));
    EXPECT_TRUE(SameFrame(frames[SecondFadeOut], frames[SecondPrompt]));
    EXPECT_FALSE(SameFrame(frames[FirstPrompt], frames[SecondPrompt])) << "two different pictures";
}

TEST_F(Splash, HoldsTheFirstPictureTwoSecondsBeforeItsPrompt) {
    std::vector<uint32_t> presentedAt;
    StartProgramIn(SourcePath(""), false);
    harness::OnPresent([&](int frame) {
        presentedAt.push_back(harness::VirtualMillis());
        if (frame == SplashFrames) throw StopRun{};
    });
    DismissSplashes();
    ASSERT_EQ(RunProgram(), RunEnd::Stopped);

    uint32_t hold = presentedAt[FirstPrompt] - presentedAt[FirstHold];
    EXPECT_GE(hold, 2000u);
    EXPECT_LE(hold, 2040u);
    // Fade steps pause 10 ms besides their frame; nothing else waits.
    for (int frame = 1; frame < SplashFrames; frame++) {
        if (frame == FirstPrompt) continue;
        uint32_t gap = presentedAt[frame] - presentedAt[frame - 1];
        EXPECT_LE(gap, 40u) << "frame " << frame;
    }
    EXPECT_GE(presentedAt[1] - presentedAt[0], 10u);
    EXPECT_TRUE(harness::SoundEvents().empty()) << "nothing plays during the splash";
}

// Which presses end a wait. A press counts only once the prompt is on the
// display; presses during a fade or the hold are forgotten.
struct KeyScript {
    const char* name;
    std::vector<int> keyDowns;
    int key;
    RunEnd end;
    int framesPresented;
};

// Named in test listings by its name rather than by its bytes.
void PrintTo(const KeyScript& script, std::ostream* out) { *out << script.name; }

class SplashKeys : public Splash, public ::testing::WithParamInterface<KeyScript> {};

TEST_P(SplashKeys, OnlyPressesAfterEachPromptCount) {
    const KeyScript& script = GetParam();
    StartProgramIn(SourcePath(""), false, TitleFrame(3));
    for (int frame : script.keyDowns) harness::TapAt(frame, script.key);

    EXPECT_EQ(RunProgram(), script.end);
    EXPECT_EQ(harness::PresentedFrames(), script.framesPresented);
}

INSTANTIATE_TEST_SUITE_P(
    Splash, SplashKeys,
    ::testing::Values(
        // Presses during the first fade-in, its hold and its pause never end it.
        // A press due by the frame the wait begins at is forgotten too.
        KeyScript{"FadeInAndHoldPresses", {0, 5, 9, 10, 11, FirstSplashWait}, 32, RunEnd::Exhausted,
                  FirstSplashWait},
        // Presses during the first fade-out and the second fade-in, or while
        // the second picture stands alone, do not dismiss the second splash.
        KeyScript{"FadeOutPresses",
                  {FirstSplashWait + 1, 14, 21, 22, 30, 32, 33, SecondSplashWait},
                  32,
                  RunEnd::Exhausted,
                  SecondSplashWait},
        // Any key will do, Escape too, and the Escape that ends the second
        // splash does not reach the title screen.
        KeyScript{"EscapeDismisses",
                  {FirstSplashWait + 1, SecondSplashWait + 1, SecondFadeOut + 3},
                  27,
                  RunEnd::Exhausted,
                  TitleFrame(3)}),
    [](const ::testing::TestParamInfo<KeyScript>& info) { return std::string(info.param.name); });

}  // namespace
