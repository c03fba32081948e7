// The options screen run headless from the program's start: the rows lit in
// turn, the values of a row cycling until a second press fixes one, and the
// ways back to the title screen. What was chosen shows in the next game: the
// picture file it opens and the number of frames its shuffle lasts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "carer_options.h"
#include "front_script.h"
#include "harness_fixture.h"
#include "media_harness.h"
#include "paths.h"
#include "screens.h"

namespace {

class Options : public HarnessTest {};

// A press in options frame j on the picture or grid-size row starts the
// cycling; cycle frame c is then presented as harness frame CycleFrame(j, c).
constexpr int CycleFrame(int j, int c) { return OptionsFrame(j) + 1 + c; }
// The press that fixes the value lit in cycle frame c.
constexpr int FixingPress(int j, int c) { return CycleFrame(j, c) + 1; }

// Starting values arranged at the first title frame, as a player would have
// chosen them on an earlier visit.
void ChooseBeforehand(int pictureIndex, int difficulty) {
    harness::OnPresent([=](int frame) {
        if (frame == TitleFrame(0)) {
            Chosen.PictureIndex = pictureIndex;
            Chosen.Difficulty = difficulty;
        }
    });
}

void StopAtTheEndOfTheShuffle() {
    harness::OnPresent([](int) {
        if (!SoundFrames("incbin::shuffle.ogg", harness::SoundEvent::Stop).empty()) throw StopRun{};
    });
}

// The picture the next game opened: the first file after start-up's ten.
std::string PictureOfTheGame() {
    std::vector<std::string> pictures = OpenedFilesStartingWith("images");
    return pictures.size() > 10 ? pictures[10] : "";
}

// Grid n shuffles with n x n x 10 steps, shown every tenth and once more.
int GridOfTheGame() {
    std::vector<int> start = SoundFrames("incbin::shuffle.ogg");
    std::vector<int> stop = SoundFrames("incbin::shuffle.ogg", harness::SoundEvent::Stop);
    if (start.size() != 1 || stop.size() != 1) return 0;
    int frames = stop[0] - start[0];
    for (int n : {4, 5, 8, 10}) {
        if (n * n + 1 == frames) return n;
    }
    return -frames;
}

TEST_F(Options, RowsAreLitInTurnWithATickBeforeEachMove) {
    StartProgramIn(SourcePath(""), false, OptionsFrame(420));
    DismissSplashes();
    harness::TapAt(TitleFrame(OptionsPress), 32);

    EXPECT_EQ(RunProgram(), RunEnd::Exhausted);

    EXPECT_EQ(MenuTickFrames(), (std::vector<int>{TitleFrame(249), OptionsFrame(99), OptionsFrame(199),
                                                  OptionsFrame(299), OptionsFrame(399)}));
    EXPECT_TRUE(SoundFrames("incbin::shuffle.ogg").empty());
}

// The counter is 32 bits and counts every frame the screen stays open. Here
// it is put within 700 frames of its top, as after a year left open: the
// pace must carry on past that point (a counter that overflowed would light
// no row and tick no more, and during a cycling would pick a picture that
// does not exist).
TEST_F(Options, PaceHoldsWhenTheScreenIsLeftOpenForAYear) {
    const int nearTheTop = 2147483000;  // a multiple of 100, 300 and 1000: the same phase as 0
    StartProgramIn(SourcePath(""), false, OptionsFrame(720));
    harness::OnPresent([](int frame) {
        if (frame == OptionsFrame(0)) Front.OptionsCounter = nearTheTop;
    });
    DismissSplashes();
    harness::TapAt(TitleFrame(OptionsPress), 32);

    EXPECT_EQ(RunProgram(), RunEnd::Exhausted);

    std::vector<int> expected = {TitleFrame(249)};
    for (int n = 99; n < 720; n += 100) expected.push_back(OptionsFrame(n));
    EXPECT_EQ(MenuTickFrames(), expected);
}

// One row's cycling, fixed after c frames. Escape is pressed during every
// cycling and must wait until the value is fixed, then leave at once.
struct Cycling {
    const char* name;
    int row;  // 0 pictures, 1 grid sizes
    int pictureIndex, difficulty;
    int fixedAfter;
    const char* picture;
    int grid;
};

// Named in test listings by its name rather than by its bytes.
void PrintTo(const Cycling& cycling, std::ostream* out) { *out << cycling.name; }

class OptionsCycling : public Options, public ::testing::WithParamInterface<Cycling> {};

TEST_P(OptionsCycling, FixesTheLitValueAndKeepsItForTheGame) {
    const Cycling& cycling = GetParam();
    const int pressFrame = cycling.row == 0 ? 10 : 110;  // options frames 0-99 picture row, 100-199 grid
    const int titleResumes = CycleFrame(pressFrame, cycling.fixedAfter) + 1 + WipeFrames;  // frame 261
    const int playPress = titleResumes + (460 - 261);  // title frame 460: play lit again
    StartProgramIn(SourcePath(""), false, playPress + 200);
    ChooseBeforehand(cycling.pictureIndex, cycling.difficulty);
    StopAtTheEndOfTheShuffle();
    DismissSplashes();
    harness::TapAt(TitleFrame(OptionsPress), 32);
    harness::TapAt(OptionsFrame(pressFrame), 32);
    harness::TapAt(CycleFrame(pressFrame, 0), 27);
    harness::TapAt(FixingPress(pressFrame, cycling.fixedAfter), 32);
    harness::TapAt(playPress, 32);

    ASSERT_EQ(RunProgram(), RunEnd::Stopped);

    // The ticks of the cycling come one frame before each new value.
    std::vector<int> expectedTicks = {TitleFrame(249)};
    if (cycling.row == 1) expectedTicks.push_back(OptionsFrame(99));
    for (int c = 24; c <= cycling.fixedAfter; c += 100) expectedTicks.push_back(CycleFrame(pressFrame, c));
    // Escape, held back until the value was fixed, closed the options screen
    // right then: the title is back one wipe later, at frame 261, and its
    // next tick comes 88 frames on, at 349.
    expectedTicks.push_back(titleResumes + 88);
    expectedTicks.push_back(titleResumes + 188);
    std::vector<int> ticks = MenuTickFrames();
    ticks.resize(std::min(ticks.size(), expectedTicks.size()));
    EXPECT_EQ(ticks, expectedTicks);

    EXPECT_EQ(SoundFrames("incbin::shuffle.ogg"), std::vector<int>{playPress + 1 + WipeFrames});
    EXPECT_EQ(PictureOfTheGame(), cycling.picture);
    EXPECT_EQ(GridOfTheGame(), cycling.grid);
}

INSTANTIATE_TEST_SUITE_P(
    Options, OptionsCycling,
    ::testing::Values(
        // A second press within 25 frames keeps the value chosen before.
        Cycling{"PictureKeptWithin25Frames", 0, 9, 0, 24, "images/10.jpg", 4},
        // After picture 10 comes picture 1, then picture 2.
        Cycling{"PictureTenGoesOnToOne", 0, 9, 0, 25, "images/01.jpg", 4},
        Cycling{"ThenPictureTwo", 0, 9, 0, 125, "images/02.jpg", 4},
        Cycling{"PictureFirstFrame", 0, 4, 1, 0, "images/05.jpg", 5},
        Cycling{"GridKeptWithin25Frames", 1, 2, 3, 24, "images/03.jpg", 10},
        // After 10 x 10 comes 4 x 4, then 5 x 5.
        Cycling{"GridTenGoesOnToFour", 1, 2, 3, 25, "images/03.jpg", 4},
        Cycling{"ThenGridFive", 1, 2, 3, 125, "images/03.jpg", 5},
        Cycling{"GridTwoSteps", 1, 0, 1, 125, "images/01.jpg", 10}),
    [](const ::testing::TestParamInfo<Cycling>& info) { return std::string(info.param.name); });

// The back row and Escape both lead back to the title screen. Space is asked
// for before the frame is presented and Escape after it, so a key due at
// options frame j is seen by frame j if it is Space and by frame j - 1 if it
// is Escape.
struct WayBack {
    const char* name;
    int key;
    int optionsFrame;
};

// Named in test listings by its name rather than by its bytes.
void PrintTo(const WayBack& way, std::ostream* out) { *out << way.name; }

class OptionsWayBack : public Options, public ::testing::WithParamInterface<WayBack> {};

TEST_P(OptionsWayBack, LeavesThroughTheWipeBack) {
    const WayBack& way = GetParam();
    const int seenBy = way.key == 27 ? way.optionsFrame - 1 : way.optionsFrame;
    const int titleResumes = OptionsFrame(seenBy) + 1 + WipeFrames;  // title frame 261
    StartProgramIn(SourcePath(""), false, titleResumes + 200);
    DismissSplashes();
    harness::TapAt(TitleFrame(OptionsPress), 32);
    harness::TapAt(OptionsFrame(way.optionsFrame), way.key);
    // A press during the wipe back is thrown away, not taken on the title.
    harness::TapAt(titleResumes - 5, 32);

    EXPECT_EQ(RunProgram(), RunEnd::Exhausted);

    std::vector<int> expected = {TitleFrame(249)};
    for (int n = 99; n <= seenBy; n += 100) expected.push_back(OptionsFrame(n));
    expected.push_back(titleResumes + 88);
    expected.push_back(titleResumes + 188);
    EXPECT_EQ(MenuTickFrames(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Options, OptionsWayBack,
    ::testing::Values(WayBack{"BackRow", 32, 250}, WayBack{"BackRowLastFrame", 32, 299},
                      WayBack{"EscapeOnPictureRow", 27, 3}, WayBack{"EscapeOnGridRow", 27, 150},
                      WayBack{"EscapeAfterATick", 27, 100}),
    [](const ::testing::TestParamInfo<WayBack>& info) { return std::string(info.param.name); });

// The options screen as drawn with row `row` lit, at the clock of `frame`,
// against the part of `frame` it covers when its left edge is at `left`.
bool ShowsOptionsWithRowLit(const Capture& frame, int left, int row) {
    Capture options = DrawnAt(frame.millis, [row] {
        Front.OptionsChoice = row;
        DrawOptionsScreen();
    });
    for (int y = 0; y < 480; y++) {
        for (int x = left; x < 640; x++) {
            if (frame.At(x, y) != options.At(x - left, y)) return false;
        }
    }
    return true;
}

std::vector<int> RowsMatching(const Capture& frame, int left) {
    std::vector<int> rows;
    for (int row = 0; row < 3; row++) {
        if (ShowsOptionsWithRowLit(frame, left, row)) rows.push_back(row);
    }
    return rows;
}

// Coming back to the options screen, the wipe in shows the row that was lit
// when the screen was last left; only its first frame of its own lights the
// picture row again. The first visit is left from the grid-size row or the
// back row, and the title, options still lit, opens the screen again.
struct Revisit {
    const char* name;
    int key;          // leaves the first visit
    int pressedAt;    // options frame of the key
    int seenBy;       // options frame that acts on it (Escape is asked for after the frame)
    int rowLeftLit;
};

// Named in test listings by its name rather than by its bytes.
void PrintTo(const Revisit& visit, std::ostream* out) { *out << visit.name; }

class OptionsRevisit : public Options, public ::testing::WithParamInterface<Revisit> {};

TEST_P(OptionsRevisit, WipeInShowsTheRowLeftLit) {
    const Revisit& visit = GetParam();
    // Every frame is drawn here, so the title starts where title frame 260
    // would have it, options lit, and takes the press in its second frame.
    const int firstPress = TitleFrame(1);
    auto optionsFrame = [&](int j) { return firstPress + 1 + WipeFrames + j; };
    // Keys due while the wipe back ends are forgotten with it: the press
    // comes in the title's second frame after the return.
    const int secondPress = optionsFrame(visit.seenBy) + 1 + WipeFrames + 1;
    const int wipeIn = secondPress + 1, firstOptionsFrame = wipeIn + WipeFrames;
    std::vector<Capture> frames;
    StartProgramIn(SourcePath(""), true, firstOptionsFrame + 20, FramesFrom(wipeIn));
    harness::OnPresent([&](int frame) {
        if (frame == TitleFrame(0)) Front.TitleCounter = -300 + 2 * (OptionsPress - 1);
        if (frame < wipeIn) return;
        frames.push_back(CaptureFrame(frame));
        if (frame == firstOptionsFrame) throw StopRun{};
    });
    DismissSplashes();
    harness::TapAt(firstPress, 32);
    harness::TapAt(optionsFrame(visit.pressedAt), visit.key);
    harness::TapAt(secondPress, 32);

    ASSERT_EQ(RunProgram(), RunEnd::Stopped);
    ASSERT_EQ(frames.size(), static_cast<size_t>(WipeFrames + 1));
    // Only the options screen ticked: each press on the title opened it.
    EXPECT_EQ(MenuTickFrames().size(), static_cast<size_t>(visit.seenBy / 100));

    // Every step of the wipe shows the rows lit as they were left: where the
    // part in view tells the rows apart, as that row alone.
    for (int step = 0; step < WipeFrames; step++) {
        const int left = 32 * (20 - step);
        std::vector<int> rows = RowsMatching(frames[step], left);
        EXPECT_TRUE(std::find(rows.begin(), rows.end(), visit.rowLeftLit) != rows.end())
            << "wipe step " << step << " does not show row " << visit.rowLeftLit << " lit";
    }
    EXPECT_EQ(RowsMatching(frames[WipeFrames - 1], 0), std::vector<int>{visit.rowLeftLit});
    EXPECT_EQ(RowsMatching(frames[WipeFrames], 0), std::vector<int>{0});
}

INSTANTIATE_TEST_SUITE_P(
    Options, OptionsRevisit,
    ::testing::Values(Revisit{"LeftByEscapeOnTheGridRow", 27, 105, 104, 1},
                      Revisit{"LeftFromTheBackRow", 32, 250, 250, 2}),
    [](const ::testing::TestParamInfo<Revisit>& info) { return std::string(info.param.name); });

// With ten plain-coloured pictures the lit thumbnail is the one shown in its
// own colour; the others are drawn at half alpha over the background.
TEST_F(Options, PictureRowLightsTenThenOneThenTwo) {
    const Rgb colours[10] = {{200, 40, 40},  {40, 200, 40},  {40, 40, 200},  {200, 200, 40},
                             {200, 40, 200}, {40, 200, 200}, {230, 130, 30}, {130, 30, 230},
                             {30, 230, 130}, {240, 240, 240}};
    std::string folder = MakeTempFolder("options");
    std::filesystem::create_directory(folder + "/images");
    for (int k = 0; k < 10; k++) {
        WriteJpegPicture(PicturePath(folder, k + 1), 640, 480, 3, [&](int, int) { return colours[k]; });
    }
    const int pressFrame = 10, lastCycleFrame = 130;
    std::vector<int> lit;
    StartProgramIn(folder, true, CycleFrame(pressFrame, lastCycleFrame) + 2, FramesFrom(CycleFrame(pressFrame, 0)));
    ChooseBeforehand(9, 0);
    harness::OnPresent([&](int frame) {
        if (frame < CycleFrame(pressFrame, 0) || frame > CycleFrame(pressFrame, lastCycleFrame)) return;
        int shown = 0;
        for (int k = 0; k < 10; k++) {
            if (Near(harness::Pixel(80 + 120 * (k % 5), k < 5 ? 120 : 210), colours[k], 12)) {
                shown = shown ? -1 : k + 1;
            }
        }
        lit.push_back(shown);
    });
    DismissSplashes();
    harness::TapAt(TitleFrame(OptionsPress), 32);
    harness::TapAt(OptionsFrame(pressFrame), 32);

    EXPECT_EQ(RunProgram(), RunEnd::Exhausted);
    std::filesystem::remove_all(folder);

    std::vector<int> expected;
    for (int c = 0; c <= lastCycleFrame; c++) expected.push_back(c < 25 ? 10 : c < 125 ? 1 : 2);
    EXPECT_EQ(lit, expected);
}

// ---- The grids a carer offers (--grids) ----

class OfferedGrids : public CarerOptionsTest {};

// The label of a grid as the artwork holds it: the game's own four in one
// strip, the grids a carer may add in another.
std::pair<std::string, int> LabelOf(int tiles) {
    const std::vector<int> own = {4, 5, 8, 10}, added = {2, 3, 6};
    for (size_t k = 0; k < own.size(); k++) {
        if (own[k] == tiles) return {"incbin::difficulty-levels.png", static_cast<int>(k)};
    }
    for (size_t k = 0; k < added.size(); k++) {
        if (added[k] == tiles) return {"incbin::difficulty-levels-2.png", static_cast<int>(k)};
    }
    return {"", -1};
}

struct LabelDrawn {
    std::string source;
    int frame;
    double x, y, scale, alpha;
};

std::vector<LabelDrawn> LabelsDrawnIn(int frame) {
    std::vector<LabelDrawn> labels;
    for (const harness::DrawCall& call : harness::DrawCalls()) {
        if (call.frame == frame && call.kind == harness::DrawCall::Image &&
            call.source.find("difficulty-levels") != std::string::npos)
            labels.push_back({call.source, call.imageFrame, call.x, call.y, call.scaleX, call.alpha});
    }
    return labels;
}

// The grid-size row shows a label for each grid offered, smallest first, and
// nothing else; cycling, it lights and says them in that order and round
// again; the one fixed is the next game's grid, and the title shows its
// label. Four labels lie where the game's own four always have; seven come
// closer and smaller, all on the screen and none over another.
TEST_F(OfferedGrids, TheGridRowShowsAndSaysExactlyTheGridsOffered) {
    struct Row {
        std::vector<std::string> options;
        std::vector<int> grids;  // as the row must show them
        int first;               // lit when the row starts cycling
        std::vector<double> x;   // where the labels lie; empty: only that they fit
    };
    const Row table[] = {
        {{}, {4, 5, 8, 10}, 0, {135, 255, 375, 495}},
        {{"--grids=6,3,2"}, {2, 3, 6}, 0, {195, 315, 435}},
        {{"--grids=3,10,4", "--grid=10"}, {3, 4, 10}, 2, {195, 315, 435}},
        {{"--grids=8,2"}, {2, 8}, 0, {255, 375}},
        {{"--grids=2,3,4,5,6,8,10"}, {2, 3, 4, 5, 6, 8, 10}, 2, {}},
    };
    const int pressFrame = 110;  // options frames 100-199: the grid row
    for (const Row& row : table) {
        std::string what = ::testing::PrintToString(row.options);
        const int count = static_cast<int>(row.grids.size());
        // Every grid lit once, the first again, then the next fixed.
        const int fixedAfter = 25 + 100 * count + 10;
        const int titleResumes = CycleFrame(pressFrame, fixedAfter) + 1 + WipeFrames;
        const int playPress = titleResumes + (460 - 261);
        StartProgramIn(SourcePath(""), false, playPress + 400, nullptr, true);
        std::vector<std::string> options = row.options;
        options.push_back("--speak");
        UseCommandLine(options);
        StopAtTheEndOfTheShuffle();
        DismissSplashes();
        harness::TapAt(TitleFrame(OptionsPress), 32);
        harness::TapAt(OptionsFrame(pressFrame), 32);
        harness::TapAt(CycleFrame(pressFrame, 0), 27);
        harness::TapAt(FixingPress(pressFrame, fixedAfter), 32);
        harness::TapAt(playPress, 32);
        ASSERT_EQ(RunProgram(), RunEnd::Stopped) << what;

        // Said as they light: the first, each after it, and round again.
        std::vector<std::string> said, expected;
        for (const harness::SoundEvent& event : harness::SoundEvents()) {
            if (event.kind == harness::SoundEvent::Play && event.frame >= CycleFrame(pressFrame, 0) &&
                event.frame <= CycleFrame(pressFrame, fixedAfter) && event.sound.find("voice-grid-") != std::string::npos)
                said.push_back(event.sound.substr(event.sound.find("voice-grid-") + 11));
        }
        for (int k = 0; k <= count + 1; k++)
            expected.push_back(std::to_string(row.grids[(row.first + k) % count]) + ".ogg");
        EXPECT_EQ(said, expected) << what;

        // Drawn while the first is lit: one label for each grid, in order.
        std::vector<LabelDrawn> labels = LabelsDrawnIn(CycleFrame(pressFrame, 10));
        ASSERT_EQ(labels.size(), row.grids.size()) << what;
        double scale = labels[0].scale;
        for (int k = 0; k < count; k++) {
            std::string at = what + ", label " + std::to_string(k);
            EXPECT_EQ(std::make_pair(labels[k].source, labels[k].frame), LabelOf(row.grids[k])) << at;
            EXPECT_EQ(labels[k].alpha, k == row.first ? 1.0 : 0.3) << at;
            EXPECT_EQ(labels[k].y, 365) << at;
            EXPECT_EQ(labels[k].scale, scale) << at;
            if (!row.x.empty()) {
                EXPECT_EQ(labels[k].x, row.x[k]) << at;
                EXPECT_EQ(labels[k].scale, 1) << at;
            }
            // The ink, the middle 110 pixels of a cell, on the screen and
            // clear of the next label's.
            EXPECT_GE(labels[k].x - 55 * scale, 0) << at;
            EXPECT_LE(labels[k].x + 55 * scale, 640) << at;
            if (k > 0) {
                EXPECT_GE(labels[k].x - labels[k - 1].x, 110 * scale) << at;
            }
        }

        // The grid fixed is the next game's, and the title shows its label.
        int fixed = row.grids[(row.first + 1) % count];
        EXPECT_EQ(Game.GridSize, fixed) << what;
        std::vector<LabelDrawn> title = LabelsDrawnIn(playPress - 10);
        ASSERT_EQ(title.size(), 1u) << what;
        EXPECT_EQ(std::make_pair(title[0].source, title[0].frame), LabelOf(fixed)) << what;
        EXPECT_EQ(title[0].x, 460) << what;
        EXPECT_EQ(title[0].y, 400) << what;
    }
}

}  // namespace
