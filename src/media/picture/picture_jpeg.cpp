// JPEG through libjpeg, by one decoder for every use: a photograph fitted to
// a frame, read no larger than the frame needs (libjpeg scales by M/8 while
// it decodes), or a whole picture at its own size, as it is stored. Damaged
// and hostile files are refused, never decoded for ever.
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

#include "picture_decoding.h"
#include "system_internal.h"

namespace {

using media::FitCut;
using media::FitOutcome;
using media::ReducedPicture;

// A progressive JPEG can be made of endless tiny scans that each cost a full
// pass over the picture; no real encoder writes anywhere near this many.
constexpr int MaxJpegScans = 1000;
// Nor this much work (scans times pixels): a large picture gets fewer scans,
// sixteen at the largest size allowed, so that a few hundred kilobytes
// claiming 64 megapixels in a thousand scans cannot keep the decoder busy for
// a minute. Real progressive files have about ten scans.
constexpr unsigned long long MaxJpegScanPixels = 1ull << 30;

// libjpeg reports fatal errors by calling error_exit, which must not return:
// JpegFail longjmps to `escape`, set by the decoding function, which
// therefore holds no object with a destructor (the jump would skip it).
struct JpegErrors {
    jpeg_error_mgr manager;  // first, so the library's pointer is also ours
    jmp_buf escape;
};

[[noreturn]] void JpegFail(j_common_ptr info) {
    longjmp(reinterpret_cast<JpegErrors*>(info->err)->escape, 1);
}

[[noreturn]] void JpegFail(jpeg_decompress_struct& info) {
    JpegFail(reinterpret_cast<j_common_ptr>(&info));
}

void JpegMessage(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    if (level >= 0) return;  // trace output
    errors->manager.num_warnings++;
    // On a short file libjpeg only warns and fills the rest of the picture
    // with grey; a picture with a missing part counts as undecodable. It is
    // given up at once: decoding the rest of a large one would take seconds
    // only to be thrown away.
    int code = errors->manager.msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) {
        JpegFail(info);
    }
}

void JpegQuiet(j_common_ptr) {}

void JpegProgress(j_common_ptr info) {
    if (!info->is_decompressor) return;
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    unsigned long long scans = static_cast<unsigned long long>(decompress->input_scan_number);
    unsigned long long pixels = static_cast<unsigned long long>(decompress->image_width) * decompress->image_height;
    if (scans > MaxJpegScans || scans * pixels > MaxJpegScanPixels) JpegFail(info);
    media::AnswerWhileDecoding();
}

// Errors that end the decoding, warnings about missing data treated as
// errors, the caps on progressive scans; nothing printed.
void PrepareJpeg(jpeg_decompress_struct& info, JpegErrors& errors, jpeg_progress_mgr& progress) {
    std::memset(&info, 0, sizeof info);
    std::memset(&progress, 0, sizeof progress);
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegFail;
    errors.manager.emit_message = JpegMessage;
    errors.manager.output_message = JpegQuiet;
    progress.progress_monitor = JpegProgress;
}

// Grey stays grey; YCbCr and RGB become RGB, and so do CMYK and YCCK
// (printing and scanning software writes them), which libjpeg gives as CMYK
// and ConvertCmykRow turns into RGB. Anything else fails.
int JpegChannels(jpeg_decompress_struct& info) {
    if (info.num_components == 1) {
        info.out_color_space = JCS_GRAYSCALE;
        return 1;
    }
    if (info.num_components == 3 && (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB)) {
        info.out_color_space = JCS_RGB;
        return 3;
    }
    if (info.num_components == 4 && (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)) {
        info.out_color_space = JCS_CMYK;
        return 3;
    }
    JpegFail(info);  // the unknown
}

// libjpeg has no CMYK to RGB conversion of its own. Files with Adobe's
// marker, which is nearly all of them, store each ink inverted (255 is no
// ink); the rare others store it plainly. Without a colour profile, the
// plain product of what each ink and the black let through is as close as
// a game's photo needs.
void ConvertCmykRow(const uint8_t* cmyk, uint8_t* rgb, size_t width, bool inverted) {
    for (size_t x = 0; x < width; x++, cmyk += 4, rgb += 3) {
        int k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int c = 0; c < 3; c++) {
            int through = inverted ? cmyk[c] : 255 - cmyk[c];
            rgb[c] = static_cast<uint8_t>((through * k + 127) / 255);
        }
    }
}

// The orientation a camera recorded in the Exif block of an APP1 marker; 1
// when there is none.
int RecordedOrientation(jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length > 6 &&
            std::memcmp(marker->data, "Exif\0\0", 6) == 0) {
            return media::ExifOrientation(marker->data + 6, marker->data_length - 6);
        }
    }
    return 1;
}

// Whether libjpeg can decode it in one pass, holding a few rows at a time
// at the reduced size: one scan of every component, as cameras and phones
// write. A progressive file, or one of several scans, is held whole in
// libjpeg's coefficients (two bytes a sample) until its last scan, so only
// the sizes allowed for a whole picture bound it.
bool DecodedInOnePass(const jpeg_decompress_struct& info) {
    return !info.progressive_mode && info.comps_in_scan == info.num_components &&
           media::FittedSizeAllowed(info.image_width, info.image_height);
}

// A frame to fit the photograph to.
struct Frame {
    int width, height, leastWidth, leastHeight;
};

// The one decoder. Given a frame, it reads the photograph's orientation and
// cuts it for the frame, and decodes at the smallest M/8 that leaves the cut
// at least the size it is scaled to, which costs the least. Without one it
// decodes the whole picture at 8/8, its own size, as stored: the cut is all
// of it and its orientation is left alone.
FitOutcome ReadJpeg(const uint8_t* bytes, size_t size, const Frame* frame, FitCut& cut, ReducedPicture& out) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    PrepareJpeg(info, errors, progress);
    // Changed after setjmp and read after the longjmp comes back to it: only
    // a volatile local is sure to keep such a change across the jump (any
    // other may sit in a register that setjmp saved before it), so this one
    // must stay volatile.
    volatile FitOutcome tooSmall = FitOutcome::Bad;
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        return tooSmall;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    if (frame) jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);  // Exif lives in APP1
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) JpegFail(info);
    int channels = JpegChannels(info);
    if (!media::SizeAllowed(info.image_width, info.image_height) && !(frame && DecodedInOnePass(info)))
        JpegFail(info);

    const Frame whole = {int(info.image_width), int(info.image_height), 1, 1};
    const Frame& fit = frame ? *frame : whole;
    int orientation = frame ? RecordedOrientation(info) : 1;
    if (media::CutFor(info.image_width, info.image_height, orientation, fit.width, fit.height, fit.leastWidth,
                      fit.leastHeight, cut) != FitOutcome::Ok) {
        tooSmall = FitOutcome::TooSmall;
        JpegFail(info);
    }
    info.scale_denom = 8;
    for (unsigned eighths = frame ? 1 : 8; eighths <= 8; eighths++) {
        info.scale_num = eighths;
        jpeg_calc_output_dimensions(&info);
        double scaleX = double(info.output_width) / info.image_width;
        double scaleY = double(info.output_height) / info.image_height;
        if (cut.w * scaleX >= cut.width && cut.h * scaleY >= cut.height) break;
    }
    jpeg_start_decompress(&info);
    const bool cmyk = info.out_color_space == JCS_CMYK;
    if (info.output_components != (cmyk ? 4 : channels) ||
        !media::AllocatePixels(out.pixels, info.output_width, info.output_height, channels)) {
        JpegFail(info);
    }
    out.scaleX = double(info.output_width) / info.image_width;
    out.scaleY = double(info.output_height) / info.image_height;
    const size_t stride = size_t(info.output_width) * channels;
    // A CMYK row goes through a row of its own on the way to RGB; allocated
    // by libjpeg in its image pool, so a failure frees it with the rest.
    JSAMPARRAY inks = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                       info.output_width * 4, 1)
                           : nullptr;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.pixels.pixels.data() + stride * info.output_scanline;
        if (jpeg_read_scanlines(&info, cmyk ? inks : &row, 1) != 1) JpegFail(info);
        if (cmyk) ConvertCmykRow(inks[0], row, info.output_width, info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return FitOutcome::Ok;
}

}  // namespace

namespace media {

FitOutcome ReadJpegFitted(const uint8_t* bytes, size_t size, int width, int height, int leastWidth,
                          int leastHeight, FitCut& cut, ReducedPicture& out) {
    const Frame frame = {width, height, leastWidth, leastHeight};
    return ReadJpeg(bytes, size, &frame, cut, out);
}

bool ReadJpegAsStored(const uint8_t* bytes, size_t size, PictureData& out) {
    FitCut cut;
    ReducedPicture whole;
    if (ReadJpeg(bytes, size, nullptr, cut, whole) != FitOutcome::Ok) return false;
    out = std::move(whole.pixels);  // all of it at its own size: nothing to cut or scale
    return true;
}

}  // namespace media
