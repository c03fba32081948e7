// What the game's screens recognisers of the real program's test library
// see in screenshots, for tests that drive the game where that library
// cannot reach it (the web page in a browser):
//
//   frame_seen [--images FOLDER] SHOT.png...
//
// For each 640 x 480 PNG a line of words: first-splash, second-splash,
// prompt, title, lit=N (the lit title entry), preview=N (with --images: which
// of the folder's ten pictures the title's preview shows, 0 for none of
// them), options, board, gap=N (the board's gap cell), message; then " | "
// and the same in plain words.
// Exits 1 when a file cannot be read as a 640 x 480 PNG.
#include <png.h>

#include <cstdio>
#include <string>

#include "frames.h"
#include "screens_seen.h"

using namespace real;

namespace {

// libpng's simplified reader: the shot as 0xRRGGBB pixels.
bool ReadShot(const char* path, Capture& frame) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return false;
    image.format = PNG_FORMAT_RGB;
    if (image.width != FrameWidth || image.height != FrameHeight) {
        png_image_free(&image);
        return false;
    }
    std::string rgb(PNG_IMAGE_SIZE(image), '\0');
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
    frame.pixels.resize(FrameWidth * FrameHeight);
    for (size_t i = 0; i < frame.pixels.size(); i++) {
        auto byte = [&](int c) { return uint32_t(static_cast<unsigned char>(rgb[i * 3 + c])); };
        frame.pixels[i] = byte(0) << 16 | byte(1) << 8 | byte(2);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    int first = 1;
    std::string images;
    if (argc > 2 && std::string(argv[1]) == "--images") {
        images = argv[2];
        first = 3;
    }
    for (int i = first; i < argc; i++) {
        Capture frame;
        if (!ReadShot(argv[i], frame)) {
            std::printf("unreadable | %s is no 640 x 480 PNG\n", argv[i]);
            status = 1;
            continue;
        }
        std::string words;
        auto add = [&words](const std::string& word) { words += (words.empty() ? "" : " ") + word; };
        if (ShowsFirstSplash(frame)) add("first-splash");
        if (ShowsSecondSplash(frame)) add("second-splash");
        if (ShowsSplashPrompt(frame)) add("prompt");
        if (ShowsTitle(frame)) add("title lit=" + std::to_string(LitTitleEntry(frame)));
        std::string closeness;
        if (ShowsTitle(frame) && !images.empty()) add("preview=" + std::to_string(PreviewPicture(frame, images, closeness)));
        if (ShowsOptions(frame)) add("options");
        if (ShowsBoard(frame)) add("board gap=" + std::to_string(GapCell(frame)));
        if (ShowsMessage(frame)) add("message");
        std::printf("%s | %s\n", words.c_str(), Describe(frame).c_str());
    }
    return status;
}
