// The title screen: the hub of the game. A turning background fades in, the
// logo and the three entries slide into place, and the highlight then walks
// play, options, quit at a steady pace with a tick just before each move, so
// one switch can pick any of them. A short press takes the lit entry; on quit
// the switch must be held while a red bar fills, so that a slip cannot end
// the game.
#include "screens.h"

// The counter's highest value; past it the walk starts again at 600, the
// first value at which every entry is in place and play is lit. At another
// pace, or without QUIT, the walk starts again at the first start of a play
// band from 600 on, and runs nine rounds of the menu before it does.
static int TitleWrapTo() {
    int round = TitleEntries() * TitleBand();
    return (600 + round - 1) / round * round;
}

static int TitleCounterLimit() {
    return TitleWrapTo() + 9 * TitleEntries() * TitleBand();
}

// Nothing is lit while the counter is -200 or less; play is lit from then
// until the first band ends, which at the game's own pace is the truncating
// division of the counter by 200 taken mod 3, and at a slower pace gives
// play at least a full step while it slides in. Stepped by the player, the
// entry lit is the one stepped to.
static int LitEntry() {
    if (Front.TitleCounter <= -200) return -1;
    return LitItemNow(Front.TitleCounter < 0 ? 0 : Front.TitleCounter, TitleBand(), TitleEntries(),
                      Front.SteppedEntry);
}

// The light woke from its rest: play is lit from now, for a whole band,
// with every entry in place.
static void WakeTitle() {
    Front.TitleCounter = TitleWrapTo();
    Front.TitleChoice = LitEntry();
}

// When the title comes back from OPTIONS or QUIT, the entry lit now stays
// lit for a full step from the next frame on, where the carer asked for it.
// Before 0 play is lit until the first band ends, longer than a step
// already. A stepped scan starts over with no press under way.
static void RestartTitleBand() {
    StartSteppedScan(false);
    if (Settings.RestartScan && LightMovesByTime() && Front.TitleCounter >= 0)
        Front.TitleCounter = RestartedCount(Front.TitleCounter, TitleBand(), 2);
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
    if (QuitWaitsForAHold()) {
        // QUIT was taken by letting go: the empty bar waits two steps for
        // the hold that fills it, and without one the title comes back.
        for (int waited = 0; !SwitchOrPointerHeld(); waited++) {
            if (waited >= 2 * Settings.MenuStepFrames) return;
            DrawTitleScreen();
            DrawQuitBar(QuitLimit());
            PresentFrame(1);
            ClearScreen();
        }
    }
    do {
        DrawTitleScreen();
        DrawQuitBar(QuitLimit());
        PresentFrame(1);
        ClearScreen();
        Scan.HoldCounter += HoldStep;
        if (HoldEndsProgram()) ExitProgram();
    } while (SwitchOrPointerHeld());
    // Under held scanning the hold let go is no press for the title to take.
    if (QuitWaitsForAHold()) KeyPressed(SpaceKey);
}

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

// One frame of the title a loop round: the entry lit, what the player did,
// its voice and tick, the frame, and the screen the player chose. QUIT is
// taken by a press under the game's own scan and by the switch held past a
// short press when one switch steps the light, never by a pause.
void TitleScreen() {
    for (;;) {
        SetDrawAlpha(1);
        Front.Action = -1;
        if (KeyPressed(EscapeKey)) ExitProgram();
        // The counter's first 51 values, -300 to -200, light no entry, and a
        // press then chooses nothing.
        Front.TitleChoice = LitEntry();
        Offer offer;
        offer.lit = Front.TitleChoice >= 0;
        offer.pauseMayTake = Front.TitleChoice != 2;
        if (Settings.PointStyle == PointTap) offer.spots = TitleSpots();
        Intent intent = ReadIntent(offer);
        if (intent.what == IntentWoken) WakeTitle();
        if (intent.tapped >= 0) {
            // Tapped, the entry is lit, said and taken at once; a stepped
            // light goes on from it.
            Front.SteppedEntry = intent.tapped;
            Front.TitleChoice = intent.tapped;
        }
        if (intent.stepOn) {
            Front.SteppedEntry = (Front.SteppedEntry + 1) % TitleEntries();
            Front.TitleChoice = LitEntry();
            PlayMenuTick();
        }
        if (intent.what == IntentTake || (intent.what == IntentHolding && Front.TitleChoice == 2))
            Front.Action = Front.TitleChoice;
        SayLit(Front.TitleChoice >= 0 ? EntryVoices[Front.TitleChoice] : nullptr);
        // One frame before the highlight moves on; the first light of play
        // comes without one.
        if (TimedTickDue(Front.TitleCounter > 100 && LightMovesAt(Front.TitleCounter + 2, TitleBand())))
            PlayMenuTick();
        DrawTitleScreen();
        DrawRestingLine();
        PresentFrame(1);
        ClearScreen();
        OpenChosenScreen();
        // Stepped by the player, the counter still slides the entries in and
        // fades the preview; past 600 it changes nothing on the screen.
        Front.TitleCounter += 2;
        if (Front.TitleCounter > TitleCounterLimit()) Front.TitleCounter = TitleWrapTo();
        if (Front.Action == 0) return;
    }
}
