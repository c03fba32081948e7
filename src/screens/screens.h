// The screens around the puzzle: splash, title and its menu, options, the
// wipes between screens, and the completion screen.
#pragma once

#include "media.h"
#include "puzzle.h"

// ---- The screens' media, loaded once at start-up ----
extern Image SplashImage, SplashImage2, PressKeyImage;
extern Image DifficultyLevelsImage, TitleImage, BackgroundImage;
extern Image CongratulationsImage, TimeTakenImage, TitleOptionsImage, OptionsImage;
extern Image Thumbnails[10];  // Thumbnails[k] shows picture k + 1
extern Sound FanfareSound;
// The spoken items, loaded only to speak (--speak).
extern Sound EntryVoices[3];     // PLAY, OPTIONS, QUIT
extern Sound RowVoices[3];       // the options' rows
extern Sound PictureVoices[10];  // "Picture one" ...
extern Sound GridVoices[4];      // "4 by 4" ...
extern Sound SolvedVoice;
// The time taken: number words up to nineteen, then the tens, and the units.
extern Sound NumberVoices[20];
extern Sound TensVoices[10];  // [2] "twenty" .. [9] "ninety"
extern Sound UnitVoices[6];   // hour, hours, minute, minutes, second, seconds

// ---- The menus' state; each screen sets it before reading it ----
extern int TitleCounter;
extern int& CompletionCounter;  // the same integer as TitleCounter
extern int TitleChoice, OptionsChoice, Action;
extern int& OptionsCounter;  // the same integer as HoldCounter

// ---- What the title and options menus share (menu.cpp) ----
int BackgroundAngle();                    // the background's turn now, in degrees
void DrawTurningBackground(int degrees);  // the background over the whole display
void PlayMenuTick();                      // the tick before the highlight moves on
// The bold cues' box round a lit entry, row or value.
void DrawLitBox(int x, int y, int width, int height);

// ---- The screens, in the order the program shows them ----
void PlaySplash();

int TitleBand();  // counter values each title entry stays lit: the title's counter moves 2 a frame
void TitleIntro();
void TitleScreen();  // returns when the play entry is taken
void DrawTitleScreen();
void QuitConfirmation();

void OptionsScreen();  // wipe in, the options loop, wipe back
void DrawOptionsScreen();
// The row whose values light up in turn, for the box of bold cues; -1 none.
extern int CyclingRow;

void WipeTitleToOptions();
void WipeOptionsToTitle();
void WipeTitleToGame();

void CompletionScreen();
