// The scan that the menus and the board share: how the carer set it up,
// which item is lit, when the light moves on (by time, or at the player's
// steps), the voice that says it, and the hold on the switch that fills the
// quit bar. It lives with the puzzle, the lowest of the
// game's layers, because the board's arrow scans as the menus do.
#pragma once

#include <cstdint>
#include <vector>

#include "media.h"
#include "settings.h"

// ---- The scan's state: the hold, the tick, the stepped light and the voice ----
struct ScanState {
    // Length of the current hold of the switch, 5 a frame; on the board and
    // the title's QUIT also the width of the red bar.
    int HoldCounter = 0;
    Channel EffectChannel = 0;  // the latest tick (or the shuffle's sound)
    // A stepped scan's press under way, timed as the board times a hold
    // (HoldStep a frame), and the pause since the last step.
    bool PressUnderWay = false;
    int PressCount = 0;
    bool PauseCounts = false;
    int PausedFrames = 0;
    // The voice of the lit item (--speak): the one said last, its channel,
    // and those still to say one after another, the next one from NextSayingAt.
    Sound LastSaid = nullptr;
    Channel VoiceChannel = 0;
    std::vector<Sound> StillToSay;
    uint32_t NextSayingAt = 0;
};
extern ScanState Scan;

// ---- How the player moves the light ----
// The game's own scan moves the light on by time and a press takes the lit
// item. A player who cannot time a press steps the light on with presses
// instead: with one switch, whose short press moves the light on and whose
// pause takes the lit item, or with two, one stepping and one taking.
constexpr int ScanAuto = 0;
constexpr int ScanStep = 1;       // a short press moves the light on; a pause of DwellFrames takes the lit item
constexpr int ScanTwoSwitch = 2;  // the step switch (StepKey) moves it on; the switch takes the lit item
bool LightStepped();              // ScanStyle is not ScanAuto: nothing moves by time

// What the player did on one frame of a stepped scan.
constexpr int ScanNothing = 0;
constexpr int ScanStepOn = 1;   // the light moves on to the next item
constexpr int ScanTake = 2;     // the lit item is taken
constexpr int ScanHolding = 3;  // ScanStep: the switch is down past ShortPressLimit, a hold rather than a step
// A screen's scan begins: under ScanStep no pause takes anything before the
// player's first press of it, so that a player who has gone away starts
// nothing; `pauseTakesNow` says the player is there already.
void StartSteppedScan(bool pauseTakesNow);
// Reads the switches for one frame of a stepped menu. A pause takes the lit
// item only where `pauseMayTake` (not on the title's QUIT, which wants a
// hold), and then the move sound says so.
int SteppedScanInput(bool pauseMayTake);
// For the board, which reads its own presses: a step was made (the pause
// counts afresh from now), and whether the pause has now taken the lit
// item. Call PauseTakes once a frame while the switch is up.
void NoteStep();
bool PauseTakes();

// ---- Speaking the lit item (--speak) ----
// Each item is said as it lights, and cut short when the light moves on.
extern Sound DirectionVoices[4];  // by direction: "left", "up", "right", "down"; loaded only to speak
// Says `voice` unless it is the one said last, cutting short the voice
// before it. Null: nothing is lit, the voice stops, and the next item is
// said even if it is the same as before.
void SayLit(Sound voice);
// Says the voices one after another, from now on, cutting short whatever
// was being said; SayInTurn is called every frame to start the next in turn.
void SayAll(const Sound* voices, int count);
void SayInTurn();

// ---- The scan ----
// A scan counts on (frames in the menus, clock ticks on the board) and each
// item stays lit for `period` counts, one item after another, round and
// round. The three routines below are the whole rule; every scanning screen
// reads its light, its tick and its restart from them.

// Which of `items` is lit at `count` (count 0 and up): (count / period) mod items.
int LitItem(int count, int period, int items);
// Whether the next item is lit from `count` on: the tick sounds on the last
// frame before it, and the board's arrow turns on the tick that reaches it.
bool LightMovesAt(int count, int period);
// The count that, advanced once more by `advance`, starts the item lit at
// `count` afresh: after a press, the lit item gets a whole step again.
int RestartedCount(int count, int period, int advance);

// ---- Holding the switch ----
// A hold counts 5 a frame (HoldCounter). The quit panel is 512 pixels wide,
// and at the game's own timing the count is also the width of its red bar.
constexpr int HoldStep = 5;
// The count at which the bar is full at the game's own timing: after 103
// frames of holding, about 1.7 seconds, the game is given up or, on the
// title's QUIT, the program ends.
constexpr int QuitBarFull = 512;
// The limit a hold on the title's QUIT must pass to end the program.
int QuitLimit();
bool HoldGivesUpGame();     // HoldCounter has passed GiveUpLimit (never when it is 0)
bool HoldEndsProgram();     // HoldCounter has passed QuitLimit()
// The quit panel with the red bar across it, as far along as HoldCounter is
// towards `limit`, drawn over the title screen and the board alike. It
// leaves the red and the half alpha set: the title screen relies on the
// alpha staying in force.
void DrawQuitBar(int limit);

// ---- Bold cues ----
// A box of three bands drawn inward from the rectangle's edge, black `line`
// pixels, yellow twice that, black `line` again, fully opaque: it stands out
// on any picture, light or dark. Leaves colour white and alpha 1.
void DrawBoldBox(int x, int y, int width, int height, int line);
