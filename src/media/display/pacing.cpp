/*
 * Decides when frames are due and which pacer can deliver them, using only times passed in by the
 * caller. NextFrameTime advances a Schedule for the timer, while ChoosePacer judges measured
 * intervals and RetraceStillHolds keeps checking the retrace afterwards. All state lives in the
 * caller's structs.
 */
#include "pacing.h"

#include <cmath>

namespace pacing {

// One frame at 60 a second, in microseconds.
constexpr int64_t FrameUs = 1000 * 1000 / 60;

int64_t DueOffsetMs(int64_t frame) {
    // Dividing the running total keeps rounding from adding up: frames 1, 2 and 3 fall at 16, 33
    // and 50 ms.
    return frame * 1000 / 60;
}

void Restart(Schedule& schedule, int64_t nowUs) {
    schedule.startUs = nowUs;
    schedule.frames = 0;
}

int64_t NextFrameTime(Schedule& schedule, int64_t nowUs) {
    int64_t due = schedule.startUs + DueOffsetMs(schedule.frames + 1) * 1000;
    if (nowUs - due > FrameUs) {
        Restart(schedule, nowUs);
        return nowUs;
    }
    schedule.frames++;
    // Keep the numbers small over a long run; the pattern of 16/17 repeats every 60 frames.
    if (schedule.frames == 60) {
        // Due times stay put, since 60 frames span exactly 1000 ms.
        schedule.startUs += 1000 * 1000;
        schedule.frames = 0;
    }
    return nowUs > due ? nowUs : due;
}

bool IsSixtyHertz(double intervalMs) {
    return std::fabs(intervalMs - 1000.0 / 60.0) <= 0.5;
}

Pacer ChoosePacer(const std::vector<int64_t>& intervalsUs) {
    if (intervalsUs.empty()) return Pacer::Timer;
    size_t steady = 0;
    for (int64_t interval : intervalsUs) steady += IsSixtyHertz(interval / 1000.0);
    // Three quarters without rounding: 8 intervals need 6 steady.
    return steady * 4 >= intervalsUs.size() * 3 ? Pacer::Retrace : Pacer::Timer;
}

bool RetraceStillHolds(RetraceWatch& watch, int64_t presentUs) {
    if (watch.presents == 0) {
        watch.windowStartUs = presentUs;
        watch.presents = 1;
        return true;
    }
    if (++watch.presents <= 60) return true;
    // The 61st present closes the window, so 60 whole intervals are measured against 984000 us.
    bool holds = presentUs - watch.windowStartUs >= ShortestSecondUs;
    watch.windowStartUs = presentUs;
    watch.presents = 1;
    return holds;
}

}  // namespace pacing
