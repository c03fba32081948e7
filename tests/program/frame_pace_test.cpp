// The game's pace is counted in presented frames, whatever the display: the
// title's light moves every 100 frames on a display of the game's own size
// and on a 1920 x 1080 desktop, where the frame is drawn at 640 x 480 and
// scaled to it. The program counts the frames it shows into a file
// (SCANSLIDE_PRESENT_LOG); each look at the screen is bracketed by the
// counts read just before and just after it, so a busy machine that shows
// few frames a second only widens the brackets, which are waited out.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "real_fixture.h"

namespace {

using namespace real;

constexpr int LightPeriod = 100;  // title frames an entry stays lit
// A pair of moves of the light is judged only where the frames between them
// are known to within this many: a look takes a few frames, so this leaves
// room for a slow one, and still tells 100 from 50 or 200.
constexpr long Tolerance = 40;
constexpr int PairsWanted = 2;

// The last whole line of the program's count of frames shown; 0 before any.
long FramesShown(const std::string& log) {
    std::ifstream in(log, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    size_t end = text.rfind('\n');
    if (end == std::string::npos) return 0;
    size_t start = text.rfind('\n', end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    return std::atol(text.substr(start, end - start).c_str());
}

// The frame a look showed lies in [first, last]: at least the last one
// counted before it (one less, for a frame counted while it is still on its
// way to the screen), at most the one after the last counted after it.
struct Look {
    int lit;
    long first, last;
};

// Where the light moved to its next entry: the first frame that shows it
// lies in [first, last].
struct Move {
    long first, last;
};

struct Display {
    int width, height;
};

void PrintTo(const Display& display, std::ostream* out) {
    *out << display.width << " x " << display.height;
}

class FramePace : public RealProgram, public ::testing::WithParamInterface<Display> {};

TEST_P(FramePace, TheTitlesLightMovesEveryHundredPresentedFrames) {
    const Display display = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartX(display.width, display.height));
    const std::string log = Folder("pace") + "/presents";
    ASSERT_NO_FATAL_FAILURE(StartGame(ProgramPath(), {}, {"SCANSLIDE_PRESENT_LOG=" + log}));
    ASSERT_TRUE(ReachTitle(session)) << "the title did not show";

    std::vector<Look> looks;
    std::vector<Move> moves;  // successive moves, each to the next entry, none missed between
    int pairs = 0;
    std::string trouble;
    WaitUntil([&] {
        if (Ended(session.game)) return true;
        long before = FramesShown(log);
        session.look = TakeShot(session.x);
        long after = FramesShown(log);
        int lit = LitTitleEntry(FrameOf(session.look));
        if (lit < 0) return false;
        Look look = {lit, before - 1, after + 1};
        if (!looks.empty() && looks.back().lit != lit) {
            const Look& was = looks.back();
            if (lit != (was.lit + 1) % 3) {
                moves.clear();  // a move was missed between the looks: start counting afresh
            } else {
                moves.push_back({was.first + 1, look.last});
                if (moves.size() >= 2) {
                    const Move& a = moves[moves.size() - 2];
                    const Move& b = moves.back();
                    long fewest = b.first - a.last, most = b.last - a.first;
                    if (fewest > LightPeriod || most < LightPeriod) {
                        trouble += "the light moved after " + std::to_string(fewest) + " to " +
                                   std::to_string(most) + " frames; ";
                    } else if (most - fewest <= Tolerance) {
                        pairs++;
                    }
                }
            }
        }
        looks.push_back(look);
        return pairs >= PairsWanted || !trouble.empty();
    }, Patience, 1);
    KeepLook("title");
    ASSERT_FALSE(Ended(session.game)) << "the program ended on the title";
    EXPECT_EQ(trouble, "");
    EXPECT_GE(pairs, PairsWanted) << "the light's moves were not seen closely enough: " << looks.size()
                                  << " looks, " << FramesShown(log) << " frames shown";
    std::printf("%zu looks over %ld frames shown\n", looks.size(), FramesShown(log));
    ASSERT_TRUE(EscapeUntilEnd(session)) << "Escape did not end it";
}

INSTANTIATE_TEST_SUITE_P(Displays, FramePace, ::testing::Values(Display{640, 480}, Display{1920, 1080}),
                         [](const ::testing::TestParamInfo<Display>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
