// The puzzle: the board and its gap, the scanned direction and the edge rule,
// the shuffle, the play loop with its one-second clock, and the drawing of the
// board. Program-wide state with one instance of each value.
#pragma once

#include <string>
#include <vector>

#include "media.h"
#include "scan.h"

// ---- Choices that outlive a game (set at start-up, changed by the options) ----
extern int GridSizes[4];  // tiles per row and column: 4, 5, 8, 10
extern int Difficulty;    // index into GridSizes
extern int PictureIndex;  // 0..9: picture PictureIndex + 1

// ---- Media the puzzle draws and plays (loaded at start-up) ----
extern Image Arrows[4];  // by Difficulty; square, side = tile height, pointing up
extern Image Frames[4];  // by Difficulty; one tile in size, transparent inside
extern Image ConfirmQuitImage;
extern Sound TickSound, MoveSound, ShuffleSound;
extern Channel EffectChannel;  // latest tick or shuffle
extern int HoldCounter;        // length of the current hold, and width of the red bar

// ---- One game ----
extern int GridSize;  // n
extern int TileWidth, TileHeight, TileCount;
extern std::vector<std::vector<int>> Board;  // Board[column][row]: the frame of PuzzleImage shown there
extern int GapX, GapY;
// The side of the gap the tile a press would move is on, turning clockwise.
constexpr int DirectionLeft = 0, DirectionUp = 1, DirectionRight = 2, DirectionDown = 3;
extern int Direction;  // one of the four above
extern int Seconds;
extern int LastTick;   // Millis() at the start of play or at the last tick
extern int LastTurn;   // Millis() when the arrow last turned, or play or a press began its step
extern int GameResult; // 0 running, 1 solved, 2 abandoned
extern std::string TimeText;
extern Image PuzzleImage;   // the picture cut into TileCount tiles, top-left handles
extern Image PictureImage;  // the whole picture, masked, centre handle

void ApplyEdgeRule();
void SlideIntoGap();
int IsSolved();
void MakeTimeText();  // TimeText from Seconds
void UpdateClock();
void DrawBoard();
void ForgetDrawnBoard();  // the next DrawBoard draws every cell afresh (a new picture)
int BoldLineFor(int tileHeight);  // the black band of the bold outline round a tile of that height
void ShuffleBoard(int steps);

// ---- The ten pictures ----
std::string PicturePath(int number);  // images\01.jpg .. images\10.jpg for 1..10
// Picture `number` fitted to the screen, 640 x 480; a picture that cannot be
// used ends the program with the message " is missing." after its path.
Picture LoadPuzzlePicture(int number);
[[noreturn]] void ReportMissingPicture(const std::string& path, const char* why);

// ---- The game kept between runs (--resume) ----
extern bool KeepGame;       // the carer asked for it
std::string KeptGamePath();  // in the player's data folder; "" where the system has none
void FindKeptGame();        // at start-up: a kept game's picture and grid become the chosen ones
bool ContinueKeptGame();    // after SetUpGame: the kept board, when PLAY was taken on its picture and grid
void ContinueKeptTime();    // after StartClock: the kept game's time
void KeepGameInProgress();  // after every move
void EndKeptGame();         // solved or given up: the kept game is removed

// The game, in the order the program runs it:
void SetUpGame();    // geometry, both fitted loads of the picture, the board in home order
void ShuffleGame();  // shuffle sound around ShuffleBoard, then the first Direction
void StartClock();   // Seconds, LastTick and TimeText for a new game
void PlayLoop();     // until GameResult is 1 or 2
