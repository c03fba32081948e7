// What the puzzle's tests share: pictures whose every pixel tells where it
// came from, the real program started headless on them, and frames read
// back as pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frames.h"
#include "harness_fixture.h"
#include "media_harness.h"

// ---- Pictures that tell where each pixel came from ----
// Red grows with x, green with y, and blue names the picture (1..10). No
// pixel is pure black, pure red or pure green, so masking leaves every pixel
// opaque and the tile numbers stand out.
uint32_t PictureColour(int number, int x, int y);
// Writes images/01.jpg .. images/10.jpg (PNG inside: read by content, and
// lossless) into `folder`, 640 x 480 unless told otherwise for one number.
void WritePictures(const std::string& folder);
void WritePicture(const std::string& path, int number, int width, int height);
// A folder with the ten pictures, made once per test program.
const std::string& SharedPictureFolder();

// ---- Frames as pixels ----
// Clears the screen, lets `draw` draw, and returns what it drew, without
// presenting anything.
Capture ShootDrawing(const std::function<void()>& draw);
// Text at scale 2 drawn white on black by the platform's own font: the
// shape that the game's text should take at that place.
std::vector<char> TextMask(const std::string& text, int x, int y);

int Red(uint32_t pixel);
int Green(uint32_t pixel);
int Blue(uint32_t pixel);

// ---- The game on the test pictures ----
class PuzzleTest : public HarnessTest {
protected:
    // Starts the real program on the shared pictures; a test that needs
    // other options starts it again with Restart.
    void SetUp() override;
    void Restart(harness::Options options);
    // A game set up at this grid size (Difficulty) and picture (PictureIndex).
    void NewGame(int difficulty, int pictureIndex = 0);
    // Gap moves made on the board directly, as set-up for a test.
    void Slide(const std::vector<int>& directions);
    // A 4 x 4 game with the gap moved one step left of its corner, to
    // (2, 3), and the arrow pointing left at the tile in (1, 3): left, up and
    // right are open, and one move right solves it.
    void NewNearlySolvedGame();
    // Captures the frames with these harness numbers while the game runs,
    // into `shots`.
    void CaptureFrames(const std::set<int>& frames);
    std::map<int, Capture> shots;
    // Called at every presented frame, after any capture; a test sets it
    // for one run and clears it before the things it refers to are gone.
    std::function<void(int frame)> onFrame;

private:
    bool started = false;
    std::set<int> framesToCapture;
};
