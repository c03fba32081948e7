// Any bytes at all, as the music file could hold them, through the Ogg
// Vorbis decoder and, when they decode, a little way through the mixer as a
// looping sound at a changed rate, the way the music and the ticks play:
// decoded whole, as the game's own sounds are, and read from a file while it
// plays, as the music is.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "checksums.h"

#include "media.h"
#include "mixer.h"
#include "sound_internal.h"

namespace {

bool Consistent(const SoundData& sound) {
    return (sound.channels == 1 || sound.channels == 2) && sound.sampleRate > 0 && sound.frames > 0 &&
           sound.samples.size() == size_t(sound.frames) * size_t(sound.channels);
}

// As the audio device pulls from the mixer: with its lock held, and then the
// feeder's freeing of streams done here, where there is no feeder.
void Mix(int16_t* stereo, int frames) {
    media::mixer::Lock();
    media::mixer::MixLocked(stereo, frames);
    media::mixer::Unlock();
    media::mixer::FreeRetired();
}

void PlayALittle(SoundData& sound) {
    sound.loop = true;
    Channel channel = PlaySoundOn(&sound, 0);
    if (channel == 0) std::abort();
    int16_t out[2 * 512];
    Mix(out, 512);
    SetPlaybackRate(channel, 0.8);
    Mix(out, 512);
    // Stopped before the sound goes out of scope: the mixer only points at it.
    StopPlayback(channel);
}

// The same bytes as a file in memory, streamed as the music is.
void Stream(const std::vector<uint8_t>& bytes) {
    int file = memfd_create("fuzz-sound", MFD_CLOEXEC);
    if (file < 0) return;
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = write(file, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += size_t(n);
    }
    SoundData sound;
    if (written != bytes.size() || !media::OpenSoundStream(file, sound)) {
        close(file);
        return;
    }
    if (sound.file != file || !sound.samples.empty() || sound.channels < 1 || sound.channels > 2 ||
        sound.sampleRate <= 0 || sound.frames <= 0) {
        std::abort();
    }
    PlayALittle(sound);  // the sound closes the file
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    checksums::SetOgg(bytes.data(), bytes.size());
    Stream(bytes);
    SoundData sound;
    if (!media::DecodeSound(bytes.data(), bytes.size(), sound)) return 0;
    if (!Consistent(sound)) std::abort();
    PlayALittle(sound);
    return 0;
}
