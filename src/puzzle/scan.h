// The scan that the menus and the board share: what the player did on a
// frame, whatever the carer's way of choosing, which item is lit, when the
// light moves on (by time, or at the player's steps), the voice that says
// it, and the hold on the switch that fills the quit bar. It lives with the
// puzzle, the lowest of the game's layers, because the board's arrow scans
// as the menus do.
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
    // The pause has just moved a tile: the next press lights the same way
    // again rather than the next, so that a move made twice running costs
    // one press, not a whole round.
    bool RelightTaken = false;
    // The voice of the lit item (--speak): the one said last, its channel,
    // and those still to say one after another, the next one from NextSayingAt.
    Sound LastSaid = nullptr;
    Channel VoiceChannel = 0;
    std::vector<Sound> StillToSay;
    uint32_t NextSayingAt = 0;
    // The timed light's rounds with no press (--scan-loops): the times it
    // has moved on since the last press or the screen's start, the item lit
    // last and how many the screen has, and whether it rests, since when.
    int MovesUnanswered = 0;
    int LastLit = -1;
    int ItemsLit = 0;
    bool Resting = false;
    uint32_t RestingSince = 0;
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
// Held scanning, for a player who can hold the switch but not time a press:
// the light moves on only while the switch is held, a step at the pace, and
// letting go takes the lit item.
constexpr int ScanHold = 3;
// Under ScanHold on the board, a hold through this many whole rounds of the
// arrow chooses no way: it is the hold that asks to give up.
constexpr int HeldRoundsBeforeGivingUp = 2;

// ---- Pointing ----
// A player who points (--point) chooses the item under a click or a touch
// instead of waiting for the light; the switch styles work alongside.
constexpr int PointOff = 0;
constexpr int PointTap = 1;  // a click or touch on an item takes it at once

// ---- What the player did on one frame ----
// Every scanning screen reads the switches once a frame through ReadIntent,
// whatever the carer's style, and acts on what it says; a new way of
// choosing is a new case there, not another copy of each screen's loop.
constexpr int IntentNothing = 0;
constexpr int IntentTake = 1;      // the lit item is taken
constexpr int IntentPressed = 2;   // the switch went down, on a screen that times the hold itself (the board)
constexpr int IntentHolding = 3;   // the switch is down past a short press, a hold rather than a step (Scan.PressCount)
constexpr int IntentReleased = 4;  // a hold was let go: nothing is stepped or taken
constexpr int IntentWoken = 5;     // a press woke the resting light: the screen lights its first item again
constexpr int IntentPointed = 6;   // --point=tap on a screen that times the hold (the board): the pointer went down at pointX, pointY
struct Intent {
    bool stepOn = false;  // the light moves on to the next item, with the tick
    int what = IntentNothing;
    // With IntentPressed: the press takes the moment it counts, not at its
    // release, since no hold could give anything up; the rest of the hold
    // does nothing.
    bool takesAtOnce = false;
    // --point=tap in a menu: the item a click or touch landed on, which the
    // screen lights and takes (what is IntentTake); -1 for none.
    int tapped = -1;
    int pointX = 0, pointY = 0;  // with IntentPointed, on the 640x480 frame
};
// Where an item lies on the screen, for a click or touch to land on.
struct Spot {
    int x, y, width, height;
};
// What a screen offers on this frame.
struct Offer {
    bool lit = true;               // something is lit; if not, presses are let go and nothing is stepped or taken
    bool pauseMayTake = true;      // a pause may take the lit item (not the title's QUIT, which wants a hold)
    bool screenTimesHold = false;  // every press is IntentPressed, and the screen times the hold (the board)
    bool pressAtFrameEnd = false;  // the timed scan's press is read as the frame ends, by PressEndsFrame
    // Where each item lies, in the order the light takes them, for --point=tap;
    // a click or touch on none of them does nothing.
    std::vector<Spot> spots;
};
// A screen's scan begins: under ScanStep no pause takes anything before the
// player's first press of it, so that a player who has gone away starts
// nothing; `pauseTakesNow` says the player is there already. The light is
// awake, and its rounds are counted from here.
void StartSteppedScan(bool pauseTakesNow);
Intent ReadIntent(const Offer& offer);
// Where the timed scan reads its press at the end of a frame (a row's
// values stop cycling at once, before another frame is drawn): whether it
// came. The stepped styles take through ReadIntent.
bool PressEndsFrame();
// The item lit: under the timed scan the one the screen's `count` gives,
// (count / period) mod items, or -1 while the light rests; stepped by the
// player, `stepped`.
int LitItemNow(int count, int period, int items, int stepped);
// Under the timed scan, whether the tick sounds on this frame: when the
// screen says its light moves on next, unless it is to rest instead. A step
// by the player ticks as it lights the next item.
bool TimedTickDue(bool lightMovesNext);
// Whether the light moves by time: the arrow's clock turns it, and the
// carer's restart of the scan after a press applies.
bool LightMovesByTime();
// What a short press let go on the board means: a step of the arrow (one
// switch stepping) or the move it shows.
bool ShortPressSteps();
// Whether the title's QUIT, taken by letting go (held scanning), waits for a
// new hold to fill its bar; otherwise the hold that took it fills it.
bool QuitWaitsForAHold();
// On the board, a step was made: the pause counts afresh from now.
void NoteStep();
// On the board under ScanStep, whether this short press lights again the
// way the pause has just moved (true once after each such move) instead of
// stepping on.
bool PressRelightsTaken();

// Whether the switch is held down, or, for a player who points, the
// pointer: a hold on either fills the quit bar.
bool SwitchOrPointerHeld();

// ---- The light at rest (--scan-loops) ----
// Under the timed scan, once the light has gone ScanLoops whole rounds with
// no press it rests instead of lighting the first item again: nothing is
// lit, nothing ticks, the board's clock stands still and the screen says so.
// The next press only wakes it (IntentWoken) and the screen starts its
// light from the first item. LitItemNow and TimedTickDue follow this for
// the menus; the board asks RestsInsteadOfMoving as its arrow turns.
bool LightRests();
// The timed light is to move on, round `items` items: whether it rests instead.
bool RestsInsteadOfMoving(int items);
// The line that says the light rests, over whatever screen, while it does.
void DrawRestingLine();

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
// The limit a hold on the title's QUIT must pass to end the program: the
// carer's quit hold, otherwise the give-up hold, otherwise the full bar.
int QuitLimit();
// Whether the title offers QUIT at all (not with --quit-hold=off).
bool QuitOffered();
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
