// Any bytes at all, as a puzzle picture file could hold them, through the
// picture decoders and, when they decode, through the scaling that makes a
// thumbnail of every puzzle picture at start-up; and through the decoding
// that fits a photograph to the screen, as the game reads its pictures.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "checksums.h"

#include "media.h"
#include "picture_internal.h"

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
    // Fitted to the screen, and to a frame of another shape, whatever the
    // picture's size and recorded orientation: exactly that size, or nothing.
    const int frames[2][2] = {{640, 480}, {48, 160}};
    for (const auto& frame : frames) {
        PictureData fitted;
        std::string trouble;
        if (media::DecodePictureFitted(bytes.data(), bytes.size(), frame[0], frame[1], 1, 1, fitted, trouble)) {
            if (!Consistent(fitted) || fitted.width != frame[0] || fitted.height != frame[1]) std::abort();
        } else if (trouble.empty()) {
            std::abort();  // a refusal always says why
        }
    }
    PictureData picture;
    if (!media::DecodePicture(bytes.data(), bytes.size(), picture)) return 0;
    // A decoder that says yes must hand over exactly the pixels it describes:
    // everything after it trusts that.
    if (!Consistent(picture)) std::abort();
    if ((long long)picture.width * picture.height <= ScaleAtMost) {
        Picture thumbnail = ScalePicture(&picture, 160, 120);
        if (thumbnail && !Consistent(*thumbnail)) std::abort();
        FreePicture(thumbnail);  // null is ignored
    }
    return 0;
}
