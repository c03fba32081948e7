// What the title and options menus share: the background turning behind
// them, the tick before the light moves on, and the bold cues' box round
// whatever is lit. Which item is lit, and when, is the scan's rule (scan.h).
#include "screens.h"

// One degree every 10 milliseconds: a full turn every 3.6 seconds.
int BackgroundAngle() {
    return static_cast<int>((Millis() / 10) % 360);
}

// Drawn at twice its size about the centre, the background covers the
// display at every angle. It is drawn in the caller's colour and alpha.
void DrawTurningBackground(int degrees) {
    SetDrawRotation(degrees);
    SetDrawScale(2, 2);
    DrawImageFrame(BackgroundImage, 320, 240, 0);
    SetDrawScale(1, 1);
    SetDrawRotation(0);
}

// The menus' tick, a little higher than the play clock's.
void PlayMenuTick() {
    Scan.EffectChannel = PlaySoundOn(TickSound, 0);
    SetPlaybackRate(Scan.EffectChannel, 1.2);
}

// The menus' items are large and few: a thin box reads well round them.
void DrawLitBox(int x, int y, int width, int height) {
    DrawBoldBox(x, y, width, height, 2);
}
