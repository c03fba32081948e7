// The board: its grid of tiles with one gap, the direction the switch would
// move now, the rule that keeps that direction on the board, and the set-up
// of a new game. Everything here is program-wide state with one instance.
#include <cmath>
#include <string>
#include <vector>

#include "puzzle.h"

// ---- Choices that outlive a game ----
int GridSizes[4] = {4, 5, 8, 10};
int Difficulty = 0;
int PictureIndex = 0;

// ---- Media the puzzle uses, loaded at start-up ----
Image Arrows[4] = {nullptr, nullptr, nullptr, nullptr};
Image Frames[4] = {nullptr, nullptr, nullptr, nullptr};
Image ConfirmQuitImage = nullptr;
Sound TickSound = nullptr;
Sound MoveSound = nullptr;
Sound ShuffleSound = nullptr;
Channel EffectChannel = 0;
int HoldCounter = 0;

// ---- One game ----
// Until the first set-up the board is a single cell that is its own gap, so
// that it is a whole, consistent board: drawing it shows a black screen.
int GridSize = 1;
int TileWidth = 640;
int TileHeight = 480;
int TileCount = 1;
std::vector<std::vector<int>> Board(1, std::vector<int>(1, 0));
int GapX = 0;
int GapY = 0;
int Direction = 0;
int Seconds = 0;
int LastTick = 0;
int GameResult = 0;
std::string TimeText = "00h 00m 00s";
Image PuzzleImage = nullptr;
Image PictureImage = nullptr;

// A direction that would leave the board is turned clockwise until it points
// at a tile. The second pass over left and up covers the corners, where two
// neighbouring sides are closed and one turn is not enough.
void ApplyEdgeRule() {
    int last = GridSize - 1;
    if (Direction == 0 && GapX == 0) Direction = 1;
    if (Direction == 1 && GapY == 0) Direction = 2;
    if (Direction == 2 && GapX == last) Direction = 3;
    if (Direction == 3 && GapY == last) Direction = 0;
    if (Direction == 0 && GapX == 0) Direction = 1;
    if (Direction == 1 && GapY == 0) Direction = 2;
}

// The tile on the Direction side of the gap slides into it, and the gap
// takes its place.
void SlideIntoGap() {
    int tileX = GapX;
    int tileY = GapY;
    if (Direction == 0) tileX -= 1;
    if (Direction == 1) tileY -= 1;
    if (Direction == 2) tileX += 1;
    if (Direction == 3) tileY += 1;
    Board[GapX][GapY] = Board[tileX][tileY];
    GapX = tileX;
    GapY = tileY;
    Board[GapX][GapY] = TileCount - 1;
}

int IsSolved() {
    int n = GridSize;
    for (int row = 0; row < n; row++) {
        for (int column = 0; column < n; column++) {
            if (Board[column][row] != column + row * n) return 0;
        }
    }
    return 1;
}

// Start-up has checked every picture, but a file can still vanish or be
// replaced by something unreadable or too small while the game runs. Then
// there are no tiles to play with, and the game ends the way start-up would
// have: with the same message, rather than drawing images that do not exist.
[[noreturn]] static void ReportMissingPicture(const std::string& path) {
    std::string message = path + " is missing.";
    ShowMessage(message.c_str(), 1);
    ExitProgram(1);
}

static std::string PicturePath() {
    int number = PictureIndex + 1;
    std::string path = "images\\";
    if (number < 10) path += "0";
    path += std::to_string(number);
    path += ".jpg";
    return path;
}

void SetUpGame() {
    GridSize = GridSizes[Difficulty];
    TileWidth = 640 / GridSize;
    TileHeight = 480 / GridSize;
    TileCount = static_cast<int>(std::pow(static_cast<double>(GridSize), 2.0));

    Board.assign(GridSize, std::vector<int>(GridSize, 0));

    // The tiles keep their top-left corner as handle so that each lands on
    // its cell's corner; everything else in the game is drawn by its centre.
    std::string path = PicturePath();
    // The new picture replaces the last game's: keeping both would leave two
    // screen-sized images behind with every game played.
    FreeImage(PuzzleImage);
    FreeImage(PictureImage);
    SetAutoMidHandle(0);
    PuzzleImage = LoadImageStrip(path.c_str(), TileWidth, TileHeight, 0, TileCount, PlainLoad);
    SetAutoMidHandle(1);
    PictureImage = LoadImageFile(path.c_str(), AutomaticLoad);
    if (!PuzzleImage || !PictureImage) ReportMissingPicture(path);
    // The board last drawn showed the old picture, which the new one may even
    // have taken the place of in memory.
    ForgetDrawnBoard();

    for (int row = 0; row < GridSize; row++) {
        for (int column = 0; column < GridSize; column++) {
            Board[column][row] = column + row * GridSize;
        }
    }
    GapX = GridSize - 1;
    GapY = GridSize - 1;
    GameResult = 0;
}
