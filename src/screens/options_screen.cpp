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

// The ink of the grid-size labels, in a 128 x 64 cell: rows 18 to 44, and
// columns 28 to 100, or 12 to 116 for the wider 10 x 10.
struct InkArea {
    int x, y, width, height;
};

static InkArea GridLabelInk(int k, double scale) {
    double half = (Settings.Grids[k] >= 10 ? 52 : 36) * scale;
    return {static_cast<int>(GridLabelX(k) - half), static_cast<int>(365 - 14 * scale),
            static_cast<int>(2 * half + 1), static_cast<int>(27 * scale)};
}

// With bold cues the lit row is boxed across the screen with its values.
// The headings' ink starts 6 pixels into their 64-pixel rows (the way
// back's 10, and 46 high): the picture heading's at y = 14, too near the
// top for a box above it, so that box starts at the top edge. The
// thumbnails end at y = 252, the box 4 pixels lower to leave room for the
// box of a thumbnail while they light in turn. These boxes are drawn
// first, under the headings and values, so that where a heading's ink
// comes near one it stays whole.
static void DrawLitRowBox(double labelScale) {
    const int out = 4 * LitBoxLine() + LitBoxClear;
    if (Front.OptionsChoice == 0) DrawLitBox(0, 0, 640, 252 + 4 + out);
    if (Front.OptionsChoice == 1) {
        int top = 310 - 32 + 6 - out;
        InkArea label = GridLabelInk(0, labelScale);
        DrawLitBox(0, top, 640, label.y + label.height + out - top);
    }
    if (Front.OptionsChoice == 2) DrawLitBox(0, 430 - 32 + 10 - out, 640, 46 + 2 * out);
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
    double scale = GridLabelScale();
    if (Settings.BoldCues) {
        DrawLitRowBox(scale);
        if (Front.CyclingRow == 1) {
            InkArea label = GridLabelInk(Chosen.Difficulty, scale);
            DrawLitBoxRound(label.x, label.y, label.width, label.height);
        }
    }

    // Rows are 640 x 64, drawn by their centres (RowY).
    for (int row = 0; row < 3; row++) {
        SetDrawAlpha(row == Front.OptionsChoice ? 1 : 0.4);
        DrawImageFrame(OptionsImage, 320, RowY[row], row);
    }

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
    // The gaps between thumbnails are too narrow for a box: the lit one's
    // lies over its edge, 4 pixels out and the rest in.
    if (Settings.BoldCues && Front.CyclingRow == 0) {
        DrawLitBox(80 + 120 * (Chosen.PictureIndex % 5) - 60, (Chosen.PictureIndex < 5 ? 120 : 210) - 46, 120, 92);
    }

    SetDrawScale(scale, scale);
    for (int k = 0; k < static_cast<int>(Settings.Grids.size()); k++) {
        SetDrawAlpha(k == Chosen.Difficulty ? 1 : 0.3);
        DrawImageFrame(GridLabelImages[k], GridLabelX(k), 365, GridLabelFrames[k]);
    }
    SetDrawScale(1, 1);
    SetDrawAlpha(1);
}
