// One frame of the options screen: the picture row with its ten thumbnails,
// the grid-size row with its four labels and the row back to the menu, the
// lit row bright over a green background turning the other way from the
// title's. The options loop and the wipes draw it alike.
#include "screens.h"

void DrawOptionsScreen() {
    // Green-tinted and turning the other way, so the screen is told apart
    // from the title screen at a glance.
    SetDrawColor(0, 255, 128);
    DrawTurningBackground(360 - BackgroundAngle());
    SetDrawColor(255, 255, 255);

    static const int RowY[3] = {40, 310, 430};
    for (int row = 0; row < 3; row++) {
        SetDrawAlpha(row == Front.OptionsChoice ? 1 : 0.4);
        DrawImageFrame(OptionsImage, 320, RowY[row], row);
    }
    // Rows are 640 x 64, drawn by their centres.
    if (Settings.BoldCues && Front.OptionsChoice >= 0) DrawLitBox(2, RowY[Front.OptionsChoice] - 32, 636, 64);

    // Two rows of five thumbnails, each 112 x 84 at this scale.
    SetDrawScale(0.7, 0.7);
    for (int k = 0; k < 10; k++) {
        SetDrawAlpha(k == Chosen.PictureIndex ? 1 : 0.5);
        int x = 80 + 120 * (k % 5);
        int y = k < 5 ? 120 : 210;
        DrawImageFrame(Thumbnails[k], x, y, 0);
        DrawImageFrame(Frames[0], x, y, 0);
    }
    SetDrawScale(1, 1);
    if (Settings.BoldCues && Front.CyclingRow == 0) {
        DrawLitBox(80 + 120 * (Chosen.PictureIndex % 5) - 60, (Chosen.PictureIndex < 5 ? 120 : 210) - 46, 120, 92);
    }
    if (Settings.BoldCues && Front.CyclingRow == 1) DrawLitBox(135 + 120 * Chosen.Difficulty - 64, 365 - 32, 128, 64);

    for (int k = 0; k < 4; k++) {
        SetDrawAlpha(k == Chosen.Difficulty ? 1 : 0.3);
        DrawImageFrame(DifficultyLevelsImage, 135 + 120 * k, 365, k);
    }
    SetDrawAlpha(1);
}
