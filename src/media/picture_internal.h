// Shared by the picture files of the media layer only: the caps every decoder
// holds to, libjpeg's error plumbing, and where decoded pictures are kept.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <memory>
#include <string>

#include <jpeglib.h>

#include "media.h"
#include "media_internal.h"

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

}  // namespace media
