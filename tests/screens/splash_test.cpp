// The two splash screens: their fades, their prompts, the two-second hold of
// the first, which key presses count, and the second's "How to play" in the
// carer's scanning style, shown and, read to, said.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "carer_options.h"
#include "front_script.h"
#include "harness_fixture.h"
#include "media_harness.h"
#include "paths.h"
#include "settings.h"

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

// ---- How to play, in the carer's style ----

class HowToPlay : public CarerOptionsTest {};

// Each style's own "How to play" picture and the line said with it, by the
// word the carer gives for the style. A style the carer's options gain is
// tested here as soon as it is there: held scanning is ready for --scan=hold.
struct StylePage {
    const char* scanWord;
    const char* picture;
    const char* voice;
};
const StylePage StylePages[] = {
    {"auto", "incbin::splash-screen-2.png", "incbin::voice-how-to-play-auto.ogg"},
    {"step", "incbin::splash-screen-2-step.png", "incbin::voice-how-to-play-step.ogg"},
    {"two-switch", "incbin::splash-screen-2-two-switch.png", "incbin::voice-how-to-play-two-switch.ogg"},
    {"hold", "incbin::splash-screen-2-hold.png", "incbin::voice-how-to-play-hold.ogg"},
};

// The row for the carer's word for a style; null where there is none.
const StylePage* PageFor(const std::string& scanWord) {
    for (const StylePage& row : StylePages) {
        if (scanWord == row.scanWord) return &row;
    }
    return nullptr;
}

// The full-screen pictures drawn in frames [from, to): the splashes, not
// their prompt.
std::set<std::string> SplashesDrawn(int from, int to) {
    std::set<std::string> drawn;
    for (const harness::DrawCall& call : harness::DrawCalls()) {
        if (call.kind == harness::DrawCall::Image && call.frame >= from && call.frame < to && call.x == 320 &&
            call.y == 240)
            drawn.insert(call.source);
    }
    return drawn;
}

// What was played, and stopped, while the splashes ran.
std::vector<harness::SoundEvent> SplashSounds(harness::SoundEvent::Kind kind) {
    std::vector<harness::SoundEvent> events;
    for (const harness::SoundEvent& event : harness::SoundEvents()) {
        if (event.kind == kind && event.frame < SplashFrames) events.push_back(event);
    }
    return events;
}

// The whole splash sequence run with these options, each splash dismissed
// the moment it asks.
void RunTheSplashes(const std::vector<std::string>& options) {
    StartProgramIn(SourcePath(""), false, SplashFrames + 5, nullptr, true);
    UseCommandLine(options);
    harness::OnPresent([](int frame) {
        if (frame == SplashFrames) throw StopRun{};
    });
    DismissSplashes();
    ASSERT_EQ(RunProgram(), RunEnd::Stopped);
}

TEST_F(HowToPlay, EachScanStyleShowsItsOwnPictureAndTheGameOwnByDefault) {
    const CarerOption* scan = FindCarerOption("scan");
    ASSERT_NE(scan, nullptr);
    std::vector<std::pair<std::vector<std::string>, const StylePage*>> runs = {{{}, &StylePages[0]}};
    for (int k = 0; k < scan->WordCount; k++) {
        const StylePage* page = PageFor(scan->Words[k].Word);
        ASSERT_NE(page, nullptr) << "--scan=" << scan->Words[k].Word << " has no How to play of its own here";
        runs.push_back({{std::string("--scan=") + scan->Words[k].Word}, page});
    }
    std::set<std::string> pictures;
    for (const auto& [options, page] : runs) {
        const std::string name = ::testing::PrintToString(options);
        RunTheSplashes(options);
        EXPECT_EQ(SplashesDrawn(0, SecondFadeIn), std::set<std::string>{"incbin::splash-screen.png"}) << name;
        // Every frame of the second splash, fades and waits alike, shows the style's own.
        EXPECT_EQ(SplashesDrawn(SecondFadeIn, SplashFrames), std::set<std::string>{page->picture}) << name;
        for (int frame = SecondFadeIn; frame < SplashFrames; frame++)
            ASSERT_EQ(SplashesDrawn(frame, frame + 1).size(), 1u) << name << " frame " << frame;
        // Not read to, nothing is said.
        EXPECT_TRUE(SplashSounds(harness::SoundEvent::Play).empty()) << name;
        pictures.insert(page->picture);
        harness::Stop();
    }
    EXPECT_EQ(pictures.size(), static_cast<size_t>(scan->WordCount)) << "a picture shared by two styles";
}

// Read to (--speak), the second splash says its style's line once, as it
// waits, at the voice's volume; the key that goes on cuts it short before
// the splash fades. The first splash says nothing.
TEST_F(HowToPlay, ReadToTheSecondSplashSaysHowToPlayInTheStyle) {
    const CarerOption* scan = FindCarerOption("scan");
    ASSERT_NE(scan, nullptr);
    for (int k = 0; k < scan->WordCount; k++) {
        const StylePage* page = PageFor(scan->Words[k].Word);
        ASSERT_NE(page, nullptr) << "--scan=" << scan->Words[k].Word << " has no How to play of its own here";
        const std::vector<std::string> options = {"--speak", std::string("--scan=") + page->scanWord,
                                                  "--effects-volume=40"};
        const std::string name = ::testing::PrintToString(options);
        RunTheSplashes(options);
        std::vector<harness::SoundEvent> played = SplashSounds(harness::SoundEvent::Play);
        ASSERT_EQ(played.size(), 1u) << name;
        EXPECT_EQ(played[0].sound, page->voice) << name;
        EXPECT_EQ(played[0].frame, SecondSplashWait) << name << ": as the prompt is up";
        EXPECT_DOUBLE_EQ(played[0].volume, 0.4) << name;
        std::vector<harness::SoundEvent> stopped = SplashSounds(harness::SoundEvent::Stop);
        ASSERT_EQ(stopped.size(), 1u) << name;
        EXPECT_EQ(stopped[0].channel, played[0].channel) << name;
        EXPECT_EQ(stopped[0].frame, SecondSplashWait) << name << ": before the first frame of the fade";
        EXPECT_EQ(SplashesDrawn(SecondFadeIn, SplashFrames), std::set<std::string>{page->picture}) << name;
        harness::Stop();
    }
}

}  // namespace
