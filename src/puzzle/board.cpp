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
int Direction = DirectionLeft;
int Seconds = 0;
int LastTick = 0;
int LastTurn = 0;
int GameResult = 0;
std::string TimeText = "00h 00m 00s";
Image PuzzleImage = nullptr;
Image PictureImage = nullptr;

// A direction that would leave the board is turned clockwise until it points
// at a tile. The second pass over left and up covers the corners, where two
// neighbouring sides are closed and one turn is not enough.
void ApplyEdgeRule() {
    int last = GridSize - 1;
    if (Direction == DirectionLeft && GapX == 0) Direction = DirectionUp;
    if (Direction == DirectionUp && GapY == 0) Direction = DirectionRight;
    if (Direction == DirectionRight && GapX == last) Direction = DirectionDown;
    if (Direction == DirectionDown && GapY == last) Direction = DirectionLeft;
    if (Direction == DirectionLeft && GapX == 0) Direction = DirectionUp;
    if (Direction == DirectionUp && GapY == 0) Direction = DirectionRight;
}

// The tile on the Direction side of the gap slides into it, and the gap
// takes its place.
void SlideIntoGap() {
    int tileX = GapX;
    int tileY = GapY;
    if (Direction == DirectionLeft) tileX -= 1;
    if (Direction == DirectionUp) tileY -= 1;
    if (Direction == DirectionRight) tileX += 1;
    if (Direction == DirectionDown) tileY += 1;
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

void SetUpGame() {
    GridSize = GridSizes[Difficulty];
    TileWidth = 640 / GridSize;
    TileHeight = 480 / GridSize;
    TileCount = static_cast<int>(std::pow(static_cast<double>(GridSize), 2.0));

    Board.assign(GridSize, std::vector<int>(GridSize, 0));

    // The new picture replaces the last game's: keeping both would leave two
    // screen-sized images behind with every game played.
    FreeImage(PuzzleImage);
    FreeImage(PictureImage);
    // Start-up has checked every picture, but a file can still vanish or be
    // replaced by something unusable while the game runs; then the game ends
    // the way start-up would have, rather than drawing images that do not
    // exist. The tiles and the whole picture each read the file afresh.
    // The tiles keep their top-left corner as handle so that each lands on
    // its cell's corner; everything else in the game is drawn by its centre.
    Picture tiles = LoadPuzzlePicture(PictureIndex + 1);
    SetAutoMidHandle(0);
    PuzzleImage = LoadImageStrip(tiles, TileWidth, TileHeight, 0, TileCount, PlainLoad);
    SetAutoMidHandle(1);
    FreePicture(tiles);
    Picture whole = LoadPuzzlePicture(PictureIndex + 1);
    PictureImage = LoadImageFile(whole, AutomaticLoad);
    FreePicture(whole);
    if (!PuzzleImage || !PictureImage) ReportMissingPicture(PicturePath(PictureIndex + 1), "");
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
