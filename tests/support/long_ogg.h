// Long Ogg Vorbis files made in a moment, for what an hour of music does to
// the game: encoding an hour takes minutes, repeating pages takes
// milliseconds.
#pragma once

#include <string>

// Writes to `out` the stream of the Ogg Vorbis file `base` with its audio
// pages repeated, numbered and positioned on, until it lasts at least
// `seconds`; the pages keep their packets, so it decodes as `base` does over
// and over (with a small join at each repeat, where a packet follows one it
// was not encoded after). Returns the number of frames its last page gives,
// or 0 when `base` is not a single Vorbis stream or `out` cannot be written.
long long WriteRepeatedOgg(const std::string& base, double seconds, const std::string& out);
