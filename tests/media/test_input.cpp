// The keyboard under the harness's script: press counts, automatic repeat,
// held flags, ClearKeys and WaitAnyKey, and the script's own limits.
#include <gtest/gtest.h>

#include "harness_fixture.h"
#include "media.h"
#include "media_harness.h"

namespace {

constexpr int Space = 32, Escape = 27, LetterA = 'a';

class Keys : public HarnessTest {
protected:
    void SetUp() override {
        harness::Start();
        OpenDisplay(640, 480, 32, 60, 0);
    }
    // A count of zero presents nothing, which the step table further down relies on for its first
    // row.
    void Present(int frames) {
        for (int i = 0; i < frames; i++) PresentFrame(-1);
    }
};

TEST_F(Keys, PressesAreCountedUntilAskedAndRepeatsDoNotCount) {
    harness::KeyDownAt(1, Space);
    harness::KeyDownAt(2, Space);  // down again without an up: the system's repeat
    harness::KeyDownAt(3, Space);
    harness::KeyUpAt(4, Space);
    harness::TapAt(5, Space);
    harness::TapAt(5, Escape, 3);
    Present(10);
    // The down at 1 is one press, 2 and 3 only repeat it, and the up at 4 lets the tap at 5 count
    // as the second.
    EXPECT_EQ(KeyPressed(Space), 2);
    EXPECT_EQ(KeyPressed(Space), 0);  // asking resets the count
    EXPECT_EQ(KeyPressed(Escape), 1);
    EXPECT_EQ(KeyPressed(LetterA), 0);
}

TEST_F(Keys, KeysAreCountedApartByTheirCodes) {
    harness::TapAt(0, LetterA);
    harness::TapAt(2, LetterA);
    harness::TapAt(3, Escape);
    Present(5);
    EXPECT_EQ(KeyPressed(Space), 0);
    EXPECT_EQ(KeyPressed(Escape), 1);
    EXPECT_EQ(KeyPressed(LetterA), 2);
    // Codes that belong to no key, below zero or far too large, read as never pressed and never
    // held.
    EXPECT_EQ(KeyPressed(-1), 0);
    EXPECT_EQ(KeyPressed(1000), 0);
    EXPECT_EQ(KeyHeld(1000), 0);
}

TEST_F(Keys, EventsHappenAfterTheirFrameIsPresented) {
    harness::TapAt(3, Space, 4);  // down at 3, up at 7
    struct Step {
        int presented;
        int held;
        int pressed;
    };
    // Reading the count resets it, so the press shows only in the row for 3; at 6 the key is still
    // held but its count is 0 again.
    const Step steps[] = {{0, 0, 0}, {2, 0, 0}, {3, 1, 1}, {6, 1, 0}, {7, 0, 0}};
    for (const Step& step : steps) {
        // The rows hold running totals, so only the difference is presented: 0, 2, 1, 3 and 1
        // frames.
        Present(step.presented - harness::PresentedFrames());
        SCOPED_TRACE(step.presented);
        EXPECT_EQ(KeyHeld(Space), step.held);
        EXPECT_EQ(KeyPressed(Space), step.pressed);
    }
}

TEST_F(Keys, ClearKeysForgetsPressesAndHeldFlags) {
    harness::KeyDownAt(1, Space);
    harness::TapAt(1, Escape);
    Present(2);
    ClearKeys();
    EXPECT_EQ(KeyPressed(Space), 0);
    EXPECT_EQ(KeyPressed(Escape), 0);
    EXPECT_EQ(KeyHeld(Space), 0);
    // The key still down sends repeats, which are no new press.
    harness::KeyDownAt(3, Space);
    // Without this up, the down at 5 would be one more repeat and the count below would stay 0.
    harness::KeyUpAt(4, Space);
    harness::KeyDownAt(5, Space);
    Present(4);
    EXPECT_EQ(KeyPressed(Space), 1);
    EXPECT_EQ(KeyHeld(Space), 1);
}

TEST_F(Keys, WaitAnyKeyForgetsEarlierPressesAndEndsOnTheNextOne) {
    harness::TapAt(0, Space);
    harness::KeyDownAt(1, Escape);
    harness::KeyDownAt(50, Escape);  // a repeat: does not end the wait
    harness::KeyDownAt(60, LetterA);
    harness::KeyUpAt(70, LetterA);
    Present(2);
    // The wait runs the script on from frame 2, passes the repeat at 50 and stops at 60, leaving
    // the key-up at 70 still to come.
    WaitAnyKey();
    EXPECT_EQ(KeyPressed(Space), 0);
    EXPECT_EQ(KeyPressed(Escape), 0);
    EXPECT_EQ(KeyPressed(LetterA), 1);  // the press that ended the wait
    EXPECT_EQ(KeyHeld(LetterA), 1);
    EXPECT_EQ(harness::PresentedFrames(), 2);  // waiting presents nothing
    Present(1);
    EXPECT_EQ(KeyHeld(LetterA), 1);  // its key-up still comes at frame 70
    // That makes 73 frames, past the key-up at 70, so the script is now used up and another wait
    // has nothing to end it.
    Present(70);
    EXPECT_EQ(KeyHeld(LetterA), 0);
    EXPECT_THROW(WaitAnyKey(), harness::ScriptExhausted);
}

TEST_F(Keys, WaitAnyKeyWithNothingScriptedThrowsInsteadOfHanging) {
    // A tap at frame 0 is due before anything is presented, so it counts as an earlier press and
    // cannot end the wait.
    harness::TapAt(0, Space);
    EXPECT_THROW(WaitAnyKey(), harness::ScriptExhausted);
}

TEST_F(Keys, HookSeesEachFrameAndMayPressKeysLater) {
    std::vector<int> frames;
    harness::OnPresent([&](int frame) {
        frames.push_back(frame);
        // Set from inside the hook during frame 1, the tap falls due at 3, once frames 0, 1 and 2
        // are out.
        if (frame == 1) harness::TapAt(frame + 2, Space);
    });
    int seenAt = -1;
    for (int i = 0; i < 6 && seenAt < 0; i++) {
        // The key is read before presenting, and the pass that sees it still presents, which is
        // why the hook's list ends with frame 3.
        if (KeyPressed(Space)) seenAt = harness::PresentedFrames();
        PresentFrame(1);
    }
    EXPECT_EQ(seenAt, 3);
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3}));
}

TEST(Harness, PresentingPastTheFrameLimitThrows) {
    harness::Options options;
    options.maxFrames = 5;
    harness::Start(options);
    for (int i = 0; i < 5; i++) PresentFrame(-1);
    EXPECT_THROW(PresentFrame(-1), harness::ScriptExhausted);
    harness::Stop();
}

TEST(Harness, StartForgetsTheKeysAndHooksOfTheRunBefore) {
    harness::Start();
    int calls = 0;
    harness::OnPresent([&](int) { calls++; });
    harness::TapAt(0, Space);
    harness::KeyDownAt(3, Escape);
    // Starts again with no Stop in between; four frames are then presented so that the old
    // key-down at 3 would have come due.
    harness::Start();
    PresentFrame(-1);
    PresentFrame(-1);
    PresentFrame(-1);
    PresentFrame(-1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(KeyPressed(Space), 0);
    EXPECT_EQ(KeyHeld(Escape), 0);
    EXPECT_EQ(harness::PresentedFrames(), 4);
    harness::Stop();
}

}  // namespace
