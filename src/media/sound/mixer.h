// The mixer's voices, what it plays and the audio output it plays into,
// shared by the mixer (mixer.cpp), the sound operations the game calls
// (sound.cpp) and the test harness, which mixes by hand where there is no
// device.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

#include "media.h"
#include "sound_internal.h"
#include "sound_stream.h"

namespace media::mixer {

constexpr int OutputRate = 44100;
// Playback rates beyond this are no longer sound, only a way to overflow.
constexpr double MaxRate = 64.0;

constexpr int SlotBits = 5;
constexpr int SlotCount = 1 << SlotBits;
constexpr uint32_t GenerationMask = (1u << (32 - SlotBits)) - 1;

using vorbis::Stream;

struct Voice {
    const SoundData* sound = nullptr;  // null: the slot is free
    Stream* stream = nullptr;          // for a streamed sound
    double position = 0;               // in frames of the sound, fractional; when streamed, from the oldest frame kept
    double step = 1;                   // sound frames per output frame
    uint32_t generation = 0;           // bumped at every start, so old handles go stale
    uint64_t startOrder = 0;           // to find the oldest when every slot is busy
};

// What the mixer plays: the voices, every sound loaded and every stream not
// yet freed. A fresh one, with the output closed first, forgets them all.
struct Mixer {
    Voice voices[SlotCount];
    uint64_t starts = 0;
    // Every stream not yet freed. The feeder fills and frees them holding
    // the output's streamLock; the audio callback never takes it and
    // reaches a stream only through a voice. Freed before the sounds, whose
    // files they read.
    std::vector<std::unique_ptr<Stream>> streams;
    std::vector<std::unique_ptr<SoundData>> sounds;
};

// The audio device the mixer plays into, and the feeder thread that keeps
// streamed sounds' rings full; both run from OpenAudio to CloseAudio.
struct AudioOutput {
    SDL_AudioDeviceID device = 0;
    bool ownsAudioSubsystem = false;
    std::mutex streamLock;
    std::thread feeder;
    std::atomic<bool> feederRunning{false};
    std::atomic<bool> feederQuit{false};
    std::atomic<bool> wakeWanted{false};
    std::binary_semaphore wake{0};
};

// Never destroyed, either of them: the audio thread may still be running
// while static destructors are.
Mixer& State();
AudioOutput& Output();
// Only the game thread changes voices, and only inside these; the audio
// callback runs with the same lock held.
void Lock();
void Unlock();
// Mixes the next `frames` stereo frames at OutputRate into `stereo`: what
// the audio callback does, and what a scripted run does by hand. The caller
// holds the lock, as SDL holds it around the callback.
void MixLocked(int16_t* stereo, int frames);
// Asks the feeder for a round of filling and freeing; safe from the audio callback.
void WakeFeeder();
void Release(Voice& voice);
// Frees the streams no voice plays any more (the feeder's work, done here
// where there is no feeder).
void FreeRetired();
Channel HandleOf(int slot, uint32_t generation);
Voice* Live(Channel channel);  // null for a stale or foreign handle

}  // namespace media::mixer
