// The screens' program-wide state: their media, loaded once at start-up, and
// the counters and choices of the menus.
#include "screens.h"

Image SplashImage = nullptr, SplashImage2 = nullptr, PressKeyImage = nullptr;
Image DifficultyLevelsImage = nullptr, TitleImage = nullptr, BackgroundImage = nullptr;
Image CongratulationsImage = nullptr, TimeTakenImage = nullptr, TitleOptionsImage = nullptr,
      OptionsImage = nullptr;
Image AddedDifficultyLevelsImage = nullptr, ThumbnailFrameImage = nullptr;
Image GridLabelImages[GridSizeCount] = {};
int GridLabelFrames[GridSizeCount] = {};
Image Thumbnails[10] = {};
Sound FanfareSound = nullptr;
Sound EntryVoices[3] = {}, RowVoices[3] = {}, PictureVoices[10] = {}, GridVoices[GridSizeCount] = {};
Sound SolvedVoice = nullptr;
Sound NumberVoices[20] = {}, TensVoices[10] = {}, UnitVoices[6] = {};
Sound HowToPlayVoice = nullptr;

FrontState Front;
