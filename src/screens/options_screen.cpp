// One frame of the options screen: the picture row with its ten thumbnails,
// the grid-size row with a label for each grid offered and the row back to
// the menu, the lit row bright over a green background turning the other
// way from the title's. The options loop and the wipes draw it alike.
#include "screens.h"

// The grid-size labels, 128 x 64 cells, lie 120 pixels apart about x = 315,
// as the game's own four always have. Six or seven would run off the screen
// so: they come closer and smaller alike, their ink (the middle 110 pixels
// of a cell) kept 10 pixels inside the screen's edges.
static double GridLabelScale() {
    int labels = static_cast<int>(Settings.Grids.size());
    double fits = 620.0 / (120 * labels - 10);
    return fits < 1 ? fits : 1;
}

static double GridLabelX(int k) {
    int labels = static_cast<int>(Settings.Grids.size());
    return 315 + 120 * GridLabelScale() * (k - (labels - 1) / 2.0);
}

static const int RowY[3] = {40, 310, 430};

std::vector<Spot> OptionsRowSpots() {
    std::vector<Spot> spots;
    for (int row = 0; row < 3; row++) spots.push_back({0, RowY[row] - 32, 640, 64});
    return spots;
}

// The thumbnails and the grid labels, each where its bold box is drawn.
std::vector<Spot> OptionsValueSpots(int row) {
    std::vector<Spot> spots;
    if (row == 0) {
        for (int k = 0; k < 10; k++) spots.push_back({80 + 120 * (k % 5) - 60, (k < 5 ? 120 : 210) - 46, 120, 92});
        return spots;
    }
    double scale = GridLabelScale();
    for (int k = 0; k < static_cast<int>(Settings.Grids.size()); k++)
        spots.push_back({static_cast<int>(GridLabelX(k) - 64 * scale), static_cast<int>(365 - 32 * scale),
                         static_cast<int>(128 * scale), static_cast<int>(64 * scale)});
    return spots;
}

void DrawOptionsScreen() {
    // Green-tinted and turning the other way, so the screen is told apart
    // from the title screen at a glance.
    SetDrawColor(0, 255, 128);
    DrawTurningBackground(360 - BackgroundAngle());
    SetDrawColor(255, 255, 255);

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
        DrawImageFrame(ThumbnailFrameImage, x, y, 0);
    }
    SetDrawScale(1, 1);
    if (Settings.BoldCues && Front.CyclingRow == 0) {
        DrawLitBox(80 + 120 * (Chosen.PictureIndex % 5) - 60, (Chosen.PictureIndex < 5 ? 120 : 210) - 46, 120, 92);
    }
    double scale = GridLabelScale();
    if (Settings.BoldCues && Front.CyclingRow == 1)
        DrawLitBox(static_cast<int>(GridLabelX(Chosen.Difficulty) - 64 * scale), static_cast<int>(365 - 32 * scale),
                   static_cast<int>(128 * scale), static_cast<int>(64 * scale));

    SetDrawScale(scale, scale);
    for (int k = 0; k < static_cast<int>(Settings.Grids.size()); k++) {
        SetDrawAlpha(k == Chosen.Difficulty ? 1 : 0.3);
        DrawImageFrame(GridLabelImages[k], GridLabelX(k), 365, GridLabelFrames[k]);
    }
    SetDrawScale(1, 1);
    SetDrawAlpha(1);
}
