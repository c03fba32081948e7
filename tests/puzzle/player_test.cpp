// A whole game played with nothing but taps of Space timed against the
// scanning arrow, from the shuffle to the completion screen and back.
#include <iostream>
#include <string>
#include <vector>

#include "player.h"
#include "puzzle.h"
#include "puzzle_fixture.h"
#include "screens.h"

namespace {

using PlayerTest = PuzzleTest;

int MovesPlayedSince(size_t firstEvent) {
    int moves = 0;
    const std::vector<harness::SoundEvent>& events = harness::SoundEvents();
    for (size_t i = firstEvent; i < events.size(); i++) {
        if (events[i].kind == harness::SoundEvent::Play && events[i].sound.find("move.ogg") != std::string::npos)
            moves++;
    }
    return moves;
}

// The game's full shuffle at 4 x 4 and 10 x 10, and modest ones at every
// size larger than 4 x 4. Every tap is a move, the game ends solved, and one
// more tap leaves the completion screen.
TEST_F(PlayerTest, SwitchOnlyPlayerSolvesTheGame) {
    struct Row {
        int difficulty;
        int shuffleSteps;  // 0: the game's own full shuffle
    };
    const Row table[] = {{0, 0}, {1, 120}, {2, 120}, {3, 120}, {3, 0}};
    for (const Row& row : table) {
        harness::Options options;
        options.render = false;
        options.maxFrames = 3000000;
        Restart(options);
        NewGame(row.difficulty);
        size_t eventsBefore = harness::SoundEvents().size();
        if (row.shuffleSteps == 0) {
            PlayerJoins();
            ShuffleGame();
        } else {
            ShuffleBoard(row.shuffleSteps);
            Game.Direction = 0;
            ApplyEdgeRule();
        }
        StartClock();
        if (row.shuffleSteps != 0) PlayerPlaysNow();
        int playStart = harness::PresentedFrames();
        PlayLoop();
        int playFrames = harness::PresentedFrames() - playStart;
        std::string what = "n " + std::to_string(Game.GridSize);

        EXPECT_EQ(Game.GameResult, 1) << what << ": " << Player().trouble;
        EXPECT_EQ(IsSolved(), 1) << what;
        EXPECT_EQ(Player().trouble, "") << what;
        EXPECT_EQ(Player().gamesSolved, 1) << what;
        EXPECT_EQ(MovesPlayedSince(eventsBefore), Player().taps) << what;
        EXPECT_EQ(Player().replans, 0) << what;
        EXPECT_EQ(Player().firstPlayFrame, playStart) << what;

        int completionStart = harness::PresentedFrames();
        CompletionScreen();
        int completionFrames = harness::PresentedFrames() - completionStart;
        EXPECT_GT(completionFrames, 200) << what;
        EXPECT_LT(completionFrames, 300) << what;

        std::cout << "[ player   ] " << what << ": " << Player().taps << " moves in " << playFrames
                  << " play frames (" << Clock.TimeText << ")\n";
        RecordProperty("frames_n" + std::to_string(Game.GridSize), playFrames);
    }
}

}  // namespace
