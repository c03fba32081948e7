// The real program's command line, with no display at all (the program
// would fail trying to open one): --help and --version answer and end with
// status 0, and every wrong option is refused with one line on standard
// error that names the option and what it allows, and status 2, before
// anything is shown.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "play.h"
#include "session.h"

namespace {

using namespace real;

struct Answer {
    int status = -1;
    std::string out, err;
};

Answer RunWith(const std::vector<std::string>& options, const std::vector<std::string>& environment = {}) {
    Run run;
    Launch launch;
    launch.program = ProgramPath();
    launch.args = options;
    launch.set = {"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
    launch.set.insert(launch.set.end(), environment.begin(), environment.end());
    launch.unset = {"WAYLAND_DISPLAY"};
    Answer answer;
    EXPECT_EQ(StartProgram(run, launch), "");
    EXPECT_TRUE(WaitForEnd(run)) << ::testing::PrintToString(options) << " did not end";
    KillProgram(run);
    answer.status = run.status;
    answer.out = Output(run);
    answer.err = Errors(run);
    return answer;
}

Answer RunWith(const std::string& option) {
    return RunWith(std::vector<std::string>{option});
}

int Lines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

TEST(CommandLine, HelpListsEveryOptionAndSwitchInput) {
    Answer help = RunWith("--help");
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.err, "") << "--help wrote to standard error";
    for (const char* option : {"--switch=LIST", "--pace=SECONDS", "--restart-scan", "--ignore-repeat=MS",
                               "--bold-cues", "--help", "--version"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << "--help does not list " << option;
    }
    for (const char* input : {"space", "enter", "mouse", "joystick"}) {
        EXPECT_NE(help.out.find(input), std::string::npos) << "--help does not name the switch input " << input;
    }
}

TEST(CommandLine, VersionIsOneLineOfThreeNumbers) {
    Answer version = RunWith("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(std::regex_match(version.out, std::regex("scanslide [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << "--version printed: " << version.out;
}

// Asked for the help or the version with standard output on a full disk:
// whoever asked must learn that it never arrived.
TEST(CommandLine, HelpOrVersionThatCannotBeWrittenEndsWithStatusOne) {
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        real::Run run;
        Launch launch;
        launch.program = "/bin/sh";
        launch.args = {"-c", "exec \"$0\" \"$1\" > /dev/full", ProgramPath(), option};
        launch.set = {"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
        launch.unset = {"WAYLAND_DISPLAY"};
        ASSERT_EQ(StartProgram(run, launch), "");
        ASSERT_TRUE(WaitForEnd(run)) << "it did not end";
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(Lines(Errors(run)), 1) << Errors(run);
        EXPECT_NE(Errors(run).find("cannot write to standard output"), std::string::npos) << Errors(run);
    }
}

// Plain decimals within the ranges are taken: the program goes on to open
// the display, which is not there, rather than refusing the option.
TEST(CommandLine, PlainDecimalsAreTaken) {
    for (const char* option : {"--pace=2", "--pace=2.5", "--pace=02", "--long-press=.5", "--ignore-repeat=300"}) {
        Answer answer = RunWith(option);
        EXPECT_NE(answer.status, 2) << option << " was refused: " << answer.err;
        EXPECT_EQ(answer.err.find("takes"), std::string::npos) << option << ": " << answer.err;
    }
}

// A settings file that is there but cannot be read, the usual one or one
// named, stops the program at once with status 2 and the line that says
// why, before any display is looked for; a named pipe in its place is not
// waited on.
TEST(CommandLine, SettingsFileThatCannotBeReadStopsItSayingWhy) {
    char pattern[] = "/tmp/scanslide-unreadable-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string home = pattern;
    const std::string usual = home + "/scanslide/settings", pipe = home + "/pipe";
    std::filesystem::create_directories(home + "/scanslide");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    struct Row {
        const char* what;
        std::vector<std::string> options;
        bool usualIsPipe;  // otherwise a folder
        std::string said;
    };
    const Row table[] = {
        {"the usual file a folder", {}, false, "scanslide: cannot read the settings file " + usual + ": it is a folder\n"},
        {"the usual file a named pipe", {}, true,
         "scanslide: cannot read the settings file " + usual + ": it is not a regular file\n"},
        {"a named pipe named", {"--settings=" + pipe}, false,
         "scanslide: cannot read the settings file " + pipe + ": it is not a regular file\n"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove_all(usual);
        if (row.usualIsPipe) ASSERT_EQ(mkfifo(usual.c_str(), 0600), 0);
        else std::filesystem::create_directory(usual);
        Answer answer = RunWith(row.options, {"XDG_CONFIG_HOME=" + home});
        EXPECT_EQ(answer.status, 2);
        EXPECT_EQ(answer.out, "");
        EXPECT_EQ(answer.err, row.said);
    }
    std::filesystem::remove_all(home);
}

struct Refused {
    const char* option;
    const char* said;  // what the one line on standard error must hold
};

void PrintTo(const Refused& refused, std::ostream* out) {
    *out << refused.option;
}

class CommandLineRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(CommandLineRefuses, WithOneLineThatSaysWhatItTakes) {
    Answer answer = RunWith(GetParam().option);
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(answer.out, "") << "it wrote to standard output";
    EXPECT_EQ(Lines(answer.err), 1) << answer.err;
    EXPECT_NE(answer.err.find(GetParam().said), std::string::npos) << answer.err;
}

INSTANTIATE_TEST_SUITE_P(Options, CommandLineRefuses, ::testing::Values(
    Refused{"--pace=0.5", "--pace takes seconds from 1 to 10 in steps of 0.5"},
    Refused{"--pace=10.5", "--pace takes seconds from 1 to 10 in steps of 0.5"},
    Refused{"--pace=2.25", "--pace takes seconds from 1 to 10 in steps of 0.5"},
    Refused{"--pace=", "--pace"},
    Refused{"--pace=fast", "--pace"},
    // Plain decimals only: what strtod would also take is not a number a
    // carer writes, and a launcher that passes it is set up wrongly.
    Refused{"--pace=0x2", "--pace takes seconds"},
    Refused{"--pace= 2", "--pace takes seconds"},
    Refused{"--pace=2 ", "--pace takes seconds"},
    Refused{"--pace=+2", "--pace takes seconds"},
    Refused{"--pace=2e0", "--pace takes seconds"},
    Refused{"--pace=2..5", "--pace takes seconds"},
    Refused{"--pace=inf", "--pace takes seconds"},
    Refused{"--ignore-repeat=0x10", "0 to 2000"},
    Refused{"--accept=-0", "--accept takes whole milliseconds"},
    Refused{"--picture=0x3", "--picture takes a picture's number"},
    Refused{"--long-press=.", "--long-press takes seconds"},
    Refused{"--ignore-repeat=-1", "--ignore-repeat takes whole milliseconds from 0 to 2000"},
    Refused{"--ignore-repeat=2001", "0 to 2000"},
    Refused{"--ignore-repeat=12.5", "0 to 2000"},
    Refused{"--switch=space,foot", "--switch takes a comma-separated list of space, enter, mouse, joystick"},
    Refused{"--switch=", "--switch"},
    Refused{"--switch=space,,enter", "--switch"},
    Refused{"--bold-cues=yes", "--bold-cues=yes"},
    Refused{"--restart-scan=1", "--restart-scan=1"},
    Refused{"--colour", "--colour"}));

}  // namespace
