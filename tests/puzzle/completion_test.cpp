// The completion screen: the fade over the finished board, the sliding
// banner, the time, the prompt, and which presses of Space count.
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "puzzle.h"
#include "puzzle_fixture.h"
#include "screens.h"

namespace {

using CompletionTest = PuzzleTest;

const int Space = 32;
const int Escape = 27;

bool Close(uint32_t a, uint32_t b, int tolerance) {
    return std::abs(Red(a) - Red(b)) <= tolerance && std::abs(Green(a) - Green(b)) <= tolerance &&
           std::abs(Blue(a) - Blue(b)) <= tolerance;
}

// Presses in the first 100 frames are dropped; from then on one is kept and
// ends the screen once 201 frames have been shown; Escape never counts.
TEST_F(CompletionTest, SpaceCountsOnlyAfterTheFadeAndEndsTheScreenAfterFrame201) {
    struct Row {
        std::string what;
        std::vector<int> spaceAt;   // harness frames from the screen's start
        std::vector<int> escapeAt;
        int endsAfter;              // frames shown when the screen ends
    };
    const Row table[] = {
        {"presses during the fade are forgotten", {1, 50, 99, 400}, {}, 400},
        {"a press right after the fade waits for frame 201", {100}, {}, 201},
        {"a press just before the prompt", {200}, {}, 201},
        {"a press after frame 201", {201}, {}, 201},
        {"a press once the prompt shows", {202}, {}, 202},
        {"Escape does nothing", {350}, {20, 150, 250}, 350},
        {"the screen waits without limit", {1500}, {}, 1500},
    };
    harness::Options options;
    options.render = false;
    Restart(options);
    for (const Row& row : table) {
        NewGame(0);
        int start = harness::PresentedFrames();
        for (int frame : row.spaceAt) harness::TapAt(start + frame, Space);
        for (int frame : row.escapeAt) harness::TapAt(start + frame, Escape);
        CompletionScreen();
        EXPECT_EQ(harness::PresentedFrames() - start, row.endsAfter) << row.what;
    }
}

// The counter counts the frames shown and stops at 1000; the screen stays
// the same from then on.
TEST_F(CompletionTest, CounterStopsAt1000) {
    harness::Options options;
    options.render = false;
    Restart(options);
    NewGame(0);
    int start = harness::PresentedFrames();
    std::vector<int> counts;
    onFrame = [&](int) { counts.push_back(Front.CompletionCounter); };
    harness::TapAt(start + 1200, Space);
    CompletionScreen();
    onFrame = nullptr;
    ASSERT_EQ(counts.size(), 1200u);
    for (int frame = 0; frame < 1200; frame++) {
        ASSERT_EQ(counts[frame], frame < 1000 ? frame : 1000) << "frame " << frame;
    }
    EXPECT_EQ(Front.CompletionCounter, 1000);
}

// What each frame shows: the finished board under the picture fading in,
// the missing piece included; then the picture alone; the banner sliding down
// one pixel a frame and resting at 150 from frame 101; the prompt from frame
// 202; the time in white on the panel; a single fanfare.
TEST_F(CompletionTest, PhasesShowFadeBannerTimeAndPrompt) {
    NewGame(0);
    Clock.TimeText = "12h 34m 56s";
    Capture board = ShootDrawing(DrawBoard);
    Capture panel = ShootDrawing([] { DrawImageFrame(TimeTakenImage, 320, 280, 0); });
    std::vector<char> text = TextMask(Clock.TimeText, 320 - 8 * 11, 280);
    int start = harness::PresentedFrames();
    size_t soundsBefore = harness::SoundEvents().size();
    std::vector<int> wanted = {0, 50, 99, 100, 101, 150, 199, 200, 201, 202, 1100, 1101};
    std::set<int> frames;
    for (int c : wanted) frames.insert(start + c);
    CaptureFrames(frames);
    harness::TapAt(start + 1102, Space);
    CompletionScreen();
    auto shot = [&](int c) -> const Capture& { return shots.at(start + c); };

    // Frame 1: the board alone, everything else still transparent.
    EXPECT_TRUE(shot(0).pixels == board.pixels);
    // The piece that was missing fades in over the black gap cell.
    for (int c : {50, 99, 100}) {
        int x = 560, y = 460;
        uint32_t piece = PictureColour(1, x, y), seen = shot(c).At(x, y);
        int share = c < 100 ? c : 100;
        EXPECT_NEAR(Red(seen), Red(piece) * share / 100, 2) << "frame " << c + 1;
        EXPECT_NEAR(Blue(seen), Blue(piece) * share / 100, 2) << "frame " << c + 1;
    }
    // From frame 101 the board is gone: where tile 13 showed its number,
    // the picture shows.
    int numberPixels = 0;
    for (int y = 406; y < 438; y++) {
        for (int x = 64; x < 96; x++) {
            numberPixels += board.At(x, y) != PictureColour(1, x, y);
            EXPECT_EQ(shot(100).At(x, y), PictureColour(1, x, y)) << x << ", " << y;
        }
    }
    EXPECT_GT(numberPixels, 0);

    // The banner one pixel higher in frame 100 than from frame 101 on: beside
    // the time panel, frame 100 is frame 101 moved up by one row.
    int shiftedOff = 0, unshiftedOff = 0;
    for (int y = 20; y < 260; y++) {
        for (int x = 0; x < 640; x++) {
            if (x >= 140 && x < 500) continue;
            shiftedOff += !Close(shot(99).At(x, y), shot(100).At(x, y + 1), 4);
            unshiftedOff += !Close(shot(99).At(x, y), shot(100).At(x, y), 4);
        }
    }
    EXPECT_EQ(shiftedOff, 0);
    EXPECT_GT(unshiftedOff, 0);
    EXPECT_TRUE(shot(101).pixels == shot(100).pixels);
    EXPECT_TRUE(shot(200).pixels == shot(100).pixels);

    // The prompt appears in frame 202, and only in its own rectangle.
    int inside = 0, outside = 0;
    for (int y = 0; y < 480; y++) {
        for (int x = 0; x < 640; x++) {
            bool differs = shot(201).At(x, y) != shot(200).At(x, y);
            bool inPrompt = x >= 128 && x < 512 && y >= 434 && y < 466;
            (inPrompt ? inside : outside) += differs;
        }
    }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(shot(202).pixels == shot(201).pixels);
    EXPECT_TRUE(shot(1100).pixels == shot(201).pixels);
    EXPECT_TRUE(shot(1101).pixels == shot(201).pixels);

    // The time, white, twice the font's size, centred on x 320 from y 280.
    int glyphPixels = 0, panelNotWhite = 0;
    for (size_t i = 0; i < text.size(); i++) {
        if (!text[i]) continue;
        glyphPixels++;
        panelNotWhite += panel.pixels[i] != 0xFFFFFF;
        EXPECT_EQ(shot(150).pixels[i], 0xFFFFFFu) << "at " << i % 640 << ", " << i / 640;
    }
    EXPECT_GT(glyphPixels, 100);
    EXPECT_GT(panelNotWhite * 2, glyphPixels);  // the panel itself does not pass for the text

    std::vector<harness::SoundEvent> fanfares;
    const std::vector<harness::SoundEvent>& events = harness::SoundEvents();
    for (size_t i = soundsBefore; i < events.size(); i++) {
        if (events[i].sound.find("fanfare.ogg") != std::string::npos) fanfares.push_back(events[i]);
    }
    ASSERT_EQ(fanfares.size(), 1u);
    EXPECT_EQ(fanfares[0].kind, harness::SoundEvent::Play);
    EXPECT_EQ(fanfares[0].frame, start);
}

}  // namespace
