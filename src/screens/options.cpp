// The options screen: the picture and the grid size, chosen with one switch.
// The highlight walks the three rows; a press on the picture or grid-size row
// makes that row's values light up in turn until a second press fixes the one
// that is lit; a press on the last row, or Escape, goes back to the title.
#include "screens.h"

// Every period the counter is read by (rows, pictures and grid sizes: 3, 10
// and 4 steps, all dividing 60 steps) divides this, so bringing it back by
// this much changes nothing on the screen and keeps a screen left open for
// years from overflowing.
static int OptionsCounterTurn() {
    int periods = 60 * Settings.MenuStepFrames;
    return 1200000000 / periods * periods;
}

static void KeepOptionsCounterInRange() {
    if (Front.OptionsCounter >= OptionsCounterTurn()) Front.OptionsCounter -= OptionsCounterTurn();
}

// A picture (of 10) or a grid size (of 4), as it lights.
static void SayValue(int value, int values) {
    SayLit(values == 10 ? PictureVoices[value] : GridVoices[value]);
}

// The row's current value stays lit for a quarter of a step (25 frames), so
// a quick second press keeps it; then the next lights up every step, a tick
// one frame before. A slower pace lengthens that quarter with the rest, so
// that keeping the value asks for no quicker a press than any other choice.
// When the scan restarts after each press the current value gets a whole
// step. Whatever is lit is already the chosen value when the press comes.
static void CycleRowValues() {
    int& value = Front.Action == 0 ? Chosen.PictureIndex : Chosen.Difficulty;
    int values = Front.Action == 0 ? 10 : 4;
    int step = Settings.MenuStepFrames;
    Front.OptionsCounter = value * step + (Settings.RestartScan ? 0 : step - step / 4);
    Front.CyclingRow = Front.Action;
    do {
        if (LightMovesAt(Front.OptionsCounter + 1, step)) PlayMenuTick();
        value = LitItem(Front.OptionsCounter, step, values);
        SayValue(value, values);
        DrawOptionsScreen();
        PresentFrame(1);
        ClearScreen();
        Front.OptionsCounter += 1;
        KeepOptionsCounterInRange();
    } while (!KeyPressed(SpaceKey));
    Front.CyclingRow = -1;
    // The picture row (count 0) is lit next; restarted, for all of its step.
    Front.OptionsCounter = Settings.RestartScan ? RestartedCount(0, step, 1) : 0;
}

// The row's values stepped by the player, from the current one on; a pause
// (one switch) or the switch (two) fixes the one lit. The player has just
// taken the row, so a pause keeps the current value.
static void StepRowValues() {
    int& value = Front.Action == 0 ? Chosen.PictureIndex : Chosen.Difficulty;
    int values = Front.Action == 0 ? 10 : 4;
    Front.CyclingRow = Front.Action;
    StartSteppedScan(true);
    int input = ScanNothing;
    do {
        input = SteppedScanInput(true);
        if (input == ScanStepOn) {
            value = (value + 1) % values;
            PlayMenuTick();
        }
        SayValue(value, values);
        DrawOptionsScreen();
        PresentFrame(1);
        ClearScreen();
    } while (input != ScanTake);
    Front.CyclingRow = -1;
}

// The rows stepped by the player, from the picture row on, every time the
// screen opens and after every value fixed.
static void SteppedOptionsScreen() {
    Front.OptionsChoice = 0;
    StartSteppedScan(false);
    do {
        SetDrawAlpha(1);
        Front.Action = -1;
        int input = SteppedScanInput(true);
        if (input == ScanStepOn) {
            Front.OptionsChoice = (Front.OptionsChoice + 1) % 3;
            PlayMenuTick();
        }
        SayLit(RowVoices[Front.OptionsChoice]);
        if (input == ScanTake) Front.Action = Front.OptionsChoice;
        DrawOptionsScreen();
        PresentFrame(1);
        ClearScreen();
        if (Front.Action == 0 || Front.Action == 1) {
            StepRowValues();
            Front.OptionsChoice = 0;
            StartSteppedScan(false);
        }
        if (KeyPressed(EscapeKey)) Front.Action = 2;
    } while (Front.Action != 2);
}

void OptionsScreen() {
    if (LightStepped()) {
        Front.OptionsChoice = 0;
        WipeTitleToOptions();
        SteppedOptionsScreen();
        Front.Action = -1;
        WipeOptionsToTitle();
        ClearKeys();
        return;
    }
    WipeTitleToOptions();
    SetDrawAlpha(1);
    Front.OptionsCounter = 0;
    do {
        SetDrawAlpha(1);
        Front.Action = -1;
        Front.OptionsChoice = LitItem(Front.OptionsCounter, Settings.MenuStepFrames, 3);
        SayLit(RowVoices[Front.OptionsChoice]);
        if (LightMovesAt(Front.OptionsCounter + 1, Settings.MenuStepFrames)) PlayMenuTick();
        if (KeyPressed(SpaceKey)) Front.Action = Front.OptionsChoice;
        DrawOptionsScreen();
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
