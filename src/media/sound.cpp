// Sounds from Ogg Vorbis, and the mixer that plays them.
// The mixer is our own because SDL2_mixer has no per-channel playback rate.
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
// device) whoever mixes decodes what it needs first, so harness::MixInto
// plays streamed sounds exactly and in the same order every time.
#include <SDL.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "media.h"
#include "backend.h"
#include "media_internal.h"
#include "platform/platform.h"

namespace {

constexpr int OutputRate = 44100;
// Only the game's own effects are decoded whole, none longer than seconds;
// this bounds what a damaged one could make of itself.
constexpr size_t MaxWholeSamples = size_t(64) << 20;
// Playback rates beyond this are no longer sound, only a way to overflow.
constexpr double MaxRate = 64.0;

// A stream's ring: 0.74 s at 44100 Hz, 128 KB in stereo.
constexpr uint64_t RingFrames = 1u << 15;
// Decoded before a stream's first play, so it starts at once.
constexpr int FirstFillFrames = 4096;

constexpr int SlotBits = 5;
constexpr int SlotCount = 1 << SlotBits;
constexpr uint32_t GenerationMask = (1u << (32 - SlotBits)) - 1;

constexpr int HostBigEndian = std::endian::native == std::endian::big ? 1 : 0;

// ---- Reading Vorbis, from memory or from a file ------------------------------

struct ByteSource {
    const uint8_t* bytes = nullptr;  // in memory, or
    size_t size = 0;
    int file = -1;                   // a file, read at `position` without moving its offset
    uint64_t position = 0;
};

size_t SourceRead(void* target, size_t size, size_t count, void* opaque) {
    auto* source = static_cast<ByteSource*>(opaque);
    if (size == 0 || count == 0) return 0;
    count = std::min(count, (SIZE_MAX / 2) / size);
    if (source->file < 0) {
        size_t left = source->position < source->size ? source->size - size_t(source->position) : 0;
        size_t items = std::min(count, left / size);
        std::memcpy(target, source->bytes + source->position, items * size);
        source->position += items * size;
        return items;
    }
    const size_t want = size * count;
    size_t got = 0;
    while (got < want) {
        long long n = platform::ReadFileAt(source->file, static_cast<char*>(target) + got, want - got,
                                           source->position + got);
        if (n <= 0) break;  // the end, or an error: either way the stream ends here
        got += static_cast<size_t>(n);
    }
    size_t items = got / size;
    source->position += items * size;
    return items;
}

struct Reader {
    ByteSource source;
    OggVorbis_File file;
    bool open = false;
    bool stopped = false;  // damage or a change of format was met: nothing more this pass
    int channels = 0;      // as first opened; a later pass must match
    long rate = 0;

    Reader() = default;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader() {
        if (open) ov_clear(&file);
    }
};

void ReaderClose(Reader& reader) {
    if (reader.open) ov_clear(&reader.file);
    reader.open = false;
}

// Opens the stream from the start of its bytes. False when it is no Vorbis
// stream of one or two channels, or not the one it was when first opened.
bool ReaderOpen(Reader& reader) {
    ReaderClose(reader);
    reader.source.position = 0;
    reader.stopped = false;
    // Read straight through, as a stream that cannot seek. Given a way to
    // seek, vorbisfile first walks the whole file to find its chained links,
    // and that walk leaks memory on a broken link; nothing here needs it. A
    // loop starts again by opening anew.
    ov_callbacks callbacks = {SourceRead, nullptr, nullptr, nullptr};
    // On failure vorbisfile clears the structure itself.
    if (ov_open_callbacks(&reader.source, &reader.file, nullptr, 0, callbacks) != 0) return false;
    reader.open = true;
    vorbis_info* info = ov_info(&reader.file, -1);
    bool fits = info && info->channels >= 1 && info->channels <= 2 && info->rate >= 1 && info->rate <= 1000000;
    if (fits && reader.channels != 0) fits = info->channels == reader.channels && info->rate == reader.rate;
    if (!fits) {
        ReaderClose(reader);
        return false;
    }
    reader.channels = info->channels;
    reader.rate = info->rate;
    return true;
}

// Decodes up to `frames` frames into `out`; 0 at the end of the stream, at
// damage (what came before it stands), or where a chained link changes format.
int ReaderRead(Reader& reader, int16_t* out, int frames) {
    if (!reader.open || reader.stopped || frames <= 0) return 0;
    const int frameBytes = 2 * reader.channels;
    for (;;) {
        int link = 0;
        long got = ov_read(&reader.file, reinterpret_cast<char*>(out), frames * frameBytes, HostBigEndian, 2, 1,
                           &link);
        if (got == OV_HOLE) continue;  // a gap in the data; decoding carries on after it
        // Read as a stream, the info is always that of the link being read.
        vorbis_info* now = got > 0 ? ov_info(&reader.file, link) : nullptr;
        if (!now || now->channels != reader.channels || now->rate != reader.rate) {
            reader.stopped = true;
            return 0;
        }
        return static_cast<int>(got / frameBytes);
    }
}

// What the pages of a stream say before any of it is decoded: whether it ends
// as every encoder ends it, its last whole page marked as the end of the
// stream (a file cut short decodes without an error up to the cut, but a loop
// of it would jump at the cut on every turn), and how many frames its links
// hold by their last pages' positions.
struct PageFacts {
    bool endsWithLastPage = false;
    int64_t frames = 0;
};

PageFacts ReadPageFacts(ByteSource source) {
    PageFacts facts;
    source.position = 0;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_page page;
    for (;;) {
        char* buffer = ogg_sync_buffer(&sync, 65536);
        if (!buffer) break;
        size_t n = SourceRead(buffer, 1, 65536, &source);
        if (n == 0) break;
        ogg_sync_wrote(&sync, static_cast<long>(n));
        int result;
        while ((result = ogg_sync_pageout(&sync, &page)) != 0) {
            if (result < 0) continue;
            facts.endsWithLastPage = ogg_page_eos(&page) != 0;
            int64_t position = ogg_page_granulepos(&page);
            if (facts.endsWithLastPage && position > 0) facts.frames += std::min<int64_t>(position, INT_MAX);
            facts.frames = std::min<int64_t>(facts.frames, INT_MAX);
        }
    }
    ogg_sync_clear(&sync);
    return facts;
}

// ---- A sound streamed while it plays -------------------------------------------

// One playing instance of a streamed sound: its own reader and a ring of the
// frames decoded ahead of the voice. One side fills (the feeder, or whoever
// mixes when there is none), the other takes; the two counters, only ever
// growing, say which frames of the ring belong to whom.
struct Stream {
    Reader reader;  // the filling side's alone
    bool loop = false;
    int channels = 1;
    uint64_t passFrames = 0;  // frames of the current pass, filling side
    std::unique_ptr<int16_t[]> ring;
    std::atomic<uint64_t> written{0};  // frames ever put into the ring
    std::atomic<uint64_t> taken{0};    // frames ever done with
    std::atomic<bool> ended{false};    // no frame will come after `written`
    std::atomic<bool> retired{false};  // no voice plays it any more: free it
};

// Decodes into the ring until it is full or `limit` more frames are in.
void Fill(Stream& stream, uint64_t limit = RingFrames) {
    if (stream.ended.load(std::memory_order_relaxed)) return;
    const int channels = stream.channels;
    uint64_t written = stream.written.load(std::memory_order_relaxed);
    const uint64_t stop = written + limit;
    while (written < stop) {
        uint64_t room = RingFrames - (written - stream.taken.load(std::memory_order_acquire));
        if (room == 0) break;
        uint64_t at = written % RingFrames;
        uint64_t n = std::min({room, RingFrames - at, stop - written});
        int got = ReaderRead(stream.reader, stream.ring.get() + at * channels, static_cast<int>(n));
        if (got == 0) {
            // The end of a pass. A looping sound goes on with its first frame
            // straight after its last, as a sound decoded whole does; a pass
            // that gave nothing (the file changed since it was loaded) ends it.
            ReaderClose(stream.reader);
            if (stream.loop && stream.passFrames > 0 && ReaderOpen(stream.reader)) {
                stream.passFrames = 0;
                continue;
            }
            stream.ended.store(true, std::memory_order_release);
            break;
        }
        stream.passFrames += uint64_t(got);
        written += uint64_t(got);
        stream.written.store(written, std::memory_order_release);
    }
}

std::unique_ptr<Stream> NewStream(const SoundData& sound) {
    auto stream = std::make_unique<Stream>();
    stream->reader.source.file = sound.file;
    stream->reader.channels = sound.channels;
    stream->reader.rate = sound.sampleRate;
    if (!ReaderOpen(stream->reader)) return nullptr;  // the file can no longer be read as it was
    stream->loop = sound.loop;
    stream->channels = sound.channels;
    stream->ring.reset(new int16_t[RingFrames * sound.channels]);
    Fill(*stream, FirstFillFrames);
    return stream;
}

// ---- The mixer ------------------------------------------------------------------

struct Voice {
    const SoundData* sound = nullptr;  // null: the slot is free
    Stream* stream = nullptr;          // for a streamed sound
    double position = 0;               // in frames of the sound, fractional; when streamed, from the oldest frame kept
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

    // Every stream not yet freed. The feeder fills and frees them holding
    // streamLock; the audio callback never takes it and reaches a stream
    // only through a voice.
    std::mutex streamLock;
    std::vector<std::unique_ptr<Stream>> streams;
    std::thread feeder;
    std::atomic<bool> feederRunning{false};
    std::atomic<bool> feederQuit{false};
    std::atomic<bool> wakeWanted{false};
    std::binary_semaphore wake{0};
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

// Asks the feeder for a round of filling and freeing. Posts at most once
// until the feeder has woken, so the semaphore never counts past one; safe
// from the audio callback.
void WakeFeeder() {
    Mixer& mixer = State();
    if (!mixer.wakeWanted.exchange(true)) mixer.wake.release();
}

// A voice lets go of its stream; the lock is held.
void Release(Voice& voice) {
    if (voice.stream) voice.stream->retired.store(true, std::memory_order_release);
    voice.stream = nullptr;
}

// Frees the streams no voice plays any more and, when asked, tops up the
// others; the caller holds streamLock.
void FreeRetiredAndFill(bool fill) {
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

void FeederLoop() {
    Mixer& mixer = State();
    for (;;) {
        mixer.wake.acquire();
        mixer.wakeWanted.store(false);
        if (mixer.feederQuit.load()) return;
        std::lock_guard<std::mutex> hold(mixer.streamLock);
        FreeRetiredAndFill(true);
    }
}

// After the game thread let go of streams: without a feeder nobody else
// frees them, and nothing else runs, so it is done here and now.
void FreeRetired() {
    Mixer& mixer = State();
    if (mixer.feederRunning.load()) {
        WakeFeeder();
        return;
    }
    std::lock_guard<std::mutex> hold(mixer.streamLock);
    FreeRetiredAndFill(false);
}

void StopFeeder() {
    Mixer& mixer = State();
    if (!mixer.feederRunning.load()) return;
    mixer.feederQuit.store(true);
    mixer.wakeWanted.store(true);
    mixer.wake.release();
    mixer.feeder.join();
    mixer.feederRunning.store(false);
    mixer.feederQuit.store(false);
    mixer.wakeWanted.store(false);
    while (mixer.wake.try_acquire()) {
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

void Put(int32_t* mix, int i, double left, double right) {
    mix[2 * i] += static_cast<int32_t>(std::lrint(left));
    mix[2 * i + 1] += static_cast<int32_t>(std::lrint(right));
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
        Put(mix, i, left, right);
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
        Put(mix, i, left, right);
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

// The caller holds the lock.
void MixLocked(int16_t* stereo, int frames) {
    constexpr int Block = 256;
    int32_t mix[2 * Block];
    Mixer& mixer = State();
    const bool fillHere = !mixer.feederRunning.load(std::memory_order_relaxed);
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

void AudioCallback(void*, Uint8* stream, int length) {
    // SDL holds the device lock while it calls us.
    MixLocked(reinterpret_cast<int16_t*>(stream), length / 4);
}

}  // namespace

namespace media {

bool DecodeSound(const uint8_t* bytes, size_t size, SoundData& out) {
    if (!bytes || size == 0) return false;
    Reader reader;
    reader.source.bytes = bytes;
    reader.source.size = size;
    if (!ReadPageFacts(reader.source).endsWithLastPage || !ReaderOpen(reader)) return false;
    const int channels = reader.channels;
    std::vector<int16_t> samples;
    bool tooLong = false;
    int16_t block[4096 * 2];
    while (int got = ReaderRead(reader, block, 4096)) {
        size_t count = size_t(got) * channels;
        if (samples.size() + count > MaxWholeSamples) {
            tooLong = true;
            break;
        }
        samples.insert(samples.end(), block, block + count);
    }
    ReaderClose(reader);
    size_t frames = samples.size() / channels;
    if (tooLong || frames == 0) return false;
    samples.shrink_to_fit();  // it grew by doubling
    out.samples = std::move(samples);
    out.channels = channels;
    out.sampleRate = static_cast<int>(reader.rate);
    out.frames = static_cast<int>(frames);
    return true;
}

bool OpenSoundStream(int file, SoundData& out) {
    if (file < 0) return false;
    Reader reader;
    reader.source.file = file;
    // The whole file's pages are read once here (its bytes, not decoded):
    // a few tens of milliseconds for an hour of music.
    PageFacts facts = ReadPageFacts(reader.source);
    if (!facts.endsWithLastPage || !ReaderOpen(reader)) return false;
    // It must play: at least one frame before any damage.
    int16_t first[64 * 2];
    bool plays = ReaderRead(reader, first, 64) > 0;
    ReaderClose(reader);
    if (!plays) return false;
    out.samples.clear();
    out.channels = reader.channels;
    out.sampleRate = static_cast<int>(reader.rate);
    out.frames = static_cast<int>(std::clamp<int64_t>(facts.frames, 1, INT_MAX));
    out.file = file;
    return true;
}

void MixAudio(int16_t* stereo, int frames) {
    if (!stereo || frames <= 0) return;
    Lock();
    MixLocked(stereo, frames);
    Unlock();
    FreeRetired();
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
        // The feeder runs before the first callback, so that the callback
        // never decodes beside it. Without one the callback decodes for
        // itself: worse, but the music still plays.
        try {
            mixer.feeder = std::thread(FeederLoop);
            mixer.feederRunning.store(true);
        } catch (const std::system_error&) {
        }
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
    StopFeeder();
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
    for (Voice& voice : mixer.voices) {
        voice.sound = nullptr;  // generations live on
        Release(voice);
    }
    {
        std::lock_guard<std::mutex> hold(mixer.streamLock);
        mixer.streams.clear();
    }
    mixer.sounds.clear();
}

}  // namespace media

SoundData::~SoundData() {
    platform::CloseFile(file);
}

Sound LoadSoundFile(const char* url, int flags) {
    auto sound = std::make_unique<SoundData>();
    if (media::UrlNamesFile(url)) {
        int file = media::OpenUrlFile(url);
        if (file < 0) return nullptr;
        if (!media::OpenSoundStream(file, *sound)) {
            platform::CloseFile(file);
            return nullptr;
        }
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
            std::lock_guard<std::mutex> hold(mixer.streamLock);
            mixer.streams.push_back(std::move(stream));
        }
        if (mixer.feederRunning.load()) WakeFeeder();  // to fill the new ring
    }
    if (releasedOne || !handle) FreeRetired();
    if (replaced) media::RecordSound(media::SoundRecord::Stop, replaced->source, channel, 0.0);
    if (handle) media::RecordSound(media::SoundRecord::Play, sound->source, handle, 1.0);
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
