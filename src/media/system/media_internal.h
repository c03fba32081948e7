// Shared between the files of the media layer only; never included above it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media.h"

struct SDL_Texture;

struct PictureData {
    int width = 0;
    int height = 0;
    int channels = 0;  // 1 grey, 3 RGB, 4 RGBA
    std::vector<uint8_t> pixels;  // rows of width * channels bytes, no padding
    std::string source;  // the URL of a photograph fitted to a frame, for the images made of it
};

// A rectangle of a frame, in texels from the frame's top-left corner.
struct Span {
    int x = 0, y = 0, w = 0, h = 0;
};

struct ImageData {
    SDL_Texture* texture = nullptr;  // all frames, as cells of one texture
    int frameWidth = 0;
    int frameHeight = 0;
    int frameCount = 0;
    int cellsPerRow = 0;  // frame k is cell (first + k) of the texture, row by row
    int firstCell = 0;
    double handleX = 0, handleY = 0;
    int flags = 0;
    std::string source;  // URL it came from, "" for a Picture (for records)
    // What drawing needs to know of the texels, found once at loading:
    bool opaque = false;             // every texel of every frame fully opaque
    std::vector<std::vector<Span>> visible;  // by frame: spans covering every texel that is not fully transparent
    bool sampledNearest = false;     // the texture's sampling as last set
};

// A sound is either decoded whole into `samples` or, loaded from a file,
// read from that file while it plays (sound.cpp says why).
struct SoundData {
    std::vector<int16_t> samples;  // interleaved; empty when streamed
    int channels = 1;
    int sampleRate = 44100;
    int frames = 0;  // samples per channel; when streamed, as the file's last pages give it
    bool loop = false;
    std::string source;
    int file = -1;  // streamed: the open file, closed with the sound

    SoundData() = default;
    SoundData(const SoundData&) = delete;
    SoundData& operator=(const SoundData&) = delete;
    ~SoundData();
    bool Streamed() const { return file >= 0; }
};

namespace media {

// Opens an "incbin::name" resource or a file path ('\' read as '/') and
// returns its bytes; false when it cannot be opened. Records file opens.
bool ReadUrl(const char* url, std::vector<uint8_t>& bytes);
// Whether a URL names a file rather than a resource, and that file opened for
// reading (a regular file only; -1 when it cannot be). Records the open.
bool UrlNamesFile(const char* url);
int OpenUrlFile(const char* url);

// Decoders by content. Both return false, never abort, on bad input.
bool DecodePicture(const uint8_t* bytes, size_t size, PictureData& out);
// The picture fitted to width x height as LoadPictureFitted makes it; on
// false, `trouble` says why in the words PictureTrouble gives.
bool DecodePictureFitted(const uint8_t* bytes, size_t size, int width, int height, int leastWidth,
                         int leastHeight, PictureData& out, std::string& trouble);
bool DecodeSound(const uint8_t* bytes, size_t size, SoundData& out);
// Checks that an open file holds a sound that plays and makes `out` stream
// from it; on success `out` owns the file, on failure the caller still does.
bool OpenSoundStream(int file, SoundData& out);

// Turns a picture into a texture on the current renderer (display side).
ImageData* MakeImage(const PictureData& picture, int cellWidth, int cellHeight, int first,
                     int count, int flags, const std::string& source);

// The audio device: opened with the display (no device means silent success),
// closed when the program ends.
void OpenAudio();
void CloseAudio();

// Starting a scripted run afresh (each also frees what was loaded).
void ResetSound();
void ResetResources();
void ResetPictures();  // frees every Picture (ResetResources)

// The mixer that both the audio device and scripted runs pull from.
void MixAudio(int16_t* stereo, int frames);
int ActiveChannelCount();

}  // namespace media
