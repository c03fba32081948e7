// The wipes between screens. Each slides one whole screen over or off another
// in 21 frames: the screen on top is drawn shifted by the origin and confined
// by the clip rectangle to the area it covers, so beside it the screen
// underneath shows unchanged. No keys are read and no state changes; both
// screens are drawn from the state their own screens left.
#include "screens.h"

// 20 steps span the display exactly: 20 x 32 = 640 across, 20 x 24 = 480 down.
static int WipeStep = 0;

static void DrawOnTopAt(int x, int y) {
    SetDrawOrigin(x, y);
    SetClipRect(x, y, 640, 480);
}

// The screen underneath covers the whole display. After the last step this
// also matters to the next screen: the top screen's clip would otherwise stay
// in force, and ClearScreen clears only inside the clip.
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
    for (WipeStep = 20; WipeStep >= 0; WipeStep--) {
        UseWholeDisplay();
        DrawTitleScreen();
        DrawOnTopAt(32 * WipeStep, 0);
        DrawOptionsScreen();
        PresentWipeStep();
    }
    UseWholeDisplay();
}

// The title screen rises from the bottom edge.
void WipeOptionsToTitle() {
    for (WipeStep = 20; WipeStep >= 0; WipeStep--) {
        UseWholeDisplay();
        DrawOptionsScreen();
        DrawOnTopAt(0, 24 * WipeStep);
        DrawTitleScreen();
        PresentWipeStep();
    }
    UseWholeDisplay();
}

// The title screen leaves through the top and uncovers the solved board. The
// title hides all that is under it (its background is opaque and covers its
// whole area at every angle), so the board is shown only in the rows it has
// uncovered: a whole screen less to fill in most frames of the wipe. In the
// first frame it has uncovered nothing, and the new board is first drawn in
// the second, so that the frame right after the set-up has only the title
// to draw.
void WipeTitleToGame() {
    for (WipeStep = 0; WipeStep <= 20; WipeStep++) {
        SetDrawOrigin(0, 0);
        SetClipRect(0, 480 - 24 * WipeStep, 640, 24 * WipeStep);
        if (WipeStep > 0) DrawBoard();
        DrawOnTopAt(0, -24 * WipeStep);
        DrawTitleScreen();
        PresentWipeStep();
    }
    UseWholeDisplay();
}
