// The pupil's record of games: one line a game in games.csv in their
// profile's folder, for the therapist who follows how they play (their pace,
// their moves, how long a direction was up before they took it). The plain
// game, with no profile, records nothing and writes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The first line of games.csv, and the order of every line after it. Another
// program reads the file by these names: a column is only ever added at the
// end.
extern const char* const GamesHeader;

// ---- What is counted of the game being played ----
struct GameRecordState {
    std::string Started;  // LocalDateTime() when play began
    int Moves = 0;        // tiles moved
    int Presses = 0;      // presses of the switch that reached the board, short or held
    int Steps = 0;        // steps of the arrow made by the player
    int UndoingMoves = 0; // moves that slid back the tile the move before had slid
    // Where the gap was before the last move, and before the one before it:
    // a move that takes the gap back two moves is an undoing one. -1: none yet.
    int GapBeforeX = -1, GapBeforeY = -1;
    int GapTwoAgoX = -1, GapTwoAgoY = -1;
    // The direction the arrow has shown since ShownSince (the Millis() it
    // was first drawn), and the one it showed before that, in case the
    // clock turned it on the very frame a press came; -1 where the board
    // has just changed and no arrow has been drawn since.
    int ShownDirection = -1;
    uint32_t ShownSince = 0;
    int EarlierDirection = -1;
    uint32_t EarlierSince = 0;
    // A press under way on the board: how long its direction had been up
    // when the switch went down. Its move, if it makes one, is in this frame.
    bool PressUnderWay = false;
    int PressWaitedMs = 0;
    std::vector<int> PressWaits;  // ms, for each move made by a press
};
extern GameRecordState Record;

// The hooks of the play loop, in the order a game meets them.
void StartGameRecord();                 // as play begins
void NoteArrowDrawn(int direction);     // every frame the arrow is drawn
void NoteArrowHidden();                 // the arrow was off the screen a while (the light rested)
void NoteSwitchDown(int shownAtPress);  // a press reached the board, on the arrow it saw
void NoteStepByPlayer();                // the player stepped the arrow on
void NoteMove();                        // a tile has slid into the gap (Game.GapX/GapY are the new gap)
void RecordGame();                      // the game has ended: its line in games.csv

// What a game's line says, apart from the file: for the completion screen
// and for those who read the line back.
std::string GameRecordLine();
std::string GamesFilePath();  // "" without a profile
// The file never grows past this: ReadPlayerFile reads no more, and a file
// it could not read whole could not be added to without losing its start.
constexpr size_t MostGamesFileBytes = size_t(1) << 20;
