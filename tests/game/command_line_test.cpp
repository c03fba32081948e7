// What each option sets, and that a refused command line sets nothing: a
// carer's launcher with one wrong option must not start a game with half
// of its settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "carer_options.h"
#include "media.h"
#include "media_harness.h"
#include "paths.h"
#include "command_line.h"
#include "puzzle.h"

namespace {

struct SeenSettings {
    int menuStep, arrowTicks;
    bool restart, bold;
    bool operator==(const SeenSettings& o) const {
        return menuStep == o.menuStep && arrowTicks == o.arrowTicks && restart == o.restart && bold == o.bold;
    }
};

void PrintTo(const SeenSettings& s, std::ostream* out) {
    *out << "{step " << s.menuStep << ", arrow " << s.arrowTicks << ", restart " << s.restart << ", bold "
         << s.bold << "}";
}

SeenSettings Current() {
    return {Settings.MenuStepFrames, Settings.ArrowTurnTicks, Settings.RestartScan, Settings.BoldCues};
}

int Read(const std::vector<std::string>& options) {
    return ReadOptions(options);
}

class CommandLine : public CarerOptionsTest {};

TEST_F(CommandLine, EachOptionSetsItsSettingAndNoneKeepsTheGamesOwn) {
    struct Row {
        std::vector<std::string> options;
        SeenSettings expected;
    };
    const Row table[] = {
        {{}, {100, 2, false, false}},
        {{"--pace=1"}, {60, 1, false, false}},
        {{"--pace=1.5"}, {90, 2, false, false}},
        {{"--pace=2.5"}, {150, 3, false, false}},
        {{"--pace=3"}, {180, 3, false, false}},
        {{"--pace=10"}, {600, 10, false, false}},
        {{"--restart-scan", "--bold-cues"}, {100, 2, true, true}},
        {{"--pace=4", "--bold-cues", "--switch=enter,mouse", "--ignore-repeat=250"}, {240, 4, false, true}},
    };
    for (const Row& row : table) {
        EXPECT_EQ(Read({"--pace=7", "--restart-scan", "--bold-cues"}), -1);
        EXPECT_EQ(Read(row.options), -1);
        EXPECT_EQ(Current(), row.expected) << ::testing::PrintToString(row.options);
    }
}

TEST_F(CommandLine, RefusedLineChangesNothing) {
    ASSERT_EQ(Read({"--pace=3", "--bold-cues"}), -1);
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--pace=5", "--restart-scan", "--pace=11"},
          std::vector<std::string>{"--pace=5", "--switch=knee"}, std::vector<std::string>{"--ignore-repeat=3000"}}) {
        EXPECT_EQ(Read(options), 2) << ::testing::PrintToString(options);
        EXPECT_EQ(Current(), (SeenSettings{180, 3, false, true})) << ::testing::PrintToString(options);
    }
}

// The hold timings in hold counts (5 a frame): a move up to the press limit,
// giving up past the give-up limit, 0 for never. The game's own are 100 and
// 512; a refused value or a give-up time no longer than a press changes nothing.
TEST_F(CommandLine, HoldTimingsSetTheirLimits) {
    struct Row {
        std::vector<std::string> options;
        int status;
        int shortPress, giveUp;
    };
    const Row table[] = {
        {{}, -1, 100, 512},
        {{"--long-press=1"}, -1, 300, 512},
        {{"--long-press=0.2"}, -1, 60, 512},
        {{"--long-press=3", "--give-up-hold=10"}, -1, 900, 3002},
        {{"--give-up-hold=1.7"}, -1, 100, 512},
        {{"--give-up-hold=1"}, -1, 100, 302},
        {{"--give-up-hold=off"}, -1, 100, 0},
        {{"--long-press=3", "--give-up-hold=off"}, -1, 900, 0},
        {{"--long-press=0.1"}, 2, 100, 512},
        {{"--long-press=3.5"}, 2, 100, 512},
        {{"--long-press="}, 2, 100, 512},
        {{"--give-up-hold=0.5"}, 2, 100, 512},
        {{"--give-up-hold=11"}, 2, 100, 512},
        {{"--give-up-hold=never"}, 2, 100, 512},
        {{"--long-press=3", "--give-up-hold=2"}, 2, 100, 512},
        {{"--long-press=2", "--give-up-hold=2"}, 2, 100, 512},
    };
    for (const Row& row : table) {
        ASSERT_EQ(Read({}), -1);
        EXPECT_EQ(Read(row.options), row.status) << ::testing::PrintToString(row.options);
        EXPECT_EQ(Settings.ShortPressLimit, row.shortPress) << ::testing::PrintToString(row.options);
        EXPECT_EQ(Settings.GiveUpLimit, row.giveUp) << ::testing::PrintToString(row.options);
    }
}

// QUIT's own hold (a hold count as the give-up hold's, 0 for QUIT left
// out, -1 for none of its own), the rounds before the light rests (0
// never) and the two volumes in percent; a refused value changes nothing.
TEST_F(CommandLine, QuitHoldScanLoopsAndVolumesSetTheirSettings) {
    struct Row {
        std::vector<std::string> options;
        int status;
        int quitHold, scanLoops, music, effects;
    };
    const Row table[] = {
        {{}, -1, -1, 0, 100, 100},
        {{"--quit-hold=1.7"}, -1, 512, 0, 100, 100},
        {{"--quit-hold=0.5"}, -1, 152, 0, 100, 100},
        {{"--quit-hold=10"}, -1, 3002, 0, 100, 100},
        {{"--quit-hold=off"}, -1, 0, 0, 100, 100},
        {{"--quit-hold=3", "--give-up-hold=off"}, -1, 902, 0, 100, 100},
        {{"--scan-loops=1"}, -1, -1, 1, 100, 100},
        {{"--scan-loops=20", "--scan-loops=off"}, -1, -1, 0, 100, 100},
        {{"--music-volume=0", "--effects-volume=50"}, -1, -1, 0, 0, 50},
        {{"--music-volume=100", "--effects-volume=0"}, -1, -1, 0, 100, 0},
        {{"--quit-hold=0.4"}, 2, -1, 0, 100, 100},
        {{"--quit-hold=10.5"}, 2, -1, 0, 100, 100},
        {{"--quit-hold=never"}, 2, -1, 0, 100, 100},
        {{"--quit-hold="}, 2, -1, 0, 100, 100},
        {{"--quit-hold"}, 2, -1, 0, 100, 100},
        {{"--scan-loops=0"}, 2, -1, 0, 100, 100},
        {{"--scan-loops=21"}, 2, -1, 0, 100, 100},
        {{"--scan-loops=2.5"}, 2, -1, 0, 100, 100},
        {{"--scan-loops=-1"}, 2, -1, 0, 100, 100},
        {{"--music-volume=101"}, 2, -1, 0, 100, 100},
        {{"--music-volume=50%"}, 2, -1, 0, 100, 100},
        {{"--music-volume=off"}, 2, -1, 0, 100, 100},
        {{"--effects-volume=-5"}, 2, -1, 0, 100, 100},
        {{"--effects-volume=12.5"}, 2, -1, 0, 100, 100},
        {{"--effects-volume"}, 2, -1, 0, 100, 100},
        {{"--music-volume=20", "--effects-volume=200"}, 2, -1, 0, 100, 100},
    };
    for (const Row& row : table) {
        std::string what = ::testing::PrintToString(row.options);
        ASSERT_EQ(Read({}), -1);
        EXPECT_EQ(Read(row.options), row.status) << what;
        EXPECT_EQ(Settings.QuitHoldLimit, row.quitHold) << what;
        EXPECT_EQ(Settings.ScanLoops, row.scanLoops) << what;
        EXPECT_EQ(Settings.MusicVolume, row.music) << what;
        EXPECT_EQ(Settings.EffectsVolume, row.effects) << what;
    }
}

TEST_F(CommandLine, FirstPictureAndGridTakeOnlyWhatTheGameHas) {
    for (const char* good : {"--picture=1", "--picture=10", "--picture=random", "--grid=4", "--grid=5", "--grid=8",
                             "--grid=10"})
        EXPECT_EQ(Read({good}), -1) << good;
    for (const char* bad : {"--picture=0", "--picture=11", "--picture=2.5", "--picture=", "--picture", "--grid=6",
                            "--grid=04", "--grid=", "--grid=ten"})
        EXPECT_EQ(Read({bad}), 2) << bad;
}

// --grids lists the grids offered, shown smallest first whatever order they
// are given in; --grid names one of them, and the first game is 4 x 4 where
// none is named and 4 x 4 is offered, otherwise the smallest offered.
TEST_F(CommandLine, GridsChooseTheSizesOfferedAndGridOneOfThem) {
    struct Row {
        std::vector<std::string> options;
        std::vector<int> grids;
        int firstGrid;
    };
    const Row table[] = {
        {{}, {4, 5, 8, 10}, 4},
        {{"--grid=10"}, {4, 5, 8, 10}, 10},
        {{"--grids=3,2"}, {2, 3}, 2},
        {{"--grids=2,3,4"}, {2, 3, 4}, 4},
        {{"--grids=2,3,4", "--grid=3"}, {2, 3, 4}, 3},
        {{"--grids=10,6"}, {6, 10}, 6},
        {{"--grids=3"}, {3}, 3},
        {{"--grids=10,8,6,5,4,3,2", "--grid=6"}, {2, 3, 4, 5, 6, 8, 10}, 6},
        // The last --grids read is the list, and --grid is looked at in it.
        {{"--grids=2,3", "--grids=5,6", "--grid=6"}, {5, 6}, 6},
    };
    for (const Row& row : table) {
        std::string what = ::testing::PrintToString(row.options);
        ASSERT_EQ(Read({"--grids=2,3,4,5,6,8,10", "--grid=8"}), -1);
        EXPECT_EQ(Read(row.options), -1) << what;
        EXPECT_EQ(Settings.Grids, row.grids) << what;
        ASSERT_GE(Settings.FirstDifficulty, 0) << what;
        ASSERT_LT(Settings.FirstDifficulty, static_cast<int>(Settings.Grids.size())) << what;
        EXPECT_EQ(Settings.Grids[Settings.FirstDifficulty], row.firstGrid) << what;
    }
}

// A grid list, a grid or a shuffle the game cannot take is refused with one
// line saying what it takes, and nothing is changed. --grid is read against
// the list as it stands, so --grids comes before it, and a --grids after it
// that leaves it out is refused too.
TEST_F(CommandLine, WrongGridsGridOrShuffleIsRefusedWithWhatItTakes) {
    const std::string grids =
        "scanslide: --grids takes a comma-separated list of 2, 3, 4, 5, 6, 8 and 10 tiles a side, each at most once\n";
    const std::string shuffle = "scanslide: --shuffle takes a whole number from 1 to 1000\n";
    struct Row {
        std::vector<std::string> options;
        std::string said;
    };
    const Row table[] = {
        {{"--grids="}, grids},
        {{"--grids"}, grids},
        {{"--grids=7"}, grids},
        {{"--grids=1,2"}, grids},
        {{"--grids=12"}, grids},
        {{"--grids=3,3"}, grids},
        {{"--grids=2,,3"}, grids},
        {{"--grids=2,3,"}, grids},
        {{"--grids=03"}, grids},
        {{"--grids=3 ,4"}, grids},
        {{"--grids=3x3"}, grids},
        {{"--grids=2;3"}, grids},
        {{"--grid=3"}, "scanslide: --grid takes 4, 5, 8 or 10 tiles a side\n"},
        {{"--grid=3", "--grids=2,3"}, "scanslide: --grid takes 4, 5, 8 or 10 tiles a side\n"},
        {{"--grids=2,3", "--grid=4"}, "scanslide: --grid takes 2 or 3 tiles a side\n"},
        {{"--grids=6", "--grid=7"}, "scanslide: --grid takes 6 tiles a side\n"},
        {{"--grid=8", "--grids=2,3"}, "scanslide: --grid=8 is not one of --grids, which offers 2 and 3\n"},
        {{"--shuffle=0"}, shuffle},
        {{"--shuffle=1001"}, shuffle},
        {{"--shuffle="}, shuffle},
        {{"--shuffle"}, shuffle},
        {{"--shuffle=2.5"}, shuffle},
        {{"--shuffle=-3"}, shuffle},
        {{"--shuffle=+3"}, shuffle},
        {{"--shuffle=1e2"}, shuffle},
        {{"--shuffle=ten"}, shuffle},
    };
    for (const Row& row : table) {
        std::string what = ::testing::PrintToString(row.options);
        ASSERT_EQ(Read({"--grids=3,5", "--grid=5", "--shuffle=7"}), -1);
        std::string reply;
        EXPECT_EQ(ReadOptions(row.options, reply), 2) << what;
        EXPECT_EQ(reply, row.said) << what;
        EXPECT_EQ(Settings.Grids, (std::vector<int>{3, 5})) << what << ": a refused line changes nothing";
        EXPECT_EQ(Settings.FirstDifficulty, 1) << what;
        EXPECT_EQ(Settings.ShuffleSlides, 7) << what;
    }
    for (const char* good : {"--shuffle=1", "--shuffle=1000", "--shuffle=10.0", "--shuffle=010"}) {
        EXPECT_EQ(Read({good}), -1) << good;
        EXPECT_EQ(Settings.ShuffleSlides, std::atoi(std::string(good).substr(10).c_str())) << good;
    }
}

// In the settings file as on the command line the lines are read in order:
// the file's --grids serves a --grid after it, or one on the command line,
// and a grid the file names before its list is refused by its line.
TEST_F(CommandLine, GridsAreReadInTheOrderOfTheSettingsFile) {
    std::string folder = MakeTempFolder("settings-grids");
    std::string file = folder + "/pupil";
    struct Row {
        std::string text;
        std::vector<std::string> options;  // after --settings=FILE
        int status;
        std::vector<int> grids;
        int firstGrid;
        const char* refusal;
    };
    const Row table[] = {
        {"grids=2,3\ngrid=3\n", {}, -1, {2, 3}, 3, ""},
        {"grids=2,3\n", {"--grid=3"}, -1, {2, 3}, 3, ""},
        {"grids=2,3\ngrid=3\n", {"--grids=3,4"}, -1, {3, 4}, 3, ""},
        {"grid=3\ngrids=2,3\n", {}, 2, {}, 0, "pupil line 1: --grid takes 4, 5, 8 or 10 tiles a side"},
        {"grid=8\n", {"--grids=2,3"}, 2, {}, 0, "--grid=8 is not one of --grids, which offers 2 and 3"},
        {"shuffle=12\ngrids=2,3,4,5\n", {"--grid=5"}, -1, {2, 3, 4, 5}, 5, ""},
    };
    for (const Row& row : table) {
        std::ofstream(file, std::ios::binary) << row.text;
        std::vector<const char*> argv = {"scanslide"};
        std::string named = "--settings=" + file;
        argv.push_back(named.c_str());
        for (const std::string& option : row.options) argv.push_back(option.c_str());
        std::string reply;
        std::string what = ::testing::PrintToString(row.text) + " " + ::testing::PrintToString(row.options);
        ASSERT_EQ(Read({}), -1);
        EXPECT_EQ(ReadCommandLine(static_cast<int>(argv.size()), argv.data(), reply), row.status) << what;
        if (row.status == -1) {
            EXPECT_EQ(Settings.Grids, row.grids) << what;
            EXPECT_EQ(Settings.Grids[Settings.FirstDifficulty], row.firstGrid) << what;
        } else {
            EXPECT_NE(reply.find(row.refusal), std::string::npos) << what << " gave " << reply;
            EXPECT_EQ(Settings.Grids, (std::vector<int>{4, 5, 8, 10})) << what << ": nothing changed";
        }
    }
    std::filesystem::remove_all(folder);
}

// The settings file holds the same options, one a line without the dashes;
// the command line overrides it, and a wrong line is refused as the command
// line refuses, naming the file and the line, with nothing changed.
TEST_F(CommandLine, SettingsFileReadsLineByLineAsTheCommandLine) {
    std::string folder = MakeTempFolder("settings-file");
    std::string file = folder + "/player-1";
    struct Row {
        std::string text;
        std::vector<std::string> options;  // after --settings=FILE
        int status;
        SeenSettings expected;          // when read
        const char* refusal;        // what the one line must hold when refused
    };
    const Row table[] = {
        {"pace=3\nbold-cues\n", {}, -1, {180, 3, false, true}, ""},
        {"# for Sam\n\n  pace=2.5  \r\nrestart-scan\r\n", {}, -1, {150, 3, true, false}, ""},
        {"pace=3\n", {"--pace=1"}, -1, {60, 1, false, false}, ""},
        {"pace=3", {"--bold-cues"}, -1, {180, 3, false, true}, ""},
        {"", {}, -1, {100, 2, false, false}, ""},
        {"pace=3\npace=11\n", {}, 2, {}, "player-1 line 2: --pace takes seconds from 1 to 10"},
        {"bold-cues\ncolour=red\n", {}, 2, {}, "player-1 line 2: unknown option --colour=red"},
        {"\n\n--pace=3\n", {}, -1, {180, 3, false, false}, ""},
        {"\n\n-pace=3\n", {}, 2, {}, "player-1 line 3: unknown setting -pace=3"},
        {"settings=/etc/passwd\n", {}, 2, {}, "player-1 line 1: unknown setting settings=/etc/passwd"},
        {"pace=3\n", {"--pace=0"}, 2, {}, "--pace takes seconds"},
    };
    for (const Row& row : table) {
        {
            std::ofstream out(file, std::ios::binary);
            out << row.text;
        }
        ASSERT_EQ(Read({"--pace=7", "--restart-scan", "--bold-cues"}), -1);
        std::vector<const char*> argv = {"scanslide"};
        std::string named = "--settings=" + file;
        argv.push_back(named.c_str());
        for (const std::string& option : row.options) argv.push_back(option.c_str());
        std::string reply;
        int status = ReadCommandLine(static_cast<int>(argv.size()), argv.data(), reply);
        std::string what = ::testing::PrintToString(row.text) + " " + ::testing::PrintToString(row.options);
        EXPECT_EQ(status, row.status) << what;
        if (row.status == -1) {
            EXPECT_EQ(Current(), row.expected) << what;
        } else {
            EXPECT_EQ(Current(), (SeenSettings{420, 7, true, true})) << what << ": a refused file changes nothing";
            EXPECT_NE(reply.find(row.refusal), std::string::npos) << what << " gave " << reply;
            EXPECT_EQ(reply.find('\n'), reply.size() - 1) << what << ": one line";
        }
    }
    std::filesystem::remove_all(folder);
}

// Without --settings the file in the player's settings folder is read, when
// there is one; a file named on the command line must be there.
TEST_F(CommandLine, SettingsFileIsFoundInTheSettingsFolder) {
    std::string folder = MakeTempFolder("settings-folder");
    const char* before = std::getenv("XDG_CONFIG_HOME");
    std::string configBefore = before ? before : "";
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    EXPECT_EQ(DefaultSettingsFile(), folder + "/scanslide/settings");
    EXPECT_EQ(Read({}), -1) << "no file: the game's own settings";
    EXPECT_EQ(Current(), (SeenSettings{100, 2, false, false}));
    std::filesystem::create_directories(folder + "/scanslide");
    std::ofstream(folder + "/scanslide/settings") << "pace=4\n";
    EXPECT_EQ(Read({}), -1);
    EXPECT_EQ(Current(), (SeenSettings{240, 4, false, false}));
    EXPECT_EQ(Read({"--settings=" + folder + "/nobody"}), 2);
    EXPECT_EQ(Read({"--settings="}), 2);
    std::string help;
    const char* argv[] = {"scanslide", "--help"};
    EXPECT_EQ(ReadCommandLine(2, argv, help), 0);
    EXPECT_NE(help.find(folder + "/scanslide/settings"), std::string::npos) << "--help says where the file is";
    setenv("XDG_CONFIG_HOME", configBefore.c_str(), 1);
    std::filesystem::remove_all(folder);
}

// The switch and repeat settings reach the input: with enter listed, Return
// presses the switch, and a second tap soon after is ignored.
TEST_F(CommandLine, SwitchAndRepeatReachTheInput) {
    harness::Start();
    OpenDisplay(640, 480, 32, 60, 0);
    ASSERT_EQ(Read({"--switch=enter", "--ignore-repeat=500"}), -1);
    harness::TapAt(1, 13);
    harness::TapAt(5, 13);   // 50 ms after the release
    harness::TapAt(10, 32);  // Space is not listed
    int presses = 0;
    for (int i = 0; i < 15; i++) {
        presses += KeyPressed(SpaceKey);
        PresentFrame(-1);
    }
    EXPECT_EQ(presses, 1);
}

// The scanning styles, the dwell and the step switch: what each line sets,
// and what is refused (a refused line leaves the last good one in force).
TEST_F(CommandLine, ScanStyleDwellAndStepSwitch) {
    struct Row {
        std::vector<std::string> options;
        int status, style, dwellFrames;
    };
    const Row table[] = {
        {{}, -1, ScanAuto, 120},
        {{"--scan=auto"}, -1, ScanAuto, 120},
        {{"--scan=step"}, -1, ScanStep, 120},
        {{"--scan=step", "--dwell=1"}, -1, ScanStep, 60},
        {{"--scan=step", "--dwell=3.5"}, -1, ScanStep, 210},
        {{"--scan=step", "--dwell=10"}, -1, ScanStep, 600},
        {{"--scan=two-switch"}, -1, ScanTwoSwitch, 120},
        {{"--scan=two-switch", "--switch=mouse", "--step-switch=space,enter"}, -1, ScanTwoSwitch, 120},
        // The step switch is only looked at with two switches.
        {{"--scan=step", "--switch=enter"}, -1, ScanStep, 120},
        {{"--scan=sweep"}, 2, ScanAuto, 120},
        {{"--scan="}, 2, ScanAuto, 120},
        {{"--scan=step", "--dwell=0.5"}, 2, ScanAuto, 120},
        {{"--scan=step", "--dwell=11"}, 2, ScanAuto, 120},
        {{"--scan=step", "--dwell=two"}, 2, ScanAuto, 120},
        {{"--step-switch=foot"}, 2, ScanAuto, 120},
        // One input cannot both step and take.
        {{"--scan=two-switch", "--switch=enter"}, 2, ScanAuto, 120},
        {{"--scan=two-switch", "--switch=space,mouse", "--step-switch=mouse"}, 2, ScanAuto, 120},
    };
    for (const Row& row : table) {
        ASSERT_EQ(Read({}), -1);
        EXPECT_EQ(Read(row.options), row.status) << ::testing::PrintToString(row.options);
        EXPECT_EQ(Settings.ScanStyle, row.style) << ::testing::PrintToString(row.options);
        EXPECT_EQ(Settings.DwellFrames, row.dwellFrames) << ::testing::PrintToString(row.options);
    }
}

// With two switches Return (the step switch unless told) presses StepKey
// and not the switch; with one, the step switch's inputs do nothing.
TEST_F(CommandLine, StepSwitchReachesTheInput) {
    for (bool twoSwitches : {true, false}) {
        harness::Start();
        OpenDisplay(640, 480, 32, 60, 0);
        ASSERT_EQ(Read({twoSwitches ? "--scan=two-switch" : "--scan=step"}), -1);
        harness::TapAt(1, 13);
        harness::TapAt(5, 32);
        harness::TapAt(9, 13);
        int steps = 0, presses = 0;
        for (int i = 0; i < 15; i++) {
            steps += KeyPressed(StepKey);
            presses += KeyPressed(SpaceKey);
            PresentFrame(-1);
        }
        EXPECT_EQ(steps, twoSwitches ? 2 : 0);
        EXPECT_EQ(presses, 1);
        harness::Stop();
    }
}

// A game started with no option, setting by setting, each named by the
// option that changes it: Space alone is the switch and Return the step
// switch, a menu step is 100 frames and the arrow turns every 2 ticks, the
// dwell is 120 frames, a press is a move up to 20 frames of holding and a
// hold gives up a game after 103, every press counts, the grids offered are
// 4, 5, 8 and 10, the first game is a random picture on the 4 x 4 grid, and
// every game is shuffled the game's own way.
TEST_F(CommandLine, NoOptionGivesTheGamesOwnSettings) {
    ASSERT_EQ(Read({"--switch=mouse", "--pace=7", "--scan=two-switch", "--step-switch=touch", "--dwell=5",
                    "--restart-scan", "--ignore-repeat=300", "--accept=200", "--long-press=2", "--give-up-hold=off",
                    "--picture=3", "--grids=2,3,8", "--grid=8", "--shuffle=20", "--bold-cues", "--speak",
                    "--resume", "--quit-hold=off", "--scan-loops=3", "--music-volume=10", "--effects-volume=20"}),
              -1);
    ASSERT_EQ(Read({}), -1);
    struct Row {
        const char* option;
        int seen, expected;
    };
    const Row table[] = {
        {"--switch", Settings.SwitchInputs, SwitchSpace},
        {"--switch (the prompt)", Settings.PromptNamesSwitch, false},
        {"--pace (menu frames)", Settings.MenuStepFrames, 100},
        {"--pace (arrow ticks)", Settings.ArrowTurnTicks, 2},
        {"--scan", Settings.ScanStyle, ScanAuto},
        {"--step-switch", Settings.StepInputs, SwitchEnter},
        {"--dwell", Settings.DwellFrames, 120},
        {"--restart-scan", Settings.RestartScan, false},
        {"--ignore-repeat", Settings.IgnoreRepeatMs, 0},
        {"--accept", Settings.AcceptMs, 0},
        {"--long-press", Settings.ShortPressLimit, HoldStep * 20},
        {"--give-up-hold", Settings.GiveUpLimit, HoldStep * 102 + 2},
        {"--picture", Settings.FirstPicture, -1},
        {"--grids (how many)", static_cast<int>(Settings.Grids.size()), 4},
        {"--grids (4, 5, 8 and 10)", Settings.Grids == std::vector<int>{4, 5, 8, 10}, true},
        {"--grid", Settings.FirstDifficulty, 0},
        {"--shuffle", Settings.ShuffleSlides, 0},
        {"--bold-cues", Settings.BoldCues, false},
        {"--speak", Settings.SpeakItems, false},
        {"--resume", Settings.KeepGame, false},
        {"--quit-hold", Settings.QuitHoldLimit, -1},
        {"--scan-loops", Settings.ScanLoops, 0},
        {"--music-volume", Settings.MusicVolume, 100},
        {"--effects-volume", Settings.EffectsVolume, 100},
    };
    for (const Row& row : table) EXPECT_EQ(row.seen, row.expected) << row.option;
    EXPECT_EQ(HoldStep * 102 + 2, QuitBarFull) << "the give-up hold fills the quit bar as it always has";
    EXPECT_EQ(QuitLimit(), QuitBarFull) << "QUIT as it always was";
    EXPECT_TRUE(QuitOffered());
}

// Each refusal says what the option takes, made from the same words the
// option reads: both switches take the same inputs.
TEST_F(CommandLine, RefusalsSayWhatTheOptionTakes) {
    struct Row {
        const char* option;
        const char* said;
    };
    const Row table[] = {
        {"--step-switch=nose", "scanslide: --step-switch takes a comma-separated list of space, enter, mouse, joystick, touch\n"},
        {"--switch=nose", "scanslide: --switch takes a comma-separated list of space, enter, mouse, joystick, touch\n"},
        {"--scan=sweep", "scanslide: --scan takes auto, step, two-switch or hold\n"},
        {"--grid=6", "scanslide: --grid takes 4, 5, 8 or 10 tiles a side\n"},
        {"--picture=0", "scanslide: --picture takes a picture's number from 1 to 10, or random\n"},
        {"--give-up-hold=0.5", "scanslide: --give-up-hold takes seconds from 1 to 10, or off\n"},
        {"--dwell=0.5", "scanslide: --dwell takes seconds from 1 to 10\n"},
        {"--long-press=4", "scanslide: --long-press takes seconds from 0.2 to 3\n"},
        {"--accept=1001", "scanslide: --accept takes whole milliseconds from 0 to 1000\n"},
        {"--quit-hold=0.2", "scanslide: --quit-hold takes seconds from 0.5 to 10, or off\n"},
        {"--scan-loops=0", "scanslide: --scan-loops takes a whole number from 1 to 20, or off\n"},
        {"--music-volume=101", "scanslide: --music-volume takes a whole percentage from 0 to 100\n"},
        {"--effects-volume=loud", "scanslide: --effects-volume takes a whole percentage from 0 to 100\n"},
        {"--settings=", "scanslide: --settings takes the name of a file\n"},
        {"--speak=yes", "scanslide: unknown option --speak=yes (see scanslide --help)\n"},
        {"--settings", "scanslide: unknown option --settings (see scanslide --help)\n"},
    };
    for (const Row& row : table) {
        std::string reply;
        EXPECT_EQ(ReadOptions({row.option}, reply), 2) << row.option;
        EXPECT_EQ(reply, row.said) << row.option;
    }
    EXPECT_EQ(Read({"--scan=two-switch", "--step-switch=touch"}), -1) << "a touch screen steps";
    EXPECT_EQ(Settings.StepInputs, SwitchTouch);
}

// The web page's options come from its address: what needs a desktop (a
// settings file, a game kept in a file the page forgets, an answer printed
// for a terminal) is refused there with a line the page shows, and the rest
// are read as the desktop reads them.
TEST(PageOptions, OnlyThoseThatMeanSomethingOnThePageAreTaken) {
    for (const char* desktopOnly : {"resume", "settings", "help", "version"}) {
        EXPECT_EQ(NotMeantHere(*FindCarerOption(desktopOnly), ForPage),
                  std::string("--") + desktopOnly + " is for the desktop program, not the web page");
        EXPECT_EQ(NotMeantHere(*FindCarerOption(desktopOnly), ForDesktop), "");
    }
    CarerSettings settings = DefaultSettings();
    EXPECT_EQ(ReadCarerOption("--resume", ForPage, settings), "--resume is for the desktop program, not the web page");
    EXPECT_FALSE(settings.KeepGame);
    EXPECT_EQ(ReadCarerOption("--pace=3", ForPage, settings), "");
    EXPECT_EQ(ReadCarerOption("--switch=touch", ForPage, settings), "");
    EXPECT_EQ(settings.MenuStepFrames, 180);
    EXPECT_EQ(settings.SwitchInputs, SwitchTouch);
    EXPECT_EQ(ReadCarerOption("--colour=red", ForPage, settings), "unknown option --colour=red");
    EXPECT_EQ(ReadCarerOption("--foo bar", ForPage, settings), "unknown option --foo bar");
}

TEST_F(CommandLine, HelpAndVersionEndWithStatus0) {
    EXPECT_EQ(Read({"--help"}), 0);
    EXPECT_EQ(Read({"--version"}), 0);
    EXPECT_EQ(Read({"--bold-cues", "--help"}), 0);
}

}  // namespace
