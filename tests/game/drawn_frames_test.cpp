// The harness's drawOnly, which the long screen tests lean on: a run that
// draws only some of its frames must show in each of them exactly what a run
// drawing every frame shows, whatever was skipped before it (the board's
// layer, kept between frames, is the part most likely to go stale).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "front_script.h"
#include "media_harness.h"
#include "paths.h"

namespace {

struct DrawnRun {
    std::vector<std::pair<int, int>> taps;  // harness frame, key
    int lastFrame;
};

// Every frame of the run drawn, or only those in `drawn`: the frames in
// `looked`, by number.
std::map<int, Capture> Frames(const DrawnRun& run, const std::set<int>* drawn, const std::set<int>& looked) {
    harness::Options options;
    options.programFolder = SourcePath("");
    options.maxFrames = run.lastFrame + 10;
    options.startMillis = 1000;
    if (drawn) options.drawOnly = [drawn](int frame) { return drawn->count(frame) > 0; };
    harness::Start(options);
    DismissSplashes();
    for (auto [frame, key] : run.taps) harness::TapAt(frame, key);
    std::map<int, Capture> frames;
    harness::OnPresent([&](int frame) {
        if (looked.count(frame)) frames[frame] = ReadBackBuffer();
        if (frame >= run.lastFrame) throw StopRun{};
    });
    RunProgram();
    harness::Stop();
    return frames;
}

// The same, run in a child process: the game's state is program-wide and a
// run leaves it as its player left it (the options' lit row, for one), so
// each run starts from a process that has run no game.
std::map<int, Capture> FramesOfAFreshProgram(const DrawnRun& run, const std::set<int>* drawn,
                                             const std::set<int>& looked) {
    std::string file = BuildPath("drawn-frames-" + std::to_string(getpid()) + (drawn ? "-some" : "-every"));
    pid_t child = fork();
    if (child == 0) {
        std::map<int, Capture> frames = Frames(run, drawn, looked);
        FILE* out = std::fopen(file.c_str(), "wb");
        bool written = out != nullptr;
        for (auto& [frame, capture] : frames) {
            written = written && std::fwrite(&frame, sizeof frame, 1, out) == 1 &&
                      std::fwrite(capture.pixels.data(), 4, capture.pixels.size(), out) == capture.pixels.size();
        }
        _exit(out && std::fclose(out) == 0 && written ? 0 : 1);
    }
    int status = -1;
    EXPECT_GT(child, 0) << "no child process";
    if (child > 0) waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run in the child failed: " << status;
    std::map<int, Capture> frames;
    FILE* in = std::fopen(file.c_str(), "rb");
    int frame = 0;
    while (in && std::fread(&frame, sizeof frame, 1, in) == 1) {
        Capture& capture = frames[frame];
        capture.pixels.resize(size_t(FrameWidth) * FrameHeight);
        if (std::fread(capture.pixels.data(), 4, capture.pixels.size(), in) != capture.pixels.size()) break;
    }
    if (in) std::fclose(in);
    std::remove(file.c_str());
    return frames;
}

// Into a game at title frame 60, tiles moved, and Escape back to the title:
// the splashes, the title, two wipes, the shuffle and the board with its
// layer.
const DrawnRun IntoAGameAndBack = {{{TitleFrame(60), 32}, {TitleFrame(160), 32}, {TitleFrame(200), 32},
                                    {TitleFrame(240), 32}, {TitleFrame(270), 27}},
                                   TitleFrame(330)};

TEST(DrawnFrames, ShowWhatEveryFrameDrawnShows) {
    const DrawnRun& run = IntoAGameAndBack;
    // Frames far apart and frames side by side, so that a frame drawn after
    // one skipped and after many are both looked at.
    std::set<int> looked;
    for (int frame = 3; frame <= run.lastFrame; frame += 29) {
        looked.insert(frame);
        looked.insert(frame + 2);
    }
    std::map<int, Capture> every = FramesOfAFreshProgram(run, nullptr, looked);
    std::map<int, Capture> some = FramesOfAFreshProgram(run, &looked, looked);
    ASSERT_EQ(every.size(), looked.size());
    ASSERT_EQ(some.size(), looked.size());
    int black = 0;
    for (int frame : looked) {
        const Capture& whole = every[frame];
        const Capture& skipped = some[frame];
        bool allBlack = true;
        for (uint32_t pixel : whole.pixels) allBlack = allBlack && pixel == 0;
        black += allBlack;
        EXPECT_TRUE(SameArea(whole, skipped, 0, 0, FrameWidth, FrameHeight))
            << "frame " << frame << " differs in " << DifferingShare(whole, skipped, 0, 0, FrameWidth, FrameHeight)
            << " of its pixels";
    }
    EXPECT_LT(black, int(looked.size()) / 4) << "the run showed too little to compare";
}

}  // namespace
