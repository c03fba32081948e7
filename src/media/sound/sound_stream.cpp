// Ogg Vorbis through vorbisfile: decoded whole from the game's resources, or
// read a block at a time from a file while it plays (see sound.cpp for which
// and why). The pages are checked before anything is decoded.
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "sound_internal.h"
#include "sound_stream.h"
#include "system_internal.h"

namespace media::vorbis {

namespace {

constexpr int HostBigEndian = std::endian::native == std::endian::big ? 1 : 0;
// Only the game's own effects are decoded whole, none longer than seconds;
// this bounds what a damaged one could make of itself.
constexpr size_t MaxWholeSamples = size_t(64) << 20;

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

// What the pages of a stream say before any of it is decoded: whether it ends
// as every encoder ends it, its last whole page marked as the end of the
// stream (a file cut short decodes without an error up to the cut, but a loop
// of it would jump at the cut on every turn), and how many frames its links
// hold together, as the granule position of each link's last page gives it.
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

}  // namespace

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

// Decodes into the ring until it is full or `limit` more frames are in.
void Fill(Stream& stream, uint64_t limit) {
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

}  // namespace media::vorbis

namespace media {

using namespace vorbis;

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

namespace {

// As OpenSoundStream; on false, `why` says what is wrong with the file, in
// words that follow its name.
bool OpenStream(int file, SoundData& out, const char*& why) {
    why = "cannot be opened or read";
    if (file < 0) return false;
    Reader reader;
    reader.source.file = file;
    // The whole file's pages are read once here (its bytes, not decoded):
    // a few tens of milliseconds for an hour of music.
    PageFacts facts = ReadPageFacts(reader.source);
    why = "is not an Ogg stream, or is cut short (its last page is missing)";
    if (!facts.endsWithLastPage) return false;
    why = "is not Ogg Vorbis sound of one or two channels";
    if (!ReaderOpen(reader)) return false;
    // It must play: at least one frame before any damage.
    int16_t first[64 * 2];
    bool plays = ReaderRead(reader, first, 64) > 0;
    ReaderClose(reader);
    why = "is damaged: not a moment of it can be played";
    if (!plays) return false;
    out.samples.clear();
    out.channels = reader.channels;
    out.sampleRate = static_cast<int>(reader.rate);
    out.frames = static_cast<int>(std::clamp<int64_t>(facts.frames, 1, INT_MAX));
    out.file = file;
    why = "";
    return true;
}

}  // namespace

bool OpenSoundStream(int file, SoundData& out) {
    const char* why = nullptr;
    return OpenStream(file, out, why);
}

bool OpenSoundFile(const char* url, SoundData& out) {
    int file = OpenUrlFile(url);
    const char* why = nullptr;
    if (OpenStream(file, out, why)) return true;
    platform::CloseFile(file);
    // No music file is no music, and nothing to say; one that is there but
    // cannot be played is told, or whoever put it there would never know why
    // the game stays silent.
    if (!UrlFileIsAbsent(url)) PrintNote((std::string(url) + " " + why + "; the game plays without it.").c_str());
    return false;
}

}  // namespace media
