// The sound operations the game calls: loading Ogg Vorbis sounds and
// starting, stopping and changing the rate of their channels on the mixer
// (mixer.cpp). The mixer is our own because SDL2_mixer has no per-channel
// playback rate.
//
// Which sounds are read while they play: every sound loaded from a file. A
// file is the player's music, of any length, started once and left to loop;
// read from its file a block at a time it costs the same few hundred
// kilobytes for a minute or for an hour. The game's own effects come from its
// resources: short, started many times a minute, several at once and at
// changed rates, so they are decoded whole once and a start costs nothing.
//
// Who decodes a streamed sound: the audio callback must never wait on a file
// or on the decoder, so each playing stream has a ring of decoded frames that
// a feeder thread of the mixer tops up whenever the callback finds it below
// three quarters. The game's own thread is no help here: it stalls for whole
// seconds while start-up loads the pictures or a message box waits, and the
// music must go on meanwhile. With no feeder (headless runs, no sound
// device) whoever mixes decodes what it needs first, so a scripted run that
// mixes by hand plays streamed sounds exactly and in the same order every
// time.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "mixer.h"
#include "platform/platform.h"
#include "sound_internal.h"
#include "system_internal.h"
#include "trace.h"

using namespace media::mixer;
using namespace media::vorbis;

SoundData::~SoundData() {
    platform::CloseFile(file);
}

Sound LoadSoundFile(const char* url, int flags) {
    auto sound = std::make_unique<SoundData>();
    if (media::UrlNamesFile(url)) {
        if (!media::OpenSoundFile(url, *sound)) return nullptr;
    } else {
        std::vector<uint8_t> bytes;
        if (!media::ReadUrl(url, bytes) || !media::DecodeSound(bytes.data(), bytes.size(), *sound)) return nullptr;
    }
    sound->loop = (flags & LoopingSound) != 0;
    sound->source = url;
    Sound raw = sound.get();
    State().sounds.push_back(std::move(sound));
    return raw;
}

Channel PlaySoundOn(Sound sound, Channel channel) {
    if (!sound || sound->channels < 1 || sound->channels > 2) return 0;
    std::unique_ptr<Stream> stream;
    if (sound->Streamed()) {
        stream = NewStream(*sound);
        if (!stream) return 0;
    } else if (sound->frames <= 0 || sound->samples.size() < size_t(sound->frames) * sound->channels) {
        return 0;
    }
    Mixer& mixer = State();
    AudioOutput& output = Output();
    Channel handle = 0;
    const SoundData* replaced = nullptr;
    bool releasedOne = false;
    Lock();
    // A live channel given in is replaced by the new sound.
    if (Voice* old = Live(channel)) {
        replaced = old->sound;
        releasedOne = old->stream != nullptr;
        Release(*old);
        old->sound = nullptr;
    }
    int chosen = -1;
    for (int slot = 0; slot < SlotCount && chosen < 0; ++slot) {
        if (!mixer.voices[slot].sound) chosen = slot;
    }
    // All busy: the oldest one-shot gives way. Looping voices (the music) are
    // never cut off; with every slot looping the new sound is not played.
    if (chosen < 0) {
        for (int slot = 0; slot < SlotCount; ++slot) {
            const Voice& voice = mixer.voices[slot];
            if (!voice.sound->loop &&
                (chosen < 0 || voice.startOrder < mixer.voices[chosen].startOrder)) {
                chosen = slot;
            }
        }
    }
    if (chosen >= 0) {
        Voice& voice = mixer.voices[chosen];
        releasedOne = releasedOne || voice.stream != nullptr;
        Release(voice);
        voice.generation = (voice.generation + 1) & GenerationMask;
        if (voice.generation == 0) voice.generation = 1;  // handle 0 means "no channel"
        voice.sound = sound;
        voice.stream = stream.get();
        voice.position = 0;
        voice.step = double(sound->sampleRate) / OutputRate;
        voice.startOrder = ++mixer.starts;
        handle = HandleOf(chosen, voice.generation);
    }
    Unlock();
    if (stream) {
        if (!handle) stream->retired.store(true);
        {
            std::lock_guard<std::mutex> hold(output.streamLock);
            mixer.streams.push_back(std::move(stream));
        }
        if (output.feederRunning.load()) WakeFeeder();  // to fill the new ring
    }
    if (releasedOne || !handle) FreeRetired();
    if (replaced) media::trace::Sounded(media::trace::SoundCall::Stop, replaced, channel, 0.0);
    if (handle) media::trace::Sounded(media::trace::SoundCall::Play, sound, handle, 1.0);
    return handle;
}

void StopPlayback(Channel channel) {
    const SoundData* sound = nullptr;
    bool releasedOne = false;
    Lock();
    if (Voice* voice = Live(channel)) {
        sound = voice->sound;
        releasedOne = voice->stream != nullptr;
        Release(*voice);
        voice->sound = nullptr;
    }
    Unlock();
    if (releasedOne) FreeRetired();
    media::trace::Sounded(media::trace::SoundCall::Stop, sound, channel, 0.0);
}

void SetPlaybackRate(Channel channel, double rate) {
    const SoundData* sound = nullptr;
    if (std::isfinite(rate)) {
        double clamped = rate < 0 ? 0 : rate > MaxRate ? MaxRate : rate;
        Lock();
        if (Voice* voice = Live(channel)) {
            sound = voice->sound;
            voice->step = clamped * sound->sampleRate / OutputRate;
        }
        Unlock();
    }
    media::trace::Sounded(media::trace::SoundCall::Rate, sound, channel, rate);
}

void SetSoundVolume(Sound sound, double volume) {
    if (!sound || !std::isfinite(volume)) return;
    Lock();
    sound->volume = std::clamp(volume, 0.0, 1.0);
    Unlock();
}

int SoundMillis(Sound sound) {
    if (!sound || sound->sampleRate <= 0) return 0;
    return static_cast<int>(int64_t(sound->frames) * 1000 / sound->sampleRate);
}
