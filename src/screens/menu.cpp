// What the title and options menus share: the background turning behind
// them, the tick before the light moves on, and the bold cues' box round
// whatever is lit. Which item is lit, and when, is the scan's rule (scan.h).
#include <algorithm>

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

// The list of pupils always boxes its lit name, in thin bands (2, 4 and 2
// pixels); with bold cues every menu boxes what is lit, in bands of 4, 8
// and 4 pixels, which read from across a room on any background.
int LitBoxLine() {
    return Settings.BoldCues ? 4 : 2;
}

void DrawLitBox(int x, int y, int width, int height) {
    DrawBoldBox(x, y, width, height, LitBoxLine());
}

// Kept on the screen, closer to what is lit where that is near an edge.
void DrawLitBoxRound(int x, int y, int width, int height) {
    int out = LitBoxClear + 4 * LitBoxLine();
    int left = std::max(x - out, 0), top = std::max(y - out, 0);
    int right = std::min(x + width + out, 640), bottom = std::min(y + height + out, 480);
    DrawLitBox(left, top, right - left, bottom - top);
}
