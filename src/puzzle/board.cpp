// The board: its grid of tiles with one gap, the direction the switch would
// move now, the rule that keeps that direction on the board, and the set-up
// of a new game. Everything here is program-wide state with one instance.
#include <cmath>
#include <string>
#include <vector>

#include "puzzle.h"

ChoiceState Chosen;

int ChosenGrid() {
    return Settings.Grids[Chosen.Difficulty];
}

// ---- Media the puzzle uses, loaded at start-up ----
Image Arrows[GridSizeCount] = {};
Image Frames[GridSizeCount] = {};
Image ConfirmQuitImage = nullptr;
Sound TickSound = nullptr;
Sound MoveSound = nullptr;
Sound ShuffleSound = nullptr;

GameState Game;
ClockState Clock;

// A direction that would leave the board is turned clockwise until it points
// at a tile. The second pass over left and up covers the corners, where two
// neighbouring sides are closed and one turn is not enough.
void ApplyEdgeRule() {
    int last = Game.GridSize - 1;
    if (Game.Direction == DirectionLeft && Game.GapX == 0) Game.Direction = DirectionUp;
    if (Game.Direction == DirectionUp && Game.GapY == 0) Game.Direction = DirectionRight;
    if (Game.Direction == DirectionRight && Game.GapX == last) Game.Direction = DirectionDown;
    if (Game.Direction == DirectionDown && Game.GapY == last) Game.Direction = DirectionLeft;
    if (Game.Direction == DirectionLeft && Game.GapX == 0) Game.Direction = DirectionUp;
    if (Game.Direction == DirectionUp && Game.GapY == 0) Game.Direction = DirectionRight;
}

// The tile on the Direction side of the gap slides into it, and the gap
// takes its place.
void SlideIntoGap() {
    int tileX = Game.GapX;
    int tileY = Game.GapY;
    if (Game.Direction == DirectionLeft) tileX -= 1;
    if (Game.Direction == DirectionUp) tileY -= 1;
    if (Game.Direction == DirectionRight) tileX += 1;
    if (Game.Direction == DirectionDown) tileY += 1;
    Game.Board[Game.GapX][Game.GapY] = Game.Board[tileX][tileY];
    Game.GapX = tileX;
    Game.GapY = tileY;
    Game.Board[Game.GapX][Game.GapY] = Game.TileCount - 1;
}

int IsSolved() {
    int n = Game.GridSize;
    for (int row = 0; row < n; row++) {
        for (int column = 0; column < n; column++) {
            if (Game.Board[column][row] != column + row * n) return 0;
        }
    }
    return 1;
}

void SetUpGame() {
    Game.GridSize = ChosenGrid();
    Game.TileWidth = 640 / Game.GridSize;
    Game.TileHeight = 480 / Game.GridSize;
    Game.TileCount = static_cast<int>(std::pow(static_cast<double>(Game.GridSize), 2.0));

    Game.Board.assign(Game.GridSize, std::vector<int>(Game.GridSize, 0));

    // The new picture replaces the last game's: keeping both would leave two
    // screen-sized images behind with every game played.
    FreeImage(Game.PuzzleImage);
    FreeImage(Game.PictureImage);
    // Start-up has checked every picture, but a file can still vanish or be
    // replaced by something unusable while the game runs; then the game ends
    // the way start-up would have, rather than drawing images that do not
    // exist. The file is read and decoded once, for the tiles and the whole
    // picture alike. The tiles keep their top-left corner as handle so that
    // each lands on its cell's corner; everything else in the game is drawn
    // by its centre.
    Picture picture = LoadPuzzlePicture(Chosen.PictureIndex + 1);
    SetAutoMidHandle(0);
    Game.PuzzleImage = LoadImageStrip(picture, Game.TileWidth, Game.TileHeight, 0, Game.TileCount, PlainLoad);
    SetAutoMidHandle(1);
    Game.PictureImage = LoadImageFile(picture, AutomaticLoad);
    // A kept game names its picture by this, after every move: taken now
    // from the bytes just read, not by reading the whole file again.
    Game.PictureFingerprint = SourceFingerprint(picture);
    FreePicture(picture);
    if (!Game.PuzzleImage || !Game.PictureImage) ReportMissingPicture(PictureFile(Chosen.PictureIndex + 1), "");
    // The board last drawn showed the old picture, which the new one may even
    // have taken the place of in memory.
    ForgetDrawnBoard();

    for (int row = 0; row < Game.GridSize; row++) {
        for (int column = 0; column < Game.GridSize; column++) {
            Game.Board[column][row] = column + row * Game.GridSize;
        }
    }
    Game.GapX = Game.GridSize - 1;
    Game.GapY = Game.GridSize - 1;
    Game.GameResult = GameRunning;
}
