// Switches only a scripted run throws: ways of drawing the game no longer
// uses, kept for the benchmark to measure what the present ones save. Like
// the trace points (trace.h) they exist in the tests' build of the layer
// alone (SCANSLIDE_SCRIPTED), where the harness answers them from the run's
// options (src/harness/run.cpp). In the program's build each is a constant
// false, and the path it would choose is not built in at all.
// Included by the layer's .cpp files only, never by a header, as trace.h is.
#pragma once

namespace media::scripted {

#ifdef SCANSLIDE_SCRIPTED

// On a real window larger than 640x480: no frame texture, every draw scaled
// to the window as it is made (the logical size), as the game drew before
// it drew on a frame of its own size.
bool ScaleEachDraw();

#else

constexpr bool ScaleEachDraw() {
    return false;
}

#endif

}  // namespace media::scripted
