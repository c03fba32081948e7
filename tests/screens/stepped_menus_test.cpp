// The title and options screens stepped by the player: with two switches
// the step switch moves the light on and the switch takes; with one, a short
// press moves it on and a pause takes. Nothing moves by time, and a player
// who has gone away takes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "carer_options.h"
#include "front_script.h"
#include "media_harness.h"
#include "paths.h"
#include "screens.h"

namespace {

constexpr int Space = 32, Escape = 27, Return = 13;

class SteppedMenus : public CarerOptionsTest {
protected:
    // What is lit on every frame presented: the title's entry, the options
    // row, the picture and the grid size.
    struct Lit {
        int title, row, picture, grid;
        bool operator!=(const Lit& o) const {
            return title != o.title || row != o.row || picture != o.picture || grid != o.grid;
        }
    };
    std::map<int, Lit> lit;
    void WatchTheLight() {
        harness::OnPresent([this](int frame) {
            lit[frame] = {Front.TitleChoice, Front.OptionsChoice, Chosen.PictureIndex, Chosen.Difficulty};
        });
    }
    // Frames at which anything lit differs from the frame before.
    std::vector<int> LightChanges(int from) {
        std::vector<int> changes;
        for (auto it = lit.find(from); it != lit.end() && std::next(it) != lit.end(); ++it) {
            if (std::next(it)->second != it->second) changes.push_back(std::next(it)->first);
        }
        return changes;
    }
};

void StopAtFirstShuffleFrame() {
    harness::OnPresent([](int) {
        if (!SoundFrames("incbin::shuffle.ogg").empty()) throw StopRun{};
    });
}

// Two switches, the whole way round the menus: steps walk the title's
// entries, the options' rows and a row's values, each with its tick on the
// frame it lights; the switch takes. Between presses nothing changes, for
// however long the player waits.
TEST_F(SteppedMenus, TwoSwitchesStepAndTakeAndNothingMovesBetweenPresses) {
    StartProgramIn(SourcePath(""), false, TitleFrame(4000));
    UseCommandLine({"--scan=two-switch", "--picture=3", "--grid=4"});
    DismissSplashes();
    WatchTheLight();
    // Title: options, quit, play, options, each step long after the last
    // (the game's own scan would have moved on several times), then take it.
    std::vector<int> steps = {TitleFrame(300), TitleFrame(700), TitleFrame(1100), TitleFrame(1500)};
    const int takeOptions = TitleFrame(1600);
    const int options = takeOptions + 1 + WipeFrames;  // options frame 0
    // Options: a step to the grid row, taken; two steps 4 -> 5 -> 8; taken,
    // which lights the back row, taken.
    const std::vector<int> optionSteps = {options + 200, options + 500, options + 600};
    const std::vector<int> optionTakes = {options + 300, options + 700, options + 1100};
    const int titleAgain = options + 1100 + 1 + WipeFrames;
    const std::vector<int> lastSteps = {titleAgain + 200, titleAgain + 300};  // options -> quit -> play
    const int takePlay = titleAgain + 400;
    for (int frame : steps) harness::TapAt(frame, Return);
    for (int frame : optionSteps) harness::TapAt(frame, Return);
    for (int frame : lastSteps) harness::TapAt(frame, Return);
    harness::TapAt(takeOptions, Space);
    for (int frame : optionTakes) harness::TapAt(frame, Space);
    harness::TapAt(takePlay, Space);
    StopAtFirstShuffleFrame();

    ASSERT_EQ(RunProgram(), RunEnd::Stopped);
    EXPECT_EQ(SoundFrames("incbin::shuffle.ogg"), std::vector<int>{takePlay + 1 + WipeFrames});
    EXPECT_EQ(Chosen.Difficulty, 2) << "the grid stepped from 4 to 8";
    EXPECT_EQ(Chosen.PictureIndex, 2) << "the picture left alone";

    std::vector<int> allSteps = steps;
    allSteps.insert(allSteps.end(), optionSteps.begin(), optionSteps.end());
    allSteps.insert(allSteps.end(), lastSteps.begin(), lastSteps.end());
    EXPECT_EQ(MenuTickFrames(), allSteps) << "a tick with each step, and no other";

    // The light changed on the frame of each step and of each take that
    // opened or closed a row (the row after a value fixed lit), and on no
    // other; the first title entry lights as the entries slide in.
    std::vector<int> expected = {TitleFrame(51)};
    for (int frame : steps) expected.push_back(frame);
    expected.push_back(optionSteps[0]);
    expected.push_back(optionSteps[1]);
    expected.push_back(optionSteps[2]);
    expected.push_back(optionTakes[1] + 1);  // the grid fixed, the back row lit
    expected.push_back(lastSteps[0]);
    expected.push_back(lastSteps[1]);
    // The options screen opens on its picture row, whatever row was lit
    // when it was last left: a change as the wipe begins, or none.
    std::vector<int> changes = LightChanges(TitleFrame(0));
    changes.erase(std::remove(changes.begin(), changes.end(), options - WipeFrames), changes.end());
    EXPECT_EQ(changes, expected);
}

// One switch stepping: nothing is taken before the first press however long
// the title waits; after a short press the next entry lights at its release,
// and a pause of the dwell takes it with the move sound, at that frame and
// not one sooner.
TEST_F(SteppedMenus, StepTakesAfterTheDwellAndNeverBeforeTheFirstPress) {
    struct Row {
        std::vector<std::string> options;
        int dwellFrames;
    };
    const Row table[] = {{{"--scan=step"}, 120}, {{"--scan=step", "--dwell=3.5"}, 210}};
    for (const Row& row : table) {
        const int press = TitleFrame(2000);
        const int release = press + 3;
        const int taken = release + row.dwellFrames;
        StartProgramIn(SourcePath(""), false, taken + 1 + WipeFrames + 600);
        UseCommandLine(row.options);
        DismissSplashes();
        WatchTheLight();
        harness::TapAt(press, Space, 3);
        harness::TapAt(taken + 1 + WipeFrames + 500, Escape);  // out of the options screen
        harness::TapAt(taken + 1 + WipeFrames + 590, Escape);  // and out of the game
        EXPECT_EQ(RunProgram(), RunEnd::Exited);

        std::vector<int> changes = LightChanges(TitleFrame(0));
        changes.erase(std::remove_if(changes.begin(), changes.end(), [&](int frame) { return frame > taken; }),
                      changes.end());
        EXPECT_EQ(changes, (std::vector<int>{TitleFrame(51), release}));
        EXPECT_EQ(MenuTickFrames(), std::vector<int>{release}) << row.dwellFrames;
        EXPECT_EQ(SoundFrames("incbin::move.ogg"), std::vector<int>{taken}) << row.dwellFrames;
        // Options was taken: the options screen came in, and with no press
        // there nothing more was taken.
        ASSERT_TRUE(lit.count(taken + 1 + WipeFrames));
        EXPECT_EQ(lit[taken + 1 + WipeFrames].row, 0);
        EXPECT_TRUE(SoundFrames("incbin::shuffle.ogg").empty());
        lit.clear();
        harness::Stop();
    }
}

// One switch stepping: a value fixed lights the row after it, ready to be
// taken, so a player who rests goes on from the grid to the way back and to
// the title, where nothing starts by itself.
TEST_F(SteppedMenus, StepAValueFixedLightsTheNextRowReadyToTake) {
    const int release = TitleFrame(100) + 3;       // OPTIONS lit
    const int options = release + 120 + 1 + WipeFrames;  // taken by the pause
    const int gridRowTaken = options + 53 + 120;    // one step to the grid row, then the pause
    const int valueKept = gridRowTaken + 120;       // resting keeps the grid, the back row lights
    const int backTaken = valueKept + 120;          // and resting takes it
    StartProgramIn(SourcePath(""), false, backTaken + 1 + WipeFrames + 1000);
    UseCommandLine({"--scan=step", "--grid=5"});
    DismissSplashes();
    WatchTheLight();
    harness::TapAt(TitleFrame(100), Space, 3);
    harness::TapAt(options + 50, Space, 3);
    EXPECT_EQ(RunProgram(), RunEnd::Exhausted);
    EXPECT_EQ(SoundFrames("incbin::move.ogg"),
              (std::vector<int>{release + 120, gridRowTaken, valueKept, backTaken}));
    ASSERT_TRUE(lit.count(valueKept + 1));
    EXPECT_EQ(lit[valueKept].row, 1);
    EXPECT_EQ(lit[valueKept + 1].row, 2) << "the back row lit once the grid was fixed";
    EXPECT_EQ(Chosen.Difficulty, 1) << "the grid kept";
    // On the title again, for a thousand frames, and nothing started.
    EXPECT_GT(Front.TitleCounter, -300 + 900);
    EXPECT_TRUE(SoundFrames("incbin::shuffle.ogg").empty());
}

// One switch stepping: a hold on QUIT ends the program once the hold is
// longer than a press and the bar is full; a pause on QUIT takes nothing,
// and a hold on PLAY starts nothing.
TEST_F(SteppedMenus, StepQuitsOnlyByAHoldOnQuit) {
    struct Row {
        const char* name;
        int stepsBefore;  // short presses: 2 lights QUIT
        bool holds;
        RunEnd end;
    };
    const Row table[] = {{"hold on quit", 2, true, RunEnd::Exited},
                         {"pause on quit", 2, false, RunEnd::Exhausted},
                         {"hold on play", 0, true, RunEnd::Exhausted}};
    for (const Row& row : table) {
        const int hold = TitleFrame(600);
        const int end = hold + 400;
        StartProgramIn(SourcePath(""), false, end);
        UseCommandLine({"--scan=step"});
        DismissSplashes();
        for (int k = 0; k < row.stepsBefore; k++) harness::TapAt(TitleFrame(100 + 100 * k), Space, 2);
        if (row.holds) harness::TapAt(hold, Space, 300);
        EXPECT_EQ(RunProgram(), row.end) << row.name;
        // The press is a hold after 21 frames; the bar is then full after 103.
        if (row.end == RunEnd::Exited) {
            EXPECT_EQ(harness::PresentedFrames(), hold + 21 + 103) << row.name;
        }
        EXPECT_TRUE(SoundFrames("incbin::shuffle.ogg").empty()) << row.name;
        EXPECT_TRUE(SoundFrames("incbin::move.ogg").empty()) << row.name;
        harness::Stop();
    }
}

}  // namespace
