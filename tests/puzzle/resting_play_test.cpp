// A player who rests on the board: a hand left on the switch after a press
// (--give-up-hold=off), and a player who stops pressing a while
// (--scan-loops), whose arrow and clock then rest until the next press.
#include <set>
#include <string>
#include <vector>

#include "carer_options.h"
#include "puzzle.h"
#include "puzzle_fixture.h"

namespace {

const int Space = 32;
const int Escape = 27;

class RestingPlay : public PuzzleTest {
protected:
    void TearDown() override {
        PuzzleTest::TearDown();
        UseCommandLine({});
    }
    int StartPlay() {
        StartClock();
        return harness::PresentedFrames();
    }
    // Frames from `from` on in which `sound` started.
    std::vector<int> Played(const std::string& sound, int from) {
        std::vector<int> frames;
        for (const harness::SoundEvent& event : harness::SoundEvents()) {
            if (event.kind == harness::SoundEvent::Play && event.frame >= from &&
                event.sound.find(sound) != std::string::npos)
                frames.push_back(event.frame);
        }
        return frames;
    }
    // The frames in which something from `source` was drawn, or text `source` written.
    std::set<int> FramesDrawing(const std::string& source) {
        std::set<int> frames;
        for (const harness::DrawCall& call : harness::DrawCalls()) {
            if (call.source == source) frames.insert(call.frame);
        }
        return frames;
    }
};

std::set<int> Span(int from, int to) {
    std::set<int> frames;
    for (int f = from; f <= to; f++) frames.insert(f);
    return frames;
}

// Where no hold gives anything up, a press moves the tile on the frame it
// counts (the switch going down, or --accept's time later), and that very
// frame shows the tile moved; the rest of the hold does nothing, however
// long, and only a release and a new press move again. Where a hold may
// give up, or where a short press steps the arrow, the press moves nothing
// as it goes down.
TEST_F(RestingPlay, APressMovesAsItCountsWhereHoldsGiveNothingUp) {
    struct Row {
        std::vector<std::string> options;
        int held;                // frames the first press is held; the second is held 15
        std::vector<int> moves;  // frames, from the first press going down, of each move
        int shownAfter;          // frames from the first move to the first frame showing it
    };
    const Row table[] = {
        {{"--give-up-hold=off"}, 300, {0, 310}, 0},
        {{"--give-up-hold=off"}, 2, {0, 12}, 0},
        // 200 ms is 12 frames of 16 or 17 ms.
        {{"--give-up-hold=off", "--accept=200"}, 300, {12, 322}, 0},
        {{"--give-up-hold=off", "--accept=200"}, 11, {33}, 0},  // let go before it counted: only the second moves
        {{"--give-up-hold=off", "--scan=two-switch"}, 300, {0, 310}, 0},
        // The game's own: a move at the release, shown the frame after, as
        // ever; the second press likewise.
        {{}, 10, {10, 35}, 1},
        {{"--long-press=3", "--give-up-hold=4"}, 150, {150, 175}, 1},
        // One switch stepping: the press steps the arrow, and the carer's
        // pause, not reached here, would move.
        {{"--give-up-hold=off", "--scan=step"}, 300, {}, 0},
    };
    for (const Row& row : table) {
        std::string what = ::testing::PrintToString(row.options) + ", held " + std::to_string(row.held);
        UseCommandLine(row.options);
        NewNearlySolvedGame();
        int start = StartPlay();
        int down = start + 5;
        int second = down + row.held + 10;
        harness::KeyDownAt(down, Space);
        harness::KeyUpAt(down + row.held, Space);
        harness::TapAt(second, Space, 15);
        harness::TapAt(second + 40, Escape);
        const int shown = down + (row.moves.empty() ? 0 : row.moves[0] + row.shownAfter);
        CaptureFrames({shown - 1, shown});
        PlayLoop();

        std::vector<int> moves;
        for (int frame : Played("move.ogg", start)) moves.push_back(frame - down);
        EXPECT_EQ(moves, row.moves) << what;
        if (!row.moves.empty()) {
            // The tile left of the gap slid into it: the frame before shows
            // it in its place, that frame the gap there instead.
            int y = 3 * Game.TileHeight + Game.TileHeight / 4;
            int left = Game.TileWidth + Game.TileWidth / 2, right = 2 * Game.TileWidth + Game.TileWidth / 2;
            const Capture& before = shots.at(shown - 1);
            const Capture& after = shots.at(shown);
            EXPECT_NE(before.At(left, y), 0u) << what << ": the tile in its place";
            EXPECT_EQ(before.At(right, y), 0u) << what << ": the gap in its place";
            EXPECT_EQ(after.At(left, y), 0u) << what << ": the gap moved";
            EXPECT_NE(after.At(right, y), 0u) << what << ": the tile moved in";
        }
        // The frames of one row are done before the next begins.
        while (harness::PresentedFrames() <= second + 40) PresentFrame(-1);
        shots.clear();
    }
}

// Under --scan-loops=N the arrow rests once it has gone round the ways open
// at the gap N times with no press: the tick that would have turned it back
// to where it began is silent, no tick follows, no arrow is drawn, a line
// says so, and the time played stands still, however long the rest. A
// press only wakes it: no tile moves, the arrow starts again from the first
// way round (left), and the next press moves the tile it shows.
TEST_F(RestingPlay, TheArrowAndTheClockRestAfterTheirRoundsUntilAPress) {
    for (int rounds : {1, 2}) {
        std::string what = "--scan-loops=" + std::to_string(rounds);
        harness::Options options;
        options.recordDraws = true;
        Restart(options);
        UseCommandLine({what});
        NewNearlySolvedGame();
        int start = StartPlay();
        // A tick in every frame: the arrow turns on every second one, left to
        // up to right, and round the three open ways again.
        const int ticks = 2 * 3 * rounds;
        const int rest = start + ticks;  // the frame of the tick that rests the arrow
        const int wake = rest + 60;
        const int move = wake + 20;
        int playedAtRest = -1, directionAtWake = -1;
        onFrame = [&](int frame) {
            if (frame < rest) harness::SetVirtualMillis(static_cast<uint32_t>(Clock.LastTick) + 1001);
            // A hundred seconds of rest, and ticks due all the while.
            if (frame >= rest && frame < wake) harness::SetVirtualMillis(harness::VirtualMillis() + 5000 / 3);
            if (frame == rest) playedAtRest = Clock.PlayedSeconds;
            if (frame == wake) directionAtWake = Game.Direction;
        };
        harness::TapAt(wake, Space, 2);
        harness::TapAt(move, Space, 2);
        harness::TapAt(move + 20, Escape);
        PlayLoop();
        onFrame = nullptr;

        std::vector<int> tickFrames;
        for (int f = start + 1; f < rest; f++) tickFrames.push_back(f);
        EXPECT_EQ(Played("tick.ogg", start), tickFrames) << what;
        EXPECT_EQ(Clock.Seconds, ticks) << what << ": the silent tick counts, none after it";
        // The second press moves as ever, at its release.
        EXPECT_EQ(Played("move.ogg", start), std::vector<int>{move + 2}) << what << ": the waking press moves nothing";
        EXPECT_EQ(directionAtWake, DirectionLeft) << what;
        EXPECT_EQ(Game.GapX, 1) << what << ": the tile left of the gap moved";
        EXPECT_EQ(Game.GapY, 3) << what;
        // Some six seconds ticked away before the rest; of the hundred at
        // rest nothing is counted, and the game went on for a second at most.
        EXPECT_GE(playedAtRest, ticks) << what;
        EXPECT_LE(Clock.PlayedSeconds - playedAtRest, 1) << what;

        std::set<int> arrow = FramesDrawing("incbin::arrow-4x4.png");
        EXPECT_EQ(arrow.count(rest - 1), 1u) << what;
        for (int f = rest; f < wake; f++) EXPECT_EQ(arrow.count(f), 0u) << what << ": an arrow at rest, frame " << f;
        EXPECT_EQ(arrow.count(wake), 1u) << what << ": the woken arrow shows at once";
        std::set<int> saying = FramesDrawing("Resting - press Space to go on");
        EXPECT_EQ(saying, Span(rest, wake - 1)) << what;
    }
}

}  // namespace
