// Any bytes at all, as a puzzle picture file could hold them, through the
// picture decoders and, when they decode, through the scaling that makes a
// thumbnail of every puzzle picture at start-up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "checksums.h"

#include "media.h"
#include "media_internal.h"

namespace {

// Scaling is the same work for every picture; the huge ones the decoders
// accept (up to 64 megapixels) would only slow the search down.
constexpr long long ScaleAtMost = 4 << 20;

bool Consistent(const PictureData& picture) {
    return picture.width > 0 && picture.height > 0 &&
           (picture.channels == 1 || picture.channels == 3 || picture.channels == 4) &&
           picture.pixels.size() == size_t(picture.width) * size_t(picture.height) * size_t(picture.channels);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    checksums::SetPng(bytes.data(), bytes.size());
    PictureData picture;
    if (!media::DecodePicture(bytes.data(), bytes.size(), picture)) return 0;
    // A decoder that says yes must hand over exactly the pixels it describes:
    // everything after it trusts that.
    if (!Consistent(picture)) std::abort();
    if ((long long)picture.width * picture.height <= ScaleAtMost) {
        Picture thumbnail = ScalePicture(&picture, 160, 120);
        if (thumbnail && !Consistent(*thumbnail)) std::abort();
    }
    media::ResetPictures();  // what ScalePicture kept
    return 0;
}
