// The screens around the puzzle: splash, title and its menu, options, the
// wipes between screens, and the completion screen.
#pragma once

#include <string>
#include <vector>

#include "media.h"
#include "puzzle.h"

// ---- The screens' media, loaded once at start-up ----
extern Image SplashImage, SplashImage2, PressKeyImage;
extern Image DifficultyLevelsImage, TitleImage, BackgroundImage;
// The labels of the grids a carer may add (2 x 2, 3 x 3, 6 x 6), loaded
// only where one of them is offered; and each grid's label, by Difficulty.
extern Image AddedDifficultyLevelsImage;
extern Image GridLabelImages[GridSizeCount];
extern int GridLabelFrames[GridSizeCount];
extern Image ThumbnailFrameImage;  // the 4 x 4 tile frame, a thumbnail's size
extern Image CongratulationsImage, TimeTakenImage, TitleOptionsImage, OptionsImage;
extern Image Thumbnails[10];  // Thumbnails[k] shows picture k + 1
extern Sound FanfareSound;
// The spoken items, loaded only to speak (--speak).
extern Sound EntryVoices[3];     // PLAY, OPTIONS, QUIT
extern Sound RowVoices[3];       // the options' rows
extern Sound PictureVoices[10];  // "Picture one" ...
extern Sound GridVoices[GridSizeCount];  // by Difficulty: "4 by 4" ...
extern Sound SolvedVoice;
// The time taken: number words up to nineteen, then the tens, and the units.
extern Sound NumberVoices[20];
extern Sound TensVoices[10];  // [2] "twenty" .. [9] "ninety"
extern Sound UnitVoices[6];   // hour, hours, minute, minutes, second, seconds
extern Sound HowToPlayVoice;  // how to play in the carer's style, said as the second splash waits

// ---- The front end's counters and choices; each screen sets them before reading them ----
struct FrontState {
    int TitleCounter = 0;       // the title's walk: -300 at each intro, 2 a frame
    int TitleChoice = 0;        // the lit title entry, -1 none: 0 play, 1 options, 2 quit
    int SteppedEntry = 0;       // the title entry stepped to, where the player steps the light
    int OptionsCounter = 0;     // the options screen's walk, 1 a frame
    int OptionsChoice = 0;      // the lit options row: 0 pictures, 1 grid sizes, 2 back
    int CyclingRow = -1;        // the row whose values light up in turn, for the bold cues' box; -1 none
    int Action = 0;             // what was taken this frame, -1 nothing: a title entry or an options row
    int CompletionCounter = 0;  // frames of the completion screen
    int WipeStep = 0;           // the wipe's step: 20 span the display, 20 x 32 = 640 across, 20 x 24 = 480 down
    // The splash the fade steps draw, whether its prompt goes with it, and the fade's step.
    Image SplashShown = nullptr;
    bool SplashPromptShown = false;
    int FadeStep = 0;
    int ChooserCounter = 0;  // frames of the list of pupils, 1 a frame
};
extern FrontState Front;

// ---- What the title and options menus share (menu.cpp) ----
int BackgroundAngle();                    // the background's turn now, in degrees
void DrawTurningBackground(int degrees);  // the background over the whole display
void PlayMenuTick();                      // the tick before the highlight moves on
// The box round a lit entry, row or value: three bands, black, yellow and
// black, drawn inwards from the rectangle's edge, LitBoxLine() pixels of
// black and twice that of yellow.
int LitBoxLine();
void DrawLitBox(int x, int y, int width, int height);
// The same box round what is lit: the rectangle its ink covers, which the
// box leaves LitBoxClear pixels clear all round where the screen has room.
constexpr int LitBoxClear = 2;
void DrawLitBoxRound(int x, int y, int width, int height);

// ---- The screens, in the order the program shows them ----
void PlaySplash();

int TitleBand();  // counter values each title entry stays lit: the title's counter moves 2 a frame
int TitleEntries();  // the entries the title offers and its light goes round: PLAY, OPTIONS and, unless left out, QUIT
void TitleIntro();
void TitleScreen();  // returns when the play entry is taken
void DrawTitleScreen();
// Where the title's entries lie as they are drawn now, for a click or touch.
std::vector<Spot> TitleSpots();
void QuitConfirmation();

void OptionsScreen();  // wipe in, the options loop, wipe back
void DrawOptionsScreen();
// Where the options' rows lie, and the values of row 0 (the pictures) or
// row 1 (the grid sizes), for a click or touch.
std::vector<Spot> OptionsRowSpots();
std::vector<Spot> OptionsValueSpots(int row);

void WipeTitleToOptions();
void WipeOptionsToTitle();
void WipeTitleToGame();

void CompletionScreen();

// Who is playing: the pupils' names and "Someone else" lit in turn; the name
// taken, or "" for someone else.
std::string ChoosePlayerScreen(const std::vector<std::string>& pupils);
