// Trace points: the places where the media layer tells what the game drew,
// played and opened. Only scripted runs want to know, so the layer is built
// twice from the same files. The tests' build (scanslide_media_scripted,
// compiled with SCANSLIDE_SCRIPTED) hands every trace to the harness, which
// keeps the records (src/harness/records.cpp). In the program's build each
// trace point is an empty inline function: it and the work of its arguments
// vanish, and a draw call costs nothing for them. So every argument here is
// something the caller already has; the records make names of them.
// Included by the layer's .cpp files only, never by a header: a file built
// into both must not hand an inline body of one build to the other.
#pragma once

#include <string>

#include "media.h"

struct SoundData;

namespace media::trace {

enum class SoundCall { Play, Stop, Rate };

#ifdef SCANSLIDE_SCRIPTED

// The drawing state in force is the one the call drew with.
void Drew(DrawKind kind, const char* source, int imageFrame, double x, double y, double w, double h);
void LayerShown(int layer, double x, double y);
// `sound` is null where the channel no longer plays anything.
void Sounded(SoundCall call, const SoundData* sound, Channel channel, double rate);
void Opened(const std::string& path);

#else

inline void Drew(DrawKind, const char*, int, double, double, double, double) {}
inline void LayerShown(int, double, double) {}
inline void Sounded(SoundCall, const SoundData*, Channel, double) {}
inline void Opened(const std::string&) {}

#endif

}  // namespace media::trace
