// The title and options screens as a carer set them up: other inputs as the
// switch, a slower or quicker pace, the scan restarted after each screen
// change, and a box round the lit entry.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "carer_options.h"
#include "front_script.h"
#include "lit_boxes.h"
#include "media_harness.h"
#include "paths.h"
#include "screens.h"

namespace {

class CarerTitle : public CarerOptionsTest {};

constexpr int GameStartsAfterPress = 1 + WipeFrames;

void StopAtFirstShuffleFrame() {
    harness::OnPresent([](int) {
        if (!SoundFrames("incbin::shuffle.ogg").empty()) throw StopRun{};
    });
}

// The whole way from the first splash to a game, with one input only: it
// must get past both splash screens and take play on the title screen.
struct InputCase {
    const char* name;
    const char* switchList;
    const char* input;  // return, click, pad
    bool startsGame;
};

// Named in test listings by its name rather than by its bytes.
void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

class TitleInput : public CarerTitle, public ::testing::WithParamInterface<InputCase> {};

TEST_P(TitleInput, TakesPlayFromTheFirstSplashOnlyWhenItIsTheSwitch) {
    const InputCase& c = GetParam();
    const int press = TitleFrame(100);
    StartProgramIn(SourcePath(""), false, press + GameStartsAfterPress + 5);
    UseCommandLine({std::string("--switch=") + c.switchList});
    std::string input = c.input;
    int pad = input == "pad" ? PlugInPadAt(3) : -1;
    // A click or button for a splash is put on the queue before its wait
    // begins, and taken by the wait; the scripted key, by its rule, after.
    for (int frame : {FirstSplashWait, SecondSplashWait, press}) {
        if (input == "return" && frame != press) frame++;
        if (input == "return") harness::TapAt(frame, 13);
        if (input == "click") ClickAt(frame);
        if (input == "pad") PadButtonAt(pad, frame, 3);
    }
    // Where the input is not the switch, Space gets the splashes out of the
    // way so that the title's answer to the input alone is what is seen.
    if (!c.startsGame) DismissSplashes();
    StopAtFirstShuffleFrame();

    RunEnd end = RunProgram();

    if (c.startsGame) {
        EXPECT_EQ(end, RunEnd::Stopped);
        EXPECT_EQ(SoundFrames("incbin::shuffle.ogg"), std::vector<int>{press + GameStartsAfterPress});
    } else {
        EXPECT_EQ(end, RunEnd::Exhausted);
        EXPECT_TRUE(SoundFrames("incbin::shuffle.ogg").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, TitleInput,
                         ::testing::Values(InputCase{"ReturnWithoutEnter", "space", "return", false},
                                           InputCase{"ReturnWithEnter", "space,enter", "return", true},
                                           InputCase{"Click", "mouse", "click", true},
                                           InputCase{"ClickWithoutMouse", "space,joystick", "click", false},
                                           InputCase{"PadButton", "joystick", "pad", true}),
                         [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

// The menu ticks on the title screen at each pace: the first one frame
// before play gives way to options, then one every step.
struct PaceCase {
    const char* option;
    int firstTick;  // title frame
    int step;       // frames
};

// Named in test listings by its option rather than by its bytes.
void PrintTo(const PaceCase& c, std::ostream* out) { *out << c.option; }

class TitlePace : public CarerTitle, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(TitlePace, TicksComeAStepApart) {
    const PaceCase& c = GetParam();
    const int lastFrame = 1500;
    StartProgramIn(SourcePath(""), false, TitleFrame(lastFrame) + 10);
    UseCommandLine({c.option});
    DismissSplashes();
    harness::KeyDownAt(TitleFrame(lastFrame), 27);
    ASSERT_EQ(RunProgram(), RunEnd::Exited);

    std::vector<int> expected;
    for (int n = c.firstTick; n < lastFrame; n += c.step) expected.push_back(TitleFrame(n));
    EXPECT_EQ(MenuTickFrames(), expected);
}

// Play is lit from title frame 51 until the first step ends (the counter
// reaches twice the step), so it is lit at least a step while it slides in.
INSTANTIATE_TEST_SUITE_P(Paces, TitlePace,
                         ::testing::Values(PaceCase{"--pace=3", 329, 180}, PaceCase{"--pace=1", 209, 60},
                                           PaceCase{"--pace=1.5", 239, 90}, PaceCase{"--pace=10", 749, 600}));

// At pace 3 a press takes play up to title frame 329 and options from 330.
TEST_F(CarerTitle, PressTakesTheEntryLitAtThatPace) {
    for (int n : {329, 330}) {
        StartProgramIn(SourcePath(""), false, TitleFrame(n) + GameStartsAfterPress + 5);
        UseCommandLine({"--pace=3"});
        DismissSplashes();
        harness::TapAt(TitleFrame(n), 32);
        StopAtFirstShuffleFrame();
        RunEnd end = RunProgram();
        EXPECT_EQ(end, n == 329 ? RunEnd::Stopped : RunEnd::Exhausted) << "title frame " << n;
        EXPECT_EQ(SoundFrames("incbin::shuffle.ogg").empty(), n != 329) << "title frame " << n;
        harness::Stop();
    }
}

// Back from the options screen, options is lit for the rest of its band; with
// the scan restarted, for a whole band from the first title frame back.
TEST_F(CarerTitle, BackFromOptionsTheLitEntryGetsAFullStepWhenRestarted) {
    for (bool restart : {false, true}) {
        const int press = TitleFrame(330);
        // Escape is looked at after each options frame is presented: this one
        // is seen at the end of options frame 9.
        const int escape = press + 1 + WipeFrames + 10;
        const int titleResumes = escape + WipeFrames;
        StartProgramIn(SourcePath(""), false, titleResumes + 150);
        UseCommandLine(restart ? std::vector<std::string>{"--restart-scan"} : std::vector<std::string>{});
        DismissSplashes();
        harness::TapAt(press, 32);
        harness::TapAt(escape, 27);
        EXPECT_EQ(RunProgram(), RunEnd::Exhausted);
        // Title frame 330 is 80 frames into the options band; left alone it
        // ends 19 title frames later.
        std::vector<int> expected = {TitleFrame(249), titleResumes + (restart ? 99 : 18)};
        if (!restart) expected.push_back(titleResumes + 118);
        EXPECT_EQ(MenuTickFrames(), expected) << (restart ? "restarted" : "left alone");
        harness::Stop();
    }
}

// A tap on QUIT shows the quit panel for one frame and comes back with QUIT
// still lit: for the rest of its band, or restarted, for a whole band.
TEST_F(CarerTitle, BackFromTheQuitPanelTheLitEntryGetsAFullStepWhenRestarted) {
    for (bool restart : {false, true}) {
        const int press = TitleFrame(400);  // quit is lit in title frames 350 to 449
        const int titleResumes = press + 2;  // after the title frame and one frame of the panel
        StartProgramIn(SourcePath(""), false, titleResumes + 120);
        UseCommandLine(restart ? std::vector<std::string>{"--restart-scan"} : std::vector<std::string>{});
        DismissSplashes();
        harness::TapAt(press, 32);
        EXPECT_EQ(RunProgram(), RunEnd::Exhausted);
        std::vector<int> expected = {TitleFrame(249), TitleFrame(349), titleResumes + (restart ? 99 : 48)};
        EXPECT_EQ(MenuTickFrames(), expected) << (restart ? "restarted" : "left alone");
        harness::Stop();
    }
}

// The options rows at pace 3: a tick one frame before each move, every 180
// frames; the values of a row then also light 180 frames apart after a head
// start of a quarter step.
TEST_F(CarerTitle, OptionsRowsAndValuesMoveAtThePace) {
    const int press = TitleFrame(340);  // options lit at pace 3: title frames 330 to 509
    const int options0 = press + 1 + WipeFrames;
    const int rowPress = options0 + 200;  // the grid-size row, lit in options frames 180 to 359
    StartProgramIn(SourcePath(""), false, rowPress + 1 + 500);
    UseCommandLine({"--pace=3"});
    DismissSplashes();
    harness::TapAt(press, 32);
    harness::TapAt(rowPress, 32);
    EXPECT_EQ(RunProgram(), RunEnd::Exhausted);
    // The grid size cycles from the one chosen: lit for 45 frames, then the
    // next every 180.
    const int cycle0 = rowPress + 1;
    EXPECT_EQ(MenuTickFrames(), (std::vector<int>{TitleFrame(329), options0 + 179, cycle0 + 44, cycle0 + 224,
                                                  cycle0 + 404}));
}

// ---- Bold cues ----------------------------------------------------------------

bool Yellow(uint32_t pixel) {
    return Near(pixel, Rgb{255, 230, 0}, 2);
}

// The lit title entry, and only that one, has a box: black at its edge,
// yellow inside that. Options is lit again at title frame 600, at rest at
// x 170, y 360 (with bold cues as without).
TEST_F(CarerTitle, BoldCuesBoxTheLitTitleEntryAndOptionsRow) {
    for (bool bold : {false, true}) {
        // The counter put forward to that frame from the first title frame
        // on, so that few frames are drawn.
        const int press = TitleFrame(1);
        const int options0 = press + 1 + WipeFrames;
        StartProgramIn(SourcePath(""), true, options0 + 20,
                       [=](int frame) { return frame == press || frame == options0 + 10; });
        if (bold) UseCommandLine({"--bold-cues"});
        DismissSplashes();
        harness::TapAt(press, 32);
        Capture title, options;
        harness::OnPresent([&](int frame) {
            if (frame == TitleFrame(0)) Front.TitleCounter = -300 + 2 * 600 - 2;
            if (frame == press) title = CaptureFrame(frame);
            if (frame == options0 + 10) options = CaptureFrame(frame);
        });
        EXPECT_EQ(RunProgram(), RunEnd::Exhausted);
        ASSERT_FALSE(title.pixels.empty());
        ASSERT_FALSE(options.pixels.empty());
        std::string what = bold ? "bold" : "plain";
        // The options entry's box spans x 78 to 261 and y 327 to 392, in
        // bands of 4 black, 8 yellow and 4 black pixels.
        EXPECT_EQ(Near(title.At(79, 360), Rgb{0, 0, 0}, 0), bold) << what;
        EXPECT_EQ(Yellow(title.At(85, 360)), bold) << what;
        EXPECT_EQ(Yellow(title.At(170, 335)), bold) << what;
        EXPECT_EQ(Yellow(title.At(255, 360)), bold) << what;
        EXPECT_FALSE(Yellow(title.At(85, 320))) << what << ": play is not lit";
        EXPECT_FALSE(Yellow(title.At(85, 400))) << what << ": quit is not lit";
        // The picture row is lit in options frame 10: its box, round the
        // heading and the thumbnails, spans y 0 to 274.
        EXPECT_EQ(Yellow(options.At(5, 40)), bold) << what;
        EXPECT_EQ(Yellow(options.At(320, 11)), bold) << what;
        EXPECT_FALSE(Yellow(options.At(5, 310))) << what << ": the grid-size row is not lit";
        harness::Stop();
    }
}

// Every box the bold cues draw round what is lit, on the title and the
// options screen: bands of at least 4 black, 8 yellow and 4 black pixels
// on every side, whatever the grid labels' size; the lit item's ink whole,
// nothing drawn over it; and, where items stand close (the title's
// entries, the grid sizes), no item's ink under a box at all.
TEST_F(CarerTitle, BoldBoxesAreThickAndHideNothing) {
    struct Row {
        const char* what;
        const char* grids;
        int entry;       // the title entry lit, or -1 for the options screen
        int optionsRow;  // the options row lit, its values lighting in turn where cycling
        bool cycling;
        int gridLit;     // while the grid sizes light: the one wanted, as Difficulty
        int boxes;       // boxes in the frame
    };
    const Row table[] = {
        {"the title, PLAY lit", "4,5,8,10", 0, 0, false, 0, 1},
        {"the title, OPTIONS lit", "4,5,8,10", 1, 0, false, 0, 1},
        {"the title, QUIT lit", "4,5,8,10", 2, 0, false, 0, 1},
        {"the picture row", "4,5,8,10", -1, 0, false, 0, 1},
        {"the grid-size row", "2,3,4,5,6,8,10", -1, 1, false, 0, 1},
        {"the row back", "4,5,8,10", -1, 2, false, 0, 1},
        {"a picture lighting", "4,5,8,10", -1, 0, true, 0, 2},
        {"10 x 10 lighting among four", "4,5,8,10", -1, 1, true, 3, 2},
        {"4 x 4 lighting among four", "4,5,8,10", -1, 1, true, 0, 2},
        {"10 x 10 lighting among seven", "2,3,4,5,6,8,10", -1, 1, true, 6, 2},
        {"2 x 2 lighting among seven", "2,3,4,5,6,8,10", -1, 1, true, 0, 2},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        const int press = TitleFrame(1);
        const int options0 = press + 1 + WipeFrames;
        const int rowPress = options0 + 10 + 100 * row.optionsRow;
        StartProgramIn(SourcePath(""), true, options0 + 800, FramesFrom(row.entry >= 0 ? press : rowPress), true);
        UseCommandLine({"--bold-cues", std::string("--grids=") + row.grids, "--grid=10"});
        DismissSplashes();
        // The title's counter put forward so that the entry wanted is lit,
        // every entry at rest; OPTIONS for the options screen.
        int entry = row.entry >= 0 ? row.entry : 1;
        if (row.entry < 0) harness::TapAt(press, 32);
        if (row.cycling) harness::TapAt(rowPress, 32);
        int shotAt = -1;
        Capture shot;
        harness::OnPresent([&](int frame) {
            if (frame == TitleFrame(0)) Front.TitleCounter = 700 + 200 * entry - 2;
            bool wanted = false;
            if (row.entry >= 0) {
                wanted = frame == press;
            } else if (!row.cycling) {
                wanted = frame == rowPress;
            } else if (frame > rowPress + 5 && Front.CyclingRow == row.optionsRow) {
                wanted = row.optionsRow == 0 || Chosen.Difficulty == row.gridLit;
            }
            if (wanted && shotAt < 0) {
                shotAt = frame;
                shot = CaptureFrame(frame);
                throw StopRun{};
            }
        });
        ASSERT_EQ(RunProgram(), RunEnd::Stopped);
        std::vector<LitBox> boxes = LitBoxesDrawn(shotAt);
        ASSERT_EQ(boxes.size(), size_t(row.boxes));
        for (const LitBox& box : boxes) {
            BoxBands bands = NarrowestBands(shot, box);
            EXPECT_GE(bands.outerBlack, 4) << box.x0 << ", " << box.y0;
            EXPECT_GE(bands.yellow, 8) << box.x0 << ", " << box.y0;
            EXPECT_GE(bands.innerBlack, 4) << box.x0 << ", " << box.y0;
        }

        // What was drawn of the items in the frame, to draw each again alone.
        struct Item {
            Image image;
            double x, y, scale;
            int frame;
            bool lit;
        };
        std::vector<Item> items;
        for (const harness::DrawCall& call : harness::DrawCalls()) {
            if (call.frame != shotAt || call.kind != harness::DrawCall::Image) continue;
            Image image = call.source == "incbin::title-options.png"     ? TitleOptionsImage
                          : call.source == "incbin::options-2.png"        ? OptionsImage
                          : call.source == "incbin::difficulty-levels.png" ? DifficultyLevelsImage
                          : call.source == "incbin::difficulty-levels-2.png" ? AddedDifficultyLevelsImage
                                                                             : nullptr;
            if (image) items.push_back({image, call.x, call.y, call.scaleX, call.imageFrame, call.alpha == 1});
        }
        ASSERT_GE(items.size(), row.entry >= 0 ? 3u : 3u + (row.optionsRow == 1 ? 4 : 0));
        for (const Item& item : items) {
            auto draw = [&] {
                SetDrawScale(item.scale, item.scale);
                DrawImageFrame(item.image, item.x, item.y, item.frame);
                SetDrawScale(1, 1);
            };
            if (item.lit) {
                EXPECT_EQ(CoveredOpaquePixels(shot, draw), 0) << "lit item at " << item.x << ", " << item.y;
            }
            bool close = item.image == TitleOptionsImage || item.image == DifficultyLevelsImage ||
                         item.image == AddedDifficultyLevelsImage;
            if (!close) continue;
            Capture ink = DrawnAt(shot.millis, draw);
            for (const LitBox& box : boxes) {
                EXPECT_EQ(InkUnderBox(ink, box), 0) << "item at " << item.x << ", " << item.y;
            }
        }
        harness::Stop();
    }
}

// Holding the switch on QUIT ends the program once the carer's give-up time
// has passed, held the whole time; with giving up switched off in games,
// QUIT keeps the game's own 103 frames, so the program can still be left.
TEST_F(CarerTitle, QuitHoldLastsTheGiveUpTime) {
    struct Row {
        const char* option;
        int framesHeld;  // hold frames up to and including the one that ends the program
    };
    const Row table[] = {{"--give-up-hold=1.7", 103}, {"--give-up-hold=off", 103}, {"--give-up-hold=3", 181},
                         {"--give-up-hold=1", 61}};
    const int press = TitleFrame(360);  // quit is lit in title frames 350 to 449
    for (const Row& row : table) {
        StartProgramIn(SourcePath(""), false, press + 400);
        UseCommandLine({row.option});
        DismissSplashes();
        harness::KeyDownAt(press, 32);
        EXPECT_EQ(RunProgram(), RunEnd::Exited) << row.option;
        EXPECT_EQ(harness::PresentedFrames(), press + 1 + row.framesHeld) << row.option;
    }
}

// With --quit-hold, QUIT has a time of its own: a hold one frame short of it
// comes back to the title (whose next tick comes later by the panel's
// frames), and one a frame longer ends the program on the frame the time
// has passed, whatever --give-up-hold and --long-press say. The hold counts
// from the first frame of the panel, as the game's own 1.7 seconds do.
TEST_F(CarerTitle, QuitHoldIsQUITsOwnTime) {
    struct Row {
        std::vector<std::string> options;
        int held;         // frames from the switch going down on QUIT to its release
        int panelFrames;  // frames of the panel up to and including the one that ends the program, or until the release
        bool ends;
    };
    const Row table[] = {
        {{"--quit-hold=3"}, 181, 180, false},
        {{"--quit-hold=3"}, 182, 181, true},
        {{"--quit-hold=0.5"}, 31, 30, false},
        {{"--quit-hold=0.5"}, 32, 31, true},
        {{"--quit-hold=1.7"}, 104, 103, true},  // the game's own, said aloud
        // The carer's resting hand of the issue: two seconds on QUIT ended the
        // game; now it takes three.
        {{"--give-up-hold=off", "--long-press=1.5"}, 120, 103, true},
        {{"--give-up-hold=off", "--long-press=1.5", "--quit-hold=3"}, 120, 119, false},
        {{"--give-up-hold=off", "--long-press=1.5", "--quit-hold=3"}, 400, 181, true},
        {{"--give-up-hold=3", "--quit-hold=1"}, 200, 61, true},
        {{"--give-up-hold=1", "--quit-hold=3"}, 150, 149, false},
    };
    const int press = TitleFrame(360);  // quit is lit in title frames 350 to 449
    for (const Row& row : table) {
        std::string what = ::testing::PrintToString(row.options) + ", held " + std::to_string(row.held);
        StartProgramIn(SourcePath(""), false, press + 500);
        UseCommandLine(row.options);
        DismissSplashes();
        harness::KeyDownAt(press, 32);
        harness::KeyUpAt(press + row.held, 32);
        RunEnd end = RunProgram();
        if (row.ends) {
            EXPECT_EQ(end, RunEnd::Exited) << what;
            EXPECT_EQ(harness::PresentedFrames(), press + 1 + row.panelFrames) << what;
        } else {
            EXPECT_EQ(end, RunEnd::Exhausted) << what;
            std::vector<int> ticks = MenuTickFrames();
            ticks.resize(std::min<size_t>(ticks.size(), 3));
            EXPECT_EQ(ticks, (std::vector<int>{TitleFrame(249), TitleFrame(349), TitleFrame(449) + row.panelFrames}))
                << what;
        }
        harness::Stop();
    }
}

// With --quit-hold=off the title offers PLAY and OPTIONS alone: the light
// goes PLAY, OPTIONS, PLAY, a band each with a tick before each move, QUIT
// is never drawn, a press or a long hold where QUIT would have been lit
// starts a game, and Escape still ends the program.
TEST_F(CarerTitle, QuitLeftOutTheLightGoesPlayOptionsPlay) {
    const int lastFrame = 1300;
    StartProgramIn(SourcePath(""), false, TitleFrame(lastFrame) + 10, nullptr, true);
    UseCommandLine({"--quit-hold=off"});
    DismissSplashes();
    harness::KeyDownAt(TitleFrame(lastFrame), 27);
    std::vector<int> litFrom;  // title frames where the lit entry changes, and to what
    std::vector<int> litEntry;
    harness::OnPresent([&](int frame) {
        int n = frame - FirstTitleFrame;
        if (n < 0 || n > lastFrame) return;
        if (litEntry.empty() || litEntry.back() != Front.TitleChoice) {
            litFrom.push_back(n);
            litEntry.push_back(Front.TitleChoice);
        }
    });
    ASSERT_EQ(RunProgram(), RunEnd::Exited);
    EXPECT_EQ(harness::PresentedFrames(), TitleFrame(lastFrame)) << "Escape ends it before the frame is drawn";

    std::vector<int> expectedFrom = {0, 51, 250}, expectedEntry = {-1, 0, 1};
    for (int n = 350; n <= lastFrame; n += 100) {
        expectedFrom.push_back(n);
        expectedEntry.push_back(expectedEntry.back() == 0 ? 1 : 0);
    }
    EXPECT_EQ(litFrom, expectedFrom);
    EXPECT_EQ(litEntry, expectedEntry);
    std::vector<int> ticks;
    for (int n = 249; n < lastFrame; n += 100) ticks.push_back(TitleFrame(n));
    EXPECT_EQ(MenuTickFrames(), ticks);
    int entriesDrawn[3] = {0, 0, 0};
    for (const harness::DrawCall& call : harness::DrawCalls()) {
        if (call.source == "incbin::title-options.png") entriesDrawn[call.imageFrame]++;
    }
    EXPECT_GT(entriesDrawn[0], 1000);
    EXPECT_EQ(entriesDrawn[1], entriesDrawn[0]);
    EXPECT_EQ(entriesDrawn[2], 0) << "QUIT is not on the title";
    harness::Stop();

    // Title frames 350 to 449 light QUIT in the game's own title; here PLAY.
    for (int held : {1, 300}) {
        const int press = TitleFrame(360);
        StartProgramIn(SourcePath(""), false, press + 400);
        UseCommandLine({"--quit-hold=off"});
        DismissSplashes();
        harness::KeyDownAt(press, 32);
        harness::KeyUpAt(press + held, 32);
        StopAtFirstShuffleFrame();
        EXPECT_EQ(RunProgram(), RunEnd::Stopped) << "held " << held;
        EXPECT_EQ(SoundFrames("incbin::shuffle.ogg"), std::vector<int>{press + GameStartsAfterPress})
            << "held " << held;
        harness::Stop();
    }
}

// The first game's picture and grid as the carer set them: the title shows
// them, and play takes them without a visit to the options screen.
TEST_F(CarerTitle, FirstGameTakesThePresetPictureAndGrid) {
    struct Row {
        std::vector<std::string> options;
        const char* picture;  // the file the first game's set-up reads; "" any
        int grid;
    };
    const Row table[] = {
        {{"--picture=3", "--grid=8"}, "images/03.jpg", 8},
        {{"--picture=10"}, "images/10.jpg", 4},
        {{"--grid=10", "--picture=random"}, "", 10},
        {{"--grid=5"}, "", 5},
    };
    const int press = TitleFrame(100);
    for (const Row& row : table) {
        StartProgramIn(SourcePath(""), false, press + GameStartsAfterPress + 5);
        UseCommandLine(row.options);
        DismissSplashes();
        harness::TapAt(press, 32);
        StopAtFirstShuffleFrame();
        std::string what = ::testing::PrintToString(row.options);
        ASSERT_EQ(RunProgram(), RunEnd::Stopped) << what;
        EXPECT_EQ(Game.GridSize, row.grid) << what;
        std::vector<std::string> opened = OpenedFilesStartingWith("images");
        ASSERT_EQ(opened.size(), 11u) << what << ": ten thumbnails, then the game's picture, read once";
        if (*row.picture) {
            EXPECT_EQ(opened[10], row.picture) << what;
        }
    }
}

}  // namespace
