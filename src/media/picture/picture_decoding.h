// Between the picture files only: the caps every decoder holds to, handing
// pictures to the game, the decoders, and the steps of fitting a photograph
// to a frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "media.h"
#include "picture_internal.h"

namespace media {

// Far beyond any picture the game shows; a header claiming more is refused
// before anything is allocated for it. A picture decoded whole is held
// whole, so these bound its memory.
constexpr unsigned MaxSide = 16384;
constexpr unsigned long long MaxPixels = 64ull << 20;
// A photograph fitted to a frame is never held whole (it is reduced while it
// is decoded, see picture_fit.cpp), so it may be far larger: what today's
// phones write (108 megapixels, panoramas) and any side JPEG can hold. Its
// file is still bounded by the cap on files read.
constexpr unsigned FittedMaxSide = 65535;
constexpr unsigned long long FittedMaxPixels = 200'000'000;

bool SizeAllowed(unsigned long long width, unsigned long long height);
bool FittedSizeAllowed(unsigned long long width, unsigned long long height);
// Called from inside the decoders' setjmp regions, so it lets no exception out.
bool AllocatePixels(PictureData& out, unsigned width, unsigned height, int channels) noexcept;
// Hands a decoded picture to the program; it stays until FreePicture.
Picture KeepPicture(std::unique_ptr<PictureData> picture);

bool IsPng(const uint8_t* bytes, size_t size);
bool IsJpeg(const uint8_t* bytes, size_t size);

// What PictureTrouble() tells after a picture was refused.
constexpr const char* CannotRead = "cannot be opened or read";
constexpr const char* NotAPicture = "is not a PNG or JPEG picture";
constexpr const char* CannotDecode = "is damaged or of a kind that cannot be decoded";
void SetPictureTrouble(const std::string& why);

// ---- Photographs fitted to a frame -------------------------------------------

// The part of the stored picture that becomes the frame, before it is turned
// upright: (x, y, w, h) in stored pixels, and the size (width x height) it is
// scaled to, which turning then makes the frame's.
struct FitCut {
    unsigned storedWidth = 0, storedHeight = 0;
    int orientation = 1;  // as cameras record it: 1 upright, 2 to 8 mirrored and turned
    double x = 0, y = 0, w = 0, h = 0;
    int width = 0, height = 0;
};

enum class FitOutcome { Ok, TooSmall, Bad };

// Stored on its side: the stored rows are the upright picture's columns.
inline bool TurnedOnItsSide(int orientation) {
    return orientation >= 5;
}

// The largest part of the picture, upright, with the frame's shape, about its
// centre. Too small when that part is narrower or lower than the least.
FitOutcome CutFor(unsigned storedWidth, unsigned storedHeight, int orientation, int width, int height,
                  int leastWidth, int leastHeight, FitCut& cut);
// The Orientation tag (1 to 8) of the TIFF structure an Exif block holds; 1
// when there is none.
int ExifOrientation(const uint8_t* tiff, size_t size);

// A decoder's output: `pixels` hold the stored picture from (left, top) on,
// at `scaleX` x `scaleY` decoded pixels per stored pixel.
struct ReducedPicture {
    PictureData pixels;
    double left = 0, top = 0, scaleX = 1, scaleY = 1;
};

// The decoders of photographs fitted to a frame (picture_jpeg.cpp,
// picture_fit_png.cpp).
FitOutcome ReadJpegFitted(const uint8_t* bytes, size_t size, int width, int height, int leastWidth,
                          int leastHeight, FitCut& cut, ReducedPicture& out);
FitOutcome ReadPngFitted(const uint8_t* bytes, size_t size, int width, int height, int leastWidth,
                         int leastHeight, FitCut& cut, ReducedPicture& out);
// The whole of a JPEG at its own size, as stored, by the same decoder.
bool ReadJpegAsStored(const uint8_t* bytes, size_t size, PictureData& out);

// The cut, in the reduced picture's pixels, scaled to cut.width x cut.height.
void ScaleCut(const ReducedPicture& in, const FitCut& cut, PictureData& out);
// The scaled cut turned upright as the orientation says.
void TurnUpright(const PictureData& in, int orientation, PictureData& out);

}  // namespace media
