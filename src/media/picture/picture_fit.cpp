// Photographs made to fill a frame: read no larger than the frame needs,
// turned upright, cut to the frame's shape about their centre and scaled to
// its exact size. A camera's 48-megapixel picture so costs a few megabytes:
// libjpeg scales while it decodes (DCT scaling, picture_jpeg.cpp), and PNG
// rows are averaged down as they arrive (picture_fit_png.cpp), so no picture
// is ever held at its full size.
#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>
#include <string>
#include <vector>

#include "picture_decoding.h"
#include "system_internal.h"

namespace media {

FitOutcome CutFor(unsigned storedWidth, unsigned storedHeight, int orientation, int width, int height,
               int leastWidth, int leastHeight, FitCut& cut) {
    cut.storedWidth = storedWidth;
    cut.storedHeight = storedHeight;
    bool turned = TurnedOnItsSide(orientation);
    double uprightWidth = turned ? storedHeight : storedWidth;
    double uprightHeight = turned ? storedWidth : storedHeight;
    double partWidth = uprightWidth, partHeight = uprightHeight;
    if (uprightWidth * height > uprightHeight * width) {
        partWidth = uprightHeight * width / height;
    } else {
        partHeight = uprightWidth * height / width;
    }
    if (partWidth < leastWidth || partHeight < leastHeight) return FitOutcome::TooSmall;
    cut.orientation = orientation;
    cut.w = turned ? partHeight : partWidth;
    cut.h = turned ? partWidth : partHeight;
    cut.x = (storedWidth - cut.w) / 2;
    cut.y = (storedHeight - cut.h) / 2;
    cut.width = turned ? height : width;
    cut.height = turned ? width : height;
    return FitOutcome::Ok;
}

// ---- The orientation a camera recorded ---------------------------------------
// libjpeg and libpng hand over the Exif block but do not read it, so the one
// tag the game needs is found here by hand: Orientation (0x0112) in the first
// directory of the TIFF structure that the block holds.
int ExifOrientation(const uint8_t* tiff, size_t size) {
    if (!tiff || size < 8) return 1;
    bool little;
    if (tiff[0] == 'I' && tiff[1] == 'I') {
        little = true;
    } else if (tiff[0] == 'M' && tiff[1] == 'M') {
        little = false;
    } else {
        return 1;
    }
    auto u16 = [&](size_t at) -> unsigned {
        return little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1];
    };
    auto u32 = [&](size_t at) -> size_t { return little ? u16(at) | size_t(u16(at + 2)) << 16 : size_t(u16(at)) << 16 | u16(at + 2); };
    if (u16(2) != 42) return 1;
    size_t directory = u32(4);
    if (directory < 8 || directory > size - 2) return 1;
    unsigned entries = u16(directory);
    for (unsigned i = 0; i < entries; i++) {
        size_t entry = directory + 2 + size_t(i) * 12;
        if (entry + 12 > size) break;
        const unsigned tag = u16(entry), type = u16(entry + 2);
        if (tag == 0x0112 && type == 3 && u32(entry + 4) >= 1) {  // SHORT, at least one value
            unsigned value = u16(entry + 8);
            return value >= 1 && value <= 8 ? int(value) : 1;
        }
    }
    return 1;
}

}  // namespace media

namespace {

using media::FitCut;

std::string TooSmall(const FitCut& cut, int width, int height, int leastWidth, int leastHeight) {
    int divisor = std::gcd(width, height);
    return "is too small: " + std::to_string(cut.storedWidth) + " x " + std::to_string(cut.storedHeight) +
           " pixels, and its " + std::to_string(width / divisor) + ":" + std::to_string(height / divisor) +
           " middle part must be at least " + std::to_string(leastWidth) + " x " + std::to_string(leastHeight);
}

}  // namespace

namespace media {

bool DecodePictureFitted(const uint8_t* bytes, size_t size, int width, int height, int leastWidth,
                         int leastHeight, PictureData& out, std::string& trouble) {
    if (width <= 0 || height <= 0 || !SizeAllowed(unsigned(width), unsigned(height))) {
        trouble = CannotDecode;
        return false;
    }
    FitCut cut;
    ReducedPicture reduced;
    FitOutcome outcome = FitOutcome::Bad;
    if (IsJpeg(bytes, size)) {
        outcome = ReadJpegFitted(bytes, size, width, height, leastWidth, leastHeight, cut, reduced);
    } else if (IsPng(bytes, size)) {
        outcome = ReadPngFitted(bytes, size, width, height, leastWidth, leastHeight, cut, reduced);
    } else {
        trouble = NotAPicture;
        return false;
    }
    if (outcome != FitOutcome::Ok) {
        trouble = outcome == FitOutcome::TooSmall ? TooSmall(cut, width, height, leastWidth, leastHeight)
                                               : CannotDecode;
        return false;
    }
    try {
        PictureData scaled;
        ScaleCut(reduced, cut, scaled);
        if (cut.orientation == 1) {
            out = std::move(scaled);
        } else {
            TurnUpright(scaled, cut.orientation, out);
        }
    } catch (const std::bad_alloc&) {
        trouble = CannotDecode;
        return false;
    }
    return true;
}

}  // namespace media

Picture LoadPictureFitted(const char* url, int width, int height, int leastWidth, int leastHeight) {
    media::AnswerWhileLoading();
    std::vector<uint8_t> bytes;
    if (!media::ReadUrl(url, bytes)) {
        // A file that is simply not there needs no more words than "is missing."
        media::SetPictureTrouble(media::UrlFileIsAbsent(url) ? "" : media::CannotRead);
        return nullptr;
    }
    auto picture = std::make_unique<PictureData>();
    std::string trouble;
    if (!media::DecodePictureFitted(bytes.data(), bytes.size(), width, height, leastWidth, leastHeight, *picture,
                                    trouble)) {
        media::SetPictureTrouble(trouble);
        return nullptr;
    }
    picture->source = url;
    picture->fingerprint = media::Fingerprint(bytes.data(), bytes.size());
    media::SetPictureTrouble("");
    media::AnswerWhileLoading();
    return media::KeepPicture(std::move(picture));
}

uint64_t SourceFingerprint(Picture picture) {
    return picture ? picture->fingerprint : 0;
}
