// The three wipes, run headless from the program's start: 21 frames each,
// the first showing only the screen left and the last only the screen
// entered, and in between the entering screen covering the expected part of
// the display. Each frame is compared with the plain screens drawn at the
// same clock reading, since the backgrounds turn with the clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "front_script.h"
#include "harness_fixture.h"
#include "media_harness.h"
#include "paths.h"
#include "puzzle.h"
#include "screens.h"

namespace {

class Wipes : public HarnessTest {
protected:
    // Captures the 21 frames presented from `first` on, then stops the run.
    void RecordWipe(int first) {
        StartProgramIn(SourcePath(""), true, first + 100, FramesFrom(first));
        harness::OnPresent([this, first](int frame) {
            if (frame < first) return;
            frames.push_back(CaptureFrame(frame));
            if (frame == first + WipeFrames - 1) throw StopRun{};
        });
        DismissSplashes();
    }

    // For each frame: the screen on top, moved by its shift at that step,
    // and the screen underneath wherever the top screen is not.
    void CheckFrames(const std::function<void()>& drawUnder, const std::function<void()>& drawTop,
                     const std::function<void(int step, int& dx, int& dy)>& shiftAt) {
        ASSERT_EQ(frames.size(), static_cast<size_t>(WipeFrames));
        for (int step = 0; step < WipeFrames; step++) {
            const Capture& frame = frames[step];
            Capture under = DrawnAt(frame.millis, drawUnder);
            Capture top = DrawnAt(frame.millis, drawTop);
            int dx = 0, dy = 0;
            shiftAt(step, dx, dy);
            long wrongUnder = 0, wrongTop = 0;
            for (int y = 0; y < 480; y++) {
                for (int x = 0; x < 640; x++) {
                    int tx = x - dx, ty = y - dy;
                    bool covered = tx >= 0 && tx < 640 && ty >= 0 && ty < 480;
                    if (covered) {
                        wrongTop += frame.At(x, y) != top.At(tx, ty);
                    } else {
                        wrongUnder += frame.At(x, y) != under.At(x, y);
                    }
                }
            }
            EXPECT_EQ(wrongUnder, 0) << "step " << step << ": the screen underneath is disturbed";
            EXPECT_EQ(wrongTop, 0) << "step " << step << ": the entering screen is not where it belongs";
            // The ends of the wipe show one screen alone.
            if (dx == 0 && dy == 0) {
                EXPECT_TRUE(SameArea(frame, top, 0, 0, 640, 480)) << "step " << step;
            }
            if (dx >= 640 || dy >= 480 || dy <= -480) {
                EXPECT_TRUE(SameArea(frame, under, 0, 0, 640, 480)) << "step " << step;
            }
        }
        // Each frame moves on by a step: no two alike.
        for (int step = 1; step < WipeFrames; step++) {
            EXPECT_GT(DifferingShare(frames[step - 1], frames[step], 0, 0, 640, 480), 0.01);
        }
    }

    std::vector<Capture> frames;
};

// Play is lit in title frames 51 to 249 (options at OptionsPress).

TEST_F(Wipes, OptionsComeInFromTheRight) {
    RecordWipe(TitleFrame(OptionsPress) + 1);
    harness::TapAt(TitleFrame(OptionsPress), 32);
    ASSERT_EQ(RunProgram(), RunEnd::Stopped);

    // The options screen's left edge is off the display in the first frame,
    // so it shows the title alone; it covers all of the last.
    CheckFrames(DrawTitleScreen, DrawOptionsScreen,
                [](int step, int& dx, int& dy) { dx = 32 * (20 - step), dy = 0; });
}

TEST_F(Wipes, TitleRisesFromTheBottom) {
    // The grid-size row is lit, so the rows are not as on entry. Escape is
    // asked for after the frame is presented: one due at options frame 105
    // is seen by frame 104, and the wipe follows it.
    const int escape = 105;
    RecordWipe(OptionsFrame(escape));
    harness::TapAt(TitleFrame(OptionsPress), 32);
    harness::TapAt(OptionsFrame(escape), 27);
    ASSERT_EQ(RunProgram(), RunEnd::Stopped);

    CheckFrames(DrawOptionsScreen, DrawTitleScreen,
                [](int step, int& dx, int& dy) { dx = 0, dy = 24 * (20 - step); });
}

TEST_F(Wipes, TitleLeavesThroughTheTopUncoveringTheSolvedBoard) {
    const int play = 51;  // the first frame play is lit
    RecordWipe(TitleFrame(play) + 1);
    harness::TapAt(TitleFrame(play), 32);
    ASSERT_EQ(RunProgram(), RunEnd::Stopped);

    // The first frame shows the title alone, the last the board alone: the
    // board before any shuffling, in home order.
    CheckFrames(DrawBoard, DrawTitleScreen, [](int step, int& dx, int& dy) { dx = 0, dy = -24 * step; });
}

// Left behind by a wipe, the top screen's clip or origin would hide the next
// screen: the shuffle's first frame must show the board with one slide made.
TEST_F(Wipes, TheScreenAfterAWipeIsDrawnWhole) {
    const int play = 51;
    const int lastWipeFrame = TitleFrame(play) + WipeFrames;
    Capture last, next;
    StartProgramIn(SourcePath(""), true, lastWipeFrame + 50, FramesFrom(lastWipeFrame));
    harness::OnPresent([&](int frame) {
        if (frame == lastWipeFrame) last = CaptureFrame(frame);
        if (frame == lastWipeFrame + 1) {
            next = CaptureFrame(frame);
            throw StopRun{};
        }
    });
    DismissSplashes();
    harness::TapAt(TitleFrame(play), 32);
    ASSERT_EQ(RunProgram(), RunEnd::Stopped);

    // One slide changes two of the 16 cells.
    double changed = DifferingShare(last, next, 0, 0, 640, 480);
    EXPECT_GT(changed, 0.01);
    EXPECT_LT(changed, 2.0 / 16 + 0.01);
}

// Presses made during the wipe back to the title are thrown away; those made
// during the wipe into the options screen are kept for its first frame.
TEST_F(Wipes, PressesDuringTheWipeIntoOptionsAreKept) {
    StartProgramIn(SourcePath(""), false, OptionsFrame(0) + 150);
    DismissSplashes();
    harness::TapAt(TitleFrame(OptionsPress), 32);
    harness::TapAt(TitleFrame(OptionsPress) + 10, 27);  // during the wipe in

    EXPECT_EQ(RunProgram(), RunEnd::Exhausted);
    // The Escape closed the options in their first frame: the title is back
    // one wipe later (title frame 261) and ticks at 349.
    EXPECT_EQ(MenuTickFrames(), (std::vector<int>{TitleFrame(249), OptionsFrame(0) + 1 + WipeFrames + 88}));
}

// So are those made during the wipe down to the board: the first frame of
// play takes the Escape and abandons the game, and the title starts afresh.
TEST_F(Wipes, PressesDuringTheWipeToTheGameAreKept) {
    const int play = 51;
    StartProgramIn(SourcePath(""), false, TitleFrame(play) + 400);
    DismissSplashes();
    harness::TapAt(TitleFrame(play), 32);
    harness::TapAt(TitleFrame(play) + 10, 27);  // during the wipe

    EXPECT_EQ(RunProgram(), RunEnd::Exhausted);
    std::vector<int> shuffleEnd = SoundFrames("incbin::shuffle.ogg", harness::SoundEvent::Stop);
    ASSERT_EQ(shuffleEnd.size(), 1u);
    // One play frame, the 40 frames of the intro, then the new title's first
    // tick in its frame 249.
    EXPECT_EQ(MenuTickFrames(), std::vector<int>{shuffleEnd[0] + 1 + IntroFrames + 249});
}

}  // namespace
