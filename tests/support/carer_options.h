// Running the game as a carer set it up on the command line, and the switch
// inputs that are not keys: a mouse click or a touch put on SDL's queue, and a game
// controller's button through SDL's virtual joystick.
#pragma once

#include <string>
#include <vector>

#include "harness_fixture.h"

// The options read as the program reads its command line after its name:
// -1 when the game is to start, otherwise the status it would end with, and
// what it would print in `reply`.
int ReadOptions(const std::vector<std::string>& options, std::string& reply);
int ReadOptions(const std::vector<std::string>& options);

// The options read as the program reads its command line; a refused one
// fails the test at once. Call after harness::Start, which resets the switch.
void UseCommandLine(const std::vector<std::string>& options);

// A click of the left mouse button that arrives with the keys scripted for
// `frame` (as harness::TapAt does), and its release heldFrames later. It is
// put on SDL's queue as frame - 1 is presented, so a WaitAnyKey that begins
// once `frame` frames are presented finds it there and takes it.
void ClickAt(int frame, int heldFrames = 1);

// A finger on a touch screen, put on SDL's queue as ClickAt puts a click;
// fingers with different numbers are down at once.
void TouchAt(int frame, int heldFrames = 1, int finger = 0);

// A game controller plugged in (SDL's virtual joystick) when frame `frame`
// is presented; returns its number for PadButtonAt.
int PlugInPadAt(int frame);
// Its button pressed with the keys scripted for `frame` and let go heldFrames later.
void PadButtonAt(int pad, int frame, int button, int heldFrames = 1);

// Tests that set options: every setting back to the game's own after the
// test, and any virtual pad unplugged.
class CarerOptionsTest : public HarnessTest {
protected:
    void TearDown() override;
};
