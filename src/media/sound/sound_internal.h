// Sounds: Ogg Vorbis decoded whole from the game's resources or read from a
// file while it plays, the mixer that plays up to 32 of them at their own
// rates, and the audio device it feeds. Shared by the layer's files, the test
// harness and the layer's white-box tests; never included above the media
// layer. The mixer's state is in mixer.h, the Vorbis reading in
// sound_stream.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "media.h"

// A sound is either decoded whole into `samples` or, loaded from a file,
// read from that file while it plays (sound.cpp says why).
struct SoundData {
    std::vector<int16_t> samples;  // interleaved; empty when streamed
    int channels = 1;
    int sampleRate = 44100;
    int frames = 0;  // samples per channel; when streamed, as the file's last pages give it
    bool loop = false;
    double volume = 1;  // SetSoundVolume's share; the mixer reads it under the device lock
    std::string source;
    int file = -1;  // streamed: the open file, closed with the sound

    SoundData() = default;
    SoundData(const SoundData&) = delete;
    SoundData& operator=(const SoundData&) = delete;
    ~SoundData();
    bool Streamed() const { return file >= 0; }
};

namespace media {

// Decodes a whole sound; false, never an abort, on bad input.
bool DecodeSound(const uint8_t* bytes, size_t size, SoundData& out);
// Checks that an open file holds a sound that plays and makes `out` stream
// from it; on success `out` owns the file, on failure the caller still does.
bool OpenSoundStream(int file, SoundData& out);

// The audio device: opened with the display (no device means silent success),
// closed when the program ends. Closing also stops the mixer's feeder thread.
void OpenAudio();
void CloseAudio();

}  // namespace media
