// Start-up: everything the game needs is made ready here, once, before the
// first title frame. No screen after this loads anything but the chosen
// picture at each game set-up.
#include <cstdint>
#include <string>
#include <vector>

#include "embedded.h"
#include "game.h"
#include "screens.h"

Sound MusicSound = nullptr;

static void RegisterEmbeddedResources() {
    for (int i = 0; i < EmbeddedResourceCount; i++) {
        EmbeddedResource resource = GetEmbeddedResource(i);
        RegisterResource(resource.name, resource.bytes, resource.size);
    }
}

static void LoadSplashImages() {
    SplashImage = LoadImageFile("incbin::splash-screen.png", -1);
    SplashImage2 = LoadImageFile("incbin::splash-screen-2.png", -1);
    PressKeyImage = LoadImageFile("incbin::press-a-key.png", -1);
}

// The music is a treat, not a need: without the file the game is silent
// apart from its effects. Its channel is never touched again, so it is not kept.
static void StartMusic() {
    MusicSound = LoadSoundFile("music.ogg", 3);
    if (MusicSound) PlaySoundOn(MusicSound, 0);
}

static void SetFirstChoices() {
    PictureIndex = RandomInt(0, 9);
    Difficulty = 0;
    GridSizes[0] = 4;
    GridSizes[1] = 5;
    GridSizes[2] = 8;
    GridSizes[3] = 10;
    Board.assign(1, std::vector<int>(1, 0));
    // No picture yet: the first game set-up loads one.
    PuzzleImage = nullptr;
    PictureImage = nullptr;
}

// The 8x8 pair is written with a capital scheme on purpose: the scheme is
// matched in any letter case, and these two loads keep that honest.
static void LoadArrowsAndFrames() {
    Arrows[0] = LoadImageFile("incbin::arrow-4x4.png", -1);
    Arrows[1] = LoadImageFile("incbin::arrow-5x5.png", -1);
    Arrows[2] = LoadImageFile("Incbin::arrow-8x8.png", -1);
    Arrows[3] = LoadImageFile("incbin::arrow-10x10.png", -1);
    Frames[0] = LoadImageFile("incbin::frame-4x4.png", -1);
    Frames[1] = LoadImageFile("incbin::frame-5x5.png", -1);
    Frames[2] = LoadImageFile("Incbin::frame-8x8.png", -1);
    Frames[3] = LoadImageFile("incbin::frame-10x10.png", -1);
}

static void LoadScreenImages() {
    DifficultyLevelsImage = LoadImageStrip("incbin::difficulty-levels.png", 128, 64, 0, 4, -1);
    TitleImage = LoadImageFile("incbin::title.png", -1);
    BackgroundImage = LoadImageFile("incbin::background.png", -1);
    ConfirmQuitImage = LoadImageFile("incbin::confirm-quit.png", -1);
    CongratulationsImage = LoadImageFile("incbin::congratulations.png", -1);
    TimeTakenImage = LoadImageFile("incbin::time-taken.png", -1);
    TitleOptionsImage = LoadImageStrip("incbin::title-options.png", 160, 32, 0, 3, -1);
    OptionsImage = LoadImageStrip("incbin::options-2.png", 640, 64, 0, 3, -1);
}

// Every picture is read once here for its thumbnail, fitted to the screen
// as each game will show it; one that cannot be used ends the program
// before the title. Neither picture is kept: ten large photographs would
// otherwise hold their memory for the whole run.
static void LoadThumbnails() {
    for (int number = 1; number <= 10; number++) {
        Picture picture = LoadPuzzlePicture(number);
        Picture thumbnail = ScalePicture(picture, 160, 120);
        FreePicture(picture);
        Thumbnails[number - 1] = LoadImageFile(thumbnail, 0);
        FreePicture(thumbnail);
    }
}

static void LoadSounds() {
    TickSound = LoadSoundFile("incbin::tick.ogg", 0);
    FanfareSound = LoadSoundFile("incbin::fanfare.ogg", 0);
    MoveSound = LoadSoundFile("incbin::move.ogg", 0);
    ShuffleSound = LoadSoundFile("incbin::shuffle.ogg", 1);
}

void StartUp() {
    // First of all, so that images\ and music.ogg are found beside the
    // program whatever folder it was started from.
    UseProgramFolder();
    RegisterEmbeddedResources();
    SeedRandom(static_cast<int32_t>(Millis()));
    OpenDisplay(640, 480, 32, 60, 0);
    SetBlendMode(3);
    HideCursor();
    SetAutoMidHandle(1);
    LoadSplashImages();
    PlaySplash();
    StartMusic();
    SetFirstChoices();
    LoadArrowsAndFrames();
    LoadScreenImages();
    LoadThumbnails();
    LoadSounds();
}
