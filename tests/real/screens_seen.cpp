#include "screens_seen.h"

#include <png.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "paths.h"

namespace real {

namespace {

int Red(uint32_t p) { return int(p >> 16 & 255); }
int Green(uint32_t p) { return int(p >> 8 & 255); }
int Blue(uint32_t p) { return int(p & 255); }

// A picture of the game's artwork as RGBA, 0xAARRGGBB.
struct Artwork {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

Artwork ReadArtwork(const std::string& name) {
    std::string path = SourcePath("assets/" + name);
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) throw std::runtime_error("cannot read " + path);
    image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB once read as little-endian words
    Artwork art;
    art.width = int(image.width);
    art.height = int(image.height);
    art.pixels.resize(size_t(art.width) * art.height);
    if (!png_image_finish_read(&image, nullptr, art.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        throw std::runtime_error("cannot decode " + path);
    }
    return art;
}

// `art` drawn at alpha 1 with its middle at (cx, cy) over `frame`.
void DrawOver(Capture& frame, const Artwork& art, int cx, int cy) {
    int left = cx - art.width / 2, top = cy - art.height / 2;
    for (int y = 0; y < art.height; y++) {
        for (int x = 0; x < art.width; x++) {
            int fx = left + x, fy = top + y;
            if (fx < 0 || fy < 0 || fx >= FrameWidth || fy >= FrameHeight) continue;
            uint32_t src = art.pixels[size_t(y) * art.width + x], &dst = frame.pixels[size_t(fy) * FrameWidth + fx];
            int a = int(src >> 24);
            auto mix = [a](int s, int d) { return (s * a + d * (255 - a) + 127) / 255; };
            dst = uint32_t(mix(Red(src), Red(dst))) << 16 | uint32_t(mix(Green(src), Green(dst))) << 8 |
                  uint32_t(mix(Blue(src), Blue(dst)));
        }
    }
}

Capture BlackFrame() {
    Capture frame;
    frame.pixels.assign(size_t(FrameWidth) * FrameHeight, 0);
    return frame;
}

// The splash as it stands waiting, without and with its prompt under it:
// "Press Space to go on", or where the switch is not the space bar alone
// "Press the switch to go on".
struct Splash {
    Capture bare, prompted, promptedSwitch;
};

Splash MakeSplash(const std::string& artwork) {
    Splash splash;
    splash.bare = BlackFrame();
    DrawOver(splash.bare, ReadArtwork(artwork), FrameWidth / 2, FrameHeight / 2);
    splash.prompted = splash.bare;
    splash.promptedSwitch = splash.bare;
    DrawOver(splash.prompted, ReadArtwork("press-a-key.png"), 320, 450);
    DrawOver(splash.promptedSwitch, ReadArtwork("press-the-switch.png"), 320, 450);
    return splash;
}

const Splash& FirstSplash() {
    static const Splash splash = MakeSplash("splash-screen.png");
    return splash;
}

// The second splash, "How to play", in each scanning style's words.
const std::vector<Splash>& SecondSplashes() {
    static const std::vector<Splash> splashes = {
        MakeSplash("splash-screen-2.png"), MakeSplash("splash-screen-2-step.png"),
        MakeSplash("splash-screen-2-two-switch.png"), MakeSplash("splash-screen-2-hold.png")};
    return splashes;
}

// The prompt's line runs below y = 430; above it the splash never changes
// once it has faded in.
constexpr int PromptLine = 430;
// As close as the real renderer's scaling to the screen lets a frame come.
constexpr double SameArtwork = 0.03;

bool ShowsSplash(const Capture& frame, const Splash& splash) {
    return Rmse(frame, splash.bare, 0, 0, FrameWidth, PromptLine) < SameArtwork;
}

bool PromptUnder(const Capture& frame, const Splash& splash) {
    // The prompt's own place, 384 x 32 about (320, 450).
    double with = std::min(Rmse(frame, splash.prompted, 128, 434, 512, 466),
                           Rmse(frame, splash.promptedSwitch, 128, 434, 512, 466));
    double without = Rmse(frame, splash.bare, 128, 434, 512, 466);
    return ShowsSplash(frame, splash) && with < 2 * SameArtwork && with < without / 2;
}

// The share (0 to 1) of the logo's yellow in the area.
double YellowShare(const Capture& frame, int x0, int y0, int x1, int y1) {
    long yellow = 0, all = 0;
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++) {
            uint32_t p = frame.At(x, y);
            all++;
            if (Red(p) > 191 && Green(p) > 140 && Blue(p) < 102) yellow++;
        }
    }
    return all ? double(yellow) / all : 0;
}

// The brightest channel in the area.
int Brightest(const Capture& frame, int x0, int y0, int x1, int y1) {
    int brightest = 0;
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++) {
            uint32_t p = frame.At(x, y);
            brightest = std::max({brightest, Red(p), Green(p), Blue(p)});
        }
    }
    return brightest;
}

// A stock picture decoded whole, 0xRRGGBB.
std::vector<uint32_t> ReadJpeg(const std::string& path, int& width, int& height) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw std::runtime_error("cannot open " + path);
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = int(info.output_width);
    height = int(info.output_height);
    std::vector<uint32_t> pixels(size_t(width) * height);
    std::vector<JSAMPLE> row(size_t(width) * 3);
    while (info.output_scanline < info.output_height) {
        int y = int(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (int x = 0; x < width; x++) {
            pixels[size_t(y) * width + x] =
                uint32_t(row[3 * x]) << 16 | uint32_t(row[3 * x + 1]) << 8 | uint32_t(row[3 * x + 2]);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return pixels;
}

// The picture made as small as the title's thumbnail (160 x 120, each pixel
// the mean of its part of the picture) and as large again as the title shows
// it (1.5 times, each thumbnail pixel repeated), placed about (460, 290).
Capture PreviewOf(const std::string& path) {
    int width = 0, height = 0;
    std::vector<uint32_t> picture = ReadJpeg(path, width, height);
    std::vector<uint32_t> thumbnail(160 * 120);
    for (int ty = 0; ty < 120; ty++) {
        for (int tx = 0; tx < 160; tx++) {
            int x0 = tx * width / 160, x1 = std::max(x0 + 1, (tx + 1) * width / 160);
            int y0 = ty * height / 120, y1 = std::max(y0 + 1, (ty + 1) * height / 120);
            long r = 0, g = 0, b = 0, n = 0;
            for (int y = y0; y < y1; y++) {
                for (int x = x0; x < x1; x++) {
                    uint32_t p = picture[size_t(y) * width + x];
                    r += Red(p), g += Green(p), b += Blue(p), n++;
                }
            }
            thumbnail[size_t(ty) * 160 + tx] = uint32_t(r / n) << 16 | uint32_t(g / n) << 8 | uint32_t(b / n);
        }
    }
    Capture preview = BlackFrame();
    for (int y = 0; y < 180; y++) {
        for (int x = 0; x < 240; x++) {
            preview.pixels[size_t(200 + y) * FrameWidth + 340 + x] = thumbnail[size_t(y * 2 / 3) * 160 + x * 2 / 3];
        }
    }
    return preview;
}

}  // namespace

bool ShowsFirstSplash(const Capture& frame) {
    return ShowsSplash(frame, FirstSplash());
}

bool ShowsSecondSplash(const Capture& frame) {
    for (const Splash& splash : SecondSplashes()) {
        if (ShowsSplash(frame, splash)) return true;
    }
    return false;
}

bool ShowsSplashPrompt(const Capture& frame) {
    if (PromptUnder(frame, FirstSplash())) return true;
    for (const Splash& splash : SecondSplashes()) {
        if (PromptUnder(frame, splash)) return true;
    }
    return false;
}

bool ShowsTitle(const Capture& frame) {
    // The logo's tiles fill most of a strip down the left edge, beside the
    // letters S; the strip at the right, past the logo's end, holds none.
    return YellowShare(frame, 20, 30, 70, 190) >= 0.30 && YellowShare(frame, 500, 10, 550, 180) <= 0.02;
}

int LitTitleEntry(const Capture& frame) {
    if (!ShowsTitle(frame)) return -1;
    // Each entry is 160 x 32 about (170, 320 + 40 * entry) once in place. A
    // faint one is white at 0.4 over the background: nowhere near white.
    int lit = -1;
    for (int entry = 0; entry < 3; entry++) {
        int white = 0;
        for (int y = 304 + 40 * entry; y < 336 + 40 * entry; y++) {
            for (int x = 90; x < 250; x++) {
                uint32_t p = frame.At(x, y);
                if (Red(p) > 220 && Green(p) > 220 && Blue(p) > 220) white++;
            }
        }
        if (white >= 100) {
            if (lit >= 0) return -1;
            lit = entry;
        }
    }
    return lit;
}

bool ShowsOptions(const Capture& frame) {
    // Rows 256 to 275: under the second row of pictures, above the grid
    // sizes' heading. The tint takes out all the red; a fade to black would
    // take out the green too.
    long green = 0, all = 0;
    for (int y = 256; y < 276; y++) {
        for (int x = 0; x < FrameWidth; x++) {
            uint32_t p = frame.At(x, y);
            if (Red(p) > 8) return false;
            green += Green(p);
            all++;
        }
    }
    return green / all >= 24;
}

namespace {

// The brightest grey in the middle half, each way, of every cell of an
// n x n board, row by row.
std::vector<int> CellMiddles(const Capture& frame, int n) {
    std::vector<int> brightest;
    int cellWidth = FrameWidth / n, cellHeight = FrameHeight / n;
    for (int row = 0; row < n; row++) {
        for (int column = 0; column < n; column++) {
            int x0 = column * cellWidth + cellWidth / 4, y0 = row * cellHeight + cellHeight / 4, most = 0;
            for (int y = y0; y < y0 + cellHeight / 2; y++) {
                for (int x = x0; x < x0 + cellWidth / 2; x++) {
                    uint32_t p = frame.At(x, y);
                    most = std::max(most, int(0.2126 * Red(p) + 0.7152 * Green(p) + 0.0722 * Blue(p)));
                }
            }
            brightest.push_back(most);
        }
    }
    return brightest;
}

std::vector<int> BlackCellList(const Capture& frame, int n) {
    std::vector<int> black, middles = CellMiddles(frame, n);
    for (int cell = 0; cell < n * n; cell++) {
        if (middles[cell] <= 8) black.push_back(cell);
    }
    return black;
}

}  // namespace

int BlackCells(const Capture& frame, int n) {
    return int(BlackCellList(frame, n).size());
}

bool ShowsBoard(const Capture& frame) {
    return ShowsBoardOf(frame, 4);
}

bool ShowsBoardOf(const Capture& frame, int n) {
    // Every other cell has its tile's number in its middle, green or red:
    // a screen fading in from black, dark all over, has none.
    std::vector<int> middles = CellMiddles(frame, n);
    int black = 0, numbered = 0;
    for (int most : middles) {
        if (most <= 8) black++;
        else if (most >= 40) numbered++;
    }
    return black == 1 && numbered == n * n - 1;
}

int GapCell(const Capture& frame, int n) {
    std::vector<int> black = BlackCellList(frame, n);
    return ShowsBoardOf(frame, n) ? black[0] : -1;
}

bool SettledBoard(const Capture& before, const Capture& after, int n) {
    int gap = GapCell(before, n);
    return gap >= 0 && GapCell(after, n) == gap && ShareDiffering(before, after, 25) < 0.1;
}

bool ShowsMessage(const Capture& frame) {
    // The text is one line about the frame's middle.
    return Brightest(frame, 160, 220, 480, 260) >= 250 && Brightest(frame, 0, 0, FrameWidth, 160) <= 8 &&
           Brightest(frame, 0, 320, FrameWidth, FrameHeight) <= 8;
}

std::string Describe(const Capture& frame) {
    std::string seen;
    auto add = [&seen](const std::string& what) { seen += (seen.empty() ? "" : ", ") + what; };
    if (ShowsFirstSplash(frame)) add("the first splash");
    if (ShowsSecondSplash(frame)) add("the second splash");
    if (ShowsSplashPrompt(frame)) add("a splash's prompt");
    if (ShowsTitle(frame)) add("the title, entry " + std::to_string(LitTitleEntry(frame)) + " lit");
    if (ShowsOptions(frame)) add("the options");
    if (ShowsBoard(frame)) add("a board, its gap in cell " + std::to_string(GapCell(frame)));
    for (int n : {5, 8, 10}) {
        if (ShowsBoardOf(frame, n)) {
            add("a " + std::to_string(n) + " x " + std::to_string(n) + " board, its gap in cell " +
                std::to_string(GapCell(frame, n)));
        }
    }
    if (ShowsMessage(frame)) add("the message");
    return seen.empty() ? "none of the game's screens" : seen;
}

double ShareDiffering(const Capture& a, const Capture& b, int tolerance, int x0, int y0, int x1, int y1) {
    long differing = 0, all = 0;
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++) {
            uint32_t p = a.At(x, y), q = b.At(x, y);
            all++;
            if (std::abs(Red(p) - Red(q)) > tolerance || std::abs(Green(p) - Green(q)) > tolerance ||
                std::abs(Blue(p) - Blue(q)) > tolerance)
                differing++;
        }
    }
    return all ? double(differing) / all : 0;
}

double Rmse(const Capture& a, const Capture& b, int x0, int y0, int x1, int y1) {
    double sum = 0;
    long all = 0;
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++) {
            uint32_t p = a.At(x, y), q = b.At(x, y);
            for (int d : {Red(p) - Red(q), Green(p) - Green(q), Blue(p) - Blue(q)}) sum += double(d) * d;
            all += 3;
        }
    }
    return all ? std::sqrt(sum / all) / 255 : 0;
}

int PreviewPicture(const Capture& frame, const std::string& imagesFolder, std::string& closeness) {
    // Inside the tile frame drawn round the preview.
    struct Distance {
        int number;
        double rmse;
    };
    std::vector<Distance> distances;
    closeness.clear();
    for (int number = 1; number <= 10; number++) {
        char name[32];
        std::snprintf(name, sizeof name, "/%02d.jpg", number);
        double d = Rmse(frame, PreviewOf(imagesFolder + name), 360, 220, 560, 360);
        distances.push_back({number, d});
        closeness += (number > 1 ? ", " : "") + std::to_string(number) + ": " + std::to_string(d);
    }
    std::sort(distances.begin(), distances.end(), [](const Distance& a, const Distance& b) { return a.rmse < b.rmse; });
    // The game's scaling is not this one, so even the right picture differs a
    // little; any other differs much more.
    if (distances[0].rmse < 0.15 && distances[0].rmse * 2 < distances[1].rmse) return distances[0].number;
    return 0;
}

}  // namespace real
