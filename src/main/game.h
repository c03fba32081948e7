// The program: start-up, loading, and the outer loop of screens.
#pragma once

#include "media.h"

extern Sound MusicSound;

void StartUp();     // everything from registering the resources to the last load
void OuterLoop();   // title, options, games; never returns
void RunScanSlide();  // StartUp then OuterLoop
