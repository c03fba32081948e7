/*
 * Draws the numbered test pictures, reads drawings back as pixels, and runs the game headless for
 * the puzzle tests. Restart starts the harness on the shared picture folder and hooks each
 * presented frame; the hook stores requested frames in shots, then calls onFrame. NewGame and
 * Slide then put the board into a known state before play.
 */
#include "puzzle_fixture.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "drawing_state.h"
#include "fixtures.h"
#include "game_fixture.h"
#include "paths.h"
#include "puzzle.h"

// For example, picture 2 at (300, 100) gives red 120, green 60 and blue 70. Integer division makes
// red step once every three pixels, so neighbours can share a colour.
uint32_t PictureColour(int number, int x, int y) {
    uint32_t r = 20 + x / 3;        // 20 .. 233
    uint32_t g = 20 + y * 2 / 5;    // 20 .. 211
    uint32_t b = 40 + number * 15;  // 55 .. 190
    return (r << 16) | (g << 8) | b;
}

void WritePicture(const std::string& path, int number, int width, int height) {
    fixtures::Bytes rgb;
    rgb.reserve(size_t(width) * height * 3);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            uint32_t colour = PictureColour(number, x, y);
            rgb.insert(rgb.end(), {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)});
        }
    }
    fixtures::WritePng(path, width, height, 3, rgb);
}

void WritePictures(const std::string& folder) {
    std::filesystem::create_directories(folder + "/images");
    for (int number = 1; number <= 10; number++) {
        char name[32];
        std::snprintf(name, sizeof name, "/images/%02d.jpg", number);
        WritePicture(folder + name, number, 640, 480);
    }
}

const std::string& SharedPictureFolder() {
    static const std::string folder = [] {
        std::string made = MakeTempFolder("puzzle-pictures");
        WritePictures(made);
        return made;
    }();
    return folder;
}

// Overwrites the back buffer. The pixels are read before the final reset and clear, which would
// otherwise wipe them.
Capture ShootDrawing(const std::function<void()>& draw) {
    SetClipRect(0, 0, 640, 480);
    SetDrawOrigin(0, 0);
    ClearScreen();
    draw();
    Capture shot = ReadBackBuffer();
    ResetDrawingState();
    ClearScreen();
    return shot;
}

std::vector<char> TextMask(const std::string& text, int x, int y) {
    Capture shot = ShootDrawing([&] {
        SetDrawColor(255, 255, 255);
        SetDrawAlpha(1);
        SetDrawScale(2, 2);
        DrawString(text.c_str(), x, y);
    });
    std::vector<char> mask(640 * 480);
    // Any pixel that is not black counts as text, row by row, so (x, y) is at y * 640 + x.
    for (size_t i = 0; i < mask.size(); i++) mask[i] = shot.pixels[i] != 0;
    return mask;
}

int Red(uint32_t pixel) { return (pixel >> 16) & 255; }
int Green(uint32_t pixel) { return (pixel >> 8) & 255; }
int Blue(uint32_t pixel) { return pixel & 255; }

void PuzzleTest::SetUp() {
    harness::Options options;
    Restart(options);
}

// Drops earlier captures, frame requests and onFrame, so set those after calling this.
void PuzzleTest::Restart(harness::Options options) {
    if (options.programFolder.empty()) options.programFolder = SharedPictureFolder();
    if (started) harness::Stop();
    shots.clear();
    framesToCapture.clear();
    onFrame = nullptr;
    StartHeadlessGame(options);
    started = true;
    harness::OnPresent([this](int frame) {
        if (framesToCapture.count(frame)) shots[frame] = ReadBackBuffer();
        if (onFrame) onFrame(frame);
    });
}

void PuzzleTest::NewGame(int difficulty, int pictureIndex) {
    Chosen.Difficulty = difficulty;
    Chosen.PictureIndex = pictureIndex;
    SetUpGame();
}

// Overwrites Game.Direction at each step, so set the arrow afterwards. From the solved 4 x 4
// board, {0, 1} takes the gap from (3, 3) to (2, 2).
void PuzzleTest::Slide(const std::vector<int>& directions) {
    for (int direction : directions) {
        Game.Direction = direction;
        SlideIntoGap();
    }
}

void PuzzleTest::NewNearlySolvedGame() {
    NewGame(0);
    Slide({0});
    Game.Direction = DirectionLeft;
}

// Replaces any earlier request; shots already taken stay.
void PuzzleTest::CaptureFrames(const std::set<int>& frames) {
    framesToCapture = frames;
}
