// The board model: the edge rule, slides, and the set-up of a game.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "paths.h"
#include "puzzle.h"
#include "puzzle_fixture.h"

namespace {

using BoardTest = PuzzleTest;

void ExpectPermutationWithGapInPlace(const std::string& where) {
    int n = Game.GridSize;
    ASSERT_EQ(static_cast<int>(Game.Board.size()), n) << where;
    std::vector<int> seen(Game.TileCount, 0);
    for (int x = 0; x < n; x++) {
        ASSERT_EQ(static_cast<int>(Game.Board[x].size()), n) << where;
        for (int y = 0; y < n; y++) {
            int value = Game.Board[x][y];
            ASSERT_TRUE(value >= 0 && value < Game.TileCount) << where << ": " << value;
            seen[value] += 1;
        }
    }
    for (int value = 0; value < Game.TileCount; value++) EXPECT_EQ(seen[value], 1) << where << ": " << value;
    EXPECT_EQ(Game.Board[Game.GapX][Game.GapY], Game.TileCount - 1) << where;
}

struct EdgeCase {
    int difficulty;
    int gapX, gapY;
    int direction;
    int expected;
};

// Corners need up to two turns, edges one, the inside none; the rows near
// the far edges (n - 2) are inside and must not be mistaken for edges.
const EdgeCase EdgeCases[] = {
    // top-left corner
    {0, 0, 0, 0, 2}, {0, 0, 0, 1, 2}, {0, 0, 0, 2, 2}, {0, 0, 0, 3, 3},
    // top-right corner
    {0, 3, 0, 0, 0}, {0, 3, 0, 1, 3}, {0, 3, 0, 2, 3}, {0, 3, 0, 3, 3},
    // bottom-right corner
    {0, 3, 3, 0, 0}, {0, 3, 3, 1, 1}, {0, 3, 3, 2, 0}, {0, 3, 3, 3, 0},
    // bottom-left corner
    {0, 0, 3, 0, 1}, {0, 0, 3, 1, 1}, {0, 0, 3, 2, 2}, {0, 0, 3, 3, 1},
    // left edge
    {0, 0, 1, 0, 1}, {0, 0, 1, 1, 1}, {0, 0, 1, 2, 2}, {0, 0, 1, 3, 3},
    // top edge
    {0, 2, 0, 0, 0}, {0, 2, 0, 1, 2}, {0, 2, 0, 2, 2}, {0, 2, 0, 3, 3},
    // right edge
    {0, 3, 2, 0, 0}, {0, 3, 2, 1, 1}, {0, 3, 2, 2, 3}, {0, 3, 2, 3, 3},
    // bottom edge
    {0, 1, 3, 0, 0}, {0, 1, 3, 1, 1}, {0, 1, 3, 2, 2}, {0, 1, 3, 3, 0},
    // inside
    {0, 1, 2, 0, 0}, {0, 1, 2, 1, 1}, {0, 1, 2, 2, 2}, {0, 2, 2, 3, 3},
    // the 10 x 10 grid: its edges are at 9, and 8 is inside
    {3, 9, 9, 2, 0}, {3, 9, 9, 3, 0}, {3, 0, 9, 3, 1}, {3, 9, 0, 1, 3},
    {3, 0, 5, 0, 1}, {3, 5, 0, 1, 2}, {3, 9, 5, 2, 3}, {3, 5, 9, 3, 0},
    {3, 8, 8, 2, 2}, {3, 8, 8, 3, 3}, {3, 1, 1, 0, 0}, {3, 1, 1, 1, 1},
};

TEST_F(BoardTest, EdgeRuleTurnsBlockedDirectionsClockwiseOntoTheBoard) {
    for (const EdgeCase& row : EdgeCases) {
        if (Game.GridSize != Settings.Grids[row.difficulty]) NewGame(row.difficulty);
        Game.GapX = row.gapX;
        Game.GapY = row.gapY;
        Game.Direction = row.direction;
        ApplyEdgeRule();
        EXPECT_EQ(Game.Direction, row.expected) << "n " << Game.GridSize << ", gap (" << row.gapX << ", "
                                           << row.gapY << "), direction " << row.direction;
    }
}

// Random legal moves at every size: the board stays a permutation, the gap
// value sits where GapX, GapY say, and each slide swaps the gap with the
// neighbour on the Direction side.
TEST_F(BoardTest, SlidesKeepEveryTileOnceAndTheGapWhereItIsSaidToBe) {
    std::mt19937 random(2024);
    const int steps[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    for (int difficulty = 0; difficulty < 4; difficulty++) {
        NewGame(difficulty);
        for (int move = 0; move < 3000; move++) {
            Game.Direction = static_cast<int>(random() % 4);
            ApplyEdgeRule();
            int oldX = Game.GapX, oldY = Game.GapY;
            int newX = oldX + steps[Game.Direction][0], newY = oldY + steps[Game.Direction][1];
            ASSERT_TRUE(newX >= 0 && newY >= 0 && newX < Game.GridSize && newY < Game.GridSize);
            int tile = Game.Board[newX][newY];
            SlideIntoGap();
            ASSERT_EQ(Game.GapX, newX);
            ASSERT_EQ(Game.GapY, newY);
            ASSERT_EQ(Game.Board[oldX][oldY], tile);
            if (move % 500 == 0 || move == 2999) {
                ExpectPermutationWithGapInPlace("n " + std::to_string(Game.GridSize) + ", move " +
                                                std::to_string(move));
            }
        }
    }
}

struct Geometry {
    int difficulty, n, tileWidth, tileHeight, tileCount;
};

TEST_F(BoardTest, SetUpCutsThePictureIntoTheGridOfTheChosenSize) {
    const Geometry table[] = {
        {0, 4, 160, 120, 16}, {1, 5, 128, 96, 25}, {2, 8, 80, 60, 64}, {3, 10, 64, 48, 100}};
    for (const Geometry& row : table) {
        Game.GameResult = 2;
        NewGame(row.difficulty);
        EXPECT_EQ(Game.GridSize, row.n);
        EXPECT_EQ(Game.TileWidth, row.tileWidth);
        EXPECT_EQ(Game.TileHeight, row.tileHeight);
        EXPECT_EQ(Game.TileCount, row.tileCount);
        EXPECT_EQ(Game.GridSize * Game.TileWidth, 640);
        EXPECT_EQ(Game.GridSize * Game.TileHeight, 480);
        EXPECT_EQ(harness::ImageFrames(Game.PuzzleImage), row.tileCount);
        EXPECT_EQ(harness::ImageWidth(Game.PuzzleImage), row.tileWidth);
        EXPECT_EQ(harness::ImageHeight(Game.PuzzleImage), row.tileHeight);
        EXPECT_EQ(harness::ImageFrames(Game.PictureImage), 1);
        EXPECT_EQ(harness::ImageWidth(Game.PictureImage), 640);
        EXPECT_EQ(IsSolved(), 1);
        EXPECT_EQ(Game.Board[row.n - 1][row.n - 1], row.tileCount - 1);
        EXPECT_EQ(Game.GameResult, 0);
    }
}

// The chosen picture is the one on the board: picture k + 1, with picture
// 10 named without a leading zero.
TEST_F(BoardTest, SetUpLoadsThePictureAfterTheChosenIndex) {
    struct Row {
        int pictureIndex;
        std::string file;
    };
    const Row table[] = {{0, "01.jpg"}, {8, "09.jpg"}, {9, "10.jpg"}};
    for (const Row& row : table) {
        size_t opened = harness::OpenedFiles().size();
        NewGame(0, row.pictureIndex);
        const std::vector<std::string>& files = harness::OpenedFiles();
        ASSERT_GT(files.size(), opened);
        for (size_t i = opened; i < files.size(); i++) {
            EXPECT_NE(files[i].find("images"), std::string::npos) << files[i];
            EXPECT_EQ(files[i].substr(files[i].size() - 6), row.file) << files[i];
        }
        Capture shot = ShootDrawing(DrawBoard);
        EXPECT_EQ(shot.At(40, 30), PictureColour(row.pictureIndex + 1, 40, 30));
    }
}

// Nothing of a 10 x 10 game survives into the next 4 x 4 one: the board is
// 4 x 4 in home order and the screen shows the 4 x 4 tiles.
TEST_F(BoardTest, SmallerGameAfterLargerLeavesNothingOfTheLargerBoard) {
    NewGame(3);
    Slide({0, 0, 0, 1, 1, 2, 1, 0, 3});
    NewGame(0);
    ASSERT_EQ(Game.Board.size(), 4u);
    for (int x = 0; x < 4; x++) {
        ASSERT_EQ(Game.Board[x].size(), 4u);
        for (int y = 0; y < 4; y++) EXPECT_EQ(Game.Board[x][y], x + y * 4);
    }
    EXPECT_EQ(Game.GapX, 3);
    EXPECT_EQ(Game.GapY, 3);
    Capture shot = ShootDrawing(DrawBoard);
    // Away from frames and numbers each 160 x 120 cell shows its own piece.
    for (int y = 0; y < 480; y += 7) {
        for (int x = 0; x < 640; x += 7) {
            int dx = x % 160, dy = y % 120;
            if (dx < 3 || dx > 156 || dy < 3 || dy > 116) continue;
            if (dx >= 60 && dx < 100 && dy >= 40 && dy < 85) continue;  // the number
            uint32_t expected = (x >= 480 && y >= 360) ? 0 : PictureColour(1, x, y);
            ASSERT_EQ(shot.At(x, y), expected) << x << ", " << y;
        }
    }
}

// A picture that goes missing or breaks after start-up cannot be cut into
// tiles. The game says which one, the way start-up would have, and ends
// instead of drawing images that do not exist.
TEST_F(BoardTest, PictureBrokenAfterStartUpEndsTheProgramWithItsMessage) {
    // Any picture whose 4:3 middle is at least 320 x 240 is fitted to the
    // board; one just under that is refused like a missing one.
    enum Breakage { Removed, Garbage, JustTooSmall, Smallest, Short, Larger };
    struct Row {
        Breakage breakage;
        int difficulty;
        bool ends;
    };
    const Row table[] = {{Removed, 0, true},  {Garbage, 0, true},      {JustTooSmall, 0, true},
                         {JustTooSmall, 3, true}, {Smallest, 3, false}, {Short, 0, false},
                         {Larger, 3, false}};
    for (const Row& row : table) {
        std::string folder = MakeTempFolder("puzzle-broken");
        WritePictures(folder);
        harness::Options options;
        options.programFolder = folder;
        Restart(options);
        std::string path = folder + "/images/05.jpg";
        if (row.breakage == Removed) std::filesystem::remove(path);
        if (row.breakage == Garbage) std::ofstream(path, std::ios::binary) << "not a picture";
        if (row.breakage == JustTooSmall) WritePicture(path, 5, 320, 239);
        if (row.breakage == Smallest) WritePicture(path, 5, 320, 240);
        if (row.breakage == Short) WritePicture(path, 5, 640, 400);
        if (row.breakage == Larger) WritePicture(path, 5, 1024, 768);
        int frames = harness::PresentedFrames();
        size_t messages = harness::Messages().size();
        std::string what = "breakage " + std::to_string(row.breakage) + " at difficulty " +
                           std::to_string(row.difficulty);
        if (row.ends) {
            EXPECT_THROW(NewGame(row.difficulty, 4), harness::ProgramExited) << what;
            ASSERT_EQ(harness::Messages().size(), messages + 1) << what;
            // The first line as ever; the second says why.
            const std::string& message = harness::Messages().back();
            EXPECT_EQ(message.substr(0, message.find('\n')), "images\\05.jpg is missing.") << what;
            EXPECT_EQ(message.find("\nThe file "), message.find('\n')) << what << ": " << message;
        } else {
            EXPECT_NO_THROW(NewGame(row.difficulty, 4)) << what;
            EXPECT_EQ(harness::Messages().size(), messages) << what;
        }
        EXPECT_EQ(harness::PresentedFrames(), frames) << what;
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
