/*
 * Undoes the clip, shift, tint, scale and turn left by earlier drawing.
 */
#include "drawing_state.h"

#include "media.h"

void ResetDrawingState() {
    SetClipRect(0, 0, 640, 480);
    SetDrawOrigin(0, 0);
    SetDrawColor(255, 255, 255);
    SetDrawAlpha(1);
    SetDrawScale(1, 1);
    SetDrawRotation(0);
    SetBlendMode(3);
}
