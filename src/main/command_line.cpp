// Every option is spelled --name or --name=VALUE; anything else is refused
// with one line naming what was wrong and what is allowed, and status 2, so
// that a carer's launcher set up wrongly fails at once rather than starting a
// game that behaves otherwise than intended. A settings file holds the same
// options, one a line without the dashes; it is read first, and the command
// line then overrides it.
#include "command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "game.h"
#include "puzzle.h"

#ifndef SCANSLIDE_VERSION
#define SCANSLIDE_VERSION "unknown"
#endif

static const char* const HelpText =
    "Usage: scanslide [OPTION]...\n"
    "A picture sliding puzzle played with one switch.\n"
    "\n"
    "  --switch=LIST         the inputs that act as the switch, a comma-separated\n"
    "                        list of: space, enter, mouse (any button),\n"
    "                        joystick (any button of any game controller or\n"
    "                        joystick, also one plugged in during the game),\n"
    "                        touch (a finger anywhere on a touch screen);\n"
    "                        default: space. Escape always ends the game.\n"
    "  --pace=SECONDS        how long each menu entry and each direction of the\n"
    "                        board's arrow stays lit: 1 to 10 in steps of 0.5;\n"
    "                        the arrow turns every SECONDS clock ticks, rounded.\n"
    "                        Default: the game's own pace (1.67 s in the menus,\n"
    "                        2 ticks on the board).\n"
    "  --scan=STYLE          how the light moves from item to item: auto (the\n"
    "                        default) moves it on by time and a press takes\n"
    "                        the lit item; step moves it on at each short press\n"
    "                        and takes the lit item when no press comes for\n"
    "                        --dwell seconds; two-switch moves it on at each\n"
    "                        press of the --step-switch and takes the lit item\n"
    "                        at a press of the --switch. A hold still gives up\n"
    "                        a game or quits from the title's QUIT\n"
    "  --step-switch=LIST    with --scan=two-switch, the inputs that move the\n"
    "                        light on, a list as for --switch and none of its\n"
    "                        inputs; default: enter\n"
    "  --dwell=SECONDS       with --scan=step, how long a pause after a press\n"
    "                        takes the lit item, 1 to 10; default 2\n"
    "  --restart-scan        after every press and every new screen, the first\n"
    "                        item shown stays lit for a whole step\n"
    "  --ignore-repeat=MS    ignore a press that begins less than MS milliseconds\n"
    "                        after the switch was let go, 0 to 2000 (tremor, a\n"
    "                        bouncing switch); default 0\n"
    "  --accept=MS           a press counts only once the switch has been held\n"
    "                        MS milliseconds, 0 to 1000; shorter touches are\n"
    "                        ignored. Default 0\n"
    "  --long-press=SECONDS  how long the switch must be held before a press is a\n"
    "                        hold rather than a move, 0.2 to 3; the quit bar\n"
    "                        shows only after it. Default: a third of a second\n"
    "  --give-up-hold=SECONDS|off\n"
    "                        how long a hold gives up a game or, on the title's\n"
    "                        QUIT, ends the game, 1 to 10; default 1.7. off: a\n"
    "                        hold in a game gives nothing up (Escape still does)\n"
    "                        and QUIT keeps its 1.7 seconds\n"
    "  --picture=NUMBER      the first game's picture, 1 to 10, or random\n"
    "                        (the default); the options screen still changes it\n"
    "  --grid=SIZE           the first game's grid, 4, 5, 8 or 10 tiles a side;\n"
    "                        default 4\n"
    "  --bold-cues           a thick outline on the tile a press would move, the\n"
    "                        arrow opaque and full size, a box round the lit menu\n"
    "                        entry, a tick on tiles at home, numbers on a dark badge\n"
    "  --speak               say each item as it lights: the menu entries, the\n"
    "                        options' rows, pictures and grid sizes, the arrow's\n"
    "                        direction, and the time when a picture is solved\n"
    "  --resume              keep the game in progress after every move, and\n"
    "                        carry on with it, time and all, at the next PLAY,\n"
    "                        also after the program has ended\n"
    "  --settings=FILE       read the settings from FILE instead of the usual\n"
    "                        settings file (see below)\n"
    "  --help                show this help and exit\n"
    "  --version             show the version and exit\n";

static int Refuse(std::string& reply, const std::string& message) {
    reply = "scanslide: " + message + "\n";
    return 2;
}

// Everything the options can set, read in full before any of it is used.
struct Choices {
    int inputs = SwitchSpace;
    int ignoreMs = 0;
    int acceptMs = 0;
    int menuStep = 100, arrowTicks = 2;
    bool restart = false, bold = false;
    int shortPressLimit = 100, giveUpLimit = QuitBarFull;
    bool holdTimesSet = false;
    int firstPicture = -1, firstDifficulty = 0;
    bool resume = false;
    int scan = ScanAuto;
    int stepInputs = SwitchEnter;
    int dwellFrames = 120;
    bool speak = false;
};

// A plain decimal number, digits with at most one decimal point, and
// nothing else: no sign, blank, exponent or hexadecimal, which strtod would
// take and a carer never means. A stream in the classic locale reads it the
// same in every locale (the web build's C++ library has no from_chars for
// floating point).
static bool ReadNumber(const std::string& text, double& value) {
    if (text.empty() || text.size() > 32) return false;
    int digits = 0, points = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') digits++;
        else if (c == '.') points++;
        else return false;
    }
    if (digits == 0 || points > 1) return false;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> value;
    return in && in.peek() == std::char_traits<char>::eof() && std::isfinite(value);
}

static bool ReadSwitchList(const std::string& list, int& inputs) {
    inputs = 0;
    size_t start = 0;
    for (;;) {
        size_t comma = list.find(',', start);
        std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (name == "space") {
            inputs |= SwitchSpace;
        } else if (name == "enter") {
            inputs |= SwitchEnter;
        } else if (name == "mouse") {
            inputs |= SwitchMouse;
        } else if (name == "joystick") {
            inputs |= SwitchJoystick;
        } else if (name == "touch") {
            inputs |= SwitchTouch;
        } else {
            return false;
        }
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// One option into `choices`; "" when it was good, otherwise what was wrong.
static std::string ReadOption(const std::string& argument, Choices& choices) {
    size_t equals = argument.find('=');
    std::string name = argument.substr(0, equals);
    bool hasValue = equals != std::string::npos;
    std::string value = hasValue ? argument.substr(equals + 1) : "";
    double number = 0;
    if (name == "--switch") {
        if (!ReadSwitchList(value, choices.inputs))
            return "--switch takes a comma-separated list of space, enter, mouse, joystick, touch";
    } else if (name == "--pace") {
        // Whole and half seconds only: twice the value is a whole number.
        if (!ReadNumber(value, number) || number < 1 || number > 10 || number * 2 != std::floor(number * 2))
            return "--pace takes seconds from 1 to 10 in steps of 0.5";
        choices.menuStep = static_cast<int>(number * 60);
        choices.arrowTicks = static_cast<int>(std::floor(number + 0.5));
    } else if (name == "--ignore-repeat") {
        if (!ReadNumber(value, number) || number < 0 || number > 2000 || number != std::floor(number))
            return "--ignore-repeat takes whole milliseconds from 0 to 2000";
        choices.ignoreMs = static_cast<int>(number);
    } else if (name == "--accept") {
        if (!ReadNumber(value, number) || number < 0 || number > 1000 || number != std::floor(number))
            return "--accept takes whole milliseconds from 0 to 1000";
        choices.acceptMs = static_cast<int>(number);
    } else if (name == "--long-press") {
        if (!ReadNumber(value, number) || number < 0.2 || number > 3) return "--long-press takes seconds from 0.2 to 3";
        choices.shortPressLimit = HoldStep * static_cast<int>(std::lround(number * 60));
        choices.holdTimesSet = true;
    } else if (name == "--give-up-hold") {
        if (value == "off") {
            choices.giveUpLimit = 0;
        } else if (!ReadNumber(value, number) || number < 1 || number > 10) {
            return "--give-up-hold takes seconds from 1 to 10, or off";
        } else {
            // Full after that many frames of holding, and past it the frame
            // after: 1.7 seconds is the game's own 512.
            choices.giveUpLimit = HoldStep * static_cast<int>(std::lround(number * 60)) + 2;
        }
        choices.holdTimesSet = true;
    } else if (name == "--picture") {
        if (value == "random") {
            choices.firstPicture = -1;
        } else if (!ReadNumber(value, number) || number < 1 || number > 10 || number != std::floor(number)) {
            return "--picture takes a picture's number from 1 to 10, or random";
        } else {
            choices.firstPicture = static_cast<int>(number) - 1;
        }
    } else if (name == "--grid") {
        choices.firstDifficulty = -1;
        for (int k = 0; k < 4; k++) {
            if (value == std::to_string(GridSizes[k])) choices.firstDifficulty = k;
        }
        if (choices.firstDifficulty < 0) return "--grid takes 4, 5, 8 or 10 tiles a side";
    } else if (name == "--scan") {
        if (value == "auto") {
            choices.scan = ScanAuto;
        } else if (value == "step") {
            choices.scan = ScanStep;
        } else if (value == "two-switch") {
            choices.scan = ScanTwoSwitch;
        } else {
            return "--scan takes auto, step or two-switch";
        }
    } else if (name == "--step-switch") {
        if (!ReadSwitchList(value, choices.stepInputs))
            return "--step-switch takes a comma-separated list of space, enter, mouse, joystick";
    } else if (name == "--dwell") {
        if (!ReadNumber(value, number) || number < 1 || number > 10) return "--dwell takes seconds from 1 to 10";
        choices.dwellFrames = static_cast<int>(std::lround(number * 60));
    } else if (name == "--restart-scan" && !hasValue) {
        choices.restart = true;
    } else if (name == "--bold-cues" && !hasValue) {
        choices.bold = true;
    } else if (name == "--speak" && !hasValue) {
        choices.speak = true;
    } else if (name == "--resume" && !hasValue) {
        choices.resume = true;
    } else {
        return "unknown option " + argument + " (see scanslide --help)";
    }
    return "";
}

std::string DefaultSettingsFile() {
    std::string folder = PlayerFolder(SettingsFolder, "scanslide");
    return folder.empty() ? "" : folder + "/settings";
}

// The settings file's lines, each as the option it stands for: "pace=3" is
// --pace=3. Blank lines and lines starting with # are for people.
static std::string ReadSettingsFile(const std::string& path, bool mustExist, Choices& choices) {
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
        std::string wrong = option.rfind("settings", 0) == 0 || option.rfind("-", 0) == 0
                                ? "unknown setting " + option
                                : ReadOption(argument, choices);
        if (!wrong.empty()) return path + " line " + std::to_string(line) + ": " + wrong;
    }
    return "";
}

static std::string HelpWithSettingsFile() {
    std::string file = DefaultSettingsFile();
    return std::string(HelpText) + "\n" +
           "Settings are read first from " + (file.empty() ? std::string("(no settings folder on this system)") : file) +
           ",\nif it is there: the same options, one a line without the dashes\n"
           "(pace=3, bold-cues); a line starting with # is a note. The command\n"
           "line overrides the file.\n";
}

int ReadCommandLine(int argc, const char* const argv[], std::string& reply) {
    reply.clear();
    // --help and --version answer at once; --settings names the file that
    // comes before everything else on the line.
    std::string settingsFile = DefaultSettingsFile();
    bool settingsNamed = false;
    for (int i = 1; i < argc; i++) {
        std::string argument = argv[i];
        if (argument == "--help") {
            reply = HelpWithSettingsFile();
            return 0;
        }
        if (argument == "--version") {
            reply = std::string("scanslide ") + SCANSLIDE_VERSION + "\n";
            return 0;
        }
        if (argument.rfind("--settings=", 0) == 0) {
            settingsFile = argument.substr(11);
            settingsNamed = true;
            if (settingsFile.empty()) return Refuse(reply, "--settings takes the name of a file");
        }
    }

    Choices choices;
    if (!settingsFile.empty()) {
        std::string wrong = ReadSettingsFile(settingsFile, settingsNamed, choices);
        if (!wrong.empty()) return Refuse(reply, wrong);
    }
    for (int i = 1; i < argc; i++) {
        std::string argument = argv[i];
        if (argument.rfind("--settings=", 0) == 0) continue;
        std::string wrong = ReadOption(argument, choices);
        if (!wrong.empty()) return Refuse(reply, wrong);
    }
    // A hold that gives up before it stops being a move would leave no press
    // that does either.
    if (choices.holdTimesSet && choices.giveUpLimit > 0 && choices.giveUpLimit <= choices.shortPressLimit + 2)
        return Refuse(reply, "--give-up-hold must be longer than --long-press");

    // An input that both stepped and took would do only one of them.
    if (choices.scan == ScanTwoSwitch && (choices.inputs & choices.stepInputs))
        return Refuse(reply, "--step-switch and --switch must not share an input (the step switch is enter unless set)");

    // All read and valid: only now does anything change.
    Settings.FirstPicture = choices.firstPicture;
    Settings.FirstDifficulty = choices.firstDifficulty;
    Settings.ShortPressLimit = choices.shortPressLimit;
    Settings.GiveUpLimit = choices.giveUpLimit;
    Settings.MenuStepFrames = choices.menuStep;
    Settings.ArrowTurnTicks = choices.arrowTicks;
    Settings.RestartScan = choices.restart;
    Settings.BoldCues = choices.bold;
    Settings.KeepGame = choices.resume;
    Settings.ScanStyle = choices.scan;
    Settings.SpeakItems = choices.speak;
    Settings.PromptNamesSwitch = choices.inputs != SwitchSpace;
    Settings.DwellFrames = choices.dwellFrames;
    SetSwitchInputs(choices.inputs);
    // Only two switches have a step switch; otherwise its inputs are nothing.
    SetStepInputs(choices.scan == ScanTwoSwitch ? choices.stepInputs : 0);
    SetIgnoreRepeat(choices.ignoreMs);
    SetAcceptDelay(choices.acceptMs);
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

int ReadCommandLine(int argc, const char* const argv[], FILE* out, FILE* err) {
    std::string reply;
    int status = ReadCommandLine(argc, argv, reply);
    return PrintReply(reply, status, out, err);
}
