// Any bytes at all, as the music file could hold them, through the Ogg
// Vorbis decoder and, when they decode, a little way through the mixer as a
// looping sound at a changed rate, the way the music and the ticks play.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "checksums.h"

#include "media.h"
#include "media_internal.h"

namespace {

bool Consistent(const SoundData& sound) {
    return (sound.channels == 1 || sound.channels == 2) && sound.sampleRate > 0 && sound.frames > 0 &&
           sound.samples.size() == size_t(sound.frames) * size_t(sound.channels);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    checksums::SetOgg(bytes.data(), bytes.size());
    SoundData sound;
    if (!media::DecodeSound(bytes.data(), bytes.size(), sound)) return 0;
    if (!Consistent(sound)) std::abort();
    sound.loop = true;
    Channel channel = PlaySoundOn(&sound, 0);
    if (channel == 0) std::abort();
    int16_t out[2 * 512];
    media::MixAudio(out, 512);
    SetPlaybackRate(channel, 0.8);
    media::MixAudio(out, 512);
    // Stopped before the sound goes out of scope: the mixer only points at it.
    StopPlayback(channel);
    return 0;
}
