// The board stepped by the player: the arrow turns only when the player
// steps it, with the tick of a turn; with two switches the switch moves the
// tile, with one a pause after a step does, and a hold still gives up.
#include <string>
#include <vector>

#include "carer_options.h"
#include "puzzle.h"
#include "puzzle_fixture.h"

namespace {

const int Space = 32;
const int Escape = 27;
const int Return = 13;

class SteppedPlay : public PuzzleTest {
protected:
    void TearDown() override {
        PuzzleTest::TearDown();
        UseCommandLine({});
    }
    // A 4 x 4 game with the gap one step left of its corner, at (2, 3), and
    // the arrow pointing left: two steps (up, right) point it at the tile
    // that solves the board.
    int StartNearlySolvedGame() {
        NewNearlySolvedGame();
        StartClock();
        return harness::PresentedFrames();
    }
    std::vector<int> Frames(const std::string& sound, harness::SoundEvent::Kind kind, double rate = 0) {
        std::vector<int> frames;
        for (const harness::SoundEvent& event : harness::SoundEvents()) {
            if (event.kind == kind && event.sound.find(sound) != std::string::npos &&
                (kind != harness::SoundEvent::Rate || event.rate == rate))
                frames.push_back(event.frame);
        }
        return frames;
    }
    // The direction shown on each frame of the play loop.
    std::vector<int> directionChanges;
    void WatchTheArrow() {
        int last = Game.Direction;
        onFrame = [this, last](int frame) mutable {
            if (Game.Direction != last) directionChanges.push_back(frame);
            last = Game.Direction;
        };
    }
};

// Each style: the presses a player makes to solve the nearly solved board,
// and where the arrow turns and the tile moves. Nothing turns in the ten
// seconds before the first press, and the clock counts them in silence: a
// tick would sound like a step the player never made.
TEST_F(SteppedPlay, EachStyleSolvesTheBoardByStepsAlone) {
    struct Row {
        const char* option;
        std::vector<int> stepFrames;  // taps of the step input
        int stepKey;
        int stepHeld;
        int take;          // the frame the tile moves in
        int takeKey;       // Space, or 0 for the pause
    };
    // One switch: a step shows at the tap's release; two: at the tap.
    const Row table[] = {
        {"--scan=two-switch", {650, 700}, Return, 1, 801, Space},
        {"--scan=step", {650, 700}, Space, 2, 702 + 120, 0},
        {"--scan=step --dwell=1", {650, 700}, Space, 2, 702 + 60, 0},
    };
    for (const Row& row : table) {
        std::string option = row.option;
        std::vector<std::string> options;
        for (size_t at = 0; at != std::string::npos;) {
            size_t space = option.find(' ', at);
            options.push_back(option.substr(at, space == std::string::npos ? space : space - at));
            at = space == std::string::npos ? space : space + 1;
        }
        Restart(harness::Options());  // a script of its own
        UseCommandLine(options);
        int start = StartNearlySolvedGame();
        directionChanges.clear();
        WatchTheArrow();
        for (int frame : row.stepFrames) harness::TapAt(start + frame, row.stepKey, row.stepHeld);
        if (row.takeKey) harness::TapAt(start + row.take - 1, row.takeKey, 1);  // moves as the press ends
        harness::KeyDownAt(start + row.take + 400, Escape);  // only if the game did not end
        PlayLoop();
        onFrame = nullptr;
        EXPECT_EQ(Game.GameResult, 1) << row.option;
        std::vector<int> shownAt;
        for (int frame : row.stepFrames) shownAt.push_back(start + frame + (row.stepKey == Space ? row.stepHeld : 0));
        // Solved, the gap in its corner: the arrow then turns off the
        // closed side, on the frame of the move.
        if (!directionChanges.empty() && directionChanges.back() == start + row.take) directionChanges.pop_back();
        EXPECT_EQ(directionChanges, shownAt) << row.option;
        EXPECT_EQ(Frames("tick.ogg", harness::SoundEvent::Rate, 1.0), shownAt) << row.option;
        EXPECT_EQ(Frames("move.ogg", harness::SoundEvent::Play), std::vector<int>{start + row.take}) << row.option;
        EXPECT_TRUE(Frames("tick.ogg", harness::SoundEvent::Rate, 0.8).empty()) << row.option;
        EXPECT_GE(Clock.Seconds, 10) << row.option;
    }
}

// One switch: after a pause has moved a tile the next move needs a press
// first, so a player who has gone away moves nothing more; and a hold gives
// the game up as ever, whatever the style.
TEST_F(SteppedPlay, APauseMovesOnceAndAHoldStillGivesUp) {
    for (const char* style : {"--scan=step", "--scan=two-switch"}) {
        Restart(harness::Options());
        UseCommandLine({style});
        NewGame(0);
        Slide({0, 1});  // gap at (2, 2): every way open
        Game.Direction = DirectionLeft;
        StartClock();
        int start = harness::PresentedFrames();
        bool step = std::string(style) == "--scan=step";
        harness::TapAt(start + 10, step ? Space : Return, 2);
        harness::TapAt(start + 1000, Space, 200);  // a hold of 200 frames gives up after 103
        PlayLoop();
        EXPECT_EQ(Game.GameResult, 2) << style;
        // The bar's 103 frames, and the frame that ends the loop.
        EXPECT_EQ(harness::PresentedFrames(), start + 1000 + 104) << style;
        std::vector<int> moves = Frames("move.ogg", harness::SoundEvent::Play);
        EXPECT_EQ(moves, step ? std::vector<int>{start + 12 + 120} : std::vector<int>{}) << style;
    }
}

// One switch: the first press after the pause has moved a tile lights the
// same way again, with the tick of a step, so that the same move once more
// costs one press and the pause, wherever the edge rule has turned it.
TEST_F(SteppedPlay, AfterAMoveOnePressLightsTheSameWayAgain) {
    Restart(harness::Options());
    UseCommandLine({"--scan=step"});
    NewGame(0);
    Slide({0, 1});  // gap at (2, 2): every way open
    Game.Direction = DirectionLeft;
    StartClock();
    int start = harness::PresentedFrames();
    directionChanges.clear();
    WatchTheArrow();
    harness::TapAt(start + 10, Space, 2);   // steps to up, shown at the release
    harness::TapAt(start + 300, Space, 2);  // lights up again
    harness::TapAt(start + 600, Space, 2);  // lights again the way the edge rule turned it to
    harness::KeyDownAt(start + 800, Escape);
    PlayLoop();
    onFrame = nullptr;
    EXPECT_EQ(Game.GameResult, 2);
    // Up twice, the gap from (2, 2) to (2, 0), then right to (3, 0).
    EXPECT_EQ(Frames("move.ogg", harness::SoundEvent::Play),
              (std::vector<int>{start + 132, start + 422, start + 722}));
    EXPECT_EQ(Game.GapX, 3);
    EXPECT_EQ(Game.GapY, 0);
    // Every press ticks as a step.
    EXPECT_EQ(Frames("tick.ogg", harness::SoundEvent::Rate, 1.0),
              (std::vector<int>{start + 12, start + 302, start + 602}));
    // The arrow turned at the first press only; the moves that closed its
    // side turned it on (to the right, then down).
    EXPECT_EQ(directionChanges, (std::vector<int>{start + 12, start + 422, start + 722}));
    EXPECT_EQ(Game.Direction, DirectionDown);
}

// Held scanning: the arrow turns only while the switch is held, a way a
// step (two seconds), and letting go moves the way lit; a hold through two
// whole rounds asks to give up instead, unless holds give nothing up.
TEST_F(SteppedPlay, HeldTheArrowGoesRoundAndLettingGoMoves) {
    struct Row {
        const char* what;
        std::vector<std::string> options;
        int held;               // frames Space is down, from start + 10
        int result;             // how the game ends (Escape after the hold, if still running)
        std::vector<int> moves; // frames of moves
        int turns;              // turns of the arrow, one a step from the press on
    };
    const Row table[] = {
        {"a quick press moves the way shown", {"--scan=hold", "--pace=2"}, 1, GameAbandoned, {11}, 0},
        {"held two steps, let go on right: solved", {"--scan=hold", "--pace=2"}, 240, GameSolved, {250}, 2},
        {"held through two rounds: the bar fills and gives up", {"--scan=hold", "--pace=2"}, 2000, GameAbandoned,
         {}, 8},  // after 8 steps of 120 frames the bar, full 103 frames later
        {"giving up off: the arrow goes round for as long as it is held",
         {"--scan=hold", "--pace=2", "--give-up-hold=off"}, 2000, GameAbandoned, {2010}, 16},
    };
    for (const Row& row : table) {
        Restart(harness::Options());
        UseCommandLine(row.options);
        int start = StartNearlySolvedGame();  // gap at (2, 3), left lit: left, up and right open
        directionChanges.clear();
        WatchTheArrow();
        harness::TapAt(start + 10, Space, row.held);
        harness::KeyDownAt(start + 10 + row.held + 200, Escape);
        PlayLoop();
        onFrame = nullptr;
        EXPECT_EQ(Game.GameResult, row.result) << row.what;
        if (row.turns == 8) {
            EXPECT_EQ(harness::PresentedFrames(), start + 10 + 8 * 120 + 103) << row.what;
        }
        std::vector<int> moves;
        for (int frame : Frames("move.ogg", harness::SoundEvent::Play)) moves.push_back(frame - start);
        EXPECT_EQ(moves, row.moves) << row.what;
        // Solved, the gap in its corner: the arrow then turns off the closed side.
        if (row.result == GameSolved && !directionChanges.empty()) directionChanges.pop_back();
        std::vector<int> turns;
        for (int k = 0; k < row.turns; k++) turns.push_back(start + 129 + 120 * k);
        if (row.result != GameSolved && !row.moves.empty() && !directionChanges.empty() &&
            directionChanges.back() == start + row.moves.back())
            directionChanges.pop_back();  // the move turned it off a closed side
        EXPECT_EQ(directionChanges, turns) << row.what;
        // Each turn ticks as a step, and the clock counts in silence.
        EXPECT_EQ(Frames("tick.ogg", harness::SoundEvent::Rate, 1.0), turns) << row.what;
        EXPECT_TRUE(Frames("tick.ogg", harness::SoundEvent::Rate, 0.8).empty()) << row.what;
    }
}

}  // namespace
