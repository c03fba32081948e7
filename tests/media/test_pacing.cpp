// Frame pacing: the arithmetic of 60 frames a second in 16 and 17 ms frames,
// late frames, the choice between retrace and timer, and the virtual clock
// that the harness runs on the same arithmetic.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "media.h"
#include "media_harness.h"
#include "pacing.h"

namespace {

constexpr int64_t Ms = 1000;  // the pacing functions count microseconds

// Presents `frames` frames with the game taking `workUs` per frame, and gives
// the times at which they were shown.
std::vector<int64_t> PresentAll(pacing::Schedule& schedule, int64_t& now, int frames, int64_t workUs) {
    std::vector<int64_t> shown;
    for (int i = 0; i < frames; i++) {
        now += workUs;
        now = pacing::NextFrameTime(schedule, now);
        shown.push_back(now);
    }
    return shown;
}

TEST(Pacing, SixtyFramesTakeExactlyOneSecondInFramesOf16And17Ms) {
    for (int64_t work : {int64_t(0), 3 * Ms, 15 * Ms + 900}) {
        SCOPED_TRACE(work);
        pacing::Schedule schedule;
        int64_t now = 5 * Ms;
        pacing::Restart(schedule, now);
        std::vector<int64_t> shown = PresentAll(schedule, now, 180, work);
        int64_t previous = 5 * Ms;
        for (int64_t t : shown) {
            EXPECT_TRUE(t - previous == 16 * Ms || t - previous == 17 * Ms) << t - previous;
            previous = t;
        }
        EXPECT_EQ(shown[59] - 5 * Ms, 1000 * Ms);
        EXPECT_EQ(shown[179] - 5 * Ms, 3000 * Ms);
    }
}

TEST(Pacing, LateFrameIsShownAtOnceAndTheScheduleRestartsWithoutCatchingUp) {
    pacing::Schedule schedule;
    int64_t now = 0;
    pacing::Restart(schedule, now);
    PresentAll(schedule, now, 10, 0);
    int64_t late = now + 40 * Ms;  // the game took 40 ms over one frame
    EXPECT_EQ(pacing::NextFrameTime(schedule, late), late);
    now = late;
    std::vector<int64_t> after = PresentAll(schedule, now, 60, 0);
    EXPECT_EQ(after[0] - late, 16 * Ms);  // a whole frame, not a hurried one
    EXPECT_EQ(after[59] - late, 1000 * Ms);
}

// A slow frame now and then (a present that took longer, a busy moment) is
// shown as soon as it is ready, and the frame after it is back on time: a
// minute of such frames still takes exactly a minute.
TEST(Pacing, AFrameLateByLessThanAFrameIsMadeUpByTheNext) {
    pacing::Schedule schedule;
    int64_t now = 0;
    pacing::Restart(schedule, now);
    PresentAll(schedule, now, 10, 0);  // frame 10 shown at 166 ms, 11 due at 183
    EXPECT_EQ(pacing::NextFrameTime(schedule, 188 * Ms), 188 * Ms);
    EXPECT_EQ(pacing::NextFrameTime(schedule, 188 * Ms), 200 * Ms);

    // Every seventh frame takes 25 ms of work, 8 ms more than a frame.
    pacing::Restart(schedule, 0);
    now = 0;
    int lateFrames = 0;
    for (int frame = 1; frame <= 3600; frame++) {
        int64_t ready = now + (frame % 7 == 0 ? 25 * Ms : 2 * Ms);
        now = pacing::NextFrameTime(schedule, ready);
        lateFrames += now == ready;
    }
    EXPECT_EQ(lateFrames, 3600 / 7);
    EXPECT_EQ(now, 60000 * Ms);
}

TEST(Pacing, AFrameExactlyOnTimeIsNotLate) {
    pacing::Schedule schedule;
    pacing::Restart(schedule, 0);
    EXPECT_EQ(pacing::NextFrameTime(schedule, 16 * Ms), 16 * Ms);
    EXPECT_EQ(pacing::NextFrameTime(schedule, 16 * Ms), 33 * Ms);
}

TEST(Pacing, OnlyARealSixtyHertzRetraceMayPace) {
    struct Case {
        const char* display;
        double intervalMs;
        bool retrace;
    };
    const Case cases[] = {
        {"60 Hz", 1000.0 / 60, true},
        {"59.94 Hz", 1000.0 / 59.94, true},
        {"simulated vsync of 62.5 Hz", 16.0, false},
        {"75 Hz", 1000.0 / 75, false},
        {"120 Hz", 1000.0 / 120, false},
        {"144 Hz", 1000.0 / 144, false},
        {"no vsync", 0.3, false},
        {"50 Hz", 20.0, false},
        {"30 Hz", 1000.0 / 30, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pacing::IsSixtyHertz(c.intervalMs), c.retrace) << c.display;
        std::vector<int64_t> measured(8, int64_t(c.intervalMs * Ms));
        EXPECT_EQ(pacing::ChoosePacer(measured) == pacing::Pacer::Retrace, c.retrace) << c.display;
    }
}

TEST(Pacing, AWanderingRetraceIsRefusedAndOneHiccupIsForgiven) {
    // Intervals as SDL's simulated vsync gives them on a busy machine.
    EXPECT_EQ(pacing::ChoosePacer({19414, 12673, 16300, 15785, 11887, 16500, 15946, 20627}), pacing::Pacer::Timer);
    // A real retrace with one slow frame while the mode settles.
    EXPECT_EQ(pacing::ChoosePacer({16667, 16650, 45000, 16690, 16667, 16670, 16640, 16667}), pacing::Pacer::Retrace);
    EXPECT_EQ(pacing::ChoosePacer({}), pacing::Pacer::Timer);
}

// Feeds the watch presents at a fixed interval; the number of presents after
// which it gives up, or -1 if it never does within `presents`.
int GivesUpAfter(double intervalMs, int presents, int slowEvery = 0) {
    pacing::RetraceWatch watch;
    double t = 1000;
    for (int i = 0; i < presents; i++) {
        t += (slowEvery && i % slowEvery == 0) ? 2 * intervalMs : intervalMs;
        if (!pacing::RetraceStillHolds(watch, int64_t(t * Ms))) return i + 1;
    }
    return -1;
}

TEST(Pacing, RetraceThatRunsFasterThanSixtyHertzHandsOverToTheTimer) {
    struct Case {
        const char* display;
        double intervalMs;
        int slowEvery;
        int givesUpAfter;
    };
    const Case cases[] = {
        {"60 Hz", 1000.0 / 60, 0, -1},
        {"59.94 Hz", 1000.0 / 59.94, 0, -1},
        {"60 Hz with the game late now and then", 1000.0 / 60, 7, -1},
        {"62.5 Hz", 16.0, 0, 61},
        {"144 Hz", 1000.0 / 144, 0, 61},
        {"vsync stopped waiting", 0.5, 0, 61},
        // Even dropping every fifth retrace of 144 Hz is still far too fast.
        {"144 Hz with late frames", 1000.0 / 144, 5, 61},
    };
    for (const Case& c : cases) EXPECT_EQ(GivesUpAfter(c.intervalMs, 600, c.slowEvery), c.givesUpAfter) << c.display;
}

// ---- The harness's virtual clock runs on the same pacing ----

TEST(VirtualClock, PresentingAdvancesTheClockBySixtyFramesASecond) {
    for (int sync : {1, -1}) {
        SCOPED_TRACE(sync);
        harness::Options options;
        options.startMillis = 1234;
        harness::Start(options);
        std::vector<uint32_t> readings;
        for (int i = 0; i < 120; i++) {
            PresentFrame(sync);
            readings.push_back(Millis());
        }
        EXPECT_EQ(readings[59], 2234u);
        EXPECT_EQ(readings[119], 3234u);
        uint32_t previous = 1234;
        for (uint32_t r : readings) {
            EXPECT_TRUE(r - previous == 16 || r - previous == 17);
            previous = r;
        }
        harness::Stop();
    }
}

TEST(VirtualClock, PausesAdvanceTheClockAndALateFrameIsNotCaughtUp) {
    harness::Start();
    PresentFrame(-1);
    EXPECT_EQ(Millis(), 16u);
    PauseMillis(10);  // within the frame: the present waits the rest
    EXPECT_EQ(Millis(), 26u);
    PresentFrame(-1);
    EXPECT_EQ(Millis(), 33u);
    PauseMillis(2000);
    EXPECT_EQ(Millis(), 2033u);
    PresentFrame(-1);  // late: shown at once
    EXPECT_EQ(Millis(), 2033u);
    PresentFrame(-1);
    EXPECT_EQ(Millis(), 2049u);
    PauseMillis(-5);
    PauseMillis(0);
    EXPECT_EQ(Millis(), 2049u);
    harness::Stop();
}

TEST(VirtualClock, MillisWrapsAt32Bits) {
    harness::Options options;
    options.startMillis = 0xFFFFFFFFu - 100;
    harness::Start(options);
    uint32_t start = Millis();
    for (int i = 0; i < 60; i++) PresentFrame(-1);
    EXPECT_EQ(Millis(), 899u);
    EXPECT_EQ(Millis() - start, 1000u);  // differences stay right across the wrap
    EXPECT_EQ(int32_t(Millis() - start), 1000);
    harness::Stop();
}

TEST(VirtualClock, SettingTheClockStartsANewSchedule) {
    harness::Start();
    for (int i = 0; i < 10; i++) PresentFrame(-1);
    harness::SetVirtualMillis(100);  // backwards
    EXPECT_EQ(harness::VirtualMillis(), 100u);
    PresentFrame(-1);
    EXPECT_EQ(Millis(), 116u);
    harness::Stop();
}

}  // namespace
