// The title screen run headless from the program's start: the pace of the
// highlight and its ticks, which presses take which entry, Escape, and the
// held quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "front_script.h"
#include "harness_fixture.h"
#include "media_harness.h"
#include "paths.h"
#include "screens.h"

namespace {

class Title : public HarnessTest {};

// A game has started once the shuffle noise plays; it follows the press's
// title frame and the 21 frames of the wipe down to the board.
constexpr int GameStartsAfterPress = 1 + WipeFrames;

void StopAtFirstShuffleFrame() {
    harness::OnPresent([](int) {
        if (!SoundFrames("incbin::shuffle.ogg").empty()) throw StopRun{};
    });
}

TEST_F(Title, HighlightMovesEvery100FramesWithATickBeforeEachMove) {
    const int lastFrame = 3400;
    StartProgramIn(SourcePath(""), false, TitleFrame(lastFrame) + 10);
    DismissSplashes();
    harness::KeyDownAt(TitleFrame(lastFrame), 27);
    ASSERT_EQ(RunProgram(), RunEnd::Exited);

    // The first tick comes one frame before play gives way to options; then
    // one every 100 frames, until the counter wraps from 6000 back to 600 and
    // play stays lit one frame longer.
    std::vector<int> expected;
    for (int n = 249; n <= 3149; n += 100) expected.push_back(TitleFrame(n));
    expected.push_back(TitleFrame(3250));
    expected.push_back(TitleFrame(3350));
    EXPECT_EQ(MenuTickFrames(), expected);
    EXPECT_EQ(SoundFrames("incbin::tick.ogg"), expected) << "every tick here is at rate 1.2";
}

// Which title frames take play. Nothing is lit in frames 0 to 50 and a press
// there is used up, not kept for later; play is lit from frame 51 to 249,
// before it has slid onto the screen. Where the counter wraps, play stays lit
// from frame 3150 to 3250 and options follows.
struct SpacePress {
    int titleFrame;
    bool startsGame;
};

// Named in test listings by its frame rather than by its bytes.
void PrintTo(const SpacePress& press, std::ostream* out) { *out << "title frame " << press.titleFrame; }

class TitleSpace : public Title, public ::testing::WithParamInterface<SpacePress> {};

TEST_P(TitleSpace, TakesPlayOnlyWhileItIsLit) {
    const SpacePress& press = GetParam();
    // Play stays lit up to frame 249: a press kept from earlier would show by then.
    const int lookUntil = std::max(press.titleFrame, 249);
    StartProgramIn(SourcePath(""), false, TitleFrame(lookUntil) + GameStartsAfterPress + 5);
    StopAtFirstShuffleFrame();
    DismissSplashes();
    harness::TapAt(TitleFrame(press.titleFrame), 32);

    RunEnd end = RunProgram();

    if (press.startsGame) {
        EXPECT_EQ(end, RunEnd::Stopped);
        EXPECT_EQ(SoundFrames("incbin::shuffle.ogg"),
                  std::vector<int>{TitleFrame(press.titleFrame) + GameStartsAfterPress});
    } else {
        EXPECT_EQ(end, RunEnd::Exhausted);
        EXPECT_TRUE(SoundFrames("incbin::shuffle.ogg").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Title, TitleSpace,
                         ::testing::Values(SpacePress{0, false}, SpacePress{50, false},
                                           SpacePress{51, true}, SpacePress{249, true},
                                           SpacePress{250, false}, SpacePress{3150, true},
                                           SpacePress{3151, true}, SpacePress{3250, true},
                                           SpacePress{3251, false}));

// Escape ends the program from any title frame, before that frame is drawn.
// One pressed while the intro is on the display is forgotten, even during its
// last frame, which ends in forgetting every press.
struct EscapePress {
    int frame;
    RunEnd end;
    int framesPresented;
};

// Named in test listings by its frame rather than by its bytes.
void PrintTo(const EscapePress& press, std::ostream* out) { *out << "frame " << press.frame; }

class TitleEscape : public Title, public ::testing::WithParamInterface<EscapePress> {};

TEST_P(TitleEscape, EndsTheProgramAtOnce) {
    const EscapePress& press = GetParam();
    StartProgramIn(SourcePath(""), false, TitleFrame(20));
    DismissSplashes();
    harness::TapAt(press.frame, 27);

    EXPECT_EQ(RunProgram(), press.end);
    EXPECT_EQ(harness::PresentedFrames(), press.framesPresented);
    EXPECT_TRUE(harness::Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Title, TitleEscape,
    ::testing::Values(EscapePress{TitleFrame(1), RunEnd::Exited, TitleFrame(1)},
                      EscapePress{TitleFrame(7), RunEnd::Exited, TitleFrame(7)},
                      EscapePress{TitleFrame(0), RunEnd::Exhausted, TitleFrame(20)},
                      EscapePress{SplashFrames + 20, RunEnd::Exhausted, TitleFrame(20)}));

// ---- The quit confirmation ----

// Quit is lit in title frames 350 to 449 the first time round.
constexpr int QuitPress = 360;
constexpr int FirstPanelFrame = TitleFrame(QuitPress) + 1;
// The panel's area, 512 x 64 about the centre; the bar fills it from the left
// and never reaches its last two columns.
constexpr int PanelX = 64, PanelY = 208, PanelW = 512, PanelH = 64, BarRow = 240;

// What each frame from the quit press on shows where the panel goes.
struct PanelRecord {
    std::vector<int> frames;
    std::vector<std::vector<uint32_t>> lastColumns;  // the panel's last two columns
    std::vector<std::vector<uint32_t>> barRows;      // its row 240 across

    void Watch(int from, int to) {
        harness::OnPresent([this, from, to](int frame) {
            if (frame < from || frame > to) return;
            frames.push_back(frame);
            std::vector<uint32_t> columns, row;
            for (int y = PanelY; y < PanelY + PanelH; y++) {
                columns.push_back(harness::Pixel(PanelX + PanelW - 2, y));
                columns.push_back(harness::Pixel(PanelX + PanelW - 1, y));
            }
            for (int x = PanelX; x < PanelX + PanelW; x++) row.push_back(harness::Pixel(x, BarRow));
            lastColumns.push_back(columns);
            barRows.push_back(row);
        });
    }

    // After the run: the bare panel, opaque, looks the same over anything.
    void Classify() {
        Capture bare = DrawnAt(0, [] { DrawImageFrame(ConfirmQuitImage, 320, 240, 0); });
        std::vector<uint32_t> columns;
        for (int y = PanelY; y < PanelY + PanelH; y++) {
            columns.push_back(bare.At(PanelX + PanelW - 2, y));
            columns.push_back(bare.At(PanelX + PanelW - 1, y));
        }
        for (int x = PanelX; x < PanelX + PanelW; x++) bareRow.push_back(bare.At(x, BarRow));
        for (size_t i = 0; i < frames.size(); i++) {
            if (lastColumns[i] == columns) panelAt.push_back(i);
        }
    }

    // Columns the bar covers differ from the bare panel; the rest match it.
    int BarWidth(size_t index) const {
        int width = 0;
        while (width < PanelW && barRows[index][width] != bareRow[width]) width++;
        for (int x = width; x < PanelW - 2; x++) {
            if (barRows[index][x] != bareRow[x]) return -1;  // not one bar from the left
        }
        return width;
    }

    std::vector<int> PanelFrames() const {
        std::vector<int> shown;
        for (size_t i : panelAt) shown.push_back(frames[i]);
        return shown;
    }

    std::vector<uint32_t> bareRow;
    std::vector<size_t> panelAt;
};

// How long the panel stays up for a hold of each length, read from the
// frames presented: the title's counter stands still behind the panel, so
// the tick before play is lit again comes later by exactly the panel's frames.
struct Hold {
    int heldFrames;  // from the press to the release
    int panelFrames;
    bool ends;
};

// Named in test listings by its hold rather than by its bytes.
void PrintTo(const Hold& hold, std::ostream* out) {
    *out << "held " << hold.heldFrames << (hold.heldFrames == 1 ? " frame" : " frames");
}

class QuitHold : public Title, public ::testing::WithParamInterface<Hold> {};

TEST_P(QuitHold, ReturnsOnReleaseOrEndsAfter103Frames) {
    const Hold& hold = GetParam();
    StartProgramIn(SourcePath(""), false, TitleFrame(449) + 110);
    DismissSplashes();
    harness::KeyDownAt(TitleFrame(QuitPress), 32);
    harness::KeyUpAt(TitleFrame(QuitPress) + hold.heldFrames, 32);

    RunEnd end = RunProgram();

    if (hold.ends) {
        EXPECT_EQ(end, RunEnd::Exited);
        EXPECT_EQ(harness::PresentedFrames(), FirstPanelFrame + hold.panelFrames);
        EXPECT_EQ(MenuTickFrames(), (std::vector<int>{TitleFrame(249), TitleFrame(349)}));
    } else {
        EXPECT_EQ(end, RunEnd::Exhausted);
        std::vector<int> ticks = MenuTickFrames();
        ticks.resize(std::min<size_t>(ticks.size(), 3));
        EXPECT_EQ(ticks, (std::vector<int>{TitleFrame(249), TitleFrame(349), TitleFrame(449) + hold.panelFrames}));
    }
}

INSTANTIATE_TEST_SUITE_P(Title, QuitHold,
                         ::testing::Values(Hold{1, 1, false}, Hold{2, 1, false},
                                           Hold{50, 49, false}, Hold{103, 102, false},
                                           Hold{104, 103, true}, Hold{400, 103, true}));

// Escape is not looked at while the quit panel is up, but a press made then
// is kept: the first title frame after the panel ends the program before
// drawing anything. So the run ends with the panel's last frame, neither
// sooner (Escape seen during the hold) nor a title frame later.
struct EscapeDuringQuit {
    const char* name;
    int heldFrames;      // Space, from the press on quit to the release
    int escapeAfter;     // Escape tapped this many frames into the panel
    int escapeHeldFrames;
    int panelFrames;
};

// Named in test listings by its name rather than by its bytes.
void PrintTo(const EscapeDuringQuit& row, std::ostream* out) { *out << row.name; }

class QuitEscape : public Title, public ::testing::WithParamInterface<EscapeDuringQuit> {};

TEST_P(QuitEscape, IsKeptAndEndsTheProgramInTheNextTitleFrame) {
    const EscapeDuringQuit& row = GetParam();
    StartProgramIn(SourcePath(""), false, TitleFrame(449) + 110);
    DismissSplashes();
    harness::KeyDownAt(TitleFrame(QuitPress), 32);
    harness::KeyUpAt(TitleFrame(QuitPress) + row.heldFrames, 32);
    harness::TapAt(FirstPanelFrame + row.escapeAfter, 27, row.escapeHeldFrames);

    EXPECT_EQ(RunProgram(), RunEnd::Exited);
    EXPECT_EQ(harness::PresentedFrames(), FirstPanelFrame + row.panelFrames);
    EXPECT_TRUE(harness::Messages().empty());
    // The title's ticks before options and before quit, and none after.
    EXPECT_EQ(MenuTickFrames(), (std::vector<int>{TitleFrame(249), TitleFrame(349)}));
}

INSTANTIATE_TEST_SUITE_P(
    Title, QuitEscape,
    ::testing::Values(EscapeDuringQuit{"TappedMidHold", 50, 20, 1, 49},
                      EscapeDuringQuit{"HeldUntilAfterTheRelease", 50, 10, 60, 49},
                      EscapeDuringQuit{"InTheOnlyPanelFrameOfATap", 2, 0, 1, 1},
                      EscapeDuringQuit{"InTheLastPanelFrame", 103, 101, 1, 102}),
    [](const ::testing::TestParamInfo<EscapeDuringQuit>& info) { return std::string(info.param.name); });

// What the panel shows: a tap puts it up for one frame with an empty bar, and
// while quit is still lit the next tap puts it up again; a hold fills the bar
// 5 pixels a frame and darkens the title behind it, until the program ends.
TEST_F(Title, QuitPanelFillsItsBarWhileHeld) {
    const int secondTap = TitleFrame(QuitPress) + 10;  // title frame 369: quit still lit
    const int hold = secondTap + 10;                   // title frame 378
    PanelRecord record;
    Capture secondHoldFrame;
    StartProgramIn(SourcePath(""), true, hold + 120, FramesFrom(TitleFrame(QuitPress) - 1));
    record.Watch(TitleFrame(QuitPress) - 1, hold + 110);
    harness::OnPresent([&](int frame) {
        if (frame == hold + 2) secondHoldFrame = CaptureFrame(frame);
    });
    DismissSplashes();
    harness::TapAt(TitleFrame(QuitPress), 32);
    harness::TapAt(secondTap, 32);
    harness::KeyDownAt(hold, 32);

    ASSERT_EQ(RunProgram(), RunEnd::Exited);
    EXPECT_EQ(harness::PresentedFrames(), hold + 1 + 103);
    record.Classify();

    std::vector<int> expected = {FirstPanelFrame, secondTap + 1};
    for (int i = 0; i < 103; i++) expected.push_back(hold + 1 + i);
    ASSERT_EQ(record.PanelFrames(), expected);
    EXPECT_EQ(record.BarWidth(record.panelAt[0]), 0);
    EXPECT_EQ(record.BarWidth(record.panelAt[1]), 0);
    for (int i = 0; i < 103; i++) {
        EXPECT_EQ(record.BarWidth(record.panelAt[2 + i]), 5 * i) << "hold frame " << i;
    }

    // From the second frame of a hold the title behind the panel is drawn at
    // the bar's half alpha: the corner, where only the background shows, is
    // half as bright as the plain title screen at the same moment.
    ASSERT_FALSE(secondHoldFrame.pixels.empty());
    Capture title = DrawnAt(secondHoldFrame.millis, [] { DrawTitleScreen(); });
    for (int y = 0; y < 40; y += 4) {
        for (int x = 600; x < 640; x += 4) {
            uint32_t full = title.At(x, y), half = secondHoldFrame.At(x, y);
            for (int shift : {16, 8, 0}) {
                int f = (full >> shift) & 255, h = (half >> shift) & 255;
                ASSERT_NEAR(h, f / 2, 2) << "x " << x << " y " << y;
            }
        }
    }
}

// After the options screen the title carries on where it was: options is
// still lit, and a press opens the options again rather than anything else.
TEST_F(Title, ReturnsFromOptionsWithOptionsStillLit) {
    const int optionsFrame0 = TitleFrame(260) + 1 + WipeFrames;
    const int titleResumes = optionsFrame0 + 1 + WipeFrames;  // title frame 261
    const int secondPress = titleResumes + (300 - 261);       // title frame 300
    const int secondOptionsFrame0 = secondPress + 1 + WipeFrames;
    StartProgramIn(SourcePath(""), false, secondOptionsFrame0 + 120);
    DismissSplashes();
    harness::TapAt(TitleFrame(260), 32);
    harness::TapAt(optionsFrame0, 27);
    harness::TapAt(secondPress, 32);

    EXPECT_EQ(RunProgram(), RunEnd::Exhausted);

    // The title's own tick at frame 249, then the options screen's first,
    // 99 frames into its second visit; the title's next tick (at 349) never
    // comes, and no game or panel starts.
    EXPECT_EQ(MenuTickFrames(), (std::vector<int>{TitleFrame(249), secondOptionsFrame0 + 99}));
    EXPECT_TRUE(SoundFrames("incbin::shuffle.ogg").empty());
}

}  // namespace
