// The command line and the settings file, read with the carer's options
// (src/puzzle/settings.cpp); a wrong one is refused with its one line and
// status 2. A settings file holds the same options, one a line without the
// dashes; it is read first, and the command line then overrides it.
#include "command_line.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "game.h"
#include "profile.h"
#include "puzzle.h"
#include "report.h"
#include "settings_file.h"

#ifndef SCANSLIDE_VERSION
// Used when the build defines no version, so --version still has something to print: "scanslide
// unknown".
#define SCANSLIDE_VERSION "unknown"
#endif

// Fills the reply and hands back the exit status together, so a caller can refuse in a single
// return statement.
static int Refuse(std::string& reply, const std::string& message) {
    reply = "scanslide: " + message + "\n";
    return 2;
}

// Where the game runs, which decides the options that mean anything.
static int ThisPlace() {
    return RunsInWebPage() ? ForPage : ForDesktop;
}

// Only builds the path; whether a file is there shows when it is read.
std::string DefaultSettingsFile() {
    std::string folder = PlayerFolder(SettingsFolder, "scanslide");
    return folder.empty() ? "" : folder + "/settings";
}

std::string MachineSettingsFile() {
    std::string folder = PlayerFolder(MachineSettingsFolder, "scanslide");
    return folder.empty() ? "" : folder + "/settings";
}

static std::string HelpWithSettingsFile() {
    std::string file = DefaultSettingsFile();
    std::string machine = MachineSettingsFile();
    std::string pupils = ProfileSettingsFile("NAME");
    return "Usage: scanslide [OPTION]...\n"
           "A picture sliding puzzle played with one switch.\n"
           "\n" +
           OptionsHelp() + "\n" +
           (machine.empty() ? std::string("Settings are read first from ")
                            : "Settings for every user of this computer are read first from\n" + machine +
                                  ", if it is there, then the user's own from\n") +
           (file.empty() ? std::string("(no settings folder on this system)") : file) +
           ",\nif it is there: the same options, one a line without the dashes\n"
           "(pace=3, bold-cues); a line starting with # is a note, and so is what\n"
           "follows a blank and a # after a value (pace=3  # slow). The command\n"
           "line overrides the file. With --player=NAME they are read from\n" +
           (pupils.empty() ? std::string("(no settings folder on this system)") : pupils) +
           " instead, if it is there.\n"
           "Where that file is not there, the same name with .txt after it is read\n"
           "instead, as Notepad saves it (settings.txt, NAME.settings.txt). UTF-8\n"
           "and Notepad's Unicode are both read. A settings file that is there but\n"
           "cannot be read stops the game, saying why.\n";
}

// Where each option was given: a line of the settings file, or this.
constexpr int GivenOnCommandLine = -1;

// A clash of settings with where the carer gave them, so that a clash in a
// settings file names its file and line: the line of the first option the
// clash names that the file gave, and where each other one was given. The
// clash names its options as --name.
static std::string WhereClashIs(const std::string& clash, const std::string& file, const std::vector<int>& lines) {
    std::vector<const CarerOption*> named;
    for (size_t at = clash.find("--"); at != std::string::npos; at = clash.find("--", at + 2)) {
        size_t end = clash.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
        const CarerOption* option = FindCarerOption(clash.substr(at + 2, end == std::string::npos ? end : end - at - 2));
        bool again = false;
        for (const CarerOption* before : named) again = again || before == option;
        if (option && !again) named.push_back(option);
    }
    const CarerOption* first = nullptr;
    for (const CarerOption* option : named) {
        if (!first && lines[option - CarerOptions] > 0) first = option;
    }
    if (!first) return clash;
    std::string where = EchoedText(file, 0) + " line " + std::to_string(lines[first - CarerOptions]) + ": " + clash;
    for (const CarerOption* option : named) {
        int line = lines[option - CarerOptions];
        if (option == first || line == 0) continue;
        where += std::string("; --") + option->Name +
                 (line == GivenOnCommandLine ? " is on the command line" : " is on line " + std::to_string(line));
    }
    return where;
}

// Where the media layer keeps the switch, it gets the settings read.
static void ApplySwitchSettings() {
    SetSwitchInputs(Settings.SwitchInputs);
    // Only two switches have a step switch; otherwise its inputs are nothing.
    SetStepInputs(Settings.ScanStyle == ScanTwoSwitch ? Settings.StepInputs : 0);
    SetIgnoreRepeat(Settings.IgnoreRepeatMs);
    SetAcceptDelay(Settings.AcceptMs);
    SetPointing(Settings.PointStyle != PointOff);
}

// The arguments the program was started with, for reading them again as a
// pupil's once the pupil has chosen themself from the list.
static std::vector<std::string> Arguments;

int ReadCommandLineAs(const std::string& name, std::string& reply) {
    const std::vector<std::string> started = Arguments;
    std::vector<std::string> arguments = started;
    arguments.push_back("--player=" + name);
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    int status = ReadCommandLine(static_cast<int>(argv.size()), argv.data(), reply);
    Arguments = started;
    return status;
}

// --report or --report=FILE: the page is written and no game starts.
static bool IsReportOption(const std::string& argument) {
    return argument == "--report" || argument.rfind("--report=", 0) == 0;
}

int ReadCommandLine(int argc, const char* const argv[], std::string& reply) {
    reply.clear();
    Arguments.assign(argv, argv + argc);
    // --help and --version answer at once; --settings names the file that
    // comes before everything else on the line; --report names the page
    // written once the rest is read. None of them means anything on the web
    // page, whose options are its address.
    std::string settingsFile = DefaultSettingsFile();
    bool settingsNamed = false;
    std::string player;
    std::string reportFile;  // "" unless a report is asked for
    for (int i = 1; i < argc; i++) {
        std::string argument = argv[i];
        bool namesFile = argument.rfind("--settings=", 0) == 0;
        bool namesPlayer = argument == "--player" || argument.rfind("--player=", 0) == 0;
        bool report = IsReportOption(argument);
        if (argument == "--help" || argument == "--version" || namesFile || namesPlayer || report) {
            std::string elsewhere = NotMeantHere(*FindCarerOption(argument.substr(2, argument.find('=') - 2)), ThisPlace());
            if (!elsewhere.empty()) return Refuse(reply, elsewhere);
        }
        if (argument == "--help") {
            reply = HelpWithSettingsFile();
            return 0;
        }
        if (argument == "--version") {
            reply = std::string("scanslide ") + SCANSLIDE_VERSION + "\n";
            return 0;
        }
        if (namesPlayer) {
            // The name becomes a folder's: nothing in it may lead elsewhere.
            player = argument.size() > 9 ? argument.substr(9) : "";
            if (!IsPlainPlayerName(player)) return Refuse(reply, "--player takes " + OptionTakes(*FindCarerOption("player")));
        }
        if (namesFile) {
            settingsFile = argument.substr(11);
            settingsNamed = true;
            if (settingsFile.empty()) return Refuse(reply, "--settings takes " + OptionTakes(*FindCarerOption("settings")));
        }
        if (report) {
            reportFile = argument == "--report" ? DefaultReportFile : argument.substr(9);
            if (reportFile.empty()) return Refuse(reply, "--report takes the name of a file, or nothing");
        }
    }

    // A pupil's own settings take the place of the usual file's, unless a
    // file is named.
    if (!player.empty() && !settingsNamed) settingsFile = ProfileSettingsFile(player);
    // Everything is read into a copy first: a refused line changes nothing.
    CarerSettings settings = DefaultSettings();
    std::vector<int> lines(CarerOptionCount, 0);
    // The settings a school gives every user of the computer come first; the
    // user's own file, a pupil's and the command line then change what they
    // want. One that is there but cannot be read stops the game as the
    // user's would.
    std::string school = MachineSettingsFile();
    if (!school.empty() && NotMeantHere(*FindCarerOption("settings"), ThisPlace()).empty()) {
        std::vector<int> schoolLines(CarerOptionCount, 0);
        std::string wrong = ReadSettingsFile(SettingsFileAsSaved(school), false, ThisPlace(), settings, schoolLines);
        if (!wrong.empty()) return Refuse(reply, wrong);
    }
    if (!settingsFile.empty() && NotMeantHere(*FindCarerOption("settings"), ThisPlace()).empty()) {
        // A file named is read as named; the usual one and a pupil's may
        // have been saved as Notepad saves them.
        if (!settingsNamed) settingsFile = SettingsFileAsSaved(settingsFile);
        std::string wrong = ReadSettingsFile(settingsFile, settingsNamed, ThisPlace(), settings, lines);
        if (!wrong.empty()) return Refuse(reply, wrong);
    }
    for (int i = 1; i < argc; i++) {
        std::string argument = argv[i];
        if (argument.rfind("--settings=", 0) == 0 || argument.rfind("--player=", 0) == 0 || IsReportOption(argument))
            continue;
        std::string wrong = ReadCarerOption(argument, ThisPlace(), settings);
        if (!wrong.empty()) return Refuse(reply, wrong);
        const CarerOption* given = FindCarerOption(argument.substr(2, argument.find('=') - 2));
        if (given) lines[given - CarerOptions] = GivenOnCommandLine;
    }
    std::string clash = SettingsClash(settings);
    if (!clash.empty()) return Refuse(reply, WhereClashIs(clash, settingsFile, lines));

    // All read and valid: only now does anything change.
    Settings = settings;
    Profile.Name = player;
    ApplySwitchSettings();
    // The report is made once the whole line is read, for the pupil it names.
    if (!reportFile.empty()) return WriteReport(reportFile, reply);
    return -1;
}

int PrintReply(const std::string& reply, int status, FILE* out, FILE* err) {
    FILE* to = status == 0 ? out : err;
    // Cleared so that a value found after a failed write does not come from some earlier call.
    errno = 0;
    bool written = std::fputs(reply.c_str(), to) >= 0;
    // The text may sit in a buffer until it is flushed, so a full disk can first show here. The
    // flush stands before `written` in the condition so that it runs even if fputs failed.
    written = std::fflush(to) == 0 && written;
    // An error keeps its own status even when its message could not be written; only a lost help
    // or version changes the result.
    if (written || status != 0) return status;
    // The help or the version that was asked for never arrived (a full disk,
    // a closed pipe): whoever asked must not take it for given.
    std::string why = errno ? std::strerror(errno) : "the write failed";
    std::fputs(("scanslide: cannot write to standard output: " + why + "\n").c_str(), err);
    return 1;
}
