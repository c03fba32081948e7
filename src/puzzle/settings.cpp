// The carer's options, each written once: the table below is where every
// default lives, and the command line, the settings file, the web page's
// address and --help all read it. Every option is spelled --name or
// --name=VALUE; anything else is refused with one line naming what was wrong
// and what is allowed, so that a carer's launcher set up wrongly fails at
// once rather than starting a game that behaves otherwise than intended.
#include "settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <locale>
#include <sstream>
#include <vector>

#include "puzzle.h"
#include "scan.h"

namespace {

// ---- What the game counts in, from what the carer writes ----
// The game runs at 60 frames a second.
int FramesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * 60));
}

// A hold counts HoldStep a frame.
int HoldCountFor(double seconds) {
    return HoldStep * FramesFor(seconds);
}

// A flag given is on; every flag is off unless given.
template <bool CarerSettings::*Flag>
void SetFlag(CarerSettings& s, double on) {
    s.*Flag = on != 0;
}

// A whole number kept as given: a style's code, milliseconds, a count, a
// percentage.
template <int CarerSettings::*Field>
void SetWhole(CarerSettings& s, double value) {
    s.*Field = static_cast<int>(value);
}

void SetSwitch(CarerSettings& s, double value) {
    s.SwitchInputs = static_cast<int>(value);
    s.PromptNamesSwitch = s.SwitchInputs != SwitchSpace;
}

// The menus step in frames, the board's arrow in whole clock ticks.
void SetPace(CarerSettings& s, double seconds) {
    s.MenuStepFrames = FramesFor(seconds);
    s.ArrowTurnTicks = static_cast<int>(std::floor(seconds + 0.5));
}

void SetDwell(CarerSettings& s, double seconds) {
    s.DwellFrames = FramesFor(seconds);
}

void SetLongPress(CarerSettings& s, double seconds) {
    s.ShortPressLimit = HoldCountFor(seconds);
}

// Full after that many frames of holding, and past it the frame after: 1.7
// seconds is the quit bar's 512.
void SetGiveUpHold(CarerSettings& s, double seconds) {
    s.GiveUpLimit = seconds == 0 ? 0 : HoldCountFor(seconds) + 2;
}

// As a give-up hold is counted; below 0 (not given) QUIT takes as long as
// a hold gives up a game, and 0 leaves it out.
void SetQuitHold(CarerSettings& s, double seconds) {
    s.QuitHoldLimit = seconds < 0 ? -1 : seconds == 0 ? 0 : HoldCountFor(seconds) + 2;
}

void SetPicture(CarerSettings& s, double number) {
    s.FirstPicture = static_cast<int>(number) - 1;
}

// The first game's grid among those offered, whichever of --grid and
// --grids was read last: with none named the usual grid, or the smallest
// offered where the usual one is not.
void FindFirstDifficulty(CarerSettings& s) {
    if (s.FirstGrid != 0) {
        s.FirstDifficulty = OfferedAt(s, s.FirstGrid);
    } else {
        s.FirstDifficulty = OfferedAt(s, UsualGrid) >= 0 ? OfferedAt(s, UsualGrid) : 0;
    }
}

void SetGrid(CarerSettings& s, double tiles) {
    s.FirstGrid = static_cast<int>(tiles);
    FindFirstDifficulty(s);
}

// A list of grids as the table holds it: bit k for GridSizes[k].
constexpr int GridBit(int tiles) {
    for (int k = 0; k < GridSizeCount; k++) {
        if (GridSizes[k] == tiles) return 1 << k;
    }
    return 0;
}

void SetGrids(CarerSettings& s, double bits) {
    s.Grids.clear();
    for (int k = 0; k < GridSizeCount; k++) {
        if (static_cast<int>(bits) & (1 << k)) s.Grids.push_back(GridSizes[k]);
    }
    FindFirstDifficulty(s);
}

void SetShuffle(CarerSettings& s, double slides) {
    s.ShuffleSlides = static_cast<int>(slides);
}

// Both switches are named from the same inputs; the media layer takes any of
// them for either.
const OptionWord SwitchInputWords[] = {
    {"space", SwitchSpace, ""},
    {"enter", SwitchEnter, "Return and the keypad's Enter"},
    {"mouse", SwitchMouse, "any button"},
    {"joystick", SwitchJoystick, "any button of any game controller or joystick, also one plugged in during the game"},
    {"touch", SwitchTouch, "a finger anywhere on a touch screen"},
};
constexpr int SwitchInputCount = sizeof SwitchInputWords / sizeof SwitchInputWords[0];

const OptionWord ScanWords[] = {
    {"auto", ScanAuto, "moves the light on by time, and a press takes the lit item"},
    {"step", ScanStep, "moves it on at each short press and takes the lit item when no press comes for --dwell seconds"},
    {"two-switch", ScanTwoSwitch,
     "moves it on at each press of the --step-switch and takes the lit item at a press of the --switch"},
    {"hold", ScanHold,
     "moves it on a step at the pace only while the switch is held, and takes the lit item when it is let go; on "
     "the board a hold through two whole rounds of the arrow asks to give up instead"},
};

const OptionWord PointWords[] = {
    {"off", PointOff, "only the switch chooses"},
    {"tap", PointTap,
     "a click or a touch on a menu entry, an options row or value, or a name takes it at once; on the board, on a "
     "tile beside the gap it moves that tile, on a tile further along the gap's row or column it slides the whole "
     "line towards the gap, one move a tile, and elsewhere it does nothing"},
};

}  // namespace

const CarerOption CarerOptions[] = {
    {"switch", OptionInputs, "LIST", 0, 0, 0, SwitchInputWords, SwitchInputCount, SwitchSpace,
     "the inputs that act as the switch", "Escape always ends the game.", ForBoth, SetSwitch},
    {"pace", OptionSeconds, "SECONDS", 1, 10, 0.5, nullptr, 0, 100.0 / 60,
     "how long each menu entry and each direction of the board's arrow stays lit (the arrow turns every SECONDS "
     "clock ticks, rounded)",
     "", ForBoth, SetPace},
    {"scan", OptionOneWord, "STYLE", 0, 0, 0, ScanWords, 4, ScanAuto, "how the light moves from item to item",
     "A hold still gives up a game or quits from the title's QUIT.", ForBoth, SetWhole<&CarerSettings::ScanStyle>},
    {"point", OptionOneWord, "WAY", 0, 0, 0, PointWords, 2, PointOff,
     "how a player who points (a mouse, a touch screen, a head pointer) chooses; the pointer is shown with tap",
     "With tap every click and touch points, and none is the switch, whatever --switch lists; a key or a game "
     "controller still is, so a pupil may point and use a switch in the same game. Holding on the board still "
     "fills the bar that gives up the game; a click or touch anywhere passes the splash and completion screens.",
     ForBoth, SetWhole<&CarerSettings::PointStyle>},
    {"step-switch", OptionInputs, "LIST", 0, 0, 0, SwitchInputWords, SwitchInputCount, SwitchEnter,
     "with --scan=two-switch, the inputs that move the light on", "None of them may be one of the --switch's.", ForBoth,
     SetWhole<&CarerSettings::StepInputs>},
    {"dwell", OptionSeconds, "SECONDS", 1, 10, 0, nullptr, 0, 2,
     "with --scan=step, how long a pause after a press takes the lit item",
     "On the board the first press after a move lights the same way again.", ForBoth, SetDwell},
    {"scan-loops", OptionCountOrOff, "N", 1, 20, 0, nullptr, 0, 0,
     "with --scan=auto, after N whole rounds of the light with no press the light rests: nothing is lit, "
     "nothing ticks, the board's clock stops and the screen says so, until a press, which only wakes the light "
     "and starts it again from the first item",
     "", ForBoth, SetWhole<&CarerSettings::ScanLoops>},
    {"restart-scan", OptionFlag, "", 0, 0, 0, nullptr, 0, 0,
     "after every press and every new screen, the first item shown stays lit for a whole step", "", ForBoth,
     SetFlag<&CarerSettings::RestartScan>},
    {"ignore-repeat", OptionMilliseconds, "MS", 0, 2000, 0, nullptr, 0, 0,
     "ignore a press that begins less than MS milliseconds after the switch was let go (tremor, a bouncing "
     "switch)",
     "", ForBoth, SetWhole<&CarerSettings::IgnoreRepeatMs>},
    {"accept", OptionMilliseconds, "MS", 0, 1000, 0, nullptr, 0, 0,
     "a press counts only once the switch has been held MS milliseconds", "Shorter touches are ignored.", ForBoth,
     SetWhole<&CarerSettings::AcceptMs>},
    {"long-press", OptionSeconds, "SECONDS", 0.2, 3, 0, nullptr, 0, 20.0 / 60,
     "how long the switch must be held before a press is a hold rather than a move",
     "The quit bar shows only after it.", ForBoth, SetLongPress},
    {"give-up-hold", OptionSecondsOrOff, "SECONDS|off", 1, 10, 0, nullptr, 0, 1.7,
     "how long a hold gives up a game or, on the title's QUIT, ends the game",
     "off: a hold in a game gives nothing up (Escape still does), a press moves the tile as soon as it counts, "
     "so that a hand left resting on the switch still moves it, and QUIT keeps the game's own time unless "
     "--quit-hold sets it.",
     ForBoth, SetGiveUpHold},
    {"quit-hold", OptionSecondsOrOff, "SECONDS|off", 0.5, 10, 0, nullptr, 0, -1,
     "how long the switch must be held on the title's QUIT to end the game; a shorter hold does nothing",
     "off: QUIT is left out of the title, whose light goes PLAY, OPTIONS, PLAY (Escape still ends the game). "
     "Without it QUIT takes as long as --give-up-hold, 1.7 seconds when that is off.",
     ForBoth, SetQuitHold},
    {"picture", OptionPicture, "NUMBER", 1, 10, 0, nullptr, 0, 0,
     "the first game's picture", "The options screen still changes it.", ForBoth, SetPicture},
    // A beginner starts where success is near certain: a small grid, a few
    // slides from the picture.
    {"grids", OptionGridList, "LIST", 0, 0, 0, nullptr, 0, GridBit(4) | GridBit(5) | GridBit(8) | GridBit(10),
     "the grid sizes the options screen offers and --grid may name, shown smallest first", "", ForBoth,
     SetGrids},
    {"grid", OptionGrid, "SIZE", 0, 0, 0, nullptr, 0, 0, "the first game's grid, one of --grids (given before it)",
     "Without it, where --grids leaves out 4, the smallest of them. The options screen still changes it.",
     ForBoth, SetGrid},
    {"shuffle", OptionWhole, "MOVES", 1, 1000, 0, nullptr, 0, 0,
     "every game starts MOVES random slides from the solved picture, no slide undoing the one before",
     "Without it, the game's own shuffle: ten slides a tile, which may undo each other.", ForBoth, SetShuffle},
    {"bold-cues", OptionFlag, "", 0, 0, 0, nullptr, 0, 0,
     "a thick outline on the tile a press would move, the arrow opaque and large beside its number, the gap "
     "striped yellow and black, a thick box round the lit menu entry, a tick on tiles at home, numbers on a dark "
     "badge",
     "", ForBoth, SetFlag<&CarerSettings::BoldCues>},
    {"speak", OptionFlag, "", 0, 0, 0, nullptr, 0, 0,
     "say each item as it lights: the menu entries, the options' rows, pictures and grid sizes, the arrow's "
     "direction, and the time when a picture is solved; and, as the \"How to play\" splash waits, how to play "
     "in the scanning style set",
     "", ForBoth, SetFlag<&CarerSettings::SpeakItems>},
    {"music-volume", OptionPercent, "PERCENT", 0, 100, 0, nullptr, 0, 100,
     "how loud the music plays, in percent of its own loudness (0 is silent)", "", ForBoth,
     SetWhole<&CarerSettings::MusicVolume>},
    {"effects-volume", OptionPercent, "PERCENT", 0, 100, 0, nullptr, 0, 100,
     "how loud the ticks, the moves, the shuffle, the fanfare and the voice of --speak play, in percent of "
     "their own loudness (0 is silent)",
     "", ForBoth, SetWhole<&CarerSettings::EffectsVolume>},
    // A page forgets its files when it is closed: nothing would be kept.
    {"resume", OptionFlag, "", 0, 0, 0, nullptr, 0, 0,
     "keep the game in progress after every move, and carry on with it, time and all, at the next PLAY, also "
     "after the program has ended",
     "", ForDesktop, SetFlag<&CarerSettings::KeepGame>},
    // A page keeps no files of its own, nor a pupil's.
    {"player", OptionName, "NAME", 0, 0, 0, nullptr, 0, 0,
     "play as the pupil NAME, with their own settings file, kept game (--resume) and photos", "",
     ForDesktop, nullptr},
    {"choose-player", OptionFlag, "", 0, 0, 0, nullptr, 0, 0,
     "after the splash screens, the pupils with a profile and \"Someone else\" light in turn, and the pupil "
     "takes their own name with the switch; their settings are then read as --player reads them. With "
     "--speak each name is said: the pupil's own recording name.ogg in their folder, else the computer's voice",
     "", ForDesktop, SetFlag<&CarerSettings::ChoosePlayer>},
    // The page's settings are its address; it has no settings file.
    {"settings", OptionFile, "FILE", 0, 0, 0, nullptr, 0, 0,
     "read the settings from FILE instead of the usual settings file (see below)", "", ForDesktop, nullptr},
    // A page for the pupil's therapist, made from the games played here.
    {"report", OptionAnswer, "FILE", 0, 0, 0, nullptr, 0, 0,
     "write a page on each pupil's games (or, with --player, on that pupil's) to FILE, by default "
     "scanslide-report.html in the current folder, to read in a browser or print, and exit",
     "", ForDesktop, nullptr},
    {"help", OptionAnswer, "", 0, 0, 0, nullptr, 0, 0, "show this help and exit", "", ForDesktop, nullptr},
    {"version", OptionAnswer, "", 0, 0, 0, nullptr, 0, 0, "show the version and exit", "", ForDesktop, nullptr},
};
const int CarerOptionCount = sizeof CarerOptions / sizeof CarerOptions[0];

int OfferedAt(const CarerSettings& settings, int tiles) {
    for (size_t k = 0; k < settings.Grids.size(); k++) {
        if (settings.Grids[k] == tiles) return static_cast<int>(k);
    }
    return -1;
}

CarerSettings DefaultSettings() {
    CarerSettings settings{};
    for (const CarerOption& option : CarerOptions) {
        if (option.Set) option.Set(settings, option.Default);
    }
    return settings;
}

CarerSettings Settings = DefaultSettings();

const CarerOption* FindCarerOption(const std::string& name) {
    for (const CarerOption& option : CarerOptions) {
        if (name == option.Name) return &option;
    }
    return nullptr;
}

namespace {

// A number as a carer writes it: at most two decimals, no trailing zeros,
// the same in every locale.
std::string Shown(double number) {
    long hundredths = std::lround(number * 100);
    std::string text = std::to_string(hundredths / 100);
    int rest = static_cast<int>(hundredths % 100);
    if (rest != 0) {
        text += '.';
        text += static_cast<char>('0' + rest / 10);
        if (rest % 10 != 0) text += static_cast<char>('0' + rest % 10);
    }
    return text;
}

// "a, b, c" or "a, b or c", each word followed by what it means when `means`.
std::string WordList(const CarerOption& option, const char* between, const char* last, bool means) {
    std::string list;
    for (int k = 0; k < option.WordCount; k++) {
        if (k > 0) list += k == option.WordCount - 1 ? last : between;
        list += option.Words[k].Word;
        if (means && option.Words[k].Means[0]) list += std::string(" (") + option.Words[k].Means + ")";
    }
    return list;
}

// "4, 5, 8 or 10", or with `last` " and ".
std::string GridList(const std::vector<int>& grids, const char* last = " or ") {
    std::string list;
    for (size_t k = 0; k < grids.size(); k++) {
        if (k > 0) list += k + 1 == grids.size() ? last : ", ";
        list += std::to_string(grids[k]);
    }
    return list;
}

// What --grid takes while these grids are offered.
std::string GridTakes(const std::vector<int>& grids) {
    return GridList(grids) + " tiles a side";
}

// The grids of a list as the table holds it, "4,5,8,10".
std::string GridsShown(int bits) {
    CarerSettings settings{};
    SetGrids(settings, bits);
    std::string list;
    // Appended piece by piece: for "," + a new string MinGW's GCC 12 warns,
    // wrongly, of an overlapping copy, and warnings stop the build.
    for (int tiles : settings.Grids) {
        if (!list.empty()) list += ',';
        list += std::to_string(tiles);
    }
    return list;
}

std::string InputsShown(const CarerOption& option, int inputs) {
    std::string list;
    for (int k = 0; k < option.WordCount; k++) {
        if (!(inputs & option.Words[k].Value)) continue;
        if (!list.empty()) list += ',';
        list += option.Words[k].Word;
    }
    return list;
}

// A plain decimal number, digits with at most one decimal point, and
// nothing else: no sign, blank, exponent or hexadecimal, which strtod would
// take and a carer never means. A stream in the classic locale reads it the
// same in every locale (the web build's C++ library has no from_chars for
// floating point).
bool ReadNumber(const std::string& text, double& value) {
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

bool InRange(const CarerOption& option, double number) {
    return number >= option.Low && number <= option.High;
}

bool IsWhole(double number) {
    return number == std::floor(number);
}

// Every word of the list one of the option's, with no empty ones.
bool ReadInputs(const CarerOption& option, const std::string& list, double& value) {
    int inputs = 0;
    size_t start = 0;
    for (;;) {
        size_t comma = list.find(',', start);
        std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int k = 0;
        while (k < option.WordCount && name != option.Words[k].Word) k++;
        if (k == option.WordCount) return false;
        inputs |= option.Words[k].Value;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    value = inputs;
    return true;
}

// Every word of the list a grid's size, as plain digits, and none twice:
// a size given twice is a slip a carer would want told of.
bool ReadGrids(const std::string& list, double& value) {
    int bits = 0;
    size_t start = 0;
    for (;;) {
        size_t comma = list.find(',', start);
        std::string size = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int k = 0;
        while (k < GridSizeCount && size != std::to_string(GridSizes[k])) k++;
        if (k == GridSizeCount || (bits & (1 << k))) return false;
        bits |= 1 << k;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    value = bits;
    return true;
}

// The value in the option's terms (see CarerOption::Default); false when
// the option does not take it. A grid is any the game has; whether it is
// offered is for the list read so far to say.
bool ReadValue(const CarerOption& option, const std::string& text, double& value) {
    switch (option.Kind) {
        case OptionFlag:
            value = 1;
            return true;
        case OptionSeconds:
            return ReadNumber(text, value) && InRange(option, value) &&
                   (option.Step == 0 || IsWhole(value / option.Step));
        case OptionMilliseconds:
            return ReadNumber(text, value) && InRange(option, value) && IsWhole(value);
        case OptionInputs:
            return ReadInputs(option, text, value);
        case OptionOneWord:
            for (int k = 0; k < option.WordCount; k++) {
                if (text == option.Words[k].Word) {
                    value = option.Words[k].Value;
                    return true;
                }
            }
            return false;
        case OptionPicture:
            if (text == "random") {
                value = 0;
                return true;
            }
            return ReadNumber(text, value) && InRange(option, value) && IsWhole(value);
        case OptionGrid:
            for (int size : GridSizes) {
                if (text == std::to_string(size)) {
                    value = size;
                    return true;
                }
            }
            return false;
        case OptionSecondsOrOff:
            if (text == "off") {
                value = 0;
                return true;
            }
            return ReadNumber(text, value) && InRange(option, value);
        case OptionPercent:
            return ReadNumber(text, value) && InRange(option, value) && IsWhole(value);
        case OptionCountOrOff:
            if (text == "off") {
                value = 0;
                return true;
            }
            return ReadNumber(text, value) && InRange(option, value) && IsWhole(value);
        case OptionGridList:
            return ReadGrids(text, value);
        case OptionWhole:
            return ReadNumber(text, value) && InRange(option, value) && IsWhole(value);
        default:
            return false;
    }
}

}  // namespace

std::string OptionTakes(const CarerOption& option) {
    std::string range = Shown(option.Low) + " to " + Shown(option.High);
    switch (option.Kind) {
        case OptionSeconds:
            return "seconds from " + range + (option.Step > 0 ? " in steps of " + Shown(option.Step) : "");
        case OptionMilliseconds:
            return "whole milliseconds from " + range;
        case OptionInputs:
            return "a comma-separated list of " + WordList(option, ", ", ", ", false);
        case OptionOneWord:
            return WordList(option, ", ", " or ", false);
        case OptionPicture:
            return "a picture's number from " + range + ", or random";
        case OptionGrid:
            return GridTakes(DefaultSettings().Grids);
        case OptionSecondsOrOff:
            return "seconds from " + range + ", or off";
        case OptionPercent:
            return "a whole percentage from " + range;
        case OptionCountOrOff:
            return "a whole number from " + range + ", or off";
        case OptionFile:
            return "the name of a file";
        case OptionName:
            return "a plain name: 1 to 40 letters of any language, digits or marks, with none of / \\ : * ? \" < > | "
                   "and no .., not beginning with a blank or ending with a blank or a dot";
        case OptionGridList:
            return "a comma-separated list of " +
                   GridList(std::vector<int>(GridSizes, GridSizes + GridSizeCount), " and ") +
                   " tiles a side, each at most once";
        case OptionWhole:
            return "a whole number from " + range;
        default:
            return "";
    }
}

std::string OptionDefaultShown(const CarerOption& option) {
    switch (option.Kind) {
        case OptionSeconds:
        case OptionMilliseconds:
            return Shown(option.Default);
        case OptionGrid:
            return Shown(option.Default == 0 ? UsualGrid : option.Default);
        case OptionGridList:
            return GridsShown(static_cast<int>(option.Default));
        case OptionInputs:
            return InputsShown(option, static_cast<int>(option.Default));
        case OptionOneWord:
            for (int k = 0; k < option.WordCount; k++) {
                if (option.Words[k].Value == option.Default) return option.Words[k].Word;
            }
            return "";
        case OptionPicture:
            return option.Default == 0 ? "random" : Shown(option.Default);
        case OptionSecondsOrOff:
        case OptionCountOrOff:
            if (option.Default < 0) return "";  // no default of its own: its help says what then
            return option.Default == 0 ? "off" : Shown(option.Default);
        case OptionPercent:
            return Shown(option.Default);
        default:
            return "";
    }
}

std::string NotMeantHere(const CarerOption& option, int where) {
    if (option.Where & where) return "";
    return std::string("--") + option.Name +
           (where == ForPage ? " is for the desktop program, not the web page"
                             : " is for the web page, not the desktop program");
}

namespace {

// How many letters must be put in, taken out or changed to make one word the
// other (Levenshtein's distance).
size_t EditsBetween(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); j++) row[j] = j;
    for (size_t i = 1; i <= a.size(); i++) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); j++) {
            size_t above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The option a misspelt name most likely meant: the nearest of those that
// can be given here, within two letters' change; null when none is so near.
const CarerOption* NearestOption(const std::string& name, int where) {
    constexpr size_t MostEdits = 2;
    const CarerOption* nearest = nullptr;
    size_t fewest = MostEdits + 1;
    // Far longer than any option's name: nothing is near, and a whole file
    // on one line is not compared letter by letter.
    if (name.empty() || name.size() > 40) return nullptr;
    // The names are all small letters: a capital is no letter wrong.
    std::string lower = name;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    for (const CarerOption& option : CarerOptions) {
        if (!option.Set || !(option.Where & where)) continue;
        size_t edits = EditsBetween(lower, option.Name);
        if (edits < fewest) {
            fewest = edits;
            nearest = &option;
        }
    }
    return nearest;
}

}  // namespace

std::string ReadCarerOption(const std::string& argument, int where, CarerSettings& settings) {
    size_t equals = argument.find('=');
    std::string name = argument.substr(0, equals);
    bool hasValue = equals != std::string::npos;
    bool dashed = name.rfind("--", 0) == 0;
    const CarerOption* option = dashed ? FindCarerOption(name.substr(2)) : nullptr;
    // The options answered before any is read have no place among the rest.
    if (!option || !option->Set || (option->Kind == OptionFlag && hasValue)) {
        const CarerOption* meant = option ? nullptr : NearestOption(dashed ? name.substr(2) : name, where);
        if (meant) return "unknown option " + EchoedText(argument) + " (did you mean --" + meant->Name + "?)";
        // The page has no --help to point to; its carer has the README.
        return "unknown option " + EchoedText(argument) + (where == ForPage ? "" : " (see scanslide --help)");
    }
    std::string elsewhere = NotMeantHere(*option, where);
    if (!elsewhere.empty()) return elsewhere;
    double value = 0;
    bool read = ReadValue(*option, hasValue ? argument.substr(equals + 1) : "", value);
    // The grid named must be one of those offered as the list stands when
    // it is read, so --grids comes before it.
    if (option->Kind == OptionGrid && (!read || OfferedAt(settings, static_cast<int>(value)) < 0))
        return name + " takes " + GridTakes(settings.Grids);
    if (!read) return name + " takes " + OptionTakes(*option);
    option->Set(settings, value);
    return "";
}

std::string SettingsClash(const CarerSettings& settings) {
    // A hold that gives up before it stops being a move would leave no press
    // that does either.
    if (settings.GiveUpLimit > 0 && settings.GiveUpLimit <= settings.ShortPressLimit + 2)
        return "--give-up-hold must be longer than --long-press";
    // A --grids read after --grid that leaves its grid out.
    if (settings.FirstDifficulty < 0)
        return "--grid=" + std::to_string(settings.FirstGrid) + " is not one of --grids, which offers " +
               GridList(settings.Grids, " and ");
    // An input that both stepped and took would do only one of them.
    if (settings.ScanStyle == ScanTwoSwitch && (settings.SwitchInputs & settings.StepInputs))
        return "--step-switch and --switch must not share an input (the step switch is " +
               OptionDefaultShown(*FindCarerOption("step-switch")) + " unless set)";
    return "";
}

namespace {

// The character starting at `at` in UTF-8, and its length in bytes; a length
// of 0 where the bytes there are not UTF-8 (cut short, overlong, a surrogate,
// past U+10FFFF).
uint32_t CharacterAt(const std::string& text, size_t at, size_t& length) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || at + length > text.size()) {
        length = 0;
        return 0;
    }
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; k++) {
        unsigned char next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) {
            length = 0;
            return 0;
        }
        code = code << 6 | (next & 0x3F);
    }
    static const uint32_t fewest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < fewest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) length = 0;
    return code;
}

// Characters a terminal acts on or that turn the text round, rather than
// showing: C0 and C1 controls, line and paragraph separators, the marks of
// direction, and the byte-order mark.
bool ActsRatherThanShows(uint32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
           (code >= 0x200E && code <= 0x200F) || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069) || code == 0xFEFF;
}

std::string Hex(uint32_t value, int digits) {
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (int k = digits - 1; k >= 0; k--) text += hex[(value >> (4 * k)) & 0xF];
    return text;
}

}  // namespace

std::string EchoedText(const std::string& text, size_t most) {
    std::string shown;
    size_t characters = 0;
    for (size_t at = 0; at < text.size();) {
        size_t length = 0;
        uint32_t code = CharacterAt(text, at, length);
        std::string piece;
        if (length == 0) {
            piece = "\\x" + Hex(static_cast<unsigned char>(text[at]), 2);
            length = 1;
        } else if (ActsRatherThanShows(code)) {
            piece = code < 0x80 ? "\\x" + Hex(code, 2) : "\\u" + Hex(code, 4);
        }
        // An escape counts as the characters it is written with.
        size_t count = piece.empty() ? 1 : piece.size();
        if (most > 0 && characters + count > most) return shown + "\xe2\x80\xa6";  // "…"
        shown += piece.empty() ? text.substr(at, length) : piece;
        characters += count;
        at += length;
    }
    return shown;
}

namespace {

// What the help says of an option: what it does, what it takes, and its
// default, which is called the game's own where no value given gives it.
std::string HelpBody(const CarerOption& option) {
    std::string body = option.Help;
    if (option.Kind == OptionInputs) {
        body += ", a comma-separated list of: " + WordList(option, ", ", ", ", true);
    } else if (option.Kind == OptionOneWord) {
        body += ": " + WordList(option, "; ", "; ", true);
    } else if (option.Kind != OptionFlag && option.Kind != OptionAnswer && option.Kind != OptionFile) {
        body += "; " + OptionTakes(option);
    }
    std::string shown = OptionDefaultShown(option);
    if (!shown.empty()) {
        double value = 0;
        bool given = ReadValue(option, shown, value);
        body += given ? "; default: " + shown : "; default: the game's own " + shown;
    }
    body += '.';
    if (option.Also[0]) body += std::string(" ") + option.Also;
    return body;
}

constexpr int HelpIndent = 24, HelpWidth = 79;

// `head` in the left column, `body` in words wrapped beside it; a head too
// wide for the column has a line of its own.
std::string HelpEntry(const std::string& head, const std::string& body) {
    std::string text = head;
    size_t column = head.size();
    if (column + 2 > HelpIndent) {
        text += '\n';
        column = 0;
    }
    text += std::string(HelpIndent - column, ' ');
    column = HelpIndent;
    std::istringstream words(body);
    std::string word;
    bool first = true;
    while (words >> word) {
        if (!first && column + 1 + word.size() > HelpWidth) {
            text += '\n' + std::string(HelpIndent, ' ');
            column = HelpIndent;
        } else if (!first) {
            text += ' ';
            column++;
        }
        text += word;
        column += word.size();
        first = false;
    }
    return text + '\n';
}

}  // namespace

std::string OptionsHelp() {
    std::string help;
    for (const CarerOption& option : CarerOptions) {
        std::string head = std::string("  --") + option.Name;
        // An answer's value may be left out: --report[=FILE].
        if (option.ValueName[0])
            head += option.Kind == OptionAnswer ? std::string("[=") + option.ValueName + "]"
                                                : std::string("=") + option.ValueName;
        help += HelpEntry(head, HelpBody(option));
    }
    return help;
}

double VolumeShare(int percent) {
    return percent / 100.0;
}
