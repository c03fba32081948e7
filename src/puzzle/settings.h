// The carer's settings: how the game scans, shows its choices and keeps its
// games, for this player. Program-wide, set before the first screen from the
// command line and the settings file, and never changed after.
//
// Every option a carer can give is written once, in CarerOptions: its name,
// what it takes, its default and the words that explain it. The game's own
// settings, the command line, the settings file, --help and the web page's
// address all read that one table, so that an option and its default cannot
// mean one thing in one place and another elsewhere.
#pragma once

#include <string>
#include <vector>

struct CarerSettings {
    // Frames each menu entry, options row and cycling value stays lit.
    int MenuStepFrames;
    // Clock ticks each direction of the board's arrow stays shown.
    int ArrowTurnTicks;
    // After every press and every new screen, the item shown first gets a
    // full step, so that nothing is lit for less than a step.
    bool RestartScan;
    // A thick outline on the tile a press would move, the arrow whole and
    // opaque, a box round the lit menu entry, a tick mark on home tiles and
    // the numbers on a dark badge.
    bool BoldCues;
    // How the player moves the light: ScanAuto, ScanStep, ScanTwoSwitch or ScanHold (scan.h).
    int ScanStyle;
    // How a player who points chooses: PointOff or PointTap (scan.h).
    int PointStyle;
    // The pause that takes the lit item under ScanStep, in frames.
    int DwellFrames;
    // On the board, a press let go by this hold count is a move; the quit
    // panel shows only past it.
    int ShortPressLimit;
    // Past this hold count a hold in a game gives it up; 0: a hold in a game
    // gives nothing up, and only Escape does.
    int GiveUpLimit;
    // Past this hold count a hold on the title's QUIT ends the program; 0:
    // QUIT is not on the title at all; -1: as a hold gives up a game
    // (QuitLimit in scan.h).
    int QuitHoldLimit;
    // Under the timed scan, the light rests after this many whole rounds
    // with no press; 0: it never rests.
    int ScanLoops;
    // How loud the music and the effects (the voice with them) play, in
    // percent of their own loudness.
    int MusicVolume;
    int EffectsVolume;
    // Each item is said as it lights.
    bool SpeakItems;
    // The game in progress is kept between runs.
    bool KeepGame;
    // The grids the options screen offers and --grid may name, tiles a
    // side, smallest first: some of GridSizes (puzzle.h).
    std::vector<int> Grids;
    // The first game's picture (0..9, or -1 for one chosen at random) and
    // grid: the size the carer named (0: none) and its index into Grids.
    // With none named it is 4 x 4 where that is offered, otherwise the
    // smallest; -1 while a size named is not offered. The options screen
    // changes them as ever.
    int FirstPicture;
    int FirstGrid;
    int FirstDifficulty;
    // Each game's shuffle: 0 the game's own, otherwise this many slides from
    // the solved picture, none undoing the one before it.
    int ShuffleSlides;
    // The switch is more than the space bar, or not it at all: the prompts
    // say "Press the switch to go on" instead of naming Space.
    bool PromptNamesSwitch;
    // The inputs that are the switch, and those of the step switch (Switch*
    // in media.h); the step switch's count only with ScanTwoSwitch.
    int SwitchInputs;
    int StepInputs;
    // A press that begins this soon after the switch was let go is ignored,
    // and one counts only once held this long, in milliseconds.
    int IgnoreRepeatMs;
    int AcceptMs;
    // After the splash screens the pupil takes their own name from the list
    // of pupils with a profile, and plays with their settings.
    bool ChoosePlayer;
};
extern CarerSettings Settings;

// The settings of a game started with no option: each option's default
// from CarerOptions.
CarerSettings DefaultSettings();

// Where the grid of `tiles` a side is among settings.Grids, the Difficulty
// that chooses it; -1 where it is not offered.
int OfferedAt(const CarerSettings& settings, int tiles);

// ---- The carer's options ----
// What an option's value is, which says how it is read and how the help and
// a refusal describe it.
constexpr int OptionFlag = 0;          // --name alone; on when given
constexpr int OptionSeconds = 1;       // a plain decimal from Low to High, in steps of Step unless it is 0
constexpr int OptionMilliseconds = 2;  // whole milliseconds from Low to High
constexpr int OptionInputs = 3;        // a comma-separated list of Words (switch inputs)
constexpr int OptionOneWord = 4;       // one of Words
constexpr int OptionPicture = 5;       // a picture's number from Low to High, or random (0)
constexpr int OptionGrid = 6;          // tiles a side, one of the grids offered (CarerSettings::Grids)
constexpr int OptionSecondsOrOff = 7;  // as OptionSeconds, or off (0)
constexpr int OptionFile = 8;          // the name of a file
constexpr int OptionAnswer = 9;        // --help, --version: answered at once, and no game starts
constexpr int OptionName = 10;         // a pupil's plain name (profile.h)
constexpr int OptionPercent = 11;      // a whole percentage from Low to High
constexpr int OptionCountOrOff = 12;   // a whole number from Low to High, or off (0)
constexpr int OptionGridList = 13;     // a comma-separated list of GridSizes, each once
constexpr int OptionWhole = 14;        // a whole number from Low to High

// Where an option means something: the desktop program, the web page (whose
// options come from its address), or both.
constexpr int ForDesktop = 1;
constexpr int ForPage = 2;
constexpr int ForBoth = ForDesktop | ForPage;

// One of the words an option takes, the value it stands for and what it
// means to the carer ("" where the word says it all).
struct OptionWord {
    const char* Word;
    int Value;
    const char* Means;
};

struct CarerOption {
    const char* Name;       // without the dashes, as the settings file has it
    int Kind;               // Option*
    const char* ValueName;  // the value in the help: SECONDS, LIST; "" for a flag
    double Low, High, Step;
    const OptionWord* Words;
    int WordCount;
    // The game's own value, in the option's terms: seconds, milliseconds,
    // the inputs, a word's Value, the picture's number (0: random), tiles a
    // side (0: none named), seconds (0: off; below 0: none, and the help
    // says what then), a percentage, a count (0: off), 1 for a flag that is
    // on, the grids (bit k for GridSizes[k]), a whole number (0: the game's
    // own).
    double Default;
    const char* Help;  // what it does, to which the help adds what it takes and the default
    const char* Also;  // a last sentence of the help, or ""
    int Where;         // For*
    // Puts a value read (or the default) into the settings, deriving what
    // the game counts in from it; null for the options the command line
    // answers itself (--settings, --help, --version).
    void (*Set)(CarerSettings& settings, double value);
};
extern const CarerOption CarerOptions[];
extern const int CarerOptionCount;

// The option called `name` (no dashes); null when there is none.
const CarerOption* FindCarerOption(const std::string& name);
// What an option takes, as its refusal says: "seconds from 1 to 10 in steps of 0.5".
std::string OptionTakes(const CarerOption& option);
// The default as a carer would write it ("2", "space", "random"); "" for a
// flag, which is off unless given, and for what has no default.
std::string OptionDefaultShown(const CarerOption& option);
// "" where the option means something for the program where it runs
// (ForDesktop or ForPage), otherwise the line that refuses it there.
std::string NotMeantHere(const CarerOption& option, int where);
// Reads one argument, "--name" or "--name=value", into `settings` as the
// program where it runs (ForDesktop or ForPage) reads it. Returns "" when it
// was good, otherwise the one line saying what was wrong.
std::string ReadCarerOption(const std::string& argument, int where, CarerSettings& settings);
// What two settings together forbid, once all are read; "" when nothing.
// The line names each option it is about as --name, which is how a refusal
// finds the lines of a settings file they were given on.
std::string SettingsClash(const CarerSettings& settings);
// Text a carer gave, fit to be echoed in a refusal: control characters,
// bytes that are not UTF-8 and the marks that turn text round written out
// (\x1b, \u202e), and cut after `most` characters with "…" (0: not cut), so
// that a stray escape sequence or a whole file on one line reaches the
// carer's terminal as plain, short text.
std::string EchoedText(const std::string& text, size_t most = 200);
// The options' part of --help, from the table: one entry an option.
std::string OptionsHelp();

// The carer's volumes are percentages of each sound's own loudness: the
// share of it a sound plays at.
double VolumeShare(int percent);
