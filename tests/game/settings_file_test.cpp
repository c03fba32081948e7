// The carer's settings file as editors save it, and the lines that refuse
// it: whatever Notepad or another editor wrote must be read as the carer
// meant, and a file that is there but cannot be read, or a line that is
// wrong, must stop the game with one line saying where and why, never start
// it with the game's own settings in place of the carer's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "carer_options.h"
#include "command_line.h"
#include "paths.h"
#include "profile.h"
#include "puzzle.h"
#include "settings.h"

namespace {

namespace fs = std::filesystem;

void WriteWhole(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Plain ASCII text as UTF-16 with its byte-order mark, as Notepad saves
// "Unicode" (little-endian) and "Unicode big endian".
std::string Utf16(const std::string& ascii, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        bytes += bigEndian ? '\0' : c;
        bytes += bigEndian ? c : '\0';
    }
    return bytes;
}

// What a few lines of a settings file set.
struct Seen {
    int menuStep;
    bool bold, restart;
    int longPress, giveUp;
    bool operator==(const Seen& o) const {
        return menuStep == o.menuStep && bold == o.bold && restart == o.restart && longPress == o.longPress &&
               giveUp == o.giveUp;
    }
};

void PrintTo(const Seen& s, std::ostream* out) {
    *out << "{step " << s.menuStep << ", bold " << s.bold << ", restart " << s.restart << ", press "
         << s.longPress << ", give up " << s.giveUp << "}";
}

Seen Current() {
    return {Settings.MenuStepFrames, Settings.BoldCues, Settings.RestartScan, Settings.ShortPressLimit,
            Settings.GiveUpLimit};
}

// The game's own settings, and those of --pace=7 --restart-scan, which a
// refused file must leave in force.
const Seen Own = {100, false, false, 100, 512};
const Seen Before = {420, false, true, 100, 512};

// A login of its own: its settings folder, empty until a test writes there.
class SettingsFile : public CarerOptionsTest {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            before.push_back(value ? value : "");
        }
        home = MakeTempFolder("settings-file");
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        usual = home + "/scanslide/settings";
        WriteWhole(home + "/empty", "");
    }
    void TearDown() override {
        CarerOptionsTest::TearDown();
        setenv("XDG_CONFIG_HOME", before[0].c_str(), 1);
        setenv("XDG_DATA_HOME", before[1].c_str(), 1);
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
    // Other settings read first, which a refusal must leave in force, then
    // these options; the status, with what was replied in `reply`.
    int ReadAfterOthers(const std::vector<std::string>& options, std::string& reply) {
        EXPECT_EQ(ReadOptions({"--pace=7", "--restart-scan", "--settings=" + home + "/empty"}), -1);
        EXPECT_EQ(Current(), Before);
        return ReadOptions(options, reply);
    }
    std::vector<std::string> before;
    std::string home, usual;
};

// Each way an editor saves the same few lines is read as those lines.
TEST_F(SettingsFile, IsReadAsEditorsSaveIt) {
    struct Row {
        const char* what;
        std::string bytes;
        Seen expected;
    };
    const Seen pace3Bold = {180, true, false, 100, 512};
    const Row table[] = {
        {"plain", "pace=3\nbold-cues\n", pace3Bold},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBFpace=3\nbold-cues\n", pace3Bold},
        {"UTF-16 little-endian, Notepad's Unicode", Utf16("pace=3\r\nbold-cues\r\n", false), pace3Bold},
        {"UTF-16 big-endian", Utf16("pace=3\r\nbold-cues\r\n", true), pace3Bold},
        {"UTF-16 with a character beyond 16 bits in a note",
         std::string("\xFF\xFE" "#\0 \0" "\x3D\xD8" "\x00\xDE" "\r\0\n\0", 14) +
             Utf16("pace=3\r\nbold-cues", false).substr(2),
         pace3Bold},
        {"Windows' line ends", "pace=3\r\nbold-cues\r\n", pace3Bold},
        {"old Macintosh line ends", "pace=3\rbold-cues\r", pace3Bold},
        {"blanks round the =", "pace = 3\nbold-cues\n", pace3Bold},
        {"tabs round the =", "pace\t=\t3\n  bold-cues\t\n", pace3Bold},
        {"a note after a value", "pace=3  # slow, for Sam\nbold-cues # she sees the outline best\n", pace3Bold},
        {"the command line's dashes", "--pace=3\n--bold-cues\n", pace3Bold},
        {"all at once", "\xEF\xBB\xBF# Sam\r\n--pace = 2.5\t# slower\r\n\r\nlong-press= 1 \r\ngive-up-hold =off\r\n",
         {150, false, false, 300, 0}},
        {"a # inside a word is no note", "restart-scan\n#bold-cues\n", {100, false, true, 100, 512}},
    };
    for (const Row& row : table) {
        WriteWhole(usual, row.bytes);
        std::string reply;
        EXPECT_EQ(ReadAfterOthers({}, reply), -1) << row.what << ": " << reply;
        EXPECT_EQ(Current(), row.expected) << row.what;
    }
}

// Each refusal exactly as the carer reads it: the file, the line, what is
// wrong and, where the option is only misspelt, the one that was meant;
// the text of a bad line with nothing a terminal would act on, and short.
TEST_F(SettingsFile, ARefusedLineSaysWhereAndWhatToDo) {
    const std::string f = usual;
    const std::string longLine(900000, 'x');
    struct Row {
        const char* what;
        std::string bytes;
        std::vector<std::string> options;
        std::string said;
    };
    const Row table[] = {
        {"a misspelt option", "bold-cues\n\npase=3\n", {}, f + " line 3: unknown option --pase=3 (did you mean --pace?)"},
        {"a letter left out", "bold-cue\n", {}, f + " line 1: unknown option --bold-cue (did you mean --bold-cues?)"},
        {"two letters swapped", "restart-sacn\n", {},
         f + " line 1: unknown option --restart-sacn (did you mean --restart-scan?)"},
        {"a capital", "Pace=3\n", {}, f + " line 1: unknown option --Pace=3 (did you mean --pace?)"},
        {"nothing near it", "colour=red\n", {}, f + " line 1: unknown option --colour=red (see scanslide --help)"},
        {"a flag given a value", "speak=yes\n", {}, f + " line 1: unknown option --speak=yes (see scanslide --help)"},
        {"a misspelling in Notepad's Unicode", Utf16("pace=3\r\n\r\npase=3\r\n", false), {},
         f + " line 3: unknown option --pase=3 (did you mean --pace?)"},
        {"half of a UTF-16 pair", std::string("\xFF\xFE" "x\0" "\x00\xD8", 6), {},
         f + " line 1: unknown option --x\xEF\xBF\xBD (see scanslide --help)"},
        {"a # with no blank before it is part of the value", "pace=3#slow\n", {},
         f + " line 1: --pace takes seconds from 1 to 10 in steps of 0.5"},
        {"an escape sequence", "\x1b[2J\x1b]0;owned\x07=1\n", {},
         f + " line 1: unknown option --\\x1b[2J\\x1b]0;owned\\x07=1 (see scanslide --help)"},
        {"text turned round", "colour=\xE2\x80\xAEred\n", {},
         f + " line 1: unknown option --colour=\\u202ered (see scanslide --help)"},
        {"bytes that are not UTF-8", "colour=\xC3(\xFF\n", {},
         f + " line 1: unknown option --colour=\\xc3(\\xff (see scanslide --help)"},
        {"a whole file on one line", longLine, {},
         f + " line 1: unknown option --" + longLine.substr(0, 198) + "\xE2\x80\xA6 (see scanslide --help)"},
        {"another file named", "--settings=/etc/passwd  # no\n", {}, f + " line 1: unknown setting --settings=/etc/passwd  # no"},
        {"a pupil named", "player = Sam\n", {}, f + " line 1: unknown setting player = Sam"},
        // A clash names the file and the line of the first option it names
        // that the file gave, and where the other was given.
        {"a clash within the file", "long-press=3\n# Sam\ngive-up-hold=2\n", {},
         f + " line 3: --give-up-hold must be longer than --long-press; --long-press is on line 1"},
        {"a clash with the game's own give-up time", "pace=2\nlong-press=3\n", {},
         f + " line 2: --give-up-hold must be longer than --long-press"},
        {"a clash with the command line", "long-press=3\n", {"--give-up-hold=2"},
         f + " line 1: --give-up-hold must be longer than --long-press; --give-up-hold is on the command line"},
        {"the command line overriding one of two", "long-press=3\ngive-up-hold=2\n", {"--long-press=2.5"},
         f + " line 2: --give-up-hold must be longer than --long-press; --long-press is on the command line"},
        {"a switch shared with the step switch's own", "scan=two-switch\nswitch=enter\n", {},
         f + " line 2: --step-switch and --switch must not share an input (the step switch is enter unless set)"},
        {"a switch shared within the file", "switch=mouse\nscan=two-switch\nstep-switch=mouse,enter\n", {},
         f + " line 3: --step-switch and --switch must not share an input (the step switch is enter unless set); "
             "--switch is on line 1"},
        {"a first grid that the grids offered leave out", "grid=5\nbold-cues\ngrids=4,8\n", {},
         f + " line 1: --grid=5 is not one of --grids, which offers 4 and 8; --grids is on line 3"},
        // Nothing of the clash from the file: as the command line says it.
        {"a clash on the command line alone", "bold-cues\n", {"--long-press=3", "--give-up-hold=2"},
         "--give-up-hold must be longer than --long-press"},
    };
    for (const Row& row : table) {
        WriteWhole(usual, row.bytes);
        std::string reply;
        EXPECT_EQ(ReadAfterOthers(row.options, reply), 2) << row.what;
        EXPECT_EQ(reply, "scanslide: " + row.said + "\n") << row.what;
        EXPECT_EQ(Current(), Before) << row.what << ": a refused file changes nothing";
    }
}

// On the command line too a misspelt option is answered with the one that
// was meant, and its text comes back escaped and short.
TEST_F(SettingsFile, ACommandLineOptionIsRefusedAsAFileLineIs) {
    struct Row {
        std::string option, said;
    };
    const Row table[] = {
        {"--pase=3", "unknown option --pase=3 (did you mean --pace?)"},
        {"--gird=8", "unknown option --gird=8 (did you mean --grid?)"},
        {"--resum", "unknown option --resum (did you mean --resume?)"},
        {"--bold", "unknown option --bold (see scanslide --help)"},
        {"--\x1b[31mred", "unknown option --\\x1b[31mred (see scanslide --help)"},
        {"--" + std::string(300, 'y'), "unknown option --" + std::string(198, 'y') + "\xE2\x80\xA6 (see scanslide --help)"},
    };
    for (const Row& row : table) {
        std::string reply;
        EXPECT_EQ(ReadOptions({row.option}, reply), 2) << row.option;
        EXPECT_EQ(reply, "scanslide: " + row.said + "\n") << row.option;
    }
    CarerSettings settings = DefaultSettings();
    EXPECT_EQ(ReadCarerOption("--pase=3", ForPage, settings), "unknown option --pase=3 (did you mean --pace?)");
    EXPECT_EQ(ReadCarerOption("--resum", ForPage, settings), "unknown option --resum")
        << "nothing kept on the page is suggested there";
}

// Notepad saves "settings" as "settings.txt" unless told otherwise: that is
// read where there is no "settings", for the usual file and a pupil's, and
// never in place of one that is there, nor of a file named on the command line.
TEST_F(SettingsFile, NotepadsTxtIsReadWhereTheFileIsNot) {
    struct Row {
        const char* what;
        const char* settings;     // nullptr: none
        const char* settingsTxt;  // nullptr: none
        int status;
        Seen expected;
    };
    const Row table[] = {
        {"neither", nullptr, nullptr, -1, Own},
        {"settings.txt alone", nullptr, "pace=3\n", -1, {180, false, false, 100, 512}},
        {"both: settings wins", "bold-cues\n", "pace=3\n", -1, {100, true, false, 100, 512}},
        {"settings a folder: refused, not passed over", "", "pace=3\n", 2, Before},
    };
    for (const Row& row : table) {
        fs::remove_all(home + "/scanslide");
        fs::create_directories(home + "/scanslide");
        if (row.settings && !*row.settings) fs::create_directory(usual);
        else if (row.settings) WriteWhole(usual, row.settings);
        if (row.settingsTxt) WriteWhole(usual + ".txt", row.settingsTxt);
        std::string reply;
        EXPECT_EQ(ReadAfterOthers({}, reply), row.status) << row.what << ": " << reply;
        EXPECT_EQ(Current(), row.status == 2 ? Before : row.expected) << row.what;
    }
    WriteWhole(usual + ".txt", "pase=3\n");
    fs::remove_all(usual);
    std::string reply;
    EXPECT_EQ(ReadOptions({}, reply), 2);
    EXPECT_EQ(reply, "scanslide: " + usual + ".txt line 1: unknown option --pase=3 (did you mean --pace?)\n")
        << "the file read is the one named";
    EXPECT_EQ(ReadOptions({"--settings=" + usual}, reply), 2);
    EXPECT_EQ(reply, "scanslide: cannot read the settings file " + usual + ": there is no such file\n")
        << "a file named is read as named";

    WriteWhole(home + "/scanslide/players/Sam.settings.txt", Utf16("bold-cues\r\n", false));
    EXPECT_EQ(ReadOptions({"--player=Sam"}, reply), -1) << reply;
    EXPECT_TRUE(Settings.BoldCues) << "a pupil's settings saved by Notepad";
    EXPECT_EQ(KnownPupils(), std::vector<std::string>{"Sam"}) << "and the pupil is in the list";

    EXPECT_EQ(ReadOptions({"--help"}, reply), 0);
    EXPECT_NE(reply.find("settings.txt"), std::string::npos) << "--help says so:\n" << reply;
}

// A settings file that is there but cannot be read stops the game with the
// reason, whichever file it is: the usual one, a pupil's or one named on
// the command line. Nothing that is not a regular file is ever waited on.
struct Unreadable {
    const char* name;
    void (*make)(const std::string& path);
    const char* why;
    bool rootReadsIt;  // root reads it all the same
};

void PrintTo(const Unreadable& row, std::ostream* out) {
    *out << row.name;
}

class UnreadableSettings : public SettingsFile, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableSettings, StopTheGameSayingWhy) {
    if (GetParam().rootReadsIt && geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its permissions say";
    const std::string pupils = home + "/scanslide/players/Sam.settings";
    const std::string named = home + "/elsewhere/sam";
    struct Row {
        std::string path;
        std::vector<std::string> options;
    };
    const Row table[] = {{usual, {}}, {pupils, {"--player=Sam"}}, {named, {"--settings=" + named}}};
    for (const Row& row : table) {
        fs::create_directories(fs::path(row.path).parent_path());
        GetParam().make(row.path);
        std::string reply;
        EXPECT_EQ(ReadAfterOthers(row.options, reply), 2) << row.path;
        EXPECT_EQ(reply, "scanslide: cannot read the settings file " + row.path + ": " + GetParam().why + "\n");
        EXPECT_EQ(Current(), Before) << row.path;
        std::error_code ignored;
        fs::permissions(row.path, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(row.path);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableSettings,
    ::testing::Values(
        Unreadable{"a_folder", [](const std::string& p) { fs::create_directory(p); }, "it is a folder", false},
        Unreadable{"larger_than_1_MiB",
                   [](const std::string& p) { WriteWhole(p, "pace=3\n" + std::string((1 << 20) - 6, '#')); },
                   "it is larger than 1 MiB", false},
        Unreadable{"a_named_pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
                   "it is not a regular file", false},
        Unreadable{"a_link_to_dev_zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
                   "it is not a regular file", false},
        Unreadable{"a_link_loop",
                   [](const std::string& p) {
                       fs::create_symlink(p + ".other", p);
                       fs::create_symlink(p, p + ".other");
                   },
                   "too many levels of symbolic links", false},
        Unreadable{"a_link_to_nothing", [](const std::string& p) { fs::create_symlink(p + ".gone", p); },
                   "it is a link to something that is not there", false},
        Unreadable{"no_permission",
                   [](const std::string& p) {
                       WriteWhole(p, "pace=3\n");
                       fs::permissions(p, fs::perms::none);
                   },
                   "permission denied", true}),
    [](const ::testing::TestParamInfo<Unreadable>& info) { return std::string(info.param.name); });

// A school's settings for every user of the computer are read first, then
// the user's own file, then the command line, each changing what it sets;
// the school's file refused stops the game as the user's does.
TEST_F(SettingsFile, TheSchoolsFileComesFirstAndTheUsersChangesIt) {
    const char* saved = std::getenv("XDG_CONFIG_DIRS");
    std::string before = saved ? saved : "";
    setenv("XDG_CONFIG_DIRS", (home + "/school:/etc/xdg").c_str(), 1);
    const std::string school = home + "/school/scanslide/settings";
    struct Row {
        const char* what;
        const char* schools;  // "": a folder in its place
        const char* users;    // nullptr: none
        std::vector<std::string> options;
        int status;
        Seen expected;
        std::string said;  // after "scanslide: " and the school's file
    } table[] = {
        {"the school's alone", "pace=3\nbold-cues\n", nullptr, {}, -1, {180, true, false, 100, 512}, ""},
        {"the user's changes its pace", "pace=3\nbold-cues\n", "pace=4\n", {}, -1, {240, true, false, 100, 512}, ""},
        {"the command line last", "pace=3\nbold-cues\n", "pace=4\n", {"--pace=5"}, -1, {300, true, false, 100, 512},
         ""},
        {"a folder in its place", "", nullptr, {}, 2, Own, ": cannot read the settings file " + school + ": it is a folder"},
        {"a misspelt line", "pase=3\n", "pace=4\n", {}, 2, Own,
         " line 1: unknown option --pase=3 (did you mean --pace?)"},
    };
    for (const Row& row : table) {
        fs::remove_all(home + "/school");
        fs::remove_all(home + "/scanslide");
        if (!*row.schools) fs::create_directories(school);
        else WriteWhole(school, row.schools);
        if (row.users) WriteWhole(usual, row.users);
        std::string reply;
        const Seen prior = Current();
        EXPECT_EQ(ReadOptions(row.options, reply), row.status) << row.what << ": " << reply;
        EXPECT_EQ(Current(), row.status == 2 ? prior : row.expected) << row.what;
        if (row.status == 2) {
            std::string expected = row.said.rfind(": cannot", 0) == 0 ? "scanslide" + row.said + "\n"
                                                                       : "scanslide: " + school + row.said + "\n";
            EXPECT_EQ(reply, expected) << row.what;
        }
    }
    if (saved) setenv("XDG_CONFIG_DIRS", before.c_str(), 1);
    else unsetenv("XDG_CONFIG_DIRS");
}

// What is simply not there is no trouble, unless it was named.
TEST_F(SettingsFile, OneThatIsNotThereIsSilentUnlessNamed) {
    std::string reply;
    EXPECT_EQ(ReadAfterOthers({}, reply), -1);
    EXPECT_EQ(reply, "");
    EXPECT_EQ(Current(), Own);
    EXPECT_EQ(ReadAfterOthers({"--player=Sam"}, reply), -1) << "a pupil with no settings of their own";
    EXPECT_EQ(ReadAfterOthers({"--settings=" + home + "/sam"}, reply), 2);
    EXPECT_EQ(reply, "scanslide: cannot read the settings file " + home + "/sam: there is no such file\n");
}

}  // namespace
