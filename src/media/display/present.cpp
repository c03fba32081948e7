// Presenting on the window at 60 frames a second: by the display's retrace
// where it really runs at 60 Hz, otherwise by a millisecond timer.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "backend.h"
#include "display_internal.h"
#include "input_internal.h"
#include "pacing.h"
#include "platform/platform.h"

namespace media {

namespace {

struct PacingState {
    pacing::Pacer pacer = pacing::Pacer::Timer;
    pacing::Schedule schedule;  // when each frame is due, for the timer
    pacing::RetraceWatch watch;  // that the retrace keeps to 60 Hz
};
PacingState Pacing;

int64_t NowUs() {
    static const uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t counter = SDL_GetPerformanceCounter();
    return static_cast<int64_t>(counter / frequency * 1000000 + counter % frequency * 1000000 / frequency);
}

// Waiting for a frame's time is asleep, waking every 10 ms at most to answer
// the system's events: a pupil may look at a still board for minutes, and a
// processor kept awake for the last milliseconds of every frame would cost
// a laptop's battery more than drawing it. A sleep ends a little after the
// time asked (a tenth of a millisecond on Linux, up to a millisecond on
// Windows); the schedule allows for that, since a frame shown a little late
// leaves the next one due on time. Only what is left when a sleep ends
// early, a few microseconds, is waited out awake.
constexpr int64_t LongestSleepUs = 10000;
constexpr int64_t AwakeWaitUs = 50;

void WaitUntil(int64_t deadlineUs) {
    for (;;) {
        int64_t left = deadlineUs - NowUs();
        if (left <= 0) return;
        if (left <= AwakeWaitUs) continue;
        platform::SleepMicros(left < LongestSleepUs ? left : LongestSleepUs);
        PumpEvents();
    }
}

// With the retrace pacing, a frame left on the screen is not presented, so
// no retrace paces it: the timer does, from the last frame the retrace
// paced, a little early so that the frame after it, presented, still meets
// its retrace.
constexpr int64_t RetraceLeadUs = 2000;

// SCANSLIDE_PRESENT_LOG names a file that gets, as each frame is shown, the
// number of frames shown so far, one a line. The game's pace is counted in
// frames, and a test of the real program can see the screen but not count
// the frames that made it; this counts them for it.
struct PresentLogState {
    bool asked = false;
    FILE* file = nullptr;
    long shown = 0;
};
PresentLogState PresentLog;

void LogPresent() {
    if (!PresentLog.asked) {
        PresentLog.asked = true;
        const char* path = std::getenv("SCANSLIDE_PRESENT_LOG");
        if (path && *path) PresentLog.file = std::fopen(path, "w");
    }
    if (!PresentLog.file) return;
    std::fprintf(PresentLog.file, "%ld\n", ++PresentLog.shown);
    std::fflush(PresentLog.file);
}

}  // namespace

// Presents a few black frames with vsync on and times them: only a retrace
// that really runs at 60 Hz may pace the game.
void ChoosePacer() {
    SDL_Renderer* renderer = Canvas.renderer;
    SDL_RendererInfo info;
    Pacing.pacer = pacing::Pacer::Timer;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC)) {
        std::vector<int64_t> intervals;
        int64_t last = 0;
        for (int i = 0; i < 11; i++) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
            int64_t now = NowUs();
            if (i >= 3) intervals.push_back(now - last);  // the first presents settle the mode
            last = now;
            PumpEvents();
        }
        Pacing.pacer = pacing::ChoosePacer(intervals);
    }
    if (Pacing.pacer == pacing::Pacer::Timer) SDL_RenderSetVSync(renderer, 0);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    RedrawWholeFrame();
    RestartPacing();
}

void StartNextFrame(SDL_Renderer* renderer) {
    // The back buffer is not kept; blacking all of it (SDL_RenderClear
    // ignores the clip) keeps the bars beside a frame drawn at the window's
    // size black.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // SDL leaves the frame texture and comes back to it when the window
    // changes size, and a texture it comes back to has no clip.
    ApplyClip();
}

void RestartPacing() {
    pacing::Restart(Pacing.schedule, NowUs());
}

// A frame that looks like the one on the screen (frame_memory.cpp) is
// paced and counted as any other, but neither drawn nor presented.
void PresentOnWindow() {
    SDL_Renderer* renderer = Canvas.renderer;
    if (!renderer) return;
    PumpEvents();
    bool stays = FrameStays();
    if (platform::HostPacesFrames()) {
        platform::WaitForHostFrame();  // a web page's frames
    } else if (Pacing.pacer == pacing::Pacer::Timer) {
        WaitUntil(pacing::NextFrameTime(Pacing.schedule, NowUs()));
    } else if (stays) {
        WaitUntil(pacing::NextFrameTime(Pacing.schedule, NowUs()) - RetraceLeadUs);
    }
    stays = stays && FrameStays();  // the window may have been exposed meanwhile
    if (!stays) ShowFrame(renderer);
    LogPresent();
    int64_t now = NowUs();
    if (Pacing.pacer == pacing::Pacer::Retrace) {
        if (!pacing::RetraceStillHolds(Pacing.watch, now)) {
            Pacing.pacer = pacing::Pacer::Timer;
            SDL_RenderSetVSync(renderer, 0);
            pacing::Restart(Pacing.schedule, now);
        } else if (!stays) {
            pacing::Restart(Pacing.schedule, now);  // what the frames left on the screen are timed from
        }
    } else {
        Pacing.watch = pacing::RetraceWatch();
    }
    PumpEvents();
    if (Canvas.onWindow && !stays) StartNextFrame(renderer);
}

}  // namespace media

void PresentFrame(int) {
    media::DrawOnScreen();
    media::FinishFrame();
    media::Back->present();
}
