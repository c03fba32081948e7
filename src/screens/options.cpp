// The options screen: the picture and the grid size, chosen with one switch.
// The highlight walks the three rows; a press on the picture or grid-size row
// makes that row's values light up in turn until a second press fixes the one
// that is lit; a press on the last row, or Escape, goes back to the title.
#include <numeric>

#include "screens.h"

// Every period the counter is read by (rows, pictures and grid sizes: 3, 10
// and as many steps as grids offered, 4 unless told) divides this, so
// bringing it back by this much changes nothing on the screen and keeps a
// screen left open for years from overflowing.
static int OptionsCounterTurn() {
    int periods = std::lcm(60, static_cast<int>(Settings.Grids.size())) * Settings.MenuStepFrames;
    return 1200000000 / periods * periods;
}

static void KeepOptionsCounterInRange() {
    if (Front.OptionsCounter >= OptionsCounterTurn()) Front.OptionsCounter -= OptionsCounterTurn();
}

// Stepped by the player, the rows are stepped from the picture row on when
// the screen opens, the row lit shown so at once, the wipe in included; the
// timed scan's rows follow its counter.
static void StepRowsFromThePictureRow() {
    if (!LightMovesByTime()) Front.OptionsChoice = 0;
    StartSteppedScan(false);
}

// Stepped by the player, a value fixed lights the row after it, ready to be
// taken: the grid after the picture, then the way back, so that a player
// who has chosen goes on by resting instead of stepping round again. Resting
// all the way leads back to the title, where nothing starts by itself.
static void StepRowsOnFrom(int row) {
    if (LightMovesByTime()) {
        StepRowsFromThePictureRow();
        return;
    }
    Front.OptionsChoice = row + 1;
    StartSteppedScan(true);
}

// The picture or the grid size lit on the row whose values light up in turn.
static void SayValue(int row, int value) {
    SayLit(row == 0 ? PictureVoices[value] : GridVoices[value]);
}

// The row's current value stays lit for a quarter of a step (25 frames), so
// a quick second press keeps it; then the next lights up every step, a tick
// one frame before. A slower pace lengthens that quarter with the rest, so
// that keeping the value asks for no quicker a press than any other choice.
// When the scan restarts after each press the current value gets a whole
// step. Whatever is lit is already the chosen value when the press comes,
// and the press ends the cycling at once, before another frame is drawn.
// Stepped by the player the values light from the current one on, and a
// pause (one switch) or the switch (two) fixes the one lit; the player has
// just taken the row, so a pause keeps the current value.
// Where the light rests after rounds of the values, it has come round to the
// value the row began with, which stays chosen, the row and the value unlit;
// woken, that value is lit again for a whole step.
static void CycleRowValues() {
    int row = Front.Action;
    int& value = row == 0 ? Chosen.PictureIndex : Chosen.Difficulty;
    int values = row == 0 ? 10 : static_cast<int>(Settings.Grids.size());
    int step = Settings.MenuStepFrames;
    const int first = value;
    Front.OptionsCounter = value * step + (Settings.RestartScan ? 0 : step - step / 4);
    Front.CyclingRow = row;
    StartSteppedScan(true);
    Offer offer;
    offer.pressAtFrameEnd = true;
    if (Settings.PointStyle == PointTap) offer.spots = OptionsValueSpots(row);
    Intent intent;
    do {
        intent = ReadIntent(offer);
        if (intent.what == IntentWoken) Front.OptionsCounter = first * step;
        int lit = LitItemNow(Front.OptionsCounter, step, values, intent.stepOn ? (value + 1) % values : value);
        if (intent.tapped >= 0) lit = intent.tapped;  // the value tapped is lit, said and fixed at once
        value = lit >= 0 ? lit : first;
        Front.CyclingRow = lit >= 0 ? row : -1;
        Front.OptionsChoice = lit >= 0 ? row : -1;
        if (intent.stepOn || TimedTickDue(LightMovesAt(Front.OptionsCounter + 1, step))) PlayMenuTick();
        if (lit >= 0) SayValue(row, value);
        else SayLit(nullptr);
        DrawOptionsScreen();
        DrawRestingLine();
        PresentFrame(1);
        ClearScreen();
        Front.OptionsCounter += 1;
        KeepOptionsCounterInRange();
    } while (intent.what != IntentTake && !PressEndsFrame());
    Front.CyclingRow = -1;
    // The picture row (count 0) is lit next; restarted, for all of its step.
    Front.OptionsCounter = Settings.RestartScan ? RestartedCount(0, step, 1) : 0;
    StepRowsOnFrom(row);
}

// The rows light in turn, each a step, until the back row is taken or
// Escape pressed.
void OptionsScreen() {
    StepRowsFromThePictureRow();
    WipeTitleToOptions();
    SetDrawAlpha(1);
    Front.OptionsCounter = 0;
    do {
        SetDrawAlpha(1);
        Front.Action = -1;
        Offer offer;
        if (Settings.PointStyle == PointTap) offer.spots = OptionsRowSpots();
        Intent intent = ReadIntent(offer);
        // Woken from its rest, the light starts again from the picture row.
        if (intent.what == IntentWoken) Front.OptionsCounter = 0;
        Front.OptionsChoice = LitItemNow(Front.OptionsCounter, Settings.MenuStepFrames, 3,
                                         intent.stepOn ? (Front.OptionsChoice + 1) % 3 : Front.OptionsChoice);
        if (intent.tapped >= 0) Front.OptionsChoice = intent.tapped;  // the row tapped is lit and taken
        if (intent.stepOn) PlayMenuTick();
        SayLit(Front.OptionsChoice >= 0 ? RowVoices[Front.OptionsChoice] : nullptr);
        if (TimedTickDue(LightMovesAt(Front.OptionsCounter + 1, Settings.MenuStepFrames))) PlayMenuTick();
        if (intent.what == IntentTake) Front.Action = Front.OptionsChoice;
        DrawOptionsScreen();
        DrawRestingLine();
        PresentFrame(1);
        ClearScreen();
        if (Front.Action == 0 || Front.Action == 1) CycleRowValues();
        // Not looked at while a row cycles: an Escape pressed then waits
        // until the value is fixed, and then leaves with it.
        if (KeyPressed(EscapeKey)) Front.Action = 2;
        Front.OptionsCounter += 1;
        KeepOptionsCounterInRange();
    } while (Front.Action != 2);
    Front.Action = -1;
    WipeOptionsToTitle();
    // Presses made during the wipe back must not choose on the title screen.
    ClearKeys();
}
