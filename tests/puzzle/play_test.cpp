// The play loop under a scripted switch: presses of every length, the arrow
// and its scanning clock, Escape, and the clock's wrap.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "puzzle.h"
#include "puzzle_fixture.h"

namespace {

const int Space = 32;
const int Escape = 27;

std::vector<int> SoundFramesOf(const std::string& name, harness::SoundEvent::Kind kind, int from = 0) {
    std::vector<int> frames;
    for (const harness::SoundEvent& event : harness::SoundEvents()) {
        if (event.kind == kind && event.frame >= from && event.sound.find(name) != std::string::npos)
            frames.push_back(event.frame);
    }
    return frames;
}

class PlayTest : public PuzzleTest {
protected:
    // The clock starts, and the frame numbers of the test count from here.
    int StartPlay() {
        StartClock();
        return harness::PresentedFrames();
    }
    // The clock's first tick in the frame after `start`, and its second,
    // which turns the arrow, in the frame `turning`.
    void TurnTheArrowIn(int start, int turning) {
        onFrame = [this, start, turning](int frame) {
            if (frame == start || frame == turning - 1) {
                harness::SetVirtualMillis(static_cast<uint32_t>(Clock.LastTick) + 1001);
            }
        };
    }
    bool GapShownAt(const Capture& shot, int column, int row) {
        int x = column * Game.TileWidth + Game.TileWidth / 2, y = row * Game.TileHeight + Game.TileHeight / 4;
        return shot.At(x, y) == 0;
    }
};

// ---- The arrow, by its pixels ----------------------------------------------
// Where the arrow of each direction sits for a gap, and how it is turned: on
// the middle of the gap's edge on that side, pointing into the gap.
struct ArrowPlace {
    int x, y;
    double rotation;
};

ArrowPlace ExpectedArrow(int direction, int gapX, int gapY) {
    int w = Game.TileWidth, h = Game.TileHeight;
    switch (direction) {
        case 0: return {gapX * w, gapY * h + h / 2, 90};
        case 1: return {gapX * w + w / 2, gapY * h, 180};
        case 2: return {(gapX + 1) * w, gapY * h + h / 2, -90};
        default: return {gapX * w + w / 2, (gapY + 1) * h, 0};
    }
}

// The arrow image alone, as the platform draws it turned and halved there.
std::vector<char> ArrowMask(double x, double y, double rotation) {
    Capture shot = ShootDrawing([&] {
        SetDrawScale(0.5, 0.5);
        SetDrawRotation(rotation);
        DrawImageFrame(Arrows[Chosen.Difficulty], x, y, 0);
    });
    std::vector<char> mask(640 * 480);
    for (size_t i = 0; i < mask.size(); i++) mask[i] = shot.pixels[i] != 0;
    return mask;
}

// Pixels where the frame differs from the board alone: the arrow.
std::vector<char> Difference(const Capture& frame, const Capture& board) {
    std::vector<char> mask(640 * 480);
    for (size_t i = 0; i < mask.size(); i++) mask[i] = frame.pixels[i] != board.pixels[i];
    return mask;
}

int Mismatch(const std::vector<char>& a, const std::vector<char>& b) {
    int count = 0;
    for (size_t i = 0; i < a.size(); i++) count += a[i] != b[i];
    return count;
}

int Count(const std::vector<char>& mask) {
    int count = 0;
    for (char c : mask) count += c;
    return count;
}

// The direction whose arrow the frame shows for the gap, or -1 when none
// of the four matches (a misplaced or missing arrow).
int ArrowShown(const Capture& frame, const Capture& board, int gapX, int gapY) {
    std::vector<char> seen = Difference(frame, board);
    int best = -1, bestMismatch = 0;
    for (int direction = 0; direction < 4; direction++) {
        ArrowPlace place = ExpectedArrow(direction, gapX, gapY);
        std::vector<char> mask = ArrowMask(place.x, place.y, place.rotation);
        int mismatch = Mismatch(seen, mask);
        // Filtering may soften a few edge pixels into the board's own.
        if (mismatch * 10 <= Count(mask) && (best < 0 || mismatch < bestMismatch)) {
            best = direction;
            bestMismatch = mismatch;
        }
    }
    return best;
}

// For each direction at a gap with all four ways open, the frame shows the
// half-size arrow centred on that edge of the gap, turned to point into it.
TEST_F(PlayTest, ArrowSitsOnTheGapsEdgeTurnedTowardsTheGap) {
    struct Row {
        int difficulty;
        std::vector<int> walk;  // from the corner to a gap inside the board
        int gapX, gapY;
    };
    const Row table[] = {{0, {0, 0, 1, 1}, 1, 1}, {3, {0, 0, 0, 0, 1, 1, 1, 1}, 5, 5}};
    for (const Row& row : table) {
        for (int direction = 0; direction < 4; direction++) {
            NewGame(row.difficulty);
            Slide(row.walk);
            Game.Direction = direction;
            Capture board = ShootDrawing(DrawBoard);
            int start = StartPlay();
            CaptureFrames({start});
            harness::TapAt(start + 1, Escape);
            PlayLoop();
            ASSERT_TRUE(shots.count(start));
            std::vector<char> seen = Difference(shots[start], board);
            ArrowPlace place = ExpectedArrow(direction, row.gapX, row.gapY);
            EXPECT_GT(Count(seen), 50);
            for (int turned = 0; turned < 4; turned++) {
                ArrowPlace other = ExpectedArrow(turned, row.gapX, row.gapY);
                std::vector<char> mask = ArrowMask(place.x, place.y, other.rotation);
                int mismatch = Mismatch(seen, mask);
                std::string what = "n " + std::to_string(Game.GridSize) + ", direction " +
                                   std::to_string(direction) + " against rotation " +
                                   std::to_string(other.rotation);
                if (turned == direction) {
                    EXPECT_LE(mismatch * 10, Count(mask)) << what;
                } else {
                    EXPECT_GT(mismatch * 10, Count(mask)) << what;
                }
            }
            // Shifted by a pixel, it no longer fits as well.
            for (int shift : {-2, 2}) {
                std::vector<char> mask = ArrowMask(place.x + shift, place.y + shift, place.rotation);
                EXPECT_GT(Mismatch(seen, mask), Mismatch(seen, ArrowMask(place.x, place.y, place.rotation)));
            }
            shots.clear();
        }
    }
}

// Each grid's game is drawn with the program's own arrow and tile frame of
// that grid, which start-up loads from the embedded pictures of its size
// (the 8 x 8 pair through a scheme written "Incbin::"): the play frames
// draw no other arrow or frame, and those images have that grid's sizes.
TEST_F(PlayTest, EachGridDrawsItsOwnArrowAndTileFrame) {
    struct Row {
        int difficulty;
        const char* arrow;
        const char* frame;
        int side, frameWidth, frameHeight;
    };
    const Row table[] = {{0, "arrow-4x4.png", "frame-4x4.png", 120, 160, 120},
                         {1, "arrow-5x5.png", "frame-5x5.png", 96, 128, 96},
                         {2, "arrow-8x8.png", "frame-8x8.png", 60, 80, 60},
                         {3, "arrow-10x10.png", "frame-10x10.png", 48, 64, 48}};
    harness::Options options;
    options.recordDraws = true;
    options.render = false;
    Restart(options);
    for (const Row& row : table) {
        std::string what = "grid " + std::to_string(Settings.Grids[row.difficulty]);
        NewGame(row.difficulty);
        Slide({0, 1});  // the gap inside the board: an arrow in every direction
        Game.Direction = 0;
        int start = StartPlay();
        harness::TapAt(start + 3, Escape);
        PlayLoop();

        // The resource names drawn from, whatever the letter case of the scheme.
        std::set<std::string> arrows, frames;
        for (const harness::DrawCall& call : harness::DrawCalls()) {
            if (call.frame < start || call.kind != harness::DrawCall::Image) continue;
            size_t scheme = call.source.find("::");
            std::string name = scheme == std::string::npos ? call.source : call.source.substr(scheme + 2);
            if (name.rfind("arrow-", 0) == 0) arrows.insert(name);
            if (name.rfind("frame-", 0) == 0) frames.insert(name);
        }
        EXPECT_EQ(arrows, std::set<std::string>{row.arrow}) << what;
        EXPECT_EQ(frames, std::set<std::string>{row.frame}) << what;

        ASSERT_NE(Arrows[row.difficulty], nullptr) << what;
        ASSERT_NE(Frames[row.difficulty], nullptr) << what;
        EXPECT_EQ(harness::ImageWidth(Arrows[row.difficulty]), row.side) << what;
        EXPECT_EQ(harness::ImageHeight(Arrows[row.difficulty]), row.side) << what;
        EXPECT_EQ(harness::ImageWidth(Frames[row.difficulty]), row.frameWidth) << what;
        EXPECT_EQ(harness::ImageHeight(Frames[row.difficulty]), row.frameHeight) << what;
    }
}

// The length of a press decides: up to 20 hold frames a move, 21 nothing,
// from 22 on the quit panel with its growing red bar, and at 103 the game is
// given up, even with Space still down.
TEST_F(PlayTest, HoldLengthDecidesBetweenMoveNothingAndQuit) {
    struct Row {
        int held;
        bool moves;
        bool abandons;
    };
    const Row table[] = {{1, true, false},    {20, true, false},  {21, false, false}, {22, false, false},
                         {102, false, false}, {103, false, true}, {150, false, true}};
    Capture panel = ShootDrawing([] { DrawImageFrame(ConfirmQuitImage, 320, 240, 0); });
    for (const Row& row : table) {
        NewNearlySolvedGame();
        Capture board = ShootDrawing(DrawBoard);
        int start = StartPlay();
        int down = start + 5;
        harness::KeyDownAt(down, Space);
        harness::KeyUpAt(down + row.held, Space);
        if (!row.abandons) harness::TapAt(down + row.held + 3, Escape);
        std::string what = "held " + std::to_string(row.held);

        // Hold frame j is presented as frame down + j - 1.
        std::set<int> panelFrames, wrongBars, notPlainBoard;
        onFrame = [&](int frame) {
            int j = frame - down + 1;
            if (j < 1 || j > row.held || j > 103) return;
            // Right of where the bar can reach.
            bool panelShown = harness::Pixel(574, 240) == panel.At(574, 240) &&
                              harness::Pixel(575, 250) == panel.At(575, 250);
            if (panelShown) {
                panelFrames.insert(j);
                int width = 5 * (j - 1);
                uint32_t inside = harness::Pixel(64 + width - 1, 240), beyond = harness::Pixel(64 + width, 240);
                uint32_t under = panel.At(64 + width - 1, 240);
                bool bar = std::abs(Red(inside) - (255 + Red(under)) / 2) <= 2 &&
                           std::abs(Green(inside) - Green(under) / 2) <= 2 && beyond == panel.At(64 + width, 240);
                if (!bar) wrongBars.insert(j);
            } else if (j == 1 || j == 20 || j == 21) {
                if (ReadBackBuffer().pixels != board.pixels) notPlainBoard.insert(j);
            }
        };
        size_t movesBefore = SoundFramesOf("move.ogg", harness::SoundEvent::Play).size();
        PlayLoop();
        size_t moves = SoundFramesOf("move.ogg", harness::SoundEvent::Play).size() - movesBefore;
        onFrame = nullptr;

        EXPECT_EQ(Game.GameResult, 2) << what;
        EXPECT_EQ(moves, row.moves ? 1u : 0u) << what;
        EXPECT_EQ(Game.GapX, row.moves ? 1 : 2) << what;
        EXPECT_TRUE(wrongBars.empty()) << what << ", first wrong bar in hold frame " << *wrongBars.begin();
        EXPECT_TRUE(notPlainBoard.empty()) << what;
        std::set<int> expectedPanel;
        for (int j = 22; j <= row.held && j <= 103; j++) expectedPanel.insert(j);
        EXPECT_EQ(panelFrames, expectedPanel) << what;
        if (row.abandons) {
            // The loop ends in the frame after the 103rd hold frame.
            EXPECT_EQ(harness::PresentedFrames(), down + 104) << what;
            if (row.held > 104) {
                EXPECT_EQ(KeyHeld(Space), 1) << what;
            }
        } else {
            EXPECT_EQ(harness::PresentedFrames(), down + row.held + 3) << what;
        }
    }
}

// The moved tile and the new arrow show in the frame after the move; the
// frame of the move itself shows the board as it was, without the arrow.
TEST_F(PlayTest, MoveShowsInTheFrameAfterTheRelease) {
    NewNearlySolvedGame();
    Capture before = ShootDrawing(DrawBoard);
    int start = StartPlay();
    int down = start + 3;
    harness::TapAt(down, Space, 1);
    harness::TapAt(down + 4, Escape);
    CaptureFrames({down - 1, down, down + 1, down + 2});
    PlayLoop();
    EXPECT_TRUE(GapShownAt(shots[down - 1], 2, 3));
    EXPECT_TRUE(shots[down].pixels == before.pixels);      // the hold frame
    EXPECT_TRUE(shots[down + 1].pixels == before.pixels);  // the frame of the move
    EXPECT_TRUE(GapShownAt(shots[down + 2], 1, 3));
    EXPECT_EQ(SoundFramesOf("move.ogg", harness::SoundEvent::Play, start), std::vector<int>{down + 1});
    Capture after = ShootDrawing(DrawBoard);
    EXPECT_EQ(ArrowShown(shots[down + 2], after, 1, 3), 0);
}

// A move onto column 0 leaves the arrow pointing off the board; it turns to
// up, or in the top-left corner on to right.
TEST_F(PlayTest, MoveOntoTheLeftColumnTurnsTheArrow) {
    struct Row {
        std::vector<int> walk;  // puts the gap in column 1
        int gapY;
        int expected;
    };
    const Row table[] = {{{0, 0, 1}, 2, 1}, {{0, 0, 1, 1, 1}, 0, 2}};
    for (const Row& row : table) {
        NewGame(0);
        Slide(row.walk);
        Game.Direction = 0;
        int start = StartPlay();
        harness::TapAt(start + 1, Space, 1);
        harness::TapAt(start + 5, Escape);
        CaptureFrames({start + 3});
        PlayLoop();
        EXPECT_EQ(Game.GapX, 0);
        EXPECT_EQ(Game.GapY, row.gapY);
        Capture board = ShootDrawing(DrawBoard);
        EXPECT_EQ(ArrowShown(shots[start + 3], board, 0, row.gapY), row.expected) << "row " << row.gapY;
    }
}

// The clock ticks only when more than a whole second has passed since the
// last tick, either way round.
TEST_F(PlayTest, TickNeedsMoreThanASecond) {
    struct Row {
        int64_t offset;
        bool ticks;
    };
    const Row table[] = {{1000, false}, {1001, true}, {-1000, false}, {-1001, true}};
    for (const Row& row : table) {
        NewNearlySolvedGame();
        int start = StartPlay();
        uint32_t lastTick = static_cast<uint32_t>(Clock.LastTick);
        // Each play frame reads the clock as the frame before left it.
        onFrame = [&](int frame) {
            if (frame == start) harness::SetVirtualMillis(lastTick + static_cast<uint32_t>(row.offset));
        };
        harness::TapAt(start + 2, Escape);
        PlayLoop();
        onFrame = nullptr;
        std::vector<int> ticks = SoundFramesOf("tick.ogg", harness::SoundEvent::Play, start);
        EXPECT_EQ(ticks, row.ticks ? std::vector<int>{start + 1} : std::vector<int>{})
            << "offset " << row.offset;
    }
}

// Odd ticks sound low and leave the arrow; every even tick sounds normal and
// turns it clockwise, past the way that leads off the board. With the gap on
// the left edge: up, right, down, (left is closed) up, right.
TEST_F(PlayTest, EvenTicksTurnTheArrowPastClosedWays) {
    NewGame(0);
    Slide({0, 0, 0, 1});  // the gap at (0, 2)
    Game.Direction = 1;
    Capture board = ShootDrawing(DrawBoard);
    int start = StartPlay();
    int end = start + 8 * 61 + 30;
    harness::TapAt(end, Escape);
    std::vector<int> ticks;
    std::vector<Capture> tickFrames;
    onFrame = [&](int frame) {
        // A tick of this frame's clock reading already shows in this frame.
        for (const harness::SoundEvent& event : harness::SoundEvents()) {
            if (event.kind == harness::SoundEvent::Play && event.frame == frame &&
                event.sound.find("tick.ogg") != std::string::npos) {
                ticks.push_back(frame);
                tickFrames.push_back(ReadBackBuffer());
            }
        }
    };
    PlayLoop();
    onFrame = nullptr;
    std::vector<int> shown;
    for (const Capture& frame : tickFrames) shown.push_back(ArrowShown(frame, board, 0, 2));
    ASSERT_EQ(ticks.size(), 8u);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 2, 3, 3, 1, 1, 2}));
    std::vector<double> rates;
    for (const harness::SoundEvent& event : harness::SoundEvents()) {
        if (event.kind == harness::SoundEvent::Rate && event.frame >= start &&
            event.sound.find("tick.ogg") != std::string::npos)
            rates.push_back(event.rate);
    }
    // Each tick is set to 0.8; the even ones then back to 1.0.
    EXPECT_EQ(rates, (std::vector<double>{0.8, 0.8, 1.0, 0.8, 0.8, 1.0, 0.8, 0.8, 1.0, 0.8, 0.8, 1.0}));
    for (size_t i = 1; i < ticks.size(); i++) {
        EXPECT_GE(ticks[i] - ticks[i - 1], 60);
        EXPECT_LE(ticks[i] - ticks[i - 1], 62);
    }
    EXPECT_EQ(Clock.TimeText, "00h 00m 08s");
}

// Hours, minutes and seconds in two digits each; the hours grow wider.
TEST_F(PlayTest, TimeTextReadsHoursMinutesSeconds) {
    struct Row {
        int seconds;
        std::string text;
    };
    const Row table[] = {{0, "00h 00m 00s"},    {59, "00h 00m 59s"},      {60, "00h 01m 00s"},
                         {3599, "00h 59m 59s"}, {3725, "01h 02m 05s"},    {36000, "10h 00m 00s"},
                         {360000, "100h 00m 00s"}};
    for (const Row& row : table) {
        Clock.PlayedSeconds = row.seconds;
        MakeTimeText();
        EXPECT_EQ(Clock.TimeText, row.text) << row.seconds;
    }
    StartClock();
    EXPECT_EQ(Clock.TimeText, "00h 00m 00s");
}

// The millisecond clock wraps at 2^32, and a 32-bit signed reading changes
// sign at 2^31. Across either the clock keeps ticking about once a second:
// it neither stops nor ticks every frame.
TEST_F(PlayTest, ClockKeepsItsPaceWhereTheMillisecondClockWraps) {
    const uint32_t starts[] = {0x7FFFFFFFu - 1500, 0xFFFFFFFFu - 1500, 0xFFFFFFFFu - 10};
    for (uint32_t first : starts) {
        harness::Options options;
        options.render = false;
        Restart(options);
        NewNearlySolvedGame();
        harness::SetVirtualMillis(first);
        int start = StartPlay();
        harness::TapAt(start + 400, Escape);
        PlayLoop();
        std::vector<int> ticks = SoundFramesOf("tick.ogg", harness::SoundEvent::Play, start);
        ASSERT_EQ(ticks.size(), 6u) << "from " << first;
        for (size_t i = 0; i < ticks.size(); i++) {
            int since = ticks[i] - (i == 0 ? start : ticks[i - 1]);
            EXPECT_GE(since, 60) << "from " << first << ", tick " << i;
            EXPECT_LE(since, 62) << "from " << first << ", tick " << i;
        }
        EXPECT_EQ(Clock.Seconds, 6);
    }
}

// Escape is looked at once per frame, after the frame is shown: during a
// hold it waits for the hold to end, and it turns a solving move into an
// abandoned game.
TEST_F(PlayTest, EscapeEndsTheGameAtTheEndOfTheFrame) {
    struct Row {
        std::string what;
        int spaceHeld;   // Space goes down at start + 2
        int escapeAt;    // relative to start
        int endsAfter;   // frames presented from start when the loop ends
        int result;
        bool solved;
    };
    const Row table[] = {
        {"Escape during a short press: the move, then the end", 10, 6, 13, 2, true},
        {"Escape during a long hold", 60, 20, 63, 2, false},
        {"Escape in the solving frame", 1, 4, 4, 2, true},
        {"solving move without Escape", 1, -1, 4, 1, true},
    };
    for (const Row& row : table) {
        NewNearlySolvedGame();
        Game.Direction = 2;  // towards the last tile: the move solves the board
        int start = StartPlay();
        harness::TapAt(start + 2, Space, row.spaceHeld);
        if (row.escapeAt >= 0) harness::TapAt(start + row.escapeAt, Escape);
        PlayLoop();
        EXPECT_EQ(harness::PresentedFrames() - start, row.endsAfter) << row.what;
        EXPECT_EQ(Game.GameResult, row.result) << row.what;
        EXPECT_EQ(IsSolved(), row.solved ? 1 : 0) << row.what;
    }
}

// A press of Space while the clock turns the arrow moves the tile the arrow
// showed when the switch went down, not the one it points at on release:
// the player chose what they saw. The scan carries on from the turn.
TEST_F(PlayTest, HoldAcrossAnEvenTickMovesTheTileShownAtThePress) {
    NewNearlySolvedGame();  // gap (2, 3), arrow left
    int start = StartPlay();
    onFrame = [&](int frame) {
        // One second into the game: the next tick is the second one.
        if (frame == start) {
            harness::SetVirtualMillis(static_cast<uint32_t>(Clock.LastTick) + 1001);
        }
        if (frame == start + 1) {
            harness::SetVirtualMillis(static_cast<uint32_t>(Clock.LastTick) + 990);
        }
    };
    harness::TapAt(start + 2, Space, 10);
    harness::TapAt(start + 20, Escape);
    PlayLoop();
    EXPECT_EQ(Clock.Seconds, 2);
    // The arrow pointed left at the press and turned up during the hold: the
    // tile left of the gap moved, and the arrow then points up from the new gap.
    EXPECT_EQ(Game.GapX, 1);
    EXPECT_EQ(Game.GapY, 3);
    EXPECT_EQ(Game.Direction, DirectionUp);
}

}  // namespace

namespace {

// A press that goes down while one direction is shown moves that tile, even
// when the clock turns the arrow in the very frame that reads the press: the
// turned arrow was never on the screen before the press. One frame later,
// once the turned arrow has been shown, a press moves the turned-to tile.
TEST_F(PlayTest, PressReadOnTheFrameOfATurnMovesTheTileShownBeforeIt) {
    struct Row {
        const char* what;
        int pressAfterTurn;  // frames after the frame whose clock turns the arrow
        int gapX, gapY;      // the gap after the move
    } rows[] = {
        {"the press read on the turning frame: the left tile, shown until then", 0, 1, 3},
        {"the press read a frame later, after the turned arrow showed: the tile above", 1, 2, 2},
    };
    for (const Row& row : rows) {
        NewNearlySolvedGame();  // gap (2, 3), arrow left
        int start = StartPlay();
        const int turning = start + 6;  // its UpdateClock counts the second tick, which turns the arrow up
        TurnTheArrowIn(start, turning);
        harness::TapAt(turning + row.pressAfterTurn, Space, 3);
        harness::TapAt(turning + 12, Escape);
        PlayLoop();
        EXPECT_EQ(Clock.Seconds, 2) << row.what;
        EXPECT_EQ(Game.GapX, row.gapX) << row.what;
        EXPECT_EQ(Game.GapY, row.gapY) << row.what;
    }
}

}  // namespace

namespace {

// The time shown is the real time played: ticks need more than a whole
// second since the last, so a ten-minute game counts some 590 of them, and
// the time shown must not run slow with them. The arrow keeps turning on
// their count.
TEST_F(PlayTest, TimeShownAfterATenMinuteGameIsTenMinutes) {
    harness::Options options;
    options.maxFrames = 40000;
    options.drawOnly = [](int) { return false; };  // nothing here looks at a pixel
    Restart(options);
    NewNearlySolvedGame();  // gap (2, 3): the tile on its right is the last one out of place
    int start = StartPlay();
    const int press = start + 36000;  // ten minutes at 60 frames a second
    onFrame = [&](int frame) {
        if (frame == press - 1) Game.Direction = DirectionRight;  // as shown when the switch goes down
    };
    harness::TapAt(press, Space);
    PlayLoop();
    ASSERT_EQ(Game.GameResult, GameSolved);
    EXPECT_GE(Clock.PlayedSeconds, 599);
    EXPECT_LE(Clock.PlayedSeconds, 601);
    EXPECT_TRUE(Clock.TimeText == "00h 09m 59s" || Clock.TimeText == "00h 10m 00s" ||
                Clock.TimeText == "00h 10m 01s")
        << Clock.TimeText;
    EXPECT_GE(Clock.Seconds, 588) << "a tick is more than a second after the last";
    EXPECT_LE(Clock.Seconds, 592) << "a tick is more than a second after the last";
}

}  // namespace

namespace {

// With --accept a press is read some frames after the switch went down; the
// clock may turn the arrow meanwhile. The move is the one the arrow showed
// when the switch went down, not the one shown when the press was accepted.
TEST_F(PlayTest, APressWaitingOutTheAcceptDelayMovesTheTileShownWhenItBegan) {
    struct Row {
        const char* what;
        int downBeforeTurn;  // frames from the switch going down to the turning frame
        int gapX, gapY;      // the gap after the move
    } rows[] = {
        {"down 5 frames before the turn, accepted 7 after it: the left tile, shown when it went down", 5, 1, 3},
        {"down the frame after the turned arrow showed: the tile above", -1, 2, 2},
    };
    for (const Row& row : rows) {
        harness::Options options;
        Restart(options);
        SetAcceptDelay(200);  // 12 frames
        NewNearlySolvedGame();  // gap (2, 3), arrow left
        int start = StartPlay();
        const int turning = start + 12;  // its UpdateClock counts the second tick, which turns the arrow up
        TurnTheArrowIn(start, turning);
        harness::TapAt(turning - row.downBeforeTurn, Space, 16);
        harness::TapAt(turning + 40, Escape);
        PlayLoop();
        EXPECT_EQ(Clock.Seconds, 2) << row.what;
        EXPECT_EQ(Game.GapX, row.gapX) << row.what;
        EXPECT_EQ(Game.GapY, row.gapY) << row.what;
    }
}

}  // namespace
