// Pictures: PNG and JPEG decoded by what the bytes hold, photographs fitted
// to a frame (turned upright, cut to its shape, scaled to its size), bilinear
// rescaling, and the pictures handed to the game. Shared by the layer's
// files, the test harness and the layer's white-box tests; never included
// above the media layer. The decoders' own plumbing is in picture_decoding.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media.h"

struct PictureData {
    int width = 0;
    int height = 0;
    int channels = 0;  // 1 grey, 3 RGB, 4 RGBA
    std::vector<uint8_t> pixels;  // rows of width * channels bytes, no padding
    std::string source;  // the URL of a photograph fitted to a frame, for the images made of it
    uint64_t fingerprint = 0;  // of the bytes that photograph was read from, as FileFingerprint gives it
};

namespace media {

// Every picture handed to the game and not yet given back, and why the last
// one asked for was refused ("" after a success).
struct PictureState {
    std::vector<std::unique_ptr<PictureData>> kept;
    std::string trouble;
};
// Never destroyed: pictures are handed out as raw pointers, which stay good
// until FreePicture or the end of the run.
PictureState& Pictures();

// Decoders by content. Both return false, never abort, on bad input; a JPEG
// goes through the same decoder either way.
// The whole picture as it is stored, pixel for pixel.
bool DecodePicture(const uint8_t* bytes, size_t size, PictureData& out);
// The picture fitted to width x height as LoadPictureFitted makes it; on
// false, `trouble` says why in the words PictureTrouble gives.
bool DecodePictureFitted(const uint8_t* bytes, size_t size, int width, int height, int leastWidth,
                         int leastHeight, PictureData& out, std::string& trouble);

}  // namespace media
