// The switch: which inputs act as Space, for presses and holds alike, how
// two inputs down together make one press, presses that come too soon after
// a release, and splash screens dismissed by a click.
#include <gtest/gtest.h>

#include <string>

#include "carer_options.h"
#include "media.h"
#include "media_harness.h"

namespace {

constexpr int Space = 32, Escape = 27, Return = 13;

class Switch : public CarerOptionsTest {
protected:
    void SetUp() override {
        harness::Start();
        OpenDisplay(640, 480, 32, 60, 0);
    }
    void Present(int frames) {
        for (int i = 0; i < frames; i++) PresentFrame(-1);
    }
    // Presses of the switch seen frame by frame over `frames` frames, and
    // the frames during which it was held.
    struct Seen {
        int presses = 0;
        int heldFrames = 0;
    };
    Seen Watch(int frames) {
        Seen seen;
        for (int i = 0; i < frames; i++) {
            seen.presses += KeyPressed(Space);
            seen.heldFrames += KeyHeld(Space);
            PresentFrame(-1);
        }
        return seen;
    }
};

// Each kind of input, with the switch made of different lists: an input
// counts, press and hold, only when it is listed. Each is down for 5 frames.
struct InputCase {
    const char* name;
    const char* switchList;
    const char* input;  // space, return, keypad-enter, click, pad, touch
    int presses;
};

// Named in test listings by its name rather than by its bytes.
void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

class SwitchInput : public Switch, public ::testing::WithParamInterface<InputCase> {};

TEST_P(SwitchInput, CountsAsSpaceOnlyWhenListed) {
    const InputCase& c = GetParam();
    UseCommandLine({std::string("--switch=") + c.switchList});
    std::string input = c.input;
    int pad = input == "pad" ? PlugInPadAt(1) : -1;
    if (input == "space") harness::TapAt(4, Space, 5);
    if (input == "return") harness::TapAt(4, Return, 5);
    if (input == "keypad-enter") harness::TapAt(4, 0x40000058, 5);  // SDLK_KP_ENTER
    if (input == "click") ClickAt(4, 5);
    if (input == "pad") PadButtonAt(pad, 4, 2, 5);
    if (input == "touch") TouchAt(4, 5);

    Seen seen = Watch(12);
    EXPECT_EQ(seen.presses, c.presses);
    EXPECT_EQ(seen.heldFrames, 5 * c.presses);
    EXPECT_EQ(KeyPressed(Return), 0) << "a switch input is the switch, not a key of its own";
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SwitchInput,
    ::testing::Values(InputCase{"SpaceByDefault", "space", "space", 1},
                      InputCase{"ReturnDoesNothingWithoutEnter", "space", "return", 0},
                      InputCase{"ReturnWithEnter", "space,enter", "return", 1},
                      InputCase{"KeypadEnterWithEnter", "enter", "keypad-enter", 1},
                      InputCase{"SpaceLeftOutOfTheList", "enter,mouse", "space", 0},
                      InputCase{"ClickWithMouse", "mouse", "click", 1},
                      InputCase{"ClickWithoutMouse", "space,enter", "click", 0},
                      InputCase{"PadButtonPluggedInDuringTheRun", "joystick", "pad", 1},
                      InputCase{"PadButtonWithoutJoystick", "space,mouse", "pad", 0},
                      InputCase{"TouchWithTouch", "touch", "touch", 1},
                      InputCase{"TouchWithoutTouch", "space,mouse,joystick", "touch", 0}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

// A key, a click and a pad button overlapping: one press, held from the
// first down to the last up.
TEST_F(Switch, InputsDownTogetherAreOnePressHeldUntilTheLastLetsGo) {
    UseCommandLine({"--switch=space,mouse,joystick"});
    int pad = PlugInPadAt(0);
    harness::KeyDownAt(3, Space);  // 3 .. 6
    harness::KeyUpAt(6, Space);
    ClickAt(5, 4);                 // 5 .. 9
    PadButtonAt(pad, 8, 0, 4);     // 8 .. 12
    Seen seen = Watch(16);
    EXPECT_EQ(seen.presses, 1);
    EXPECT_EQ(seen.heldFrames, 12 - 3);
}

// A second finger put down while the first is still down is no new press;
// the switch is held until the last finger lifts. A touch and the click a
// system makes of it are one press too.
TEST_F(Switch, FingersDownTogetherAreOnePress) {
    UseCommandLine({"--switch=touch,mouse"});
    TouchAt(3, 5, 0);  // 3 .. 8
    TouchAt(6, 6, 1);  // 6 .. 12
    ClickAt(3, 5);     // 3 .. 8
    TouchAt(16, 2, 0);  // a new press after all have lifted
    Seen seen = Watch(20);
    EXPECT_EQ(seen.presses, 2);
    EXPECT_EQ(seen.heldFrames, (12 - 3) + 2);
}

// Escape stays the carer's way out whatever the switch is made of, and is
// never the switch.
TEST_F(Switch, EscapeIsNeverTheSwitch) {
    UseCommandLine({"--switch=space,enter,mouse,joystick"});
    harness::TapAt(2, Escape);
    Present(4);
    EXPECT_EQ(KeyPressed(Space), 0);
    EXPECT_EQ(KeyPressed(Escape), 1);
}

// A press that begins less than the given time after the switch was let go
// is ignored, hold and all; the time is measured from each release, that of
// an ignored press included. Frames here last 16 or 17 ms.
struct RepeatCase {
    int ignoreMs;
    int secondTapAfter;  // frames after the first tap's release
    int presses;
};

// Named in test listings, and in the cases' names, by what it does rather
// than by its bytes.
void PrintTo(const RepeatCase& c, std::ostream* out) {
    *out << "Ignore" << c.ignoreMs << "msTapAgainAfter" << c.secondTapAfter << "Frames";
}

class IgnoreRepeat : public Switch, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(IgnoreRepeat, PressTooSoonAfterAReleaseIsIgnored) {
    const RepeatCase& c = GetParam();
    UseCommandLine({"--ignore-repeat=" + std::to_string(c.ignoreMs)});
    harness::TapAt(2, Space, 3);  // let go at frame 5
    harness::TapAt(5 + c.secondTapAfter, Space, 4);
    Seen seen = Watch(5 + c.secondTapAfter + 10);
    EXPECT_EQ(seen.presses, c.presses);
    EXPECT_EQ(seen.heldFrames, c.presses == 2 ? 3 + 4 : 3) << "an ignored press is not held either";
}

INSTANTIATE_TEST_SUITE_P(Times, IgnoreRepeat,
                         ::testing::Values(RepeatCase{0, 1, 2}, RepeatCase{300, 10, 1}, RepeatCase{300, 17, 1},
                                           RepeatCase{300, 19, 2}, RepeatCase{2000, 100, 1},
                                           RepeatCase{2000, 121, 2}),
                         ::testing::PrintToStringParamName());

TEST_F(Switch, ABouncingContactStaysIgnoredUntilItSettles) {
    UseCommandLine({"--ignore-repeat=100"});
    harness::TapAt(1, Space, 2);  // the real press, let go at 3
    // Chatter: each bounce begins within 100 ms of the last release.
    harness::TapAt(6, Space, 1);
    harness::TapAt(10, Space, 1);
    harness::TapAt(14, Space, 1);
    harness::TapAt(30, Space, 2);  // a new press, 16 frames after the last bounce
    Seen seen = Watch(40);
    EXPECT_EQ(seen.presses, 2);
}

// A switch that is a mouse or a pad must get past the splash screens too:
// the player has nothing else. An input that is not the switch does not.
TEST_F(Switch, ClickOrPadButtonEndsWaitAnyKeyWhenItIsTheSwitch) {
    UseCommandLine({"--switch=mouse,joystick"});
    int pad = PlugInPadAt(0);
    ClickAt(3);
    Present(3);
    WaitAnyKey();  // the click is on SDL's queue when the wait begins
    EXPECT_EQ(harness::PresentedFrames(), 3);
    PadButtonAt(pad, 8, 1);
    Present(5);
    WaitAnyKey();
    EXPECT_EQ(harness::PresentedFrames(), 8);
}

TEST_F(Switch, TouchEndsWaitAnyKeyOnlyWhenItIsTheSwitch) {
    UseCommandLine({"--switch=touch"});
    TouchAt(3);
    Present(3);
    WaitAnyKey();
    EXPECT_EQ(harness::PresentedFrames(), 3);
    UseCommandLine({"--switch=space,mouse"});
    TouchAt(6);
    Present(3);
    EXPECT_THROW(WaitAnyKey(), harness::ScriptExhausted);
}

TEST_F(Switch, ClickDoesNotEndWaitAnyKeyWhenItIsNotTheSwitch) {
    UseCommandLine({"--switch=space"});
    ClickAt(3);
    Present(3);
    EXPECT_THROW(WaitAnyKey(), harness::ScriptExhausted);
}

}  // namespace
