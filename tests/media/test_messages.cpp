// Messages where the system has no box to show them in, and the status the
// program ends with, under the harness.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness_fixture.h"
#include "media.h"
#include "media_harness.h"

namespace {

class MessageWithoutBox : public HarnessTest {
protected:
    void SetUp() override {
        harness::Options options;
        options.messageBoxShows = false;
        options.recordDraws = true;
        harness::Start(options);
        OpenDisplay(640, 480, 32, 60, 0);
    }
};

struct Lit {
    int count = 0;
    int left = 640, right = -1, top = 480, bottom = -1;
    bool onlyWhite = true;  // every pixel not black is white
};

Lit LitPixels() {
    Lit lit;
    for (int y = 0; y < 480; y++) {
        for (int x = 0; x < 640; x++) {
            uint32_t p = harness::Pixel(x, y);
            if (p == 0) continue;
            lit.count++;
            lit.onlyWhite = lit.onlyWhite && p == 0xFFFFFF;
            lit.left = std::min(lit.left, x);
            lit.right = std::max(lit.right, x);
            lit.top = std::min(lit.top, y);
            lit.bottom = std::max(lit.bottom, y);
        }
    }
    return lit;
}

// Any key ends the message, Escape too; the frames before it show the text
// white on black in the middle of the screen.
TEST_F(MessageWithoutBox, StaysOnScreenUntilAnyKey) {
    for (int key : {int('a'), EscapeKey, SpaceKey}) {
        harness::Start([] {
            harness::Options options;
            options.messageBoxShows = false;
            return options;
        }());
        OpenDisplay(640, 480, 32, 60, 0);
        Lit seen;
        harness::OnPresent([&](int frame) {
            if (frame == 3) seen = LitPixels();
        });
        harness::TapAt(40, key);
        ShowMessage("images\\05.jpg is missing.", 1);
        EXPECT_EQ(harness::Messages(), std::vector<std::string>{"images\\05.jpg is missing."}) << key;
        EXPECT_EQ(harness::PresentedFrames(), 40) << "ended by key " << key;
        // 25 characters of 8 pixels, centred: x 220 to 419; one line of 16 rows about y 240.
        EXPECT_GT(seen.count, 200) << key;
        EXPECT_TRUE(seen.onlyWhite) << key;
        EXPECT_GE(seen.left, 220) << key;
        EXPECT_LE(seen.right, 419) << key;
        EXPECT_LE(seen.left, 230) << key;
        EXPECT_GE(seen.right, 405) << key;
        EXPECT_GE(seen.top, 232) << key;
        EXPECT_LE(seen.bottom, 248) << key;
    }
}

TEST_F(MessageWithoutBox, GoesAfterThirtySecondsWithoutAKey) {
    uint32_t before = harness::VirtualMillis();
    ShowMessage("nobody is there", 1);
    uint32_t shown = harness::VirtualMillis() - before;
    EXPECT_GE(shown, 30000u);
    EXPECT_LT(shown, 30050u);
}

TEST_F(MessageWithoutBox, LongTextIsWrappedBetweenWordsInsideTheScreen) {
    std::string text;
    for (int i = 0; text.size() < 300; i++) text += "word" + std::to_string(i) + " ";
    text += "end.";
    harness::TapAt(2, SpaceKey);
    ShowMessage(text.c_str(), 0);
    std::vector<std::string> lines;
    for (const harness::DrawCall& call : harness::DrawCalls()) {
        if (call.kind != harness::DrawCall::Text || call.frame != 0) continue;
        lines.push_back(call.source);
        int width = StringWidth(call.source.c_str());
        EXPECT_GE(call.x, 8) << call.source;
        EXPECT_LE(call.x + width, 632) << call.source;
        EXPECT_NEAR(call.x + width / 2.0, 320, 4) << call.source;
        EXPECT_EQ(call.r + call.g + call.b, 3 * 255);
    }
    ASSERT_GE(lines.size(), 4u);
    std::string joined;
    for (const std::string& line : lines) joined += (joined.empty() ? "" : " ") + line;
    EXPECT_EQ(joined, text);  // every word kept, none cut, in order
}

// A line break in the text starts a new line on the screen, as it does in
// the system's box: the missing picture's name, then why, each on its own.
TEST_F(MessageWithoutBox, LineBreaksStartNewLines) {
    harness::TapAt(2, SpaceKey);
    ShowMessage("images\\05.jpg is missing.\nThe file is not a PNG or JPEG picture.", 1);
    std::vector<std::string> lines;
    std::vector<double> tops;
    for (const harness::DrawCall& call : harness::DrawCalls()) {
        if (call.kind != harness::DrawCall::Text || call.frame != 0) continue;
        lines.push_back(call.source);
        tops.push_back(call.y);
    }
    ASSERT_EQ(lines, (std::vector<std::string>{"images\\05.jpg is missing.", "The file is not a PNG or JPEG picture."}));
    EXPECT_GT(tops[1], tops[0] + 15);
}

// The game's drawing state is its own: what it draws after the message is
// drawn as before.
TEST_F(MessageWithoutBox, LeavesTheGamesDrawingStateAsItWas) {
    SetDrawColor(200, 0, 0);
    SetClipRect(100, 100, 50, 50);
    SetDrawOrigin(10, 10);
    harness::TapAt(2, SpaceKey);
    ShowMessage("a message", 0);
    ClearKeys();
    SetClipRect(0, 0, 640, 480);
    ClearScreen();
    SetClipRect(100, 100, 50, 50);
    FillRect(0, 0, 640, 480);
    harness::OnPresent([](int) {
        EXPECT_EQ(harness::Pixel(120, 120), 0xC80000u);
        EXPECT_EQ(harness::Pixel(105, 105), 0xC80000u);
        EXPECT_EQ(harness::Pixel(99, 120), 0u);  // outside the clip
        EXPECT_EQ(harness::Pixel(320, 240), 0u);
    });
    PresentFrame(1);
}

class ProgramEnd : public StartedHarnessTest {};

TEST_F(ProgramEnd, CarriesTheStatusItWasGiven) {
    struct Case {
        int given;
        int expected;
    };
    for (Case c : {Case{-1, 0}, Case{1, 1}, Case{0, 0}}) {
        int status = -99;
        try {
            if (c.given < 0) ExitProgram();
            ExitProgram(c.given);
        } catch (const harness::ProgramExited& exited) {
            status = exited.status;
        }
        EXPECT_EQ(status, c.expected) << c.given;
    }
}

TEST_F(ProgramEnd, ABoxThatShowsTakesNoFrames) {
    ShowMessage("shown in a box", 1);
    EXPECT_EQ(harness::PresentedFrames(), 0);
    EXPECT_EQ(harness::Messages().size(), 1u);
}

}  // namespace
