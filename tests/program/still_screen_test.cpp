// A screen that does not change is left on the window as it is, neither
// drawn nor presented again. What the player sees must still be the game's:
// the completion screen, which stands still until a key, comes back whole
// once another window that covered it goes, though the game draws nothing
// new for it.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "media.h"
#include "real_fixture.h"

namespace {

using namespace real;

struct Display {
    int width, height;
};

void PrintTo(const Display& display, std::ostream* out) {
    *out << display.width << " x " << display.height;
}

class StillScreen : public RealProgram, public ::testing::WithParamInterface<Display> {
protected:
    // A 4 x 4 game on the first picture, kept for --resume one move from
    // solved: the gap beside the bottom-right cell and the arrow on the tile
    // that fills it.
    void KeepNearlySolvedGame(const std::string& program) {
        std::string folder = std::filesystem::path(program).parent_path().string();
        uint64_t fingerprint = 0;
        ASSERT_TRUE(FileFingerprint((folder + "/images/01.jpg").c_str(), fingerprint));
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fingerprint));
        std::filesystem::create_directories(home + "/data/scanslide");
        std::ofstream file(home + "/data/scanslide/game");
        file << "ScanSlide kept game 1\npicture 0\nfingerprint " << hex << "\ngrid 0\nseconds 5\ndirection 2\nboard";
        for (int cell = 0; cell < 16; cell++) file << ' ' << (cell == 14 ? 15 : cell == 15 ? 14 : cell);
        file << "\n";
        ASSERT_TRUE(file.good());
    }
};

// The whole picture, no gap, and none of the menus: the completion screen.
bool ShowsCompletion(const Capture& frame) {
    return BlackCells(frame, 4) == 0 && !ShowsTitle(frame) && !ShowsOptions(frame);
}

TEST_P(StillScreen, TheCompletionScreenComesBackWholeWhenAWindowOverItGoes) {
    ASSERT_NO_FATAL_FAILURE(StartX(GetParam().width, GetParam().height));
    std::string program = ProgramCopy();
    ASSERT_NO_FATAL_FAILURE(KeepNearlySolvedGame(program));
    // The arrow stays on its tile for ten seconds, whatever the machine's load.
    ASSERT_NO_FATAL_FAILURE(StartGame(program, {"--resume", "--pace=10"}));
    ASSERT_TRUE(ReachTitle(session)) << "the title did not show";
    ASSERT_TRUE(WaitForLitEntry(session, 0)) << "play did not light";
    PressSwitch(session);
    ASSERT_TRUE(WaitForScreen(session, ShowsBoard)) << "the kept game's board did not show";
    PressSwitch(session);
    ASSERT_TRUE(WaitForScreen(session, ShowsCompletion)) << "the last move did not solve the picture";
    // Once the fade and the banner are done and the prompt is up, the
    // screen keeps still. The prompt comes 100 frames after the fade: two
    // looks two seconds apart, longer than that, are the same only then.
    Capture still;
    ASSERT_TRUE(WaitUntil([&] {
        Capture before = FrameOf(TakeShot(session.x));
        // The span the two looks are apart, not a wait for anything.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        session.look = TakeShot(session.x);
        still = FrameOf(session.look);
        return Ended(session.game) || (ShowsCompletion(still) && ShareDiffering(before, still, 0) == 0);
    }, Patience, 0) && !session.game.ended);
    KeepLook("still");

    Window cover = CoverScreen(session.x);
    bool covered = WaitUntil([&] {
        session.look = TakeShot(session.x);
        return ShareDiffering(still, FrameOf(session.look), 8) > 0.9;
    });
    Uncover(session.x, cover);
    ASSERT_TRUE(covered) << "the covering window never showed";
    bool back = WaitUntil([&] {
        session.look = TakeShot(session.x);
        return Ended(session.game) || ShareDiffering(still, FrameOf(session.look), 8) < 0.001;
    });
    KeepLook("uncovered");
    EXPECT_TRUE(back && !session.game.ended) << "what the covering window hid was not drawn again: "
                                            << ShareDiffering(still, FrameOf(session.look), 8) * 100
                                            << "% of the frame differs";
}

INSTANTIATE_TEST_SUITE_P(Displays, StillScreen, ::testing::Values(Display{640, 480}, Display{1280, 720}),
                         [](const ::testing::TestParamInfo<Display>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
