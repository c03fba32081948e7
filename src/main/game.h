// The program: start-up, loading, and the outer loop of screens.
#pragma once

#include "media.h"

extern Sound MusicSound;

// The first game's picture (0..9, or -1 for one chosen at random) and grid
// size (an index into GridSizes), as the carer set them; the options screen
// changes them as ever.
extern int FirstPicture;
extern int FirstDifficulty;
// The switch is more than the space bar, or not it at all: the prompts say
// "Press the switch to go on" instead of naming Space.
extern bool PromptNamesSwitch;

void StartUp();     // everything from registering the resources to the last load
void OuterLoop();   // title, options, games; never returns
void RunScanSlide();  // StartUp then OuterLoop
