// The completion screen: the fanfare, the whole picture fading in over the
// finished board with its missing piece back in place, the banner sliding
// down, the time taken, and after a while the prompt to go back.
#include "puzzle.h"
#include "screens.h"

// The fade and the banner's slide take this many frames.
static const int FadeFrames = 100;
// Space is looked at only after this many frames, so that a press meant for
// the last move cannot skip the screen before it has been seen.
static const int PromptAfter = 200;
// The counter stops here: it only needs to tell the phases apart.
static const int CounterLimit = 1000;

static void DrawCompletionFrame() {
    int c = CompletionCounter;
    if (c < FadeFrames) {
        DrawBoard();
        SetDrawAlpha(c * 0.01);
        // Presses during the fade were meant for the board, not for this
        // screen: they are let go frame by frame.
        ClearKeys();
        DrawImageFrame(PictureImage, 320, 240, 0);
        DrawImageFrame(CongratulationsImage, 320, c + 50, 0);
    } else {
        SetDrawAlpha(1);
        DrawImageFrame(PictureImage, 320, 240, 0);
        if (c > PromptAfter) DrawImageFrame(PressKeyImage, 320, 450, 0);
        DrawImageFrame(CongratulationsImage, 320, 150, 0);
    }
    DrawImageFrame(TimeTakenImage, 320, 280, 0);
    // Twice the font's size, so half the measured width centres it on 320.
    SetDrawScale(2, 2);
    DrawString(TimeText.c_str(), 320 - StringWidth(TimeText.c_str()), 280);
    SetDrawScale(1, 1);
}

void CompletionScreen() {
    PlaySoundOn(FanfareSound, 0);
    CompletionCounter = 0;
    for (;;) {
        DrawCompletionFrame();
        PresentFrame(-1);
        ClearScreen();
        CompletionCounter += 1;
        if (CompletionCounter > CounterLimit) CompletionCounter = CounterLimit;
        if (CompletionCounter > PromptAfter && KeyPressed(SpaceKey) > 0) return;
    }
}
