// The carer's settings: how the game scans, shows its choices and keeps its
// games, for this player. Program-wide, set before the first screen from the
// command line and the settings file, and never changed after.
#pragma once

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
    // How the player moves the light: ScanAuto, ScanStep or ScanTwoSwitch (scan.h).
    int ScanStyle;
    // The pause that takes the lit item under ScanStep, in frames.
    int DwellFrames;
    // On the board, a press let go by this hold count is a move; the quit
    // panel shows only past it.
    int ShortPressLimit;
    // Past this hold count a hold in a game gives it up; 0: a hold in a game
    // gives nothing up, and only Escape does.
    int GiveUpLimit;
    // Each item is said as it lights.
    bool SpeakItems;
    // The game in progress is kept between runs.
    bool KeepGame;
    // The first game's picture (0..9, or -1 for one chosen at random) and
    // grid size (an index into GridSizes); the options screen changes them
    // as ever.
    int FirstPicture;
    int FirstDifficulty;
    // The switch is more than the space bar, or not it at all: the prompts
    // say "Press the switch to go on" instead of naming Space.
    bool PromptNamesSwitch;
};
extern CarerSettings Settings;

// The settings of a game started with no option.
CarerSettings DefaultSettings();
