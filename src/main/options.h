// The command line: the carer's settings for the switch, the pace of the
// scan and the cues, read before anything is shown.
#pragma once

#include <cstdio>

// Reads the options into the game's settings and the media layer's switch.
// Returns -1 when the game is to start; otherwise the program's exit status,
// after writing the help or version to `out` or a one-line error to `err`.
int ReadCommandLine(int argc, const char* const argv[], FILE* out, FILE* err);
