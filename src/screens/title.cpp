// The title screen: the hub of the game. A turning background fades in, the
// logo and the three entries slide into place, and the highlight then walks
// play, options, quit at a steady pace with a tick just before each move, so
// one switch can pick any of them. A short press takes the lit entry; on quit
// the switch must be held while a red bar fills, so that a slip cannot end
// the game.
#include "screens.h"

// ---- The screens' media, loaded once at start-up ----
Image SplashImage = nullptr, SplashImage2 = nullptr, PressKeyImage = nullptr;
Image DifficultyLevelsImage = nullptr, TitleImage = nullptr, BackgroundImage = nullptr;
Image CongratulationsImage = nullptr, TimeTakenImage = nullptr, TitleOptionsImage = nullptr,
      OptionsImage = nullptr;
Image Thumbnails[10] = {};
Sound FanfareSound = nullptr;

// ---- Menu state; each screen sets it before reading it ----
int TitleCounter = 0;
int& CompletionCounter = TitleCounter;
int TitleChoice = 0, OptionsChoice = 0, Action = 0;
int& OptionsCounter = HoldCounter;

// The counter's highest value; past it the walk starts again at 600, the
// first value at which every entry is in place and play is lit. At another
// pace the walk starts again at the first start of a play band from 600 on,
// and runs nine rounds of the menu before it does.
static int TitleWrapTo() {
    int round = 3 * TitleBand();
    return (600 + round - 1) / round * round;
}

static int TitleCounterLimit() {
    return TitleWrapTo() + 9 * 3 * TitleBand();
}

// Nothing is lit while the counter is -200 or less; play is lit from then
// until the first band ends, which at the game's own pace is the truncating
// division of the counter by 200 taken mod 3, and at a slower pace gives
// play at least a full step while it slides in.
static int LitEntry() {
    if (TitleCounter <= -200) return -1;
    if (TitleCounter < 0) return 0;
    return (TitleCounter / TitleBand()) % 3;
}

// The counter set so that the next title frame is the first of the band it
// is in: the entry lit now stays lit for a full step from then on. Before 0
// play is lit until the first band ends, longer than a step already.
static void RestartTitleBand() {
    if (RestartScan && TitleCounter >= 0) TitleCounter = TitleCounter / TitleBand() * TitleBand() - 2;
}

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
    EffectChannel = PlaySoundOn(TickSound, 0);
    SetPlaybackRate(EffectChannel, 1.2);
}

void TitleIntro() {
    SetDrawColor(255, 255, 255);
    for (int step = 1; step <= 40; step++) {
        SetDrawAlpha(0.025 * step);
        SetDrawScale(2, 2);
        SetDrawRotation(BackgroundAngle());
        DrawImageFrame(BackgroundImage, 320, 240, 0);
        SetDrawRotation(0);
        PresentFrame(-1);
        ClearScreen();
    }
    SetDrawAlpha(1);
    SetDrawScale(1, 1);
    // The entries start off-screen and nothing is lit for the first 51
    // frames; a key pressed before now, on this screen or the one before,
    // must not choose anything.
    TitleCounter = -300;
    ClearKeys();
}

// Each entry comes in from the left at 2 pixels a frame and rests at x = 170
// once the counter reaches 200, 400 and 600 for entries 0, 1 and 2.
static int EntryX(int entry) {
    int arrival = 200 * (entry + 1);
    if (TitleCounter < arrival) return TitleCounter - arrival + 170;
    return 170;
}

// The picture preview stays hidden while the entries arrive and fades in
// just before the first tick.
static double PreviewAlpha() {
    if (TitleCounter <= 100) return 0;
    if (TitleCounter < 200) return 0.01 * (TitleCounter - 100);
    return 1;
}

void DrawTitleScreen() {
    SetDrawColor(255, 255, 255);
    // In whatever alpha the caller left.
    DrawTurningBackground(BackgroundAngle());

    DrawImageFrame(TitleImage, 240, TitleCounter < 0 ? TitleCounter + 140 : 140, 0);

    for (int entry = 0; entry < 3; entry++) {
        SetDrawAlpha(entry == TitleChoice ? 1 : 0.4);
        DrawImageFrame(TitleOptionsImage, EntryX(entry), 320 + 40 * entry, entry);
        SetDrawAlpha(1);
    }
    // The entries are 160 x 32, drawn by their centres.
    if (BoldCues && TitleChoice >= 0) DrawBoldBox(EntryX(TitleChoice) - 88, 320 + 40 * TitleChoice - 22, 176, 44, 2);

    // The chosen picture with the 4x4 tile frame as its border, whatever the
    // grid size; the label below tells the grid size.
    SetDrawAlpha(PreviewAlpha());
    SetDrawScale(1.5, 1.5);
    DrawImageFrame(Thumbnails[PictureIndex], 460, 290, 0);
    DrawImageFrame(Frames[0], 460, 290, 0);
    SetDrawScale(1, 1);
    DrawImageFrame(DifficultyLevelsImage, 460, 400, Difficulty);
    SetDrawAlpha(1);
}

// Held Space fills the bar 5 pixels a frame across the 512-pixel panel; past
// its end the program ends. Letting go at any earlier frame goes back to the
// title screen. The red and the half alpha stay in force into the next
// DrawTitleScreen, which restores the colour but not the alpha, so the
// screen behind the panel darkens while the switch is held.
void QuitConfirmation() {
    HoldCounter = 0;
    do {
        DrawTitleScreen();
        DrawQuitBar();
        PresentFrame(1);
        ClearScreen();
        HoldCounter += 5;
        if (HoldCounter > 512) ExitProgram();
    } while (KeyHeld(SpaceKey));
}

void TitleScreen() {
    for (;;) {
        SetDrawAlpha(1);
        Action = -1;
        if (KeyPressed(EscapeKey)) ExitProgram();
        // The counter's first 51 values, -300 to -200, light no entry, and a
        // press then chooses nothing.
        TitleChoice = LitEntry();
        // One frame before the highlight moves on; the first light of play
        // comes without one.
        if (TitleCounter > 100 && TitleCounter % TitleBand() == TitleBand() - 2) PlayMenuTick();
        DrawTitleScreen();
        if (KeyPressed(SpaceKey)) Action = TitleChoice;
        PresentFrame(1);
        ClearScreen();
        if (Action == 1) {
            OptionsScreen();
            RestartTitleBand();
        }
        if (Action == 2) {
            QuitConfirmation();
            RestartTitleBand();
        }
        TitleCounter += 2;
        if (TitleCounter > TitleCounterLimit()) TitleCounter = TitleWrapTo();
        if (Action == 0) return;
    }
}
