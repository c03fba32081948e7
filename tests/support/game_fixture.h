// Starting the real program headless, up to the point where the outer loop
// would begin: everything loaded, the splash screens dismissed, no key
// pending. Tests then run the screens and the puzzle themselves.
#pragma once

#include <string>

#include "media_harness.h"

// harness::Start with `options`, then the program's own StartUp() with a key
// tapped for each of the two splash screens. An empty programFolder means the
// repository itself, which holds the ten pictures in images/.
void StartHeadlessGame(harness::Options options = harness::Options());
