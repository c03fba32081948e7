// A player's own photograph on the board: whatever its size, shape and
// recorded orientation, the solved board that the wipe into a game uncovers
// is that photograph upright, cut to 4:3 about its middle and fitted to the
// screen, so the tiles form it.
#include <cmath>
#include <filesystem>
#include <string>

#include "colour.h"
#include "fixtures.h"
#include "paths.h"
#include "photos.h"
#include "puzzle.h"
#include "puzzle_fixture.h"
#include "screens.h"

namespace {

using fixtures::Bytes;

bool Near(uint32_t pixel, Rgb c, int tolerance) {
    return std::abs(Red(pixel) - c.r) <= tolerance && std::abs(Green(pixel) - c.g) <= tolerance &&
           std::abs(Blue(pixel) - c.b) <= tolerance;
}

const Rgb Sky = {60, 120, 230}, Grass = {40, 170, 60}, Sun = {240, 40, 30}, Stone = {200, 200, 190};

// A phone held upright stores its picture on its side (800 x 600 here) and
// records orientation 6: turn a quarter clockwise to see it. As stored, the
// sky is the left part and the sun at the sky's top end; upright, the sky
// is the top and the sun in its right corner.
Bytes PhonePhoto() {
    Bytes pixels = photos::Pixels(800, 600, 3, [](int x, int y, uint8_t* p) {
        Rgb c = x < 300 ? (y < 150 ? Sun : Sky) : Grass;
        p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b);
    });
    return photos::JpegWithOrientation(fixtures::JpegBytes(800, 600, 3, pixels, 95), 6);
}

// A wide view: red and blue thirds at the ends, which the 4:3 middle leaves
// out, and a stone-coloured middle with grass along its bottom.
Bytes Panorama() {
    Bytes pixels = photos::Pixels(1600, 400, 3, [](int x, int y, uint8_t* p) {
        Rgb c = x < 500 ? Sun : x >= 1100 ? Sky : y >= 300 ? Grass : Stone;
        p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b);
    });
    return fixtures::PngBytes(1600, 400, 3, pixels);
}

// The smallest picture taken, in four coloured quarters.
Bytes Smallest() {
    Bytes pixels = photos::Pixels(320, 240, 3, [](int x, int y, uint8_t* p) {
        Rgb c = x < 160 ? (y < 120 ? Sun : Sky) : (y < 120 ? Grass : Stone);
        p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b);
    });
    return fixtures::JpegBytes(320, 240, 3, pixels, 95);
}

// Larger than the screen, with alpha growing from left to right: the board
// shows it over black.
Bytes WithAlpha() {
    Bytes pixels = photos::Pixels(960, 720, 4, [](int x, int y, uint8_t* p) {
        p[0] = 230, p[1] = uint8_t(y * 255 / 719), p[2] = 40, p[3] = uint8_t(x * 255 / 959);
    });
    return photos::Png(960, 720, 4, pixels, false);
}

struct Marker {
    int x, y;
    Rgb colour;
};

struct Case {
    const char* what;
    Bytes (*make)();
    Marker markers[3];  // board pixels that only the fitted picture shows so
};

// Named in test listings by its name rather than by its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class FittedBoard : public PuzzleTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FittedBoard, TheWipeIntoAGameUncoversThePhotographFittedToTheBoard) {
    const Case& c = GetParam();
    std::string folder = MakeTempFolder("fitted-board");
    WritePictures(folder);
    std::string path = folder + "/images/05.jpg";
    fixtures::WriteFile(path, c.make());
    harness::Options options;
    options.programFolder = folder;
    Restart(options);
    NewGame(0, 4);
    Capture last;
    int step = 0;
    onFrame = [&](int) {
        if (++step == 21) last = ReadBackBuffer();
    };
    WipeTitleToGame();
    onFrame = nullptr;
    ASSERT_EQ(step, 21);

    // What the board should show: the picture as the game fits it, over black.
    Picture fitted = LoadPictureFitted(path.c_str(), 640, 480, 320, 240);
    std::filesystem::remove_all(folder);
    ASSERT_NE(fitted, nullptr) << PictureTrouble();
    const int channels = harness::PictureChannels(fitted);
    const uint8_t* pixels = harness::PicturePixels(fitted);
    int differing = 0;
    for (int y = 0; y < 480; y += 3) {
        for (int x = 0; x < 640; x += 3) {
            int dx = x % 160, dy = y % 120;
            if (dx < 3 || dx > 156 || dy < 3 || dy > 116) continue;    // the tile frames
            if (dx >= 60 && dx < 100 && dy >= 40 && dy < 85) continue;  // the numbers
            const uint8_t* p = pixels + (size_t(y) * 640 + x) * channels;
            int alpha = channels == 4 ? p[3] : 255;
            Rgb want = x >= 480 && y >= 360 ? Rgb{0, 0, 0}  // the gap
                                               : Rgb{p[0] * alpha / 255, p[1] * alpha / 255, p[2] * alpha / 255};
            if (!Near(last.At(x, y), want, channels == 4 ? 2 : 0)) differing++;
        }
    }
    EXPECT_EQ(differing, 0) << "board pixels that are not the fitted picture's";
    for (const Marker& marker : c.markers) {
        EXPECT_TRUE(Near(last.At(marker.x, marker.y), marker.colour, 12))
            << "at " << marker.x << ", " << marker.y << " the board shows " << std::hex << last.At(marker.x, marker.y);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Photographs, FittedBoard,
    ::testing::Values(
        // Upright the sky is the top 300 of 800 rows; the 4:3 middle (rows
        // 175 to 625) shows its lower part over the top 133 of 480 rows.
        Case{"PhoneOnItsSide", PhonePhoto, {{20, 30, Sky}, {600, 30, Sun}, {330, 300, Grass}}},
        // Squeezed whole, the ends would fill the left and right thirds.
        Case{"Panorama1600x400", Panorama, {{20, 200, Stone}, {620, 200, Stone}, {330, 450, Grass}}},
        Case{"Smallest320x240", Smallest, {{20, 20, Sun}, {620, 20, Grass}, {20, 460, Sky}}},
        Case{"PngWithAlpha", WithAlpha, {{5, 200, {0, 0, 0}}, {635, 20, {229, 6, 40}}, {330, 250, {119, 69, 21}}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace
