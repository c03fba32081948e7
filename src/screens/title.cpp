// The title screen: the hub of the game. A turning background fades in, the
// logo and the three entries slide into place, and the highlight then walks
// play, options, quit at a steady pace with a tick just before each move, so
// one switch can pick any of them. A short press takes the lit entry; on quit
// the switch must be held while a red bar fills, so that a slip cannot end
// the game.
#include "screens.h"

// The counter's highest value; past it the walk starts again at 600, the
// first value at which every entry is in place and play is lit. At another
// pace the walk starts again at the first start of a play band from 600 on,
// and runs nine rounds of the menu before it does.
static int TitleWrapTo() {
    int round = 3 * TitleBand();
    return (600 + round - 1) / round * round;
}

static int TitleCounterLimit() {
    return TitleWrapTo() + 9 * 3 * TitleBand();
}

// Nothing is lit while the counter is -200 or less; play is lit from then
// until the first band ends, which at the game's own pace is the truncating
// division of the counter by 200 taken mod 3, and at a slower pace gives
// play at least a full step while it slides in.
// Stepped by the player, the entry lit is the one stepped to.

static int LitEntry() {
    if (Front.TitleCounter <= -200) return -1;
    if (LightStepped()) return Front.SteppedEntry;
    if (Front.TitleCounter < 0) return 0;
    return LitItem(Front.TitleCounter, TitleBand(), 3);
}

// The next title frame is the first of the band it is in: the entry lit now
// stays lit for a full step from then on. Before 0 play is lit until the
// first band ends, longer than a step already.
static void RestartTitleBand() {
    if (LightStepped()) StartSteppedScan(false);
    if (Settings.RestartScan && Front.TitleCounter >= 0 && !LightStepped()) Front.TitleCounter = RestartedCount(Front.TitleCounter, TitleBand(), 2);
}

void TitleIntro() {
    SetDrawColor(255, 255, 255);
    for (int step = 1; step <= 40; step++) {
        SetDrawAlpha(0.025 * step);
        DrawTurningBackground(BackgroundAngle());
        PresentFrame(-1);
        ClearScreen();
    }
    SetDrawAlpha(1);
    // The entries start off-screen and nothing is lit for the first 51
    // frames; a key pressed before now, on this screen or the one before,
    // must not choose anything.
    Front.TitleCounter = -300;
    Front.SteppedEntry = 0;
    SayLit(nullptr);
    StartSteppedScan(false);
    ClearKeys();
}

// Held Space fills the bar across the panel; once it is full the program
// ends. Letting go at any earlier frame goes back to the title screen. The
// red and the half alpha stay in force into the next DrawTitleScreen, which
// restores the colour but not the alpha, so the screen behind the panel
// darkens while the switch is held.
void QuitConfirmation() {
    Scan.HoldCounter = 0;
    do {
        DrawTitleScreen();
        DrawQuitBar(QuitLimit());
        PresentFrame(1);
        ClearScreen();
        Scan.HoldCounter += HoldStep;
        if (HoldEndsProgram()) ExitProgram();
    } while (KeyHeld(SpaceKey));
}

// The counter only slides the entries in and fades the preview; stepped by
// the player, it stops once they are in place, and the light moves only at
// the player's step.
static void CountSteppedTitle() {
    if (Front.TitleCounter < 600) Front.TitleCounter += 2;
}

// One frame of the player's switches while the entries are stepped: a step
// lights the next entry with the tick; QUIT is taken by holding the switch
// (with two switches, the switch that takes), never by a pause.
static void ReadSteppedTitle() {
    if (Front.TitleChoice < 0) {
        // Nothing lit, nothing to step or take.
        KeyPressed(SpaceKey);
        KeyPressed(StepKey);
        return;
    }
    int input = SteppedScanInput(Front.TitleChoice != 2);
    if (input == ScanStepOn) {
        Front.SteppedEntry = (Front.SteppedEntry + 1) % 3;
        Front.TitleChoice = Front.SteppedEntry;
        PlayMenuTick();
    }
    if (input == ScanTake || (input == ScanHolding && Front.TitleChoice == 2)) Front.Action = Front.TitleChoice;
}

static void SteppedTitleScreen();

// OPTIONS and QUIT open their screens over the title; the light starts over
// when the title comes back.
static void OpenChosenScreen() {
    if (Front.Action == 1) {
        OptionsScreen();
        RestartTitleBand();
    }
    if (Front.Action == 2) {
        QuitConfirmation();
        RestartTitleBand();
    }
}

void TitleScreen() {
    if (LightStepped()) {
        SteppedTitleScreen();
        return;
    }
    for (;;) {
        SetDrawAlpha(1);
        Front.Action = -1;
        if (KeyPressed(EscapeKey)) ExitProgram();
        // The counter's first 51 values, -300 to -200, light no entry, and a
        // press then chooses nothing.
        Front.TitleChoice = LitEntry();
        SayLit(Front.TitleChoice >= 0 ? EntryVoices[Front.TitleChoice] : nullptr);
        // One frame before the highlight moves on; the first light of play
        // comes without one.
        if (Front.TitleCounter > 100 && LightMovesAt(Front.TitleCounter + 2, TitleBand())) PlayMenuTick();
        DrawTitleScreen();
        if (KeyPressed(SpaceKey)) Front.Action = Front.TitleChoice;
        PresentFrame(1);
        ClearScreen();
        OpenChosenScreen();
        Front.TitleCounter += 2;
        if (Front.TitleCounter > TitleCounterLimit()) Front.TitleCounter = TitleWrapTo();
        if (Front.Action == 0) return;
    }
}

// The title stepped by the player: as above, but the light moves only at
// the player's step.
static void SteppedTitleScreen() {
    for (;;) {
        SetDrawAlpha(1);
        Front.Action = -1;
        if (KeyPressed(EscapeKey)) ExitProgram();
        Front.TitleChoice = LitEntry();
        ReadSteppedTitle();
        SayLit(Front.TitleChoice >= 0 ? EntryVoices[Front.TitleChoice] : nullptr);
        DrawTitleScreen();
        PresentFrame(1);
        ClearScreen();
        OpenChosenScreen();
        CountSteppedTitle();
        if (Front.Action == 0) return;
    }
}
