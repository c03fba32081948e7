/*
 * Defines the scan settings' starting values and derives the title's band.
 */
#include "settings.h"

int MenuStepFrames = 100;
int ArrowTurnTicks = 2;
bool RestartScan = false;
bool BoldCues = false;

int TitleBand() {
    // At 100 frames a step, 200 counts.
    return 2 * MenuStepFrames;
}
