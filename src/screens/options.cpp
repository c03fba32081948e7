// The options screen: the picture and the grid size, chosen with one switch.
// The highlight walks the three rows; a press on the picture or grid-size row
// makes that row's values light up in turn until a second press fixes the one
// that is lit; a press on the last row, or Escape, goes back to the title.
#include "screens.h"

// Every period the counter is read by (rows 300, pictures 1000, grid sizes
// 400) divides this, so bringing it back by this much changes nothing on the
// screen and keeps a screen left open for years from overflowing.
static const int OptionsCounterTurn = 1200000000;

static void KeepOptionsCounterInRange() {
    if (OptionsCounter >= OptionsCounterTurn) OptionsCounter -= OptionsCounterTurn;
}

// The row's current value stays lit for 25 frames, so a quick second press
// keeps it; then the next lights up every 100 frames, a tick one frame before.
// Whatever is lit is already the chosen value when the press comes.
static void CycleRowValues() {
    int& value = Action == 0 ? PictureIndex : Difficulty;
    int values = Action == 0 ? 10 : 4;
    OptionsCounter = value * 100 + 75;
    do {
        if (OptionsCounter % 100 == 99) PlayMenuTick();
        value = (OptionsCounter / 100) % values;
        DrawOptionsScreen();
        PresentFrame(1);
        ClearScreen();
        OptionsCounter += 1;
        KeepOptionsCounterInRange();
    } while (!KeyPressed(SpaceKey));
    OptionsCounter = 0;
}

void OptionsScreen() {
    WipeTitleToOptions();
    SetDrawAlpha(1);
    OptionsCounter = 0;
    do {
        SetDrawAlpha(1);
        Action = -1;
        OptionsChoice = (OptionsCounter / 100) % 3;
        if (OptionsCounter % 100 == 99) PlayMenuTick();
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

    for (int k = 0; k < 4; k++) {
        SetDrawAlpha(k == Difficulty ? 1 : 0.3);
        DrawImageFrame(DifficultyLevelsImage, 135 + 120 * k, 365, k);
    }
    SetDrawAlpha(1);
}
