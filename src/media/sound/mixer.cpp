// The mixer: up to 32 voices at their own rates, mixed with saturation into
// the 44100 Hz stereo the audio device (or, headless, the test harness)
// pulls, and the feeder thread that keeps streamed sounds' rings full.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "mixer.h"
#include "platform/platform.h"

namespace media::mixer {

using namespace vorbis;

// Never destroyed: the audio thread may still be running while static
// destructors are.
Mixer& State() {
    static auto* mixer = new Mixer;
    return *mixer;
}

AudioOutput& Output() {
    static auto* output = new AudioOutput;
    return *output;
}

// Only the game thread changes voices, and only inside these; the audio
// callback runs with the same lock held, so each critical section here is a
// handful of assignments and the callback never waits long.
void Lock() {
    if (Output().device) SDL_LockAudioDevice(Output().device);
}

void Unlock() {
    if (Output().device) SDL_UnlockAudioDevice(Output().device);
}

// Asks the feeder for a round of filling and freeing. Posts at most once
// until the feeder has woken, so the semaphore never counts past one; safe
// from the audio callback.
void WakeFeeder() {
    AudioOutput& output = Output();
    if (!output.wakeWanted.exchange(true)) output.wake.release();
}

// A voice lets go of its stream; the lock is held.
void Release(Voice& voice) {
    if (voice.stream) voice.stream->retired.store(true, std::memory_order_release);
    voice.stream = nullptr;
}

// Frees the streams no voice plays any more and, when asked, tops up the
// others; the caller holds streamLock.
static void FreeRetiredAndFill(bool fill) {
    auto& streams = State().streams;
    for (size_t i = 0; i < streams.size();) {
        if (streams[i]->retired.load(std::memory_order_acquire)) {
            ReaderClose(streams[i]->reader);
            streams[i] = std::move(streams.back());
            streams.pop_back();
        } else {
            if (fill) Fill(*streams[i]);
            ++i;
        }
    }
}

static void FeederLoop() {
    AudioOutput& output = Output();
    for (;;) {
        output.wake.acquire();
        output.wakeWanted.store(false);
        if (output.feederQuit.load()) return;
        std::lock_guard<std::mutex> hold(output.streamLock);
        FreeRetiredAndFill(true);
    }
}

// After the game thread let go of streams: without a feeder nobody else
// frees them, and nothing else runs, so it is done here and now.
void FreeRetired() {
    AudioOutput& output = Output();
    if (output.feederRunning.load()) {
        WakeFeeder();
        return;
    }
    std::lock_guard<std::mutex> hold(output.streamLock);
    FreeRetiredAndFill(false);
}

static void StopFeeder() {
    AudioOutput& output = Output();
    if (!output.feederRunning.load()) return;
    output.feederQuit.store(true);
    output.wakeWanted.store(true);
    output.wake.release();
    output.feeder.join();
    output.feederRunning.store(false);
    output.feederQuit.store(false);
    output.wakeWanted.store(false);
    while (output.wake.try_acquire()) {
    }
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


namespace {

void Put(int32_t* mix, int i, double left, double right) {
    mix[2 * i] += static_cast<int32_t>(std::lrint(left));
    mix[2 * i + 1] += static_cast<int32_t>(std::lrint(right));
}

void MixVoice(Voice& voice, int32_t* mix, int frames) {
    const SoundData& sound = *voice.sound;
    const double volume = sound.volume;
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
        Put(mix, i, left * volume, right * volume);
        voice.position += voice.step;
    }
    if (!sound.loop && voice.position >= double(length)) voice.sound = nullptr;  // slot free
}

// The same for a streamed sound, from its ring: the frame the position is in
// and the one after it, which for a looping sound is its first again at the
// seam, since the ring holds the passes one after another. Returns whether
// the ring wants filling. When the frames are not there yet (the feeder is
// late) the voice stays where it is and is silent for the rest of the block.
bool MixStreamVoice(Voice& voice, int32_t* mix, int frames, bool fillHere) {
    Stream& stream = *voice.stream;
    const double volume = voice.sound->volume;
    const int channels = stream.channels;
    const int16_t* ring = stream.ring.get();
    uint64_t taken = stream.taken.load(std::memory_order_relaxed);
    uint64_t written = stream.written.load(std::memory_order_acquire);
    bool ended = false;
    // Whether more frames came in, decoding them first when that is ours to do.
    auto more = [&]() {
        stream.taken.store(taken, std::memory_order_release);
        if (fillHere) Fill(stream);
        ended = stream.ended.load(std::memory_order_acquire);
        uint64_t now = stream.written.load(std::memory_order_acquire);
        bool grew = now != written;
        written = now;
        return grew;
    };
    bool finished = false;
    for (int i = 0; i < frames; ++i) {
        // Done with the frames wholly behind the position.
        for (;;) {
            uint64_t behind = std::min(static_cast<uint64_t>(voice.position), written - taken);
            taken += behind;
            voice.position -= double(behind);
            if (voice.position < 1 && written - taken >= 2) break;
            if (!more()) break;
        }
        const uint64_t have = written - taken;
        const int16_t* a = ring + (taken % RingFrames) * channels;
        const int16_t* b = a;
        if (voice.position < 1 && have >= 2) {
            b = ring + ((taken + 1) % RingFrames) * channels;
        } else if (!(ended && voice.position < 1 && have == 1)) {
            // Short of frames: at the end of the sound it is over, else the
            // ring is late. (On its last frame a sound that does not loop
            // keeps to that frame, as one decoded whole does.)
            finished = ended;
            break;
        }
        double fraction = voice.position;
        double left = a[0] + (b[0] - a[0]) * fraction;
        double right = channels == 2 ? a[1] + (b[1] - a[1]) * fraction : left;
        Put(mix, i, left * volume, right * volume);
        voice.position += voice.step;
    }
    // A sound that does not loop is over the moment it passes its last
    // frame, as one decoded whole is, not at the next block.
    if (!finished && voice.position >= double(written - taken)) {
        while (more() && voice.position >= double(written - taken)) {
        }
        finished = ended && voice.position >= double(written - taken);
    }
    stream.taken.store(taken, std::memory_order_release);
    if (finished) {
        Release(voice);
        voice.sound = nullptr;  // slot free
        return false;
    }
    return written - taken < RingFrames * 3 / 4;
}

}  // namespace

void MixLocked(int16_t* stereo, int frames) {
    constexpr int Block = 256;
    int32_t mix[2 * Block];
    Mixer& mixer = State();
    const bool fillHere = !Output().feederRunning.load(std::memory_order_relaxed);
    bool wantFill = false;
    while (frames > 0) {
        int n = frames < Block ? frames : Block;
        std::memset(mix, 0, sizeof(int32_t) * 2 * n);
        for (Voice& voice : mixer.voices) {
            if (!voice.sound) continue;
            if (voice.stream) {
                wantFill = MixStreamVoice(voice, mix, n, fillHere) || wantFill;
            } else {
                MixVoice(voice, mix, n);
            }
        }
        for (int i = 0; i < 2 * n; ++i) {
            int32_t v = mix[i];
            stereo[i] = static_cast<int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
        }
        stereo += 2 * n;
        frames -= n;
    }
    if (wantFill && !fillHere) WakeFeeder();
}

namespace {

void AudioCallback(void*, Uint8* stream, int length) {
    // SDL holds the device lock while it calls us.
    MixLocked(reinterpret_cast<int16_t*>(stream), length / 4);
}

}  // namespace

}  // namespace media::mixer

using namespace media::mixer;

namespace media {

void OpenAudio() {
    AudioOutput& output = Output();
    if (output.device) return;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        output.ownsAudioSubsystem = true;
    }
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = OutputRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(platform::AudioBlockFrames());
    wanted.callback = AudioCallback;
    SDL_AudioSpec got;
    // No allowed changes: SDL converts to whatever the hardware takes.
    output.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (output.device) {
        // The feeder runs before the first callback, so that the callback
        // never decodes beside it. Without one the callback decodes for
        // itself: worse, but the music still plays.
        try {
            output.feeder = std::thread(FeederLoop);
            output.feederRunning.store(true);
        } catch (const std::system_error&) {
        }
        SDL_PauseAudioDevice(output.device, 0);
    } else if (output.ownsAudioSubsystem) {
        // No sound card: every sound call goes on working, silently.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        output.ownsAudioSubsystem = false;
    }
}

void CloseAudio() {
    AudioOutput& output = Output();
    if (output.device) {
        SDL_CloseAudioDevice(output.device);  // waits for a running callback
        output.device = 0;
    }
    StopFeeder();
    if (output.ownsAudioSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        output.ownsAudioSubsystem = false;
    }
}

}  // namespace media
