// The menus for a player who points (--point=tap): a click on a title
// entry, an options row or one of a row's values takes it in the frame it
// lands in, whatever the light shows; a click on nothing takes nothing; and
// clicks never stand in for the switch, which still works beside them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "carer_options.h"
#include "front_script.h"
#include "media_harness.h"
#include "paths.h"
#include "screens.h"

namespace {

class PointMenus : public CarerOptionsTest {};

constexpr int Space = 32;

// Once title frame 450 is reached every entry rests at x = 170: PLAY's
// middle at y 320, OPTIONS' at 360, QUIT's at 400.
constexpr int EntriesInPlace = 460;

// What the title took on each frame, and which entry it showed lit.
struct TitleSeen {
    std::map<int, int> action, lit;
};

void WatchTitle(TitleSeen& seen) {
    harness::OnPresent([&seen](int frame) {
        seen.action[frame] = Front.Action;
        seen.lit[frame] = Front.TitleChoice;
    });
}

// The picture of the next game: the first file opened after start-up's ten.
std::string PictureOfTheGame() {
    std::vector<std::string> pictures = OpenedFilesStartingWith("images");
    return pictures.size() > 10 ? pictures[10] : "";
}

// Grid n shuffles with n x n x 10 steps, shown every tenth and once more.
int GridOfTheGame() {
    std::vector<int> start = SoundFrames("incbin::shuffle.ogg");
    std::vector<int> stop = SoundFrames("incbin::shuffle.ogg", harness::SoundEvent::Stop);
    if (start.size() != 1 || stop.size() != 1) return 0;
    for (int n : {4, 5, 8, 10}) {
        if (n * n + 1 == stop[0] - start[0]) return n;
    }
    return 0;
}

// A whole visit by clicks alone: OPTIONS while PLAY is lit, the picture
// row, picture 8 among the thumbnails, the grid row, 8 x 8 among the
// labels, the way back, then PLAY while another entry is lit. The game
// that starts has the picture and grid clicked.
TEST_F(PointMenus, ClicksTakeEntriesRowsAndValuesInTheFrameTheyLandIn) {
    const int options = TitleFrame(EntriesInPlace);
    auto optionsFrame = [&](int j) { return options + 1 + WipeFrames + j; };
    const int play = optionsFrame(60);
    StartProgramIn(SourcePath(""), false, play + 400);
    UseCommandLine({"--point=tap"});
    TitleSeen seen;
    WatchTitle(seen);
    harness::OnPresent([](int) {
        if (!SoundFrames("incbin::shuffle.ogg", harness::SoundEvent::Stop).empty()) throw StopRun{};
    });
    DismissSplashes();
    harness::ClickAt(options, 170, 360);
    harness::ClickAt(optionsFrame(10), 320, 40);       // the picture row
    harness::ClickAt(optionsFrame(16), 320, 210);      // cycle frame 5: the eighth thumbnail
    harness::ClickAt(optionsFrame(20), 320, 310);      // the grid row
    harness::ClickAt(optionsFrame(26), 375, 365);      // cycle frame 5: the third label, 8 x 8
    harness::ClickAt(optionsFrame(30), 320, 430);      // back to the title
    harness::ClickAt(play, 170, 320);

    ASSERT_EQ(RunProgram(), RunEnd::Stopped);

    // PLAY was lit by the scan until the click, which lit OPTIONS and took it.
    EXPECT_EQ(seen.lit[options - 1], 0);
    EXPECT_EQ(seen.lit[options], 1);
    EXPECT_EQ(seen.action[options], 1);
    EXPECT_EQ(seen.action[play], 0);
    // The wipe to the game began in the frame after the click on PLAY.
    EXPECT_EQ(SoundFrames("incbin::shuffle.ogg"), std::vector<int>{play + 1 + WipeFrames});
    EXPECT_EQ(PictureOfTheGame(), "images/08.jpg");
    EXPECT_EQ(GridOfTheGame(), 8);
}

// A click where no entry is takes nothing: before the entries have slid in
// (OPTIONS' resting place is still empty), beside them, and below them.
// Nor is a click the switch, even when --switch lists the mouse: Space
// still is, and takes the entry the scan lights.
TEST_F(PointMenus, ClicksOnNoEntryTakeNothingAndTheSwitchStillWorks) {
    struct Click {
        int titleFrame, x, y;
    };
    const Click nothing[] = {{100, 170, 360}, {EntriesInPlace, 400, 320}, {EntriesInPlace + 10, 170, 460},
                             {EntriesInPlace + 20, 20, 330}};
    StartProgramIn(SourcePath(""), false, TitleFrame(OptionsPress + 560));
    UseCommandLine({"--point=tap", "--switch=space,mouse"});
    TitleSeen seen;
    WatchTitle(seen);
    DismissSplashes();
    for (const Click& click : nothing) harness::ClickAt(TitleFrame(click.titleFrame), click.x, click.y, 3);
    // Title frame 560 lights OPTIONS as frame 260 does: two rounds of 300 later.
    const int spaceFrame = TitleFrame(OptionsPress + 300);
    harness::TapAt(spaceFrame, Space);

    EXPECT_EQ(RunProgram(), RunEnd::Exhausted);

    for (const Click& click : nothing) {
        for (int after = 0; after < 4; after++)
            EXPECT_EQ(seen.action[TitleFrame(click.titleFrame) + after], -1)
                << "a click at (" << click.x << ", " << click.y << ") in title frame " << click.titleFrame;
    }
    for (int frame = TitleFrame(0); frame < spaceFrame; frame++)
        ASSERT_EQ(seen.action[frame], -1) << "taken in harness frame " << frame;
    EXPECT_EQ(seen.action[spaceFrame], 1);
}

// QUIT clicked opens its bar, which the click held fills as the switch
// held does: let go early the title comes back, held on the game ends.
TEST_F(PointMenus, QuitClickedAndHeldEndsTheGameLetGoEarlyItDoesNot) {
    struct Row {
        const char* what;
        int held;
        bool ends;
    };
    const Row table[] = {{"a short click", 1, false}, {"held half the bar", 50, false}, {"held on", 400, true}};
    for (const Row& row : table) {
        const int click = TitleFrame(EntriesInPlace);
        StartProgramIn(SourcePath(""), false, click + 300);
        UseCommandLine({"--point=tap"});
        TitleSeen seen;
        WatchTitle(seen);
        DismissSplashes();
        harness::ClickAt(click, 170, 400, row.held);
        RunEnd end = RunProgram();
        EXPECT_EQ(seen.action[click], 2) << row.what;
        if (row.ends) {
            EXPECT_EQ(end, RunEnd::Exited) << row.what;
            // The bar is full after 103 frames of holding, as under the switch.
            EXPECT_EQ(harness::PresentedFrames(), click + 104) << row.what;
        } else {
            EXPECT_EQ(end, RunEnd::Exhausted) << row.what;
        }
    }
}

}  // namespace
