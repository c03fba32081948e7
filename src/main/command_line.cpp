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

#ifndef SCANSLIDE_VERSION
#define SCANSLIDE_VERSION "unknown"
#endif

static int Refuse(std::string& reply, const std::string& message) {
    reply = "scanslide: " + message + "\n";
    return 2;
}

// Where the game runs, which decides the options that mean anything.
static int ThisPlace() {
    return RunsInWebPage() ? ForPage : ForDesktop;
}

std::string DefaultSettingsFile() {
    std::string folder = PlayerFolder(SettingsFolder, "scanslide");
    return folder.empty() ? "" : folder + "/settings";
}

// The settings file's lines, each as the option it stands for: "pace=3" is
// --pace=3. Blank lines and lines starting with # are for people.
static std::string ReadSettingsFile(const std::string& path, bool mustExist, CarerSettings& settings) {
    std::string text;
    if (!ReadPlayerFile(path, text)) {
        return mustExist ? "cannot read the settings file " + path : "";
    }
    size_t start = 0;
    for (int line = 1; start < text.size(); line++) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string option = text.substr(start, end - start);
        start = end + 1;
        size_t first = option.find_first_not_of(" \t\r");
        if (first == std::string::npos || option[first] == '#') continue;
        option = option.substr(first, option.find_last_not_of(" \t\r") - first + 1);
        std::string argument = "--" + option;
        // A settings file names neither another file nor whose it is.
        std::string wrong = option.rfind("settings", 0) == 0 || option.rfind("player", 0) == 0 ||
                                    option.rfind("-", 0) == 0
                                ? "unknown setting " + option
                                : ReadCarerOption(argument, ThisPlace(), settings);
        if (!wrong.empty()) return path + " line " + std::to_string(line) + ": " + wrong;
    }
    return "";
}

static std::string HelpWithSettingsFile() {
    std::string file = DefaultSettingsFile();
    std::string pupils = ProfileSettingsFile("NAME");
    return "Usage: scanslide [OPTION]...\n"
           "A picture sliding puzzle played with one switch.\n"
           "\n" +
           OptionsHelp() + "\n" +
           "Settings are read first from " + (file.empty() ? std::string("(no settings folder on this system)") : file) +
           ",\nif it is there: the same options, one a line without the dashes\n"
           "(pace=3, bold-cues); a line starting with # is a note. The command\n"
           "line overrides the file. With --player=NAME they are read from\n" +
           (pupils.empty() ? std::string("(no settings folder on this system)") : pupils) +
           " instead, if it is there.\n";
}

// Where the media layer keeps the switch, it gets the settings read.
static void ApplySwitchSettings() {
    SetSwitchInputs(Settings.SwitchInputs);
    // Only two switches have a step switch; otherwise its inputs are nothing.
    SetStepInputs(Settings.ScanStyle == ScanTwoSwitch ? Settings.StepInputs : 0);
    SetIgnoreRepeat(Settings.IgnoreRepeatMs);
    SetAcceptDelay(Settings.AcceptMs);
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
    if (!settingsFile.empty() && NotMeantHere(*FindCarerOption("settings"), ThisPlace()).empty()) {
        std::string wrong = ReadSettingsFile(settingsFile, settingsNamed, settings);
        if (!wrong.empty()) return Refuse(reply, wrong);
    }
    for (int i = 1; i < argc; i++) {
        std::string argument = argv[i];
        if (argument.rfind("--settings=", 0) == 0 || argument.rfind("--player=", 0) == 0 || IsReportOption(argument))
            continue;
        std::string wrong = ReadCarerOption(argument, ThisPlace(), settings);
        if (!wrong.empty()) return Refuse(reply, wrong);
    }
    std::string clash = SettingsClash(settings);
    if (!clash.empty()) return Refuse(reply, clash);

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
    errno = 0;
    bool written = std::fputs(reply.c_str(), to) >= 0;
    written = std::fflush(to) == 0 && written;
    if (written || status != 0) return status;
    // The help or the version that was asked for never arrived (a full disk,
    // a closed pipe): whoever asked must not take it for given.
    std::string why = errno ? std::strerror(errno) : "the write failed";
    std::fputs(("scanslide: cannot write to standard output: " + why + "\n").c_str(), err);
    return 1;
}
