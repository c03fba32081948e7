// How the game scans and shows its choices, as the carer set it when the
// program was started. Program-wide, set before the first screen and never
// changed after; the values below are the game's own pace and look.
#pragma once

// Frames each menu entry, options row and cycling value stays lit (100).
extern int MenuStepFrames;
// Clock ticks each direction of the board's arrow stays shown (2).
extern int ArrowTurnTicks;
// After every press and every new screen, the item shown first gets a full
// step, so that nothing is lit for less than a step.
extern bool RestartScan;
// A thick outline on the tile a press would move, the arrow whole and
// opaque, a box round the lit menu entry, a tick mark on home tiles and the
// numbers on a dark badge.
extern bool BoldCues;

// The title's counter moves 2 a frame, so its bands are twice the step.
int TitleBand();
