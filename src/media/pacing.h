// The arithmetic of frame pacing, kept apart from any clock so that it can be
// checked on its own. Times are microseconds on some monotonic clock.
#pragma once

#include <cstdint>
#include <vector>

namespace pacing {

// Frame k of a schedule is due k * 1000 / 60 whole milliseconds after the
// schedule began: frames of 16 or 17 ms, and 60 of them take exactly 1000 ms.
int64_t DueOffsetMs(int64_t frame);

struct Schedule {
    int64_t startUs = 0;  // when frame 0 was shown
    int64_t frames = 0;   // frames shown since then
};

// Starts a schedule whose frame 0 is shown at `nowUs`.
void Restart(Schedule& schedule, int64_t nowUs);

// When the next frame is to be shown, and counts it. A frame asked for after
// its due time is late: it is shown at once and the schedule restarts from
// it, so the frames after it are not hurried to make up the lost time.
int64_t NextFrameTime(Schedule& schedule, int64_t nowUs);

// How frames reach 60 a second: by the display's retrace, or by our timer.
enum class Pacer { Retrace, Timer };

// A retrace interval that is really 60 Hz (59.94 Hz modes included). The
// simulated vsync of SDL at 62.5 Hz, 120 and 144 Hz monitors, or a present
// that does not wait at all are not, and get the timer.
bool IsSixtyHertz(double intervalMs);

// Chooses from present intervals measured with vsync on (median, so that a
// stray slow frame does not decide).
Pacer ChoosePacer(std::vector<int64_t> intervalsUs);

// While pacing by the retrace, watches that it keeps holding: a present that
// returns much sooner than a 60 Hz retrace allows, many frames in a row, means
// the display no longer waits (or runs faster), and the timer must take over.
struct RetraceWatch {
    int fastFrames = 0;
};
constexpr int FastFramesBeforeTimer = 30;
bool RetraceStillHolds(RetraceWatch& watch, int64_t intervalUs);

}  // namespace pacing
