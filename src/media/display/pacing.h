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
// its due time is late and is shown at once. Late by less than a frame (a
// slow present, a busy moment), it keeps the schedule, and the next frame
// makes up the time, so hiccups never add up to drift. Later than that (the
// machine stalled, the program was stopped), the schedule restarts from it,
// so the frames after it are not hurried to make up the lost time.
int64_t NextFrameTime(Schedule& schedule, int64_t nowUs);

// How frames reach 60 a second: by the display's retrace, or by our timer.
enum class Pacer { Retrace, Timer };

// A retrace interval that is really 60 Hz (59.94 Hz modes included). The
// simulated vsync of SDL at 62.5 Hz, 120 and 144 Hz monitors, or a present
// that does not wait at all are not, and get the timer.
bool IsSixtyHertz(double intervalMs);

// Chooses from present intervals measured with vsync on. A real retrace is
// steady, so most intervals must be 60 Hz ones; a simulated vsync that sleeps
// in whole milliseconds wanders around 16 ms and is refused.
Pacer ChoosePacer(const std::vector<int64_t>& intervalsUs);

// While pacing by the retrace, watches that it keeps to 60 Hz: any 60 presents
// in a row must take about a second (late frames only make it longer). A
// display that runs faster, or stops waiting, hands over to the timer.
struct RetraceWatch {
    int64_t windowStartUs = 0;
    int presents = 0;  // in the current window; 0: no window yet
};
constexpr int64_t ShortestSecondUs = 60 * 16400;  // 61 Hz; 59.94 and 60 Hz take longer
// Fed the time of every paced present; false once the retrace ran too fast.
bool RetraceStillHolds(RetraceWatch& watch, int64_t presentUs);

}  // namespace pacing
