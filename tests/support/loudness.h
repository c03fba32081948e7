// How loud a sound is as the player hears it, measured one way for every
// sound of the game: the recorded effects and voices, the music, and the
// voice made while the game runs.
#pragma once

#include <cstdint>
#include <vector>

// How loud the loud passages of a stereo stream at 44100 Hz are: the 95th
// percentile of the RMS of 50 ms windows taken every 10 ms, over both
// channels, in dB below full scale.
double LoudLevelDb(const std::vector<int16_t>& stereo);
