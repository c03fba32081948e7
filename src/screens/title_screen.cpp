// One frame of the title screen, drawn from the title's counter and choice:
// the turning background, the logo sliding down, the three entries sliding
// in from the left with the lit one bright, and the preview of the chosen
// picture with its grid size. The title loop and the wipes draw it alike.
#include "profile.h"
#include "screens.h"

int TitleBand() {
    return 2 * Settings.MenuStepFrames;
}

// PLAY, OPTIONS and QUIT; where the carer left QUIT out, the first two.
int TitleEntries() {
    return QuitOffered() ? 3 : 2;
}

// Each entry comes in from the left at 2 pixels a frame and rests at x = 170
// once the counter reaches 200, 400 and 600 for entries 0, 1 and 2.
static int EntryX(int entry) {
    int arrival = 200 * (entry + 1);
    if (Front.TitleCounter < arrival) return Front.TitleCounter - arrival + 170;
    return 170;
}

// The entries rest 40 pixels apart, centred at y = 320, 360 and 400. With
// bold cues they stand 60 apart, at 300, 360 and 420, so that the box round
// the lit one clears the others.
static int EntryY(int entry) {
    return Settings.BoldCues ? 300 + 60 * entry : 320 + 40 * entry;
}

// The picture preview stays hidden while the entries arrive and fades in
// just before the first tick.
static double PreviewAlpha() {
    if (Front.TitleCounter <= 100) return 0;
    if (Front.TitleCounter < 200) return 0.01 * (Front.TitleCounter - 100);
    return 1;
}

// Whose settings are in use, small in the top right corner on a dark band,
// fading in with the preview; nothing for the plain game. The built-in font
// leaves out the characters it has no glyph for (Chinese ones, say).
static void DrawPupilsName() {
    if (Profile.Name.empty()) return;
    int width = StringWidth(Profile.Name.c_str());
    if (width == 0) return;
    SetDrawColor(0, 0, 0);
    SetDrawAlpha(0.5 * PreviewAlpha());
    FillRect(640 - width - 12, 4, width + 8, 20);
    SetDrawColor(255, 255, 255);
    SetDrawAlpha(PreviewAlpha());
    DrawString(Profile.Name.c_str(), 640 - width - 8, 6);
}

// Where another copy of the game keeps its games in the same folder, this
// one plays without keeping its own: a carer who started it twice sees why
// the next start will not carry its game on. Small along the bottom, on a
// dark band, fading in with the preview.
static void DrawKeepingNote() {
    if (!Kept.HeldElsewhere) return;
    const char* note = "Another copy keeps games here: this game is not kept";
    int width = StringWidth(note);
    SetDrawColor(0, 0, 0);
    SetDrawAlpha(0.5 * PreviewAlpha());
    FillRect(320 - width / 2 - 4, 450, width + 8, 20);
    SetDrawColor(255, 255, 255);
    SetDrawAlpha(PreviewAlpha());
    DrawString(note, 320 - width / 2, 452);
}

// The entries are 160 x 32, drawn by their centres; the box the bold cues
// draw round one is where a tap takes it.
std::vector<Spot> TitleSpots() {
    std::vector<Spot> spots;
    for (int entry = 0; entry < TitleEntries(); entry++) spots.push_back({EntryX(entry) - 88, EntryY(entry) - 22, 176, 44});
    return spots;
}

void DrawTitleScreen() {
    SetDrawColor(255, 255, 255);
    // In whatever alpha the caller left.
    DrawTurningBackground(BackgroundAngle());

    DrawImageFrame(TitleImage, 240, Front.TitleCounter < 0 ? Front.TitleCounter + 140 : 140, 0);

    for (int entry = 0; entry < TitleEntries(); entry++) {
        SetDrawAlpha(entry == Front.TitleChoice ? 1 : 0.4);
        DrawImageFrame(TitleOptionsImage, EntryX(entry), EntryY(entry), entry);
        SetDrawAlpha(1);
    }
    // The entries are 160 x 32, drawn by their centres; the widest ink, that
    // of OPTIONS, spans 147 x 29 pixels from 74 left of the centre and 15
    // above it. Every entry gets a box of that size.
    if (Settings.BoldCues && Front.TitleChoice >= 0)
        DrawLitBoxRound(EntryX(Front.TitleChoice) - 74, EntryY(Front.TitleChoice) - 15, 147, 29);

    // The chosen picture with the 4x4 tile frame as its border, whatever the
    // grid size; the label below tells the grid size.
    SetDrawAlpha(PreviewAlpha());
    SetDrawScale(1.5, 1.5);
    DrawImageFrame(Thumbnails[Chosen.PictureIndex], 460, 290, 0);
    DrawImageFrame(ThumbnailFrameImage, 460, 290, 0);
    SetDrawScale(1, 1);
    DrawImageFrame(GridLabelImages[Chosen.Difficulty], 460, 400, GridLabelFrames[Chosen.Difficulty]);
    DrawPupilsName();
    DrawKeepingNote();
    SetDrawAlpha(1);
}
