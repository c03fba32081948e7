// The game's state as a new run of the program finds it. The program starts
// once and never needs this; tests and the benchmark start it many times in
// one process, after harness::Start has started the media layer afresh.
#pragma once

// Every group of the game's state assigned its first value: the board and
// the clock, the choices, the scan, the front end's counters and the kept
// game. The carer's settings are left as they are: a test sets them with
// UseCommandLine after harness::Start, and CarerOptionsTest puts them back.
void FreshGame();
