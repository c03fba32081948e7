// Start-up: everything the game needs is made ready here, once, before the
// first title frame. No screen after this loads anything but the chosen
// picture at each game set-up.
#include <cstdint>
#include <string>
#include <vector>

#include "command_line.h"
#include "embedded.h"
#include "game.h"
#include "profile.h"
#include "screens.h"

Sound MusicSound = nullptr;

static void RegisterEmbeddedResources() {
    for (int i = 0; i < EmbeddedResourceCount; i++) {
        EmbeddedResource resource = GetEmbeddedResource(i);
        RegisterResource(resource.name, resource.bytes, resource.size);
    }
}

static Sound Voice(const std::string& name) {
    return LoadSoundFile(("incbin::voice-" + name + ".ogg").c_str(), 0);
}

// The "How to play" splash and its spoken line for each way the light can
// move, found by the word the carer gives for it (--scan): a style added to
// the carer's options finds its own here by that word, and a style without
// one shows the game's own.
struct HowToPlay {
    const char* ScanWord;
    const char* Picture;
    const char* Voice;  // voice-NAME.ogg
};
static const HowToPlay HowToPlayByStyle[] = {
    {"auto", "incbin::splash-screen-2.png", "how-to-play-auto"},
    {"step", "incbin::splash-screen-2-step.png", "how-to-play-step"},
    {"two-switch", "incbin::splash-screen-2-two-switch.png", "how-to-play-two-switch"},
    {"hold", "incbin::splash-screen-2-hold.png", "how-to-play-hold"},
};

static const HowToPlay& HowToPlayInThisStyle() {
    const CarerOption* scan = FindCarerOption("scan");
    for (int k = 0; scan && k < scan->WordCount; k++) {
        if (scan->Words[k].Value != Settings.ScanStyle) continue;
        for (const HowToPlay& page : HowToPlayByStyle) {
            if (std::string(page.ScanWord) == scan->Words[k].Word) return page;
        }
    }
    return HowToPlayByStyle[0];
}

// The second splash tells how to play in the carer's style, and says it
// too for a player who is read to.
static void LoadSplashImages() {
    const HowToPlay& howToPlay = HowToPlayInThisStyle();
    SplashImage = LoadImageFile("incbin::splash-screen.png", AutomaticLoad);
    SplashImage2 = LoadImageFile(howToPlay.Picture, AutomaticLoad);
    PressKeyImage = LoadImageFile(
        Settings.PromptNamesSwitch ? "incbin::press-the-switch.png" : "incbin::press-a-key.png", AutomaticLoad);
    if (!Settings.SpeakItems) return;
    HowToPlayVoice = Voice(howToPlay.Voice);
    SetSoundVolume(HowToPlayVoice, VolumeShare(Settings.EffectsVolume));
}

// The music is a treat, not a need: without the file the game is silent
// apart from its effects. Its channel is never touched again, so it is not
// kept. It starts at the carer's volume, never louder for a moment.
static void StartMusic() {
    MusicSound = LoadSoundFile("music.ogg", 3);  // LoopingSound, and a bit that does nothing
    SetSoundVolume(MusicSound, VolumeShare(Settings.MusicVolume));
    if (MusicSound) PlaySoundOn(MusicSound, 0);
}

static void SetFirstChoices() {
    Chosen.PictureIndex = Settings.FirstPicture >= 0 ? Settings.FirstPicture : RandomInt(0, 9);
    Chosen.Difficulty = Settings.FirstDifficulty;
}

// "incbin::arrow-5x5.png" and the like. The 8x8 pair is written with a
// capital scheme on purpose: the scheme is matched in any letter case, and
// these two loads keep that honest.
static std::string GridArtwork(const char* kind, int tiles) {
    std::string n = std::to_string(tiles);
    return std::string(tiles == 8 ? "Incbin::" : "incbin::") + kind + "-" + n + "x" + n + ".png";
}

// The arrow and the tile frame of each grid offered, by Difficulty; and the
// thumbnails' border, the 4 x 4 tile frame, which is a thumbnail's size,
// whether that grid is offered or not.
static void LoadArrowsAndFrames() {
    int grids = static_cast<int>(Settings.Grids.size());
    for (int k = 0; k < grids; k++)
        Arrows[k] = LoadImageFile(GridArtwork("arrow", Settings.Grids[k]).c_str(), AutomaticLoad);
    for (int k = 0; k < grids; k++)
        Frames[k] = LoadImageFile(GridArtwork("frame", Settings.Grids[k]).c_str(), AutomaticLoad);
    int four = OfferedAt(Settings, 4);
    ThumbnailFrameImage = four >= 0 ? Frames[four] : LoadImageFile("incbin::frame-4x4.png", AutomaticLoad);
}

// Each grid's label, by Difficulty: the first strip holds the game's own
// four grids, the second the grids a carer may add, read only where one of
// them is offered.
static void FindGridLabels() {
    static const int OwnGrids[4] = {4, 5, 8, 10}, AddedGrids[3] = {2, 3, 6};
    AddedDifficultyLevelsImage = nullptr;
    for (size_t k = 0; k < Settings.Grids.size(); k++) {
        for (int frame = 0; frame < 4; frame++) {
            if (OwnGrids[frame] != Settings.Grids[k]) continue;
            GridLabelImages[k] = DifficultyLevelsImage;
            GridLabelFrames[k] = frame;
        }
        for (int frame = 0; frame < 3; frame++) {
            if (AddedGrids[frame] != Settings.Grids[k]) continue;
            if (!AddedDifficultyLevelsImage)
                AddedDifficultyLevelsImage =
                    LoadImageStrip("incbin::difficulty-levels-2.png", 128, 64, 0, 3, AutomaticLoad);
            GridLabelImages[k] = AddedDifficultyLevelsImage;
            GridLabelFrames[k] = frame;
        }
    }
}

static void LoadScreenImages() {
    DifficultyLevelsImage = LoadImageStrip("incbin::difficulty-levels.png", 128, 64, 0, 4, AutomaticLoad);
    TitleImage = LoadImageFile("incbin::title.png", AutomaticLoad);
    BackgroundImage = LoadImageFile("incbin::background.png", AutomaticLoad);
    ConfirmQuitImage = LoadImageFile("incbin::confirm-quit.png", AutomaticLoad);
    CongratulationsImage = LoadImageFile("incbin::congratulations.png", AutomaticLoad);
    TimeTakenImage = LoadImageFile("incbin::time-taken.png", AutomaticLoad);
    TitleOptionsImage = LoadImageStrip("incbin::title-options.png", 160, 32, 0, 3, AutomaticLoad);
    OptionsImage = LoadImageStrip("incbin::options-2.png", 640, 64, 0, 3, AutomaticLoad);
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
        Thumbnails[number - 1] = LoadImageFile(thumbnail, PlainLoad);
        FreePicture(thumbnail);
    }
}

static void LoadSounds() {
    TickSound = LoadSoundFile("incbin::tick.ogg", 0);
    FanfareSound = LoadSoundFile("incbin::fanfare.ogg", 0);
    MoveSound = LoadSoundFile("incbin::move.ogg", 0);
    ShuffleSound = LoadSoundFile("incbin::shuffle.ogg", LoopingSound);
}

// Only a game that speaks holds its voices.
static void LoadVoices() {
    const char* entries[3] = {"play", "options", "quit"};
    const char* rows[3] = {"picture-row", "grid-row", "back"};
    for (int k = 0; k < 3; k++) {
        EntryVoices[k] = Voice(entries[k]);
        RowVoices[k] = Voice(rows[k]);
    }
    for (int k = 0; k < 10; k++) PictureVoices[k] = Voice("picture-" + std::to_string(k + 1));
    // A grid not offered has no voice, rather than one of an earlier list.
    for (Sound& voice : GridVoices) voice = nullptr;
    for (size_t k = 0; k < Settings.Grids.size(); k++)
        GridVoices[k] = Voice("grid-" + std::to_string(Settings.Grids[k]));
    const char* directions[4] = {"left", "up", "right", "down"};
    for (int k = 0; k < 4; k++) DirectionVoices[k] = Voice(directions[k]);
    SolvedVoice = Voice("solved");
    for (int k = 0; k < 20; k++) NumberVoices[k] = Voice("number-" + std::to_string(k));
    for (int k = 2; k < 10; k++) TensVoices[k] = Voice("number-" + std::to_string(10 * k));
    const char* units[6] = {"hour", "hours", "minute", "minutes", "second", "seconds"};
    for (int k = 0; k < 6; k++) UnitVoices[k] = Voice(units[k]);
}

// Every sound but the music plays at the effects' volume, the voice of
// --speak with them; a sound not loaded is passed over. The voices are
// there only once loaded, in a game that speaks.
static void SetEffectVolumes(bool voicesLoaded) {
    double share = VolumeShare(Settings.EffectsVolume);
    for (Sound effect : {TickSound, FanfareSound, MoveSound, ShuffleSound}) SetSoundVolume(effect, share);
    if (!voicesLoaded) return;
    SetSoundVolume(SolvedVoice, share);
    for (Sound voice : EntryVoices) SetSoundVolume(voice, share);
    for (Sound voice : RowVoices) SetSoundVolume(voice, share);
    for (Sound voice : PictureVoices) SetSoundVolume(voice, share);
    for (Sound voice : GridVoices) SetSoundVolume(voice, share);
    for (Sound voice : DirectionVoices) SetSoundVolume(voice, share);
    for (Sound voice : NumberVoices) SetSoundVolume(voice, share);
    for (Sound voice : TensVoices) SetSoundVolume(voice, share);
    for (Sound voice : UnitVoices) SetSoundVolume(voice, share);
}

// Who is playing, taken from the list of pupils with their own switch; the
// program's options are then read again as that pupil's. A pupil whose own
// settings file is refused is told of with its line, and the list comes
// back, so that another can play meanwhile.
static void ChooseThePlayer() {
    for (;;) {
        std::string pupil = ChoosePlayerScreen(KnownPupils());
        if (pupil.empty()) return;
        std::string reply;
        if (ReadCommandLineAs(pupil, reply) < 0) return;
        ShowMessage(reply.c_str(), 1);
    }
}

void StartUp() {
    // First of all, so that images\ and music.ogg are found beside the
    // program whatever folder it was started from.
    UseProgramFolder();
    RegisterEmbeddedResources();
    SeedRandom(static_cast<int32_t>(Millis()));
    OpenDisplay(640, 480, 32, 60, 0);
    SetBlendMode(AlphaBlend);
    HideCursor();
    SetAutoMidHandle(1);
    LoadSplashImages();
    PlaySplash();
    // The list of pupils turns the title's background and ticks as the
    // menus do, so their images and sounds come first then.
    bool choosing = Settings.ChoosePlayer && Profile.Name.empty();
    if (choosing) {
        LoadScreenImages();
        LoadSounds();
        SetEffectVolumes(false);
        ChooseThePlayer();
    }
    StartMusic();
    SetFirstChoices();
    LoadArrowsAndFrames();
    if (!choosing) LoadScreenImages();
    FindGridLabels();
    LoadThumbnails();
    if (!choosing) LoadSounds();
    if (Settings.SpeakItems) LoadVoices();
    // The pupil chosen may have volumes of their own.
    SetEffectVolumes(Settings.SpeakItems);
    if (Settings.KeepGame) {
        HoldKeptGameFolder();
        FindKeptGame();
    }
}
