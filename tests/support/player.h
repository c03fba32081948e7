// A player with one switch and nothing else. It watches the board from a
// presentation hook, works out the moves with a solver of its own, and for
// each move waits until the scanning arrow points the wanted way, then taps
// Space briefly. It never presses Escape and never holds the key long.
//
// The player lives inside the harness run it was called in: harness::Start
// removes its hook, and the next PlayerJoins/PlayerPlaysNow starts afresh.
#pragma once

#include <string>
#include <vector>

struct PlayerRecord {
    int gamesSolved = 0;     // games whose loop ended solved while the player played
    int gamesEnded = 0;      // games that ended while the player played, solved or not
    int taps = 0;            // presses of Space, each meant as one move
    int replans = 0;         // times the board was not what the player expected after a tap
    int firstPlayFrame = -1; // first play frame of the player's first game
    int lastEndFrame = -1;   // frame in which the player's last game ended
    std::string trouble;     // why the player gave up; empty while all is well
    std::vector<int> pressFrames;  // frames at which the player pressed a switch, in order
};

// From now on, plays every game whose shuffle (the looping shuffle sound)
// ends after this call, as far as the player can tell from the sound record.
// With leaveCompletion, it also dismisses each completion screen with one tap
// once the screen has been up long enough for a press to count.
void PlayerJoins(bool leaveCompletion = true);
// Plays the next game straight away, from the next presented frame on, for
// tests that shuffle the board their own way before entering the play loop.
void PlayerPlaysNow(bool leaveCompletion = true);

// The same player with two switches (--scan=two-switch): instead of
// waiting for the arrow it taps `stepCode` until the arrow points the
// wanted way, then Space. Nothing it does waits on the clock.
void PlayerJoinsWithTwoSwitches(int stepCode, bool leaveCompletion = true);

// The same player with one switch stepping (--scan=step): it taps Space
// until the arrow points the wanted way, then waits for the pause to move
// the tile. `taps` counts the moves, `pressFrames` every press.
void PlayerJoinsStepping(bool leaveCompletion = true);
// The same player with held scanning (--scan=hold): a quick press where the
// arrow points the wanted way, else Space held until it does and let go.
void PlayerJoinsHolding(bool leaveCompletion = true);

// The same player pointing (--point=tap): for each move it clicks the
// middle of the tile that is to slide into the gap, never waiting on the
// arrow, and leaves the completion screen with a click. `taps` counts the
// clicks on tiles, `pressFrames` their frames.
void PlayerJoinsPointing(bool leaveCompletion = true);

const PlayerRecord& Player();
