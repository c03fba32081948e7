// Sounds decoded whole from Ogg Vorbis, and the mixer that plays them.
// The mixer is our own because SDL2_mixer has no per-channel playback rate.
#include <SDL.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "media.h"
#include "backend.h"
#include "media_internal.h"

namespace {

constexpr int OutputRate = 44100;
// 64 Mi samples (128 MiB): over twelve minutes of stereo music. Anything longer
// is refused rather than allowed to eat the machine's memory.
constexpr size_t MaxSamples = size_t(64) << 20;
// Playback rates beyond this are no longer sound, only a way to overflow.
constexpr double MaxRate = 64.0;

constexpr int SlotBits = 5;
constexpr int SlotCount = 1 << SlotBits;
constexpr uint32_t GenerationMask = (1u << (32 - SlotBits)) - 1;

struct Voice {
    const SoundData* sound = nullptr;  // null: the slot is free
    double position = 0;               // in frames of the sound, fractional
    double step = 1;                   // sound frames per output frame
    uint32_t generation = 0;           // bumped at every start, so old handles go stale
    uint64_t startOrder = 0;           // to find the oldest when every slot is busy
};

struct Mixer {
    Voice voices[SlotCount];
    uint64_t starts = 0;
    SDL_AudioDeviceID device = 0;
    bool ownsAudioSubsystem = false;
    std::vector<std::unique_ptr<SoundData>> sounds;
};

// Never destroyed: the audio thread may still be running while static
// destructors are.
Mixer& State() {
    static auto* mixer = new Mixer;
    return *mixer;
}

// Only the game thread changes voices, and only inside these; the audio
// callback runs with the same lock held, so each critical section here is a
// handful of assignments and the callback never waits long.
void Lock() {
    if (State().device) SDL_LockAudioDevice(State().device);
}

void Unlock() {
    if (State().device) SDL_UnlockAudioDevice(State().device);
}

Channel HandleOf(int slot, uint32_t generation) {
    return (generation << SlotBits) | static_cast<uint32_t>(slot);
}

// The voice a handle names, or null when the handle is stale or 0.
Voice* Live(Channel channel) {
    if (channel == 0) return nullptr;
    Voice& voice = State().voices[channel & (SlotCount - 1)];
    if (!voice.sound || voice.generation != (channel >> SlotBits)) return nullptr;
    return &voice;
}

void MixVoice(Voice& voice, int32_t* mix, int frames) {
    const SoundData& sound = *voice.sound;
    const int16_t* data = sound.samples.data();
    const size_t length = static_cast<size_t>(sound.frames);
    const int channels = sound.channels;
    for (int i = 0; i < frames; ++i) {
        if (voice.position >= double(length)) {
            if (!sound.loop) break;
            voice.position = std::fmod(voice.position, double(length));
        }
        size_t at = static_cast<size_t>(voice.position);
        double fraction = voice.position - double(at);
        // A looping sound interpolates its last frame towards its first, so
        // the seam is as smooth as the rest.
        size_t next = at + 1 < length ? at + 1 : (sound.loop ? 0 : at);
        const int16_t* a = data + at * channels;
        const int16_t* b = data + next * channels;
        double left = a[0] + (b[0] - a[0]) * fraction;
        double right = channels == 2 ? a[1] + (b[1] - a[1]) * fraction : left;
        mix[2 * i] += static_cast<int32_t>(std::lrint(left));
        mix[2 * i + 1] += static_cast<int32_t>(std::lrint(right));
        voice.position += voice.step;
    }
    if (!sound.loop && voice.position >= double(length)) voice.sound = nullptr;  // slot free
}

// The caller holds the lock.
void MixLocked(int16_t* stereo, int frames) {
    constexpr int Block = 256;
    int32_t mix[2 * Block];
    Mixer& mixer = State();
    while (frames > 0) {
        int n = frames < Block ? frames : Block;
        std::memset(mix, 0, sizeof(int32_t) * 2 * n);
        for (Voice& voice : mixer.voices) {
            if (voice.sound) MixVoice(voice, mix, n);
        }
        for (int i = 0; i < 2 * n; ++i) {
            int32_t v = mix[i];
            stereo[i] = static_cast<int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
        }
        stereo += 2 * n;
        frames -= n;
    }
}

void AudioCallback(void*, Uint8* stream, int length) {
    // SDL holds the device lock while it calls us.
    MixLocked(reinterpret_cast<int16_t*>(stream), length / 4);
}

// ---- Vorbis from memory ----------------------------------------------------

struct MemoryStream {
    const uint8_t* bytes;
    size_t size;
    size_t position;
};

size_t StreamRead(void* target, size_t size, size_t count, void* source) {
    auto* stream = static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    size_t items = std::min(count, (stream->size - stream->position) / size);
    std::memcpy(target, stream->bytes + stream->position, items * size);
    stream->position += items * size;
    return items;
}

// Whether the stream ends as every encoder ends it: its last whole page is
// marked as the end of the stream. A file cut short decodes without an error
// up to the cut, but a loop of it would jump at the cut on every turn.
bool EndsWithLastPage(const uint8_t* bytes, size_t size) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    bool ended = false;
    ogg_page page;
    for (size_t at = 0; at < size;) {
        size_t n = std::min<size_t>(size - at, 65536);
        char* buffer = ogg_sync_buffer(&sync, static_cast<long>(n));
        if (!buffer) break;
        std::memcpy(buffer, bytes + at, n);
        ogg_sync_wrote(&sync, static_cast<long>(n));
        at += n;
        int result;
        while ((result = ogg_sync_pageout(&sync, &page)) != 0) {
            if (result > 0) ended = ogg_page_eos(&page) != 0;
        }
    }
    ogg_sync_clear(&sync);
    return ended;
}

}  // namespace

namespace media {

bool DecodeSound(const uint8_t* bytes, size_t size, SoundData& out) {
    if (!bytes || size == 0) return false;
    if (!EndsWithLastPage(bytes, size)) return false;
    MemoryStream stream{bytes, size, 0};
    // Read straight through, as a stream that cannot seek. Given a way to
    // seek, vorbisfile first walks the whole file to find its chained links,
    // and that walk leaks memory on a broken link; nothing here needs it.
    ov_callbacks callbacks = {StreamRead, nullptr, nullptr, nullptr};
    OggVorbis_File file;
    // On failure vorbisfile clears the structure itself.
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) return false;
    vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1 || info->rate > 1000000) {
        ov_clear(&file);
        return false;
    }
    const int channels = info->channels;
    const long rate = info->rate;

    std::vector<int16_t> samples;
    bool tooLong = false;
    char buffer[16384];
    for (;;) {
        int link = 0;
        long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &link);
        if (got == OV_HOLE) continue;  // a gap in the data; decoding carries on after it
        if (got <= 0) break;           // the end, or damage: keep what came before
        // A chained stream may switch format; stop at such a link. (Read as
        // a stream, the info is always that of the link being read.)
        vorbis_info* now = ov_info(&file, link);
        if (!now || now->channels != channels || now->rate != rate) break;
        size_t count = static_cast<size_t>(got) / 2;
        if (samples.size() + count > MaxSamples) {
            tooLong = true;
            break;
        }
        for (size_t i = 0; i < count; ++i) {
            uint8_t low = static_cast<uint8_t>(buffer[2 * i]);
            uint8_t high = static_cast<uint8_t>(buffer[2 * i + 1]);
            samples.push_back(static_cast<int16_t>(uint16_t(low | (high << 8))));
        }
    }
    ov_clear(&file);
    size_t frames = samples.size() / channels;
    if (tooLong || frames == 0) return false;
    samples.resize(frames * channels);
    samples.shrink_to_fit();  // it grew by doubling; a long music keeps only what it holds
    out.samples = std::move(samples);
    out.channels = channels;
    out.sampleRate = static_cast<int>(rate);
    out.frames = static_cast<int>(frames);
    return true;
}

void MixAudio(int16_t* stereo, int frames) {
    if (!stereo || frames <= 0) return;
    Lock();
    MixLocked(stereo, frames);
    Unlock();
}

int ActiveChannelCount() {
    int count = 0;
    Lock();
    for (const Voice& voice : State().voices) count += voice.sound ? 1 : 0;
    Unlock();
    return count;
}

void OpenAudio() {
    Mixer& mixer = State();
    if (mixer.device) return;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        mixer.ownsAudioSubsystem = true;
    }
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = OutputRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = AudioCallback;
    SDL_AudioSpec got;
    // No allowed changes: SDL converts to whatever the hardware takes.
    mixer.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (mixer.device) {
        SDL_PauseAudioDevice(mixer.device, 0);
    } else if (mixer.ownsAudioSubsystem) {
        // No sound card: every sound call goes on working, silently.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixer.ownsAudioSubsystem = false;
    }
}

void CloseAudio() {
    Mixer& mixer = State();
    if (mixer.device) {
        SDL_CloseAudioDevice(mixer.device);  // waits for a running callback
        mixer.device = 0;
    }
    if (mixer.ownsAudioSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixer.ownsAudioSubsystem = false;
    }
}

void ResetSound() {
    // Scripted runs mix only by hand, and nothing may still play the sounds
    // freed below.
    CloseAudio();
    Mixer& mixer = State();
    for (Voice& voice : mixer.voices) voice.sound = nullptr;  // generations live on
    mixer.sounds.clear();
}

}  // namespace media

Sound LoadSoundFile(const char* url, int flags) {
    std::vector<uint8_t> bytes;
    if (!media::ReadUrl(url, bytes)) return nullptr;
    auto sound = std::make_unique<SoundData>();
    if (!media::DecodeSound(bytes.data(), bytes.size(), *sound)) return nullptr;
    sound->loop = (flags & LoopingSound) != 0;
    sound->source = url;
    Sound raw = sound.get();
    State().sounds.push_back(std::move(sound));
    return raw;
}

Channel PlaySoundOn(Sound sound, Channel channel) {
    if (!sound || sound->frames <= 0 || sound->channels < 1 || sound->channels > 2 ||
        sound->samples.size() < size_t(sound->frames) * sound->channels) {
        return 0;
    }
    Mixer& mixer = State();
    Channel handle = 0;
    const SoundData* replaced = nullptr;
    Lock();
    // A live channel given in is replaced by the new sound.
    if (Voice* old = Live(channel)) {
        replaced = old->sound;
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
        voice.generation = (voice.generation + 1) & GenerationMask;
        if (voice.generation == 0) voice.generation = 1;  // handle 0 means "no channel"
        voice.sound = sound;
        voice.position = 0;
        voice.step = double(sound->sampleRate) / OutputRate;
        voice.startOrder = ++mixer.starts;
        handle = HandleOf(chosen, voice.generation);
    }
    Unlock();
    if (replaced) media::RecordSound(media::SoundRecord::Stop, replaced->source, channel, 0.0);
    if (handle) media::RecordSound(media::SoundRecord::Play, sound->source, handle, 1.0);
    return handle;
}

void StopPlayback(Channel channel) {
    const SoundData* sound = nullptr;
    Lock();
    if (Voice* voice = Live(channel)) {
        sound = voice->sound;
        voice->sound = nullptr;
    }
    Unlock();
    media::RecordSound(media::SoundRecord::Stop, sound ? sound->source : std::string(), channel, 0.0);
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
    media::RecordSound(media::SoundRecord::Rate, sound ? sound->source : std::string(), channel, rate);
}
