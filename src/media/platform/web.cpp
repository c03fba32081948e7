// The web page's side of what differs between systems. The page owns the
// browser's one thread: the game's frame loops run on it by handing it back
// to the browser (Asyncify unwinds and rewinds the game's stack) whenever
// they wait, and a frame is shown only once the browser has had it back.
// Files, signals and the rest are the POSIX ones (posix.cpp), which
// Emscripten provides over the page's in-memory file system.
#include <emscripten.h>

#include "platform.h"

namespace platform {

namespace {

// The time of the browser's next animation frame, in milliseconds of the
// page's clock: the moment it is about to show what the canvas holds.
EM_ASYNC_JS(double, NextAnimationFrame, (), {
    return await new Promise(resolve => requestAnimationFrame(resolve));
});

// The page takes over: its "Play again" state (web/page.js).
EM_JS(void, ShowEnded, (int status), {
    if (Module.scanslideEnded) Module.scanslideEnded(status);
});

// Tells the page a frame is about to be shown, at the browser's frame time:
// the page drops its loading notice at the first, and keeps count.
EM_JS(void, TellFrame, (double time), {
    if (Module.scanslideFrame) Module.scanslideFrame(time);
});

constexpr double FrameMs = 1000.0 / 60;

struct HostFrames {
    double due = 0;  // when the next frame may be shown, on the page's clock
};
HostFrames Frames;

}  // namespace

void SleepMicros(int64_t us) {
    // The browser's timers count whole milliseconds; none is a turn of its own.
    emscripten_sleep(us > 0 ? static_cast<unsigned>((us + 999) / 1000) : 0);
}

bool InWebPage() {
    return true;
}

bool HostPacesFrames() {
    return true;
}

void WaitForHostFrame() {
    for (;;) {
        double now = NextAnimationFrame();
        // The browser's frame times wobble by a millisecond or two; a quarter
        // of a frame early is on time. On a 120 Hz screen every other frame
        // is early and passed over.
        if (now < Frames.due - FrameMs / 4) continue;
        // A frame or so late is caught up at the next; far behind (the page
        // was hidden, a picture took long to load) starts afresh from now.
        Frames.due = now - Frames.due > 2 * FrameMs ? now + FrameMs : Frames.due + FrameMs;
        TellFrame(now);
        return;
    }
}

int AudioBlockFrames() {
    // 4096 frames: 85 ms at 48 kHz.
    return 4096;
}

void EndProgram(int status) {
    CancelEnd();  // nothing is left to hang: the page lives on
    ShowEnded(status);
    // The game's stack stays unwound for good; the page's button starts it afresh.
    for (;;) emscripten_sleep(3600 * 1000);
}

}  // namespace platform
