// Pure black in a puzzle picture: the thumbnail and the tiles are loaded
// without masking and show it black; the whole picture is masked, so on the
// completion screen the board shows through it while the picture fades in,
// and the cleared screen afterwards.
#include <cstdint>
#include <filesystem>
#include <string>

#include "drawing_state.h"
#include "fixtures.h"
#include "front_script.h"
#include "paths.h"
#include "puzzle.h"
#include "puzzle_fixture.h"
#include "screens.h"

namespace {

using BlackPixels = PuzzleTest;

// The black part of picture 1: the cell of tile 13 at 4 x 4, bottom left,
// clear of the banner and the time panel on the completion screen.
constexpr int BlackX0 = 0, BlackY0 = 360, BlackX1 = 160, BlackY1 = 480;

// Picture 1 with that cell pure black, the rest as the other pictures; PNG
// under the .jpg name, so the black stays exactly (0, 0, 0).
std::string FolderWithABlackCell() {
    std::string folder = MakeTempFolder("black-pixels");
    WritePictures(folder);
    fixtures::Bytes rgb;
    for (int y = 0; y < 480; y++) {
        for (int x = 0; x < 640; x++) {
            bool black = x >= BlackX0 && x < BlackX1 && y >= BlackY0 && y < BlackY1;
            uint32_t colour = black ? 0 : PictureColour(1, x, y);
            rgb.insert(rgb.end(), {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)});
        }
    }
    fixtures::WritePng(folder + "/images/01.jpg", 640, 480, 3, rgb);
    return folder;
}

// Pixels of `shot` in [x0, x1) x [y0, y1) that are not black.
int NotBlack(const Capture& shot, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++) count += shot.At(x, y) != 0;
    }
    return count;
}

int Differing(const Capture& a, const Capture& b, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++) count += a.At(x, y) != b.At(x, y);
    }
    return count;
}

TEST_F(BlackPixels, BlackInThumbnailAndTilesTransparentInTheWholePicture) {
    harness::Options options;
    options.programFolder = FolderWithABlackCell();
    Restart(options);

    // The title's preview at full alpha, as from title frame 250 on (the
    // counter is put there after the first title frame): the thumbnail at
    // 1.5 times over the turning background. The black cell is its
    // bottom-left 40 x 30, on screen x 340..400, y 335..380; inside the
    // border and clear of the grid-size label, it must hide the background.
    Chosen.PictureIndex = 0;
    const int firstTitleFrame = harness::PresentedFrames() + IntroFrames;
    const int preview = firstTitleFrame + 1;
    CaptureFrames({preview});
    onFrame = [&](int frame) {
        if (frame == firstTitleFrame) Front.TitleCounter = -300 + 2 * 259;
        if (frame == preview) throw StopRun{};
    };
    try {
        TitleIntro();
        TitleScreen();
    } catch (const StopRun&) {
    }
    onFrame = nullptr;
    ResetDrawingState();
    ClearScreen();
    ASSERT_TRUE(shots.count(preview));
    EXPECT_EQ(NotBlack(shots[preview], 346, 341, 392, 370), 0) << "the thumbnail lets the background through";

    // A game on picture 2 leaves its board in the board's layer; the next
    // game, on picture 1, draws every cell anew over it. A tile that let its
    // black through would show picture 2 there.
    NewGame(0, 1);
    WipeTitleToGame();
    NewGame(0, 0);
    const int wipeEnd = harness::PresentedFrames() + WipeFrames - 1;
    CaptureFrames({wipeEnd});
    WipeTitleToGame();
    ASSERT_TRUE(shots.count(wipeEnd));
    // Inside the cell, clear of its frame's border and its number (x 64..96,
    // y 406..438, shadow 2 pixels further).
    EXPECT_EQ(NotBlack(shots[wipeEnd], 6, 366, 60, 404), 0) << "the tile lets the board behind through";

    // The completion screen, from its first frame (c = 0), at c = 50 during
    // the fade and at c = 150 after it.
    const int start = harness::PresentedFrames();
    CaptureFrames({start, start + 50, start + 150});
    onFrame = [&](int frame) {
        if (frame == start + 150) throw StopRun{};
    };
    try {
        CompletionScreen();
    } catch (const StopRun&) {
    }
    onFrame = nullptr;
    const Capture& board = shots.at(start);
    const Capture& fading = shots.at(start + 50);
    const Capture& after = shots.at(start + 150);

    // During the fade the board shows unchanged through the black: its number
    // and the glow of its frame as bright as on the board alone...
    EXPECT_GT(NotBlack(board, 62, 404, 100, 442), 0) << "no number on the tile";
    EXPECT_EQ(Differing(board, fading, BlackX0, BlackY0 + 2, BlackX1 - 2, BlackY1), 0)
        << "the picture's black covers the board";
    // ... while the piece missing from the board, in the gap's black cell,
    // is half faded in.
    EXPECT_GT(Differing(board, fading, 482, 362, 638, 478), 156 * 116 * 9 / 10);
    // Afterwards only the picture is drawn, and its black shows the black
    // screen: the number is gone.
    EXPECT_EQ(NotBlack(after, BlackX0, BlackY0 + 2, BlackX1 - 2, BlackY1), 0);
    std::filesystem::remove_all(options.programFolder);
}

}  // namespace
