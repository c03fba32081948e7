// Every option is spelled --name or --name=VALUE; anything else is refused
// with one line naming what was wrong and what is allowed, and status 2, so
// that a carer's launcher set up wrongly fails at once rather than starting a
// game that behaves otherwise than intended.
#include "command_line.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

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
    "                        joystick, also one plugged in during the game);\n"
    "                        default: space. Escape always ends the game.\n"
    "  --pace=SECONDS        how long each menu entry and each direction of the\n"
    "                        board's arrow stays lit: 1 to 10 in steps of 0.5;\n"
    "                        the arrow turns every SECONDS clock ticks, rounded.\n"
    "                        Default: the game's own pace (1.67 s in the menus,\n"
    "                        2 ticks on the board).\n"
    "  --restart-scan        after every press and every new screen, the first\n"
    "                        item shown stays lit for a whole step\n"
    "  --ignore-repeat=MS    ignore a press that begins less than MS milliseconds\n"
    "                        after the switch was let go, 0 to 2000 (tremor, a\n"
    "                        bouncing switch); default 0\n"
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
    "  --help                show this help and exit\n"
    "  --version             show the version and exit\n";

static int Refuse(std::string& reply, const std::string& message) {
    reply = "scanslide: " + message + "\n";
    return 2;
}

// A whole decimal number with nothing after it.
static bool ReadNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(value);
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
        } else {
            return false;
        }
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

int ReadCommandLine(int argc, const char* const argv[], std::string& reply) {
    reply.clear();
    int inputs = SwitchSpace;
    int ignoreMs = 0;
    int menuStep = 100, arrowTicks = 2;
    bool restart = false, bold = false;
    int shortPressLimit = 100, giveUpLimit = QuitBarFull;
    bool longPressSet = false, giveUpSet = false;
    int firstPicture = -1, firstDifficulty = 0;
    for (int i = 1; i < argc; i++) {
        std::string argument = argv[i];
        size_t equals = argument.find('=');
        std::string name = argument.substr(0, equals);
        bool hasValue = equals != std::string::npos;
        std::string value = hasValue ? argument.substr(equals + 1) : "";
        double number = 0;
        if (name == "--help" && !hasValue) {
            reply = HelpText;
            return 0;
        } else if (name == "--version" && !hasValue) {
            reply = std::string("scanslide ") + SCANSLIDE_VERSION + "\n";
            return 0;
        } else if (name == "--switch") {
            if (!ReadSwitchList(value, inputs))
                return Refuse(reply, "--switch takes a comma-separated list of space, enter, mouse, joystick");
        } else if (name == "--pace") {
            // Whole and half seconds only: twice the value is a whole number.
            if (!ReadNumber(value, number) || number < 1 || number > 10 || number * 2 != std::floor(number * 2))
                return Refuse(reply, "--pace takes seconds from 1 to 10 in steps of 0.5");
            menuStep = static_cast<int>(number * 60);
            arrowTicks = static_cast<int>(std::floor(number + 0.5));
        } else if (name == "--ignore-repeat") {
            if (!ReadNumber(value, number) || number < 0 || number > 2000 || number != std::floor(number))
                return Refuse(reply, "--ignore-repeat takes whole milliseconds from 0 to 2000");
            ignoreMs = static_cast<int>(number);
        } else if (name == "--long-press") {
            if (!ReadNumber(value, number) || number < 0.2 || number > 3)
                return Refuse(reply, "--long-press takes seconds from 0.2 to 3");
            shortPressLimit = HoldStep * static_cast<int>(std::lround(number * 60));
            longPressSet = true;
        } else if (name == "--give-up-hold") {
            if (value == "off") {
                giveUpLimit = 0;
            } else if (!ReadNumber(value, number) || number < 1 || number > 10) {
                return Refuse(reply, "--give-up-hold takes seconds from 1 to 10, or off");
            } else {
                // Full after that many frames of holding, and past it the
                // frame after: 1.7 seconds is the game's own 512.
                giveUpLimit = HoldStep * static_cast<int>(std::lround(number * 60)) + 2;
            }
            giveUpSet = true;
        } else if (name == "--picture") {
            if (value == "random") {
                firstPicture = -1;
            } else if (!ReadNumber(value, number) || number < 1 || number > 10 || number != std::floor(number)) {
                return Refuse(reply, "--picture takes a picture's number from 1 to 10, or random");
            } else {
                firstPicture = static_cast<int>(number) - 1;
            }
        } else if (name == "--grid") {
            firstDifficulty = -1;
            for (int k = 0; k < 4; k++) {
                if (value == std::to_string(GridSizes[k])) firstDifficulty = k;
            }
            if (firstDifficulty < 0) return Refuse(reply, "--grid takes 4, 5, 8 or 10 tiles a side");
        } else if (name == "--restart-scan" && !hasValue) {
            restart = true;
        } else if (name == "--bold-cues" && !hasValue) {
            bold = true;
        } else {
            return Refuse(reply, "unknown option " + argument + " (see scanslide --help)");
        }
    }
    // A hold that gives up before it stops being a move would leave no press
    // that does either.
    if ((longPressSet || giveUpSet) && giveUpLimit > 0 && giveUpLimit <= shortPressLimit + 2)
        return Refuse(reply, "--give-up-hold must be longer than --long-press");
    // All read and valid: only now does anything change.
    FirstPicture = firstPicture;
    FirstDifficulty = firstDifficulty;
    ShortPressLimit = shortPressLimit;
    GiveUpLimit = giveUpLimit;
    MenuStepFrames = menuStep;
    ArrowTurnTicks = arrowTicks;
    RestartScan = restart;
    BoldCues = bold;
    SetSwitchInputs(inputs);
    SetIgnoreRepeat(ignoreMs);
    return -1;
}

int ReadCommandLine(int argc, const char* const argv[], FILE* out, FILE* err) {
    std::string reply;
    int status = ReadCommandLine(argc, argv, reply);
    std::fputs(reply.c_str(), status == 0 ? out : err);
    return status;
}
