// The puzzle: the board and its gap, the scanned direction and the edge rule,
// the shuffle, the play loop with its one-second clock, and the drawing of the
// board. Program-wide state with one instance of each value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media.h"
#include "scan.h"

// Tiles per row and column of every grid the game has artwork for, smallest
// first. The carer chooses which of them the options screen offers
// (Settings.Grids, --grids); unless told, the game's own 4, 5, 8 and 10.
constexpr int GridSizeCount = 7;
constexpr int GridSizes[GridSizeCount] = {2, 3, 4, 5, 6, 8, 10};
// The grid of the first game when the carer names none, where it is offered.
constexpr int UsualGrid = 4;

// ---- Choices that outlive a game (set at start-up, changed by the options) ----
struct ChoiceState {
    int PictureIndex = 0;  // 0..9: picture PictureIndex + 1
    int Difficulty = 0;    // index into the grids offered, Settings.Grids
};
extern ChoiceState Chosen;
// Tiles a side of the grid chosen.
int ChosenGrid();

// ---- Media the puzzle draws and plays (loaded at start-up) ----
// By Difficulty, for each grid offered:
extern Image Arrows[GridSizeCount];  // square, side = tile height, pointing up
extern Image Frames[GridSizeCount];  // one tile in size, transparent inside
extern Image ConfirmQuitImage;
extern Sound TickSound, MoveSound, ShuffleSound;

// ---- One game: the board, its gap and the way the arrow points ----
// The side of the gap the tile a press would move is on, turning clockwise.
constexpr int DirectionLeft = 0, DirectionUp = 1, DirectionRight = 2, DirectionDown = 3;
// How a game ended, in GameResult. With --resume, Escape keeps the game for
// the next PLAY instead of giving it up.
constexpr int GameRunning = 0, GameSolved = 1, GameAbandoned = 2, GameKept = 3;
// Until the first set-up the board is a single cell that is its own gap, so
// that it is a whole, consistent board: drawing it shows a black screen.
struct GameState {
    int GridSize = 1;  // n
    int TileWidth = 640, TileHeight = 480, TileCount = 1;
    // Board[column][row]: the frame of PuzzleImage shown there.
    std::vector<std::vector<int>> Board = std::vector<std::vector<int>>(1, std::vector<int>(1, 0));
    int GapX = 0, GapY = 0;
    int Direction = DirectionLeft;  // one of the four above
    int GameResult = GameRunning;
    Image PuzzleImage = nullptr;   // the picture cut into TileCount tiles, top-left handles
    Image PictureImage = nullptr;  // the whole picture, masked, centre handle
    uint64_t PictureFingerprint = 0;  // of the picture's file as it was read at set-up (SourceFingerprint)
    // The arrow on the screen: its direction (-1 none, after a press),
    // since when by Millis(), and the one before it, so that a press is
    // taken for the arrow the player saw when the switch went down.
    int ShownDirection = -1;
    uint32_t ShownSince = 0;
    int ShownBefore = -1;
};
extern GameState Game;

// ---- The game's one-second clock ----
struct ClockState {
    int Seconds = 0;   // ticks counted since play began
    int LastTick = 0;  // Millis() at the start of play or at the last tick
    int LastTurn = 0;  // Millis() when the arrow last turned, or play or a press began its step
    // The real time played, which the time shown counts. A tick needs more
    // than a whole second since the last, so ticks come about every 61st
    // frame and Seconds runs 1.6% slow of it.
    uint32_t PlayStart = 0;  // Millis() when play began
    int KeptSeconds = 0;     // seconds a kept game had been played before this run's play of it
    int PlayedSeconds = 0;   // whole seconds played, kept ones too, as last counted
    std::string TimeText = "00h 00m 00s";  // PlayedSeconds as the completion screen shows it
};
extern ClockState Clock;

void ApplyEdgeRule();
void SlideIntoGap();
int IsSolved();
void MakeTimeText();     // TimeText from PlayedSeconds
void CountTimePlayed();  // PlayedSeconds up to now, and TimeText with it
void UpdateClock();
void DrawBoard();
void ForgetDrawnBoard();  // the next DrawBoard draws every cell afresh (a new picture)
int BoldLineFor(int tileHeight);  // the black band of the bold outline round a tile of that height
void ShuffleBoard(int steps);
// The carer's shuffle (--shuffle): that many random slides from the solved
// board, none undoing the one before it.
void ShuffleWithoutUndoing(int slides);

// ---- The ten pictures ----
std::string PicturePath(int number);  // images\01.jpg .. images\10.jpg for 1..10
// The file picture `number` is read from: the pupil's own images/NN.jpg in
// their profile's folder where they have one, otherwise PicturePath.
std::string PictureFile(int number);
// Picture `number` fitted to the screen, 640 x 480; a picture that cannot be
// used ends the program with the message " is missing." after its path.
Picture LoadPuzzlePicture(int number);
[[noreturn]] void ReportMissingPicture(const std::string& path, const char* why);

// ---- The game kept between runs (--resume) ----
// What is known of the kept game: the one read at start-up, waiting for the
// next PLAY, and whether the game being played is the one in the file.
struct KeptGameState {
    bool Waiting = false;  // read at start-up and not yet continued or replaced
    int Picture = 0, Grid = 0, Seconds = 0, Direction = DirectionLeft;  // Grid: tiles a side
    std::vector<int> Tiles;   // row by row
    bool Playing = false;     // the game being played is the one in the file, so its end removes it
    bool Unwritable = false;  // said once on standard error
    // Nothing is kept, read or removed for the rest of the run: another copy
    // of the game keeps its games in the same folder, the system names no
    // folder, or the kept game's place holds something that cannot be moved
    // aside (a folder).
    bool Off = false;
    bool HeldElsewhere = false;  // the other copy's: said on the title screen too
    bool PictureGoneSaid = false;  // said once on standard error
};
extern KeptGameState Kept;
std::string KeptGamePath();  // in the player's data folder; "" where the system has none
// At start-up, before FindKeptGame: the folder the game is kept in is held
// for this copy of the game alone, or keeping is off when another holds it.
void HoldKeptGameFolder();
void FindKeptGame();        // at start-up: a kept game's picture and grid become the chosen ones
bool ContinueKeptGame();    // after SetUpGame: the kept board, when PLAY was taken on its picture and grid
void ContinueKeptTime();    // after StartClock: the kept game's time
void KeepGameInProgress();  // after every move
void EndKeptGame();         // solved or given up: the kept game is removed

// The game, in the order the program runs it:
void SetUpGame();    // geometry, the picture read once for the tiles and the whole, the board in home order
void ShuffleGame();  // shuffle sound around ShuffleBoard, then the first Direction
void StartClock();   // Seconds, LastTick and TimeText for a new game
void PlayLoop();     // until GameResult is 1 or 2
