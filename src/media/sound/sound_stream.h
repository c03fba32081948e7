// Ogg Vorbis read from the game's resources or from a file, and the ring a
// sound read while it plays is decoded into; shared by the decoders
// (sound_stream.cpp), the mixer and its feeder (mixer.cpp) and the sound
// operations that start streams (sound.cpp).
#pragma once

#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "sound_internal.h"

namespace media::vorbis {

// A stream's ring: 0.74 s at 44100 Hz, 128 KB in stereo.
constexpr uint64_t RingFrames = 1u << 15;
// Decoded before a stream's first play, so it starts at once.
constexpr int FirstFillFrames = 4096;

struct ByteSource {
    const uint8_t* bytes = nullptr;  // in memory, or
    size_t size = 0;
    int file = -1;                   // a file, read at `position` without moving its offset
    uint64_t position = 0;
};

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

void ReaderClose(Reader& reader);
// Opens the stream from the start of its bytes. False when it is no Vorbis
// stream of one or two channels, or not the one it was when first opened.
bool ReaderOpen(Reader& reader);
// Decodes up to `frames` frames into `out`; 0 at the end of the stream, at
// damage (what came before it stands), or where a chained link changes format.
int ReaderRead(Reader& reader, int16_t* out, int frames);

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
void Fill(Stream& stream, uint64_t limit = RingFrames);
// A new playing instance of a sound read from its file; null when the file
// can no longer be read as it was.
std::unique_ptr<Stream> NewStream(const SoundData& sound);

}  // namespace media::vorbis

namespace media {

// A sound read from the file `url` names as it plays (see OpenSoundStream).
// False when there is none or it cannot be played; a file that is there but
// cannot be played is named on standard error, with why.
bool OpenSoundFile(const char* url, SoundData& out);

}  // namespace media
