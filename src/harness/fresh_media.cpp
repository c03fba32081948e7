// The media layer's state as a new run finds it, and what tests can see of
// it: the mixer pulled by hand, the insides of images, pictures and sounds.
// Each facility keeps its state in one struct; starting it afresh is
// assigning a new one, after the real teardown what the old one holds needs.
#include <SDL.h>

#include <cstdint>

#include "display_internal.h"
#include "harness_internal.h"
#include "input_internal.h"
#include "media_harness.h"
#include "mixer.h"
#include "picture_internal.h"
#include "sound_internal.h"
#include "system_internal.h"

namespace harness {

namespace {

// Space the only switch input, no pads open, nothing pressed, held or ignored.
void FreshInput() {
    for (auto& pad : media::Input.pads) SDL_JoystickClose(pad.second);
    // Clicks and pad events of an earlier scripted run must not reach this one.
    if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_FlushEvents(SDL_MOUSEMOTION, SDL_FINGERDOWN - 1);
    media::Input = media::InputState();
}

}  // namespace

void FreshSound() {
    // Scripted runs mix only by hand, and nothing may still play the sounds
    // freed below: no device, no feeder.
    media::CloseAudio();
    media::mixer::Mixer fresh;
    // A handle given out before must stay stale: the slots' generations carry
    // over, so that no new sound is ever started under an old handle.
    for (int slot = 0; slot < media::mixer::SlotCount; slot++) {
        fresh.voices[slot].generation = media::mixer::State().voices[slot].generation;
    }
    media::mixer::State() = std::move(fresh);
}

void FreshMedia() {
    media::Images() = media::ImageState();  // frees their textures
    FreshSound();
    media::Resources() = media::ResourceState();
    media::Pictures() = media::PictureState();
    FreshInput();
    media::Random = media::RandomState();
    // A scripted run is a run of its own: the last one's lock on a player's
    // folder goes as it would with the program's end.
    media::LetGoOfPlayerFolder();
    media::PlayerFiles = media::PlayerFilesState();
}

// ---- The mixer, pulled as the audio device would ----

void MixInto(int16_t* stereo, int frames) {
    if (!stereo || frames <= 0) return;
    media::mixer::Lock();  // as SDL holds it around the audio callback
    media::mixer::MixLocked(stereo, frames);
    media::mixer::Unlock();
    // The feeder's work, where there is no feeder.
    media::mixer::FreeRetired();
}

int ActiveChannels() {
    int count = 0;
    media::mixer::Lock();
    for (const media::mixer::Voice& voice : media::mixer::State().voices) count += voice.sound ? 1 : 0;
    media::mixer::Unlock();
    return count;
}

// ---- Looking inside media objects ----

int ImageWidth(Image image) {
    return image ? image->frameWidth : 0;
}

int ImageHeight(Image image) {
    return image ? image->frameHeight : 0;
}

int ImageFrames(Image image) {
    return image ? image->frameCount : 0;
}

int PictureWidth(Picture picture) {
    return picture ? picture->width : 0;
}

int PictureHeight(Picture picture) {
    return picture ? picture->height : 0;
}

int PictureChannels(Picture picture) {
    return picture ? picture->channels : 0;
}

const uint8_t* PicturePixels(Picture picture) {
    return picture ? picture->pixels.data() : nullptr;
}

int SoundSampleRate(Sound sound) {
    return sound ? sound->sampleRate : 0;
}

int SoundChannels(Sound sound) {
    return sound ? sound->channels : 0;
}

int SoundFrames(Sound sound) {
    return sound ? sound->frames : 0;
}

}  // namespace harness
