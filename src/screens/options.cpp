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
    int periods = 60 * MenuStepFrames;
    return 1200000000 / periods * periods;
}

static void KeepOptionsCounterInRange() {
    if (OptionsCounter >= OptionsCounterTurn()) OptionsCounter -= OptionsCounterTurn();
}

// The row whose values light up in turn, for the box of bold cues; -1 none.
static int CyclingRow = -1;

// The row's current value stays lit for a quarter of a step (25 frames), so
// a quick second press keeps it; then the next lights up every step, a tick
// one frame before. A slower pace lengthens that quarter with the rest, so
// that keeping the value asks for no quicker a press than any other choice.
// When the scan restarts after each press the current value gets a whole
// step. Whatever is lit is already the chosen value when the press comes.
static void CycleRowValues() {
    int& value = Action == 0 ? PictureIndex : Difficulty;
    int values = Action == 0 ? 10 : 4;
    int step = MenuStepFrames;
    OptionsCounter = value * step + (RestartScan ? 0 : step - step / 4);
    CyclingRow = Action;
    do {
        if (OptionsCounter % step == step - 1) PlayMenuTick();
        value = (OptionsCounter / step) % values;
        DrawOptionsScreen();
        PresentFrame(1);
        ClearScreen();
        OptionsCounter += 1;
        KeepOptionsCounterInRange();
    } while (!KeyPressed(SpaceKey));
    CyclingRow = -1;
    // The picture row is lit next; restarted, for all of its step.
    OptionsCounter = RestartScan ? -1 : 0;
}

void OptionsScreen() {
    WipeTitleToOptions();
    SetDrawAlpha(1);
    OptionsCounter = 0;
    do {
        SetDrawAlpha(1);
        Action = -1;
        OptionsChoice = (OptionsCounter / MenuStepFrames) % 3;
        if (OptionsCounter % MenuStepFrames == MenuStepFrames - 1) PlayMenuTick();
        if (KeyPressed(SpaceKey)) Action = OptionsChoice;
        DrawOptionsScreen();
        PresentFrame(1);
        ClearScreen();
        if (Action == 0 || Action == 1) CycleRowValues();
        // Not looked at while a row cycles: an Escape pressed then waits
        // until the value is fixed, and then leaves with it.
        if (KeyPressed(EscapeKey)) Action = 2;
        OptionsCounter += 1;
        KeepOptionsCounterInRange();
    } while (Action != 2);
    Action = -1;
    WipeOptionsToTitle();
    // Presses made during the wipe back must not choose on the title screen.
    ClearKeys();
}

void DrawOptionsScreen() {
    // Green-tinted and turning the other way, so the screen is told apart
    // from the title screen at a glance.
    SetDrawColor(0, 255, 128);
    DrawTurningBackground(360 - BackgroundAngle());
    SetDrawColor(255, 255, 255);

    static const int RowY[3] = {40, 310, 430};
    for (int row = 0; row < 3; row++) {
        SetDrawAlpha(row == OptionsChoice ? 1 : 0.4);
        DrawImageFrame(OptionsImage, 320, RowY[row], row);
    }
    // Rows are 640 x 64, drawn by their centres.
    if (BoldCues) DrawBoldBox(2, RowY[OptionsChoice] - 32, 636, 64, 2);

    // Two rows of five thumbnails, each 112 x 84 at this scale.
    SetDrawScale(0.7, 0.7);
    for (int k = 0; k < 10; k++) {
        SetDrawAlpha(k == PictureIndex ? 1 : 0.5);
        int x = 80 + 120 * (k % 5);
        int y = k < 5 ? 120 : 210;
        DrawImageFrame(Thumbnails[k], x, y, 0);
        DrawImageFrame(Frames[0], x, y, 0);
    }
    SetDrawScale(1, 1);
    if (BoldCues && CyclingRow == 0) {
        DrawBoldBox(80 + 120 * (PictureIndex % 5) - 60, (PictureIndex < 5 ? 120 : 210) - 46, 120, 92, 2);
    }
    if (BoldCues && CyclingRow == 1) DrawBoldBox(135 + 120 * Difficulty - 64, 365 - 32, 128, 64, 2);

    for (int k = 0; k < 4; k++) {
        SetDrawAlpha(k == Difficulty ? 1 : 0.3);
        DrawImageFrame(DifficultyLevelsImage, 135 + 120 * k, 365, k);
    }
    SetDrawAlpha(1);
}
