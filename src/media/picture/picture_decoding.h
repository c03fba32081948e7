// Between the picture files only: the caps every decoder holds to, libjpeg's
// error plumbing, handing pictures to the game, and the steps of fitting a
// photograph to a frame.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <memory>
#include <string>

#include <jpeglib.h>

#include "media.h"
#include "picture_internal.h"

namespace media {

// Far beyond any picture the game shows; a header claiming more is refused
// before anything is allocated for it.
constexpr unsigned MaxSide = 16384;
constexpr unsigned long long MaxPixels = 64ull << 20;

bool SizeAllowed(unsigned long long width, unsigned long long height);
// Called from inside the JPEG decoder's setjmp region, so it lets no exception out.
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

// libjpeg reports fatal errors by calling error_exit, which must not return:
// JpegFail longjmps to `escape`, set by the decoding function, which
// therefore holds no object with a destructor (the jump would skip it).
struct JpegErrors {
    jpeg_error_mgr manager;  // first, so the library's pointer is also ours
    jmp_buf escape;
};
[[noreturn]] void JpegFail(j_common_ptr info);
// Errors that end the decoding, warnings about missing data treated as
// errors, the caps on progressive scans; nothing printed.
void PrepareJpeg(jpeg_decompress_struct& info, JpegErrors& errors, jpeg_progress_mgr& progress);
// Grey stays grey, YCbCr and RGB become RGB; anything else fails.
int JpegChannels(jpeg_decompress_struct& info);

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

FitOutcome ReadPngFitted(const uint8_t* bytes, size_t size, int width, int height, int leastWidth,
                         int leastHeight, FitCut& cut, ReducedPicture& out);
// The cut, in the reduced picture's pixels, scaled to cut.width x cut.height.
void ScaleCut(const ReducedPicture& in, const FitCut& cut, PictureData& out);
// The scaled cut turned upright as the orientation says.
void TurnUpright(const PictureData& in, int orientation, PictureData& out);

}  // namespace media
