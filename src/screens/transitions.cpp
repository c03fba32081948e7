// The wipes between screens. Each slides one whole screen over or off another
// in 21 frames: the screen on top is drawn shifted by the origin and confined
// by the clip rectangle to the area it covers, so beside it the screen
// underneath shows unchanged. No keys are read and no state changes; both
// screens are drawn from the state their own screens left.
//
// Every screen here is opaque over its whole area (its turning background
// covers it at every angle), so the screen underneath is drawn only where
// the top one has not yet come: the same pixels as drawing both whole, at
// the cost of about one screen a frame instead of two.
#include "screens.h"

static void DrawOnTopAt(int x, int y) {
    SetDrawOrigin(x, y);
    SetClipRect(x, y, 640, 480);
}

static void DrawUnderneathIn(int x, int y, int width, int height) {
    SetDrawOrigin(0, 0);
    SetClipRect(x, y, width, height);
}

// After the last step the next screen needs the whole display: the top
// screen's clip would otherwise stay in force, and ClearScreen clears only
// inside the clip.
static void UseWholeDisplay() {
    SetClipRect(0, 0, 640, 480);
    SetDrawOrigin(0, 0);
}

static void PresentWipeStep() {
    PresentFrame(1);
    ClearScreen();
}

// The options screen comes in from the right edge.
void WipeTitleToOptions() {
    for (Front.WipeStep = 20; Front.WipeStep >= 0; Front.WipeStep--) {
        DrawUnderneathIn(0, 0, 32 * Front.WipeStep, 480);
        DrawTitleScreen();
        DrawOnTopAt(32 * Front.WipeStep, 0);
        DrawOptionsScreen();
        PresentWipeStep();
    }
    UseWholeDisplay();
}

// The title screen rises from the bottom edge.
void WipeOptionsToTitle() {
    for (Front.WipeStep = 20; Front.WipeStep >= 0; Front.WipeStep--) {
        DrawUnderneathIn(0, 0, 640, 24 * Front.WipeStep);
        DrawOptionsScreen();
        DrawOnTopAt(0, 24 * Front.WipeStep);
        DrawTitleScreen();
        PresentWipeStep();
    }
    UseWholeDisplay();
}

// The title screen leaves through the top and uncovers the solved board. In
// the first frame it has uncovered nothing, and the new board is first drawn
// in the second, so that the frame right after the set-up has only the title
// to draw.
void WipeTitleToGame() {
    for (Front.WipeStep = 0; Front.WipeStep <= 20; Front.WipeStep++) {
        DrawUnderneathIn(0, 480 - 24 * Front.WipeStep, 640, 24 * Front.WipeStep);
        if (Front.WipeStep > 0) DrawBoard();
        DrawOnTopAt(0, -24 * Front.WipeStep);
        DrawTitleScreen();
        PresentWipeStep();
    }
    UseWholeDisplay();
}
