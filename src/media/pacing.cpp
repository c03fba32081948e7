#include "pacing.h"

#include <algorithm>
#include <cmath>

namespace pacing {

int64_t DueOffsetMs(int64_t frame) {
    return frame * 1000 / 60;
}

void Restart(Schedule& schedule, int64_t nowUs) {
    schedule.startUs = nowUs;
    schedule.frames = 0;
}

int64_t NextFrameTime(Schedule& schedule, int64_t nowUs) {
    int64_t due = schedule.startUs + DueOffsetMs(schedule.frames + 1) * 1000;
    if (nowUs > due) {
        Restart(schedule, nowUs);
        return nowUs;
    }
    schedule.frames++;
    // Keep the numbers small over a long run; the pattern of 16/17 repeats every 60 frames.
    if (schedule.frames == 60) {
        schedule.startUs += 1000 * 1000;
        schedule.frames = 0;
    }
    return due;
}

bool IsSixtyHertz(double intervalMs) {
    return std::fabs(intervalMs - 1000.0 / 60.0) <= 0.5;
}

Pacer ChoosePacer(std::vector<int64_t> intervalsUs) {
    if (intervalsUs.empty()) return Pacer::Timer;
    auto middle = intervalsUs.begin() + intervalsUs.size() / 2;
    std::nth_element(intervalsUs.begin(), middle, intervalsUs.end());
    return IsSixtyHertz(*middle / 1000.0) ? Pacer::Retrace : Pacer::Timer;
}

bool RetraceStillHolds(RetraceWatch& watch, int64_t intervalUs) {
    // 15 ms: a 60 Hz retrace never comes that soon after the previous one.
    if (intervalUs < 15000) {
        watch.fastFrames++;
    } else {
        watch.fastFrames = 0;
    }
    return watch.fastFrames < FastFramesBeforeTimer;
}

}  // namespace pacing
