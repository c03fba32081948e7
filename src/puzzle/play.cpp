// The play loop: one frame at a time, an arrow at the gap shows the move a
// short press of Space would make, a ticking clock turns the arrow on every
// second tick (or the player steps it on, where the carer chose stepping), a
// long hold of Space asks to give up, and Escape gives up at once.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "puzzle.h"
#include "records.h"

static std::string TwoDigits(int value) {
    std::string text;
    if (value < 10) text += "0";
    text += std::to_string(value);
    return text;
}

// "00h 00m 00s"; the hours simply grow wider after 99.
void MakeTimeText() {
    int hours = (Clock.PlayedSeconds / 60) / 60;
    int rest = Clock.PlayedSeconds - hours * 3600;
    int minutes = rest / 60;
    int seconds = rest - minutes * 60;
    Clock.TimeText = TwoDigits(hours) + "h " + TwoDigits(minutes) + "m " + TwoDigits(seconds) + "s";
}

// The wrapping difference of two readings of the millisecond clock, which
// wraps after 49.7 days, is the real time between them. A kept game's time
// goes on from its own; one that has reached the most the count holds (a
// file made by hand) stays there rather than wrap, so that the game is
// kept with a time it can be read back with.
void CountTimePlayed() {
    int64_t seconds = int64_t(Clock.KeptSeconds) + (Millis() - Clock.PlayStart) / 1000;
    Clock.PlayedSeconds = static_cast<int>(std::min<int64_t>(seconds, INT32_MAX));
    MakeTimeText();
}

void StartClock() {
    Clock.Seconds = 0;
    Clock.KeptSeconds = 0;
    Clock.LastTick = static_cast<int>(Millis());
    Clock.LastTurn = Clock.LastTick;
    Clock.PlayStart = Millis();
    CountTimePlayed();
}

// Whether the arrow turns on the tick just counted. At the game's own pace it
// turns on every ArrowTurnTicks-th tick. When the scan restarts after each
// press, a direction is shown for a full ArrowTurnTicks seconds from the
// press or from its turn, and then turns on the next tick; ticks come a
// little over a second apart, so without presses that is still every
// ArrowTurnTicks-th tick.
static bool ArrowTurnsNow(uint32_t now) {
    if (!LightMovesByTime()) return false;  // the player turns it
    if (!Settings.RestartScan) return LightMovesAt(Clock.Seconds, Settings.ArrowTurnTicks);
    int64_t shown = static_cast<int32_t>(now - static_cast<uint32_t>(Clock.LastTurn));
    return shown >= int64_t(Settings.ArrowTurnTicks) * 1000;
}

// The ways round the gap the arrow can show: four, less one for each edge
// of the board the gap is on.
static int DirectionsOpen() {
    int last = Game.GridSize - 1;
    return 4 - (Game.GapX == 0) - (Game.GapY == 0) - (Game.GapX == last) - (Game.GapY == last);
}

// A tick needs more than a whole second since the last one, measured afresh
// from the moment of each tick. The millisecond clock wraps after 49.7 days,
// so the time since the last tick is the wrapping difference of the two
// readings; taken plainly it would jump by four billion at the wrap. While
// the light rests the clock stands still: no tick, no turn, no time.
void UpdateClock() {
    if (LightRests()) return;
    uint32_t now = Millis();
    int64_t elapsed = static_cast<int32_t>(now - static_cast<uint32_t>(Clock.LastTick));
    if (std::llabs(elapsed) <= 1000) return;

    Clock.Seconds += 1;
    bool turns = ArrowTurnsNow(now);
    // The tick that would have turned the arrow round to where its rounds
    // began sounds no more: the light rests from here.
    if (turns && RestsInsteadOfMoving(DirectionsOpen())) {
        Clock.LastTick = static_cast<int>(Millis());
        CountTimePlayed();
        return;
    }
    // Where time moves nothing (the stepped styles) the clock counts in
    // silence: a tick would sound like a step the player never made.
    if (LightMovesByTime()) {
        Scan.EffectChannel = PlaySoundOn(TickSound, 0);
        SetPlaybackRate(Scan.EffectChannel, 0.8);
    }
    // Ticks that leave the arrow sound low; the tick that moves it on to the
    // next way round the gap sounds normal (every even tick at the game's
    // own pace).
    if (turns) {
        SetPlaybackRate(Scan.EffectChannel, 1.0);
        Game.Direction = (Game.Direction + 1) % 4;  // clockwise: left, up, right, down
        ApplyEdgeRule();
        Clock.LastTurn = static_cast<int>(Millis());
    }
    Clock.LastTick = static_cast<int>(Millis());
    CountTimePlayed();
}

// Half size and half opaque, centred on the edge between the gap and the
// tile that would move, pointing the way that tile would go. With bold cues
// that tile gets a thick outline and the arrow is drawn opaque, as large as
// it can be without covering the tile's number (BoldArrowFor).
static void DrawArrow() {
    double x = 0, y = 0, rotation = 0;
    if (Game.Direction == DirectionLeft) {
        rotation = 90;
        x = Game.GapX * Game.TileWidth;
        y = Game.GapY * Game.TileHeight + Game.TileHeight / 2;
    } else if (Game.Direction == DirectionUp) {
        rotation = 180;
        x = Game.GapX * Game.TileWidth + Game.TileWidth / 2;
        y = Game.GapY * Game.TileHeight;
    } else if (Game.Direction == DirectionRight) {
        rotation = -90;
        x = (Game.GapX + 1) * Game.TileWidth;
        y = Game.GapY * Game.TileHeight + Game.TileHeight / 2;
    } else {
        rotation = 0;
        x = Game.GapX * Game.TileWidth + Game.TileWidth / 2;
        y = (Game.GapY + 1) * Game.TileHeight;
    }
    double scale = 0.5;
    if (Settings.BoldCues) {
        // By direction: left, up, right, down of the gap.
        static const int StepX[4] = {-1, 0, 1, 0}, StepY[4] = {0, -1, 0, 1};
        DrawBoldBox((Game.GapX + StepX[Game.Direction]) * Game.TileWidth,
                    (Game.GapY + StepY[Game.Direction]) * Game.TileHeight, Game.TileWidth, Game.TileHeight,
                    BoldLineFor(Game.TileHeight));
        BoldArrow arrow = BoldArrowFor(Game.Direction);
        x = arrow.x, y = arrow.y, scale = arrow.side / Game.TileHeight;
    }
    SetDrawAlpha(Settings.BoldCues ? 1 : 0.5);
    SetDrawScale(scale, scale);
    SetDrawRotation(rotation);
    DrawImageFrame(Arrows[Chosen.Difficulty], x, y, 0);
    SetDrawRotation(0);
    SetDrawScale(1, 1);
    SetDrawAlpha(1);
}

// The player stepped the arrow on to the next way round the gap: the tick
// the clock sounds when it turns the arrow.
static void StepArrow() {
    Game.Direction = (Game.Direction + 1) % 4;
    ApplyEdgeRule();
    Scan.EffectChannel = PlaySoundOn(TickSound, 0);
    SetPlaybackRate(Scan.EffectChannel, 1.0);
    NoteStepByPlayer();
}

// The player lit the arrow again where it was, after the pause moved a tile
// that way: the tick of a step, and the way said afresh.
static void RelightArrow() {
    Scan.EffectChannel = PlaySoundOn(TickSound, 0);
    SetPlaybackRate(Scan.EffectChannel, 1.0);
    SayLit(nullptr);
    NoteStepByPlayer();
}

// The tile on the `direction` side of the gap slides into it. The arrow
// stays as it is, turned on only where the new gap has no tile that way.
static void MoveTile(int direction) {
    int turnedTo = Game.Direction;
    Game.Direction = direction;
    SlideIntoGap();
    NoteMove();
    Game.Direction = turnedTo;
    PlaySoundOn(MoveSound, 0);
    ApplyEdgeRule();
    if (IsSolved()) {
        Game.GameResult = GameSolved;
        // The time shown is the time to the solving move, not to the tick before it.
        CountTimePlayed();
    }
    if (Settings.KeepGame && Game.GameResult == GameRunning) KeepGameInProgress();
}

// One frame of a hold on the board: the board without the arrow, and the
// quit panel once the hold is clearly longer than a press and holds give up.
static void ShowHoldFrame() {
    DrawBoard();
    UpdateClock();
    if (Scan.HoldCounter > Settings.ShortPressLimit && Settings.GiveUpLimit > 0) {
        DrawQuitBar(Settings.GiveUpLimit);
        SetDrawColor(255, 255, 255);
        SetDrawAlpha(1);
    }
    // With giving up switched off, a hold that is no longer a move has
    // nothing more to count towards: the count stops rather than overflow
    // under a switch held for days.
    if (Settings.GiveUpLimit > 0 || Scan.HoldCounter <= Settings.ShortPressLimit) Scan.HoldCounter += HoldStep;
    PresentFrame(-1);
    ClearScreen();
}

// A press of Space: the board without the arrow while the key is down, the
// quit panel once the hold is clearly longer than a press. Letting go soon
// enough moves a tile; holding until the bar is full gives the game up, even
// with the key still down. Where no hold gives anything up, the tile moves
// as the press counts (`atOnce`), so that a hand resting on the switch
// afterwards still moves it, and the rest of the hold does nothing.
// `shownAtPress` is the direction on the screen when the switch went down.
static void HandleSpacePress(int shownAtPress, bool atOnce) {
    NoteSwitchDown(shownAtPress);
    if (atOnce) MoveTile(shownAtPress);
    Scan.HoldCounter = 0;
    do {
        ShowHoldFrame();
    } while (KeyHeld(SpaceKey) && !HoldGivesUpGame() && Game.GameResult == GameRunning);

    DrawBoard();
    UpdateClock();
    if (atOnce) {
        // The move was made as the press counted.
    } else if (Scan.HoldCounter <= Settings.ShortPressLimit && ShortPressSteps()) {
        // One switch stepping: a short press turns the arrow on, and the
        // pause after it moves the tile. The first press after a move lights
        // that way again: the same move once more is one press away.
        if (PressRelightsTaken()) RelightArrow();
        else StepArrow();
        NoteStep();
    } else if (Scan.HoldCounter <= Settings.ShortPressLimit) {
        // The gap has not moved since the press, so the direction shown then
        // is still on the board. The scan goes on from wherever the clock
        // turned it meanwhile.
        MoveTile(shownAtPress);
    } else if (HoldGivesUpGame()) {
        Game.GameResult = GameAbandoned;
    }
    // Whatever the press did, the arrow it leaves is shown for a full step.
    if (Settings.RestartScan) Clock.LastTurn = static_cast<int>(Millis());
}

// A tap on a tile in the gap's row or column: that tile and every tile
// between it and the gap slide one cell towards the gap, nearest first,
// each a move of its own. The arrow then shows that way, so that what the
// light says is what the tap took. A tap on any other cell moves nothing.
static void SlideLineFrom(int column, int row) {
    int direction = -1, tiles = 0;
    if (row == Game.GapY && column != Game.GapX) {
        direction = column < Game.GapX ? DirectionLeft : DirectionRight;
        tiles = std::abs(column - Game.GapX);
    } else if (column == Game.GapX && row != Game.GapY) {
        direction = row < Game.GapY ? DirectionUp : DirectionDown;
        tiles = std::abs(row - Game.GapY);
    }
    if (direction < 0) return;
    for (int tile = 0; tile < tiles && Game.GameResult == GameRunning; tile++) MoveTile(direction);
    Game.Direction = direction;
    ApplyEdgeRule();
}

// A click or touch on the board (--point=tap): the line from the tile under
// it slides at once, and a hold, wherever it is, fills the bar that gives
// the game up, as a hold of the switch does.
static void HandlePointerPress(int x, int y) {
    if (x >= 0 && y >= 0 && x < Game.GridSize * Game.TileWidth && y < Game.GridSize * Game.TileHeight)
        SlideLineFrom(x / Game.TileWidth, y / Game.TileHeight);
    Scan.HoldCounter = 0;
    while (PointerHeld() && !HoldGivesUpGame() && Game.GameResult == GameRunning) ShowHoldFrame();
    if (HoldGivesUpGame() && Game.GameResult == GameRunning) Game.GameResult = GameAbandoned;
    DrawBoard();
    UpdateClock();
    if (Settings.RestartScan) Clock.LastTurn = static_cast<int>(Millis());
}

// The arrow now on the screen, presented just now: a direction, or -1 for
// the board without it (the frames of a press and of its move).
static void NoteArrowShown(int direction) {
    if (direction == Game.ShownDirection) return;
    Game.ShownBefore = Game.ShownDirection;
    Game.ShownDirection = direction;
    Game.ShownSince = Millis();
}

// The player pressed on the arrow they saw when the switch went down, which
// may be before the press is read: the clock can turn the arrow in the very
// frame that reads it, or while a press waits out --accept. The gap has not
// moved since, so that direction is still on the board. Where no arrow was
// on the screen then (just after a move) the press takes the one there now.
static int DirectionShownWhenPressed() {
    bool sinceTheLast = static_cast<int32_t>(PressBeganAt(SpaceKey) - Game.ShownSince) >= 0;
    int shown = sinceTheLast ? Game.ShownDirection : Game.ShownBefore;
    return shown >= 0 ? shown : Game.Direction;
}

// Escape is the carer's way out of a game. Where games are kept it keeps
// this one, time and all, for the next PLAY: a carer who must stop a pupil
// loses nothing. A board the same frame's move solved is not kept: the game
// ends as given up, as it always has.
static void EscapeFromTheGame() {
    if (Settings.KeepGame && !Kept.Off && !IsSolved()) {
        KeepGameInProgress();
        Game.GameResult = GameKept;
        return;
    }
    Game.GameResult = GameAbandoned;
}

// Woken from its rest, the arrow starts again from the first way round the
// gap, for a whole step; the time at rest was not played.
static void WakeTheBoard() {
    Clock.PlayStart += Millis() - Scan.RestingSince;
    Clock.LastTick = static_cast<int>(Millis());
    Clock.LastTurn = Clock.LastTick;
    Game.Direction = DirectionLeft;
    ApplyEdgeRule();
    NoteArrowHidden();
}

void PlayLoop() {
    StartSteppedScan(false);
    SayLit(nullptr);
    StartGameRecord();
    Offer offer;
    offer.screenTimesHold = true;
    Game.ShownDirection = Game.ShownBefore = -1;
    Game.ShownSince = Millis();
    do {
        DrawBoard();
        UpdateClock();
        Intent intent = ReadIntent(offer);
        if (intent.what == IntentWoken) WakeTheBoard();
        if (intent.stepOn) StepArrow();
        bool arrowShown = !LightRests();
        if (arrowShown) {
            DrawArrow();
            NoteArrowDrawn(Game.Direction);
            SayLit(DirectionVoices[Game.Direction]);
        } else {
            SayLit(nullptr);
            DrawRestingLine();
        }
        if (intent.what == IntentHolding) {
            // Held scanning: the hold has gone round the gap and on; the bar
            // fills over the board, and full it gives the game up.
            DrawBoard();
            DrawQuitBar(Settings.GiveUpLimit);
            SetDrawColor(255, 255, 255);
            SetDrawAlpha(1);
            Scan.HoldCounter += HoldStep;
            if (HoldGivesUpGame()) Game.GameResult = GameAbandoned;
            arrowShown = false;
        } else if (intent.what == IntentPressed) {
            // A step of the player's own in this frame is seen as it is made.
            HandleSpacePress(intent.stepOn ? Game.Direction : DirectionShownWhenPressed(), intent.takesAtOnce);
            arrowShown = false;
        } else if (intent.what == IntentPointed) {
            HandlePointerPress(intent.pointX, intent.pointY);
            arrowShown = false;
        } else if (intent.what == IntentTake) {
            MoveTile(Game.Direction);
        }
        PresentFrame(-1);
        NoteArrowShown(arrowShown ? Game.Direction : -1);
        ClearScreen();
        if (KeyPressed(EscapeKey) > 0) EscapeFromTheGame();
    } while (Game.GameResult == GameRunning);
    SayLit(nullptr);
    RecordGame();
}
