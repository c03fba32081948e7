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

struct SoundData {
    std::vector<int16_t> samples;  // interleaved
    int channels = 1;
    int sampleRate = 44100;
    int frames = 0;  // samples per channel
    bool loop = false;
    std::string source;
};

namespace media {

// Opens an "incbin::name" resource or a file path ('\' read as '/') and
// returns its bytes; false when it cannot be opened. Records file opens.
bool ReadUrl(const char* url, std::vector<uint8_t>& bytes);

// Decoders by content. Both return false, never abort, on bad input.
bool DecodePicture(const uint8_t* bytes, size_t size, PictureData& out);
// The picture fitted to width x height as LoadPictureFitted makes it; on
// false, `trouble` says why in the words PictureTrouble gives.
bool DecodePictureFitted(const uint8_t* bytes, size_t size, int width, int height, int leastWidth,
                         int leastHeight, PictureData& out, std::string& trouble);
bool DecodeSound(const uint8_t* bytes, size_t size, SoundData& out);

// Turns a picture into a texture on the current renderer (display side).
ImageData* MakeImage(const PictureData& picture, int cellWidth, int cellHeight, int first,
                     int count, int flags, const std::string& source);

// The audio device: opened with the display (no device means silent success),
// closed when the program ends.
void OpenAudio();
void CloseAudio();

// Resetting for the harness (also frees what was loaded).
void ResetSound();
void ResetResources();
bool HarnessActive();
int CurrentFrame();  // presented frames so far (for records)

// Records kept while the harness runs
void RecordSound(int kind, const std::string& sound, Channel channel, double rate);
void RecordOpen(const std::string& path);

// Pieces of the resets above, each kept beside the state it clears.
void ResetPictures();      // frees every Picture (ResetResources)
void ResetOpenRecords();   // (ResetResources)
void ResetSoundRecords();  // (ResetSound)

// The mixer that both the audio device and harness::MixInto pull from.
void MixAudio(int16_t* stereo, int frames);
int ActiveChannelCount();

}  // namespace media
