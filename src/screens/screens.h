// The screens around the puzzle: splash, title and its menu, options, the
// wipes between screens, and the completion screen.
#pragma once

#include "media.h"
#include "puzzle.h"

extern Image SplashImage, SplashImage2, PressKeyImage;
extern Image DifficultyLevelsImage, TitleImage, BackgroundImage;
extern Image CongratulationsImage, TimeTakenImage, TitleOptionsImage, OptionsImage;
extern Image Thumbnails[10];  // Thumbnails[k] shows picture k + 1
extern Sound FanfareSound;

extern int TitleCounter;
extern int& CompletionCounter;  // the same integer as TitleCounter
extern int TitleChoice, OptionsChoice, Action;
extern int& OptionsCounter;  // the same integer as HoldCounter

void PlaySplash();

// Shared by the title and options screens:
int BackgroundAngle();                  // the background's turn now, in degrees
void DrawTurningBackground(int degrees);  // the background over the whole display
void PlayMenuTick();                    // the tick before the highlight moves on

void TitleIntro();
void TitleScreen();  // returns when the play entry is taken
void DrawTitleScreen();
void QuitConfirmation();

void OptionsScreen();  // wipe in, the options loop, wipe back
void DrawOptionsScreen();

void WipeTitleToOptions();
void WipeOptionsToTitle();
void WipeTitleToGame();

void CompletionScreen();
