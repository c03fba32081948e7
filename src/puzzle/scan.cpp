// The scan's rule and the hold's bar, shared by the menus and the board.
#include "scan.h"

#include <cstdint>
#include <vector>

#include "puzzle.h"

ScanState Scan;

int LitItem(int count, int period, int items) {
    return (count / period) % items;
}

bool LightMovesAt(int count, int period) {
    return count % period == 0;
}

int RestartedCount(int count, int period, int advance) {
    return count / period * period - advance;
}


bool LightMovesByTime() {
    return Settings.ScanStyle == ScanAuto;
}

bool ShortPressSteps() {
    return Settings.ScanStyle == ScanStep;
}

bool LightRests() {
    return Scan.Resting;
}

// The light has not moved since a press, or the screen's start: its next
// move is not counted towards a rest.
static void CountRoundsAfresh() {
    Scan.MovesUnanswered = 0;
    Scan.LastLit = -1;
}

// Whether the next move on, round `items`, would end the carer's rounds.
static bool NextMoveRests(int items) {
    return Settings.ScanLoops > 0 && items > 0 && Scan.MovesUnanswered + 1 >= Settings.ScanLoops * items;
}

bool RestsInsteadOfMoving(int items) {
    if (Settings.ScanLoops == 0) return false;
    bool rests = NextMoveRests(items);
    Scan.MovesUnanswered += 1;
    if (!rests) return false;
    CountRoundsAfresh();
    Scan.Resting = true;
    Scan.RestingSince = Millis();
    return true;
}

// A menu's light moves on whenever the item its count gives changes.
static int LitUnlessResting(int item, int items) {
    if (Scan.Resting) return -1;
    Scan.ItemsLit = items;
    if (Scan.LastLit >= 0 && item != Scan.LastLit && RestsInsteadOfMoving(items)) return -1;
    Scan.LastLit = item;
    return item;
}

int LitItemNow(int count, int period, int items, int stepped) {
    return LightMovesByTime() ? LitUnlessResting(LitItem(count, period, items), items) : stepped;
}

bool TimedTickDue(bool lightMovesNext) {
    return LightMovesByTime() && lightMovesNext && !Scan.Resting && !NextMoveRests(Scan.ItemsLit);
}

// Half-opaque black behind white text at twice the font's size, low on the
// screen, where no screen has its lit items.
void DrawRestingLine() {
    if (!Scan.Resting) return;
    const char* line =
        Settings.PromptNamesSwitch ? "Resting - press the switch to go on" : "Resting - press Space to go on";
    int width = 2 * StringWidth(line);
    SetDrawColor(0, 0, 0);
    SetDrawAlpha(0.6);
    FillRect(320 - width / 2 - 8, 436, width + 16, 40);
    SetDrawColor(255, 255, 255);
    SetDrawAlpha(1);
    SetDrawScale(2, 2);
    DrawString(line, 320 - width / 2, 440);
    SetDrawScale(1, 1);
}

void StartSteppedScan(bool pauseTakesNow) {
    // A new screen, or one come back to, starts with its light awake.
    Scan.Resting = false;
    CountRoundsAfresh();
    Scan.PressUnderWay = false;
    Scan.PressCount = 0;
    Scan.PauseCounts = pauseTakesNow;
    Scan.PausedFrames = 0;
    Scan.RelightTaken = false;
}

bool PressRelightsTaken() {
    bool relight = Scan.RelightTaken;
    Scan.RelightTaken = false;
    return relight;
}

void NoteStep() {
    Scan.PauseCounts = true;
    Scan.PausedFrames = 0;
}

// One switch stepping: the pause since the last step takes the lit item
// once it has lasted DwellFrames; taken once, the next needs a press first.
static bool PauseTakes() {
    if (!Scan.PauseCounts) return false;
    Scan.PausedFrames += 1;
    if (Scan.PausedFrames < Settings.DwellFrames) return false;
    Scan.PauseCounts = false;
    return true;
}

// One switch stepping in a menu: a press is told from a hold only when it
// is let go. The light moves on at a short press's release, and a hold, once
// it is longer than a press, is the screen's to follow while the switch
// stays down. A pause takes the lit item with the move sound.
static Intent StepSwitchIntent(bool pauseMayTake) {
    Intent intent;
    if (KeyPressed(SpaceKey) > 0) {
        Scan.PressUnderWay = true;
        Scan.PressCount = 0;
    }
    if (Scan.PressUnderWay) {
        if (KeyHeld(SpaceKey)) {
            if (Scan.PressCount <= Settings.ShortPressLimit) Scan.PressCount += HoldStep;
            if (Scan.PressCount > Settings.ShortPressLimit) intent.what = IntentHolding;
            return intent;
        }
        Scan.PressUnderWay = false;
        if (Scan.PressCount > Settings.ShortPressLimit) {
            intent.what = IntentReleased;  // a hold let go is no step
            return intent;
        }
        NoteStep();
        intent.stepOn = true;
        return intent;
    }
    if (!pauseMayTake) {
        Scan.PausedFrames = 0;
        return intent;
    }
    if (PauseTakes()) {
        PlaySoundOn(MoveSound, 0);
        intent.what = IntentTake;
    }
    return intent;
}

// A hold in a game gives nothing up: a press on the board is the move the
// moment it counts.
static bool PressMovesAtOnce() {
    return Settings.GiveUpLimit == 0;
}

static bool Points() {
    return Settings.PointStyle != PointOff;
}

bool SwitchOrPointerHeld() {
    return KeyHeld(SpaceKey) || (Points() && PointerHeld());
}

// A click or touch, under --point=tap, goes before the switches: it takes
// the item it landed on, whatever the light shows, and the board is told
// where it landed. With nothing lit it is let go, as a switch's press is.
static Intent PointerIntent(const Offer& offer) {
    Intent intent;
    int x = 0, y = 0;
    if (Settings.PointStyle != PointTap || PointerPressed(&x, &y) == 0 || !offer.lit) return intent;
    if (offer.screenTimesHold) {
        intent.what = IntentPointed;
        intent.pointX = x;
        intent.pointY = y;
        return intent;
    }
    for (size_t item = 0; item < offer.spots.size(); item++) {
        const Spot& spot = offer.spots[item];
        if (x < spot.x || y < spot.y || x >= spot.x + spot.width || y >= spot.y + spot.height) continue;
        intent.what = IntentTake;
        intent.tapped = static_cast<int>(item);
        return intent;
    }
    return intent;
}

// Resting, a press does nothing but wake the light, the step switch's too,
// and a click or touch of a player who points.
static Intent WakeIntent() {
    Intent intent;
    bool pressed = KeyPressed(SpaceKey) > 0;
    pressed = KeyPressed(StepKey) > 0 || pressed;
    if (Points()) pressed = PointerPressed(nullptr, nullptr) > 0 || pressed;
    if (!pressed) return intent;
    Scan.Resting = false;
    CountRoundsAfresh();
    intent.what = IntentWoken;
    return intent;
}

bool QuitWaitsForAHold() {
    return Settings.ScanStyle == ScanHold;
}

// Held scanning: nothing moves while the switch is up. Held, the lit item
// stays lit for a step, then the light moves on a step at a time with the
// tick, and letting go takes whatever is lit, so a quick press takes the lit
// item at once. On the board a hold through whole rounds of the arrow is no
// longer a choice of way: it asks to give up, where the carer allows it, and
// letting go then takes nothing.
static Intent HeldIntent(const Offer& offer) {
    Intent intent;
    if (KeyPressed(SpaceKey) > 0 && !Scan.PressUnderWay) {
        Scan.PressUnderWay = true;
        Scan.PressCount = 0;
        Scan.HoldCounter = 0;
    }
    if (!Scan.PressUnderWay) return intent;
    const int step = Settings.MenuStepFrames;
    bool asksToGiveUp = offer.screenTimesHold && Settings.GiveUpLimit > 0 &&
                        Scan.PressCount >= HeldRoundsBeforeGivingUp * 4 * step;
    if (KeyHeld(SpaceKey)) {
        // Counted only as far as it means anything, under a switch held for days.
        if (!asksToGiveUp) Scan.PressCount += 1;
        if (asksToGiveUp) intent.what = IntentHolding;
        else if (Scan.PressCount % step == 0) intent.stepOn = true;
        return intent;
    }
    Scan.PressUnderWay = false;
    intent.what = asksToGiveUp ? IntentReleased : IntentTake;
    return intent;
}

static Intent ReadSwitches(const Offer& offer) {
    Intent intent;
    if (!offer.lit) {
        // Nothing lit, nothing to step or take: presses now choose nothing later.
        KeyPressed(SpaceKey);
        KeyPressed(StepKey);
        return intent;
    }
    if (Settings.ScanStyle == ScanHold) return HeldIntent(offer);
    if (Settings.ScanStyle == ScanStep) {
        if (!offer.screenTimesHold) return StepSwitchIntent(offer.pauseMayTake);
        // The board times the press itself, and moves the tile at a pause.
        if (KeyPressed(SpaceKey) > 0) intent.what = IntentPressed;
        else if (PauseTakes()) {
            intent.what = IntentTake;
            Scan.RelightTaken = true;
        }
        return intent;
    }
    if (Settings.ScanStyle == ScanTwoSwitch && offer.screenTimesHold) {
        // On the board a step and a press on one frame both count, the step first.
        intent.stepOn = KeyPressed(StepKey) > 0;
        if (KeyPressed(SpaceKey) > 0) intent.what = IntentPressed;
        intent.takesAtOnce = PressMovesAtOnce();
        return intent;
    }
    if (Settings.ScanStyle == ScanTwoSwitch) {
        // In a menu a take and a step on one frame take the item lit first;
        // the step comes on the next frame.
        if (KeyPressed(SpaceKey) > 0) intent.what = IntentTake;
        else intent.stepOn = KeyPressed(StepKey) > 0;
        return intent;
    }
    // The game's own scan: the light moves by time, and a press takes.
    if (offer.pressAtFrameEnd) return intent;
    if (KeyPressed(SpaceKey) > 0) intent.what = offer.screenTimesHold ? IntentPressed : IntentTake;
    intent.takesAtOnce = offer.screenTimesHold && PressMovesAtOnce();
    return intent;
}

Intent ReadIntent(const Offer& offer) {
    if (Scan.Resting) return WakeIntent();
    Intent intent = PointerIntent(offer);
    if (intent.what == IntentNothing) intent = ReadSwitches(offer);
    // A press, whatever it does, shows the player is there.
    if (intent.stepOn || intent.what != IntentNothing) CountRoundsAfresh();
    return intent;
}

bool PressEndsFrame() {
    return LightMovesByTime() && !Scan.Resting && KeyPressed(SpaceKey) > 0;
}


int QuitLimit() {
    if (Settings.QuitHoldLimit > 0) return Settings.QuitHoldLimit;
    return Settings.GiveUpLimit > 0 ? Settings.GiveUpLimit : QuitBarFull;
}

bool QuitOffered() {
    return Settings.QuitHoldLimit != 0;
}

bool HoldGivesUpGame() {
    return Settings.GiveUpLimit > 0 && Scan.HoldCounter > Settings.GiveUpLimit;
}

bool HoldEndsProgram() {
    return Scan.HoldCounter > QuitLimit();
}

// The panel spans x 64 to 576 and y 208 to 272; the bar grows from its left
// edge at half opacity and is full once the count reaches the limit.
void DrawQuitBar(int limit) {
    DrawImageFrame(ConfirmQuitImage, 320, 240, 0);
    SetDrawAlpha(0.5);
    SetDrawColor(255, 0, 0);
    FillRect(64, 208, Scan.HoldCounter * double(QuitBarFull) / limit, 64);
}

static void FillBand(int x, int y, int width, int height, int line) {
    FillRect(x, y, width, line);
    FillRect(x, y + height - line, width, line);
    FillRect(x, y + line, line, height - 2 * line);
    FillRect(x + width - line, y + line, line, height - 2 * line);
}

void DrawBoldBox(int x, int y, int width, int height, int line) {
    SetDrawAlpha(1);
    SetDrawColor(0, 0, 0);
    FillBand(x, y, width, height, line);
    SetDrawColor(255, 230, 0);
    FillBand(x + line, y + line, width - 2 * line, height - 2 * line, 2 * line);
    SetDrawColor(0, 0, 0);
    FillBand(x + 3 * line, y + 3 * line, width - 6 * line, height - 6 * line, line);
    SetDrawColor(255, 255, 255);
}

Sound DirectionVoices[4] = {};


static void StopSaying() {
    if (Scan.VoiceChannel) StopPlayback(Scan.VoiceChannel);
    Scan.VoiceChannel = 0;
    Scan.StillToSay.clear();
}

void SayLit(Sound voice) {
    if (!Settings.SpeakItems || (voice && voice == Scan.LastSaid)) return;
    Scan.LastSaid = voice;
    StopSaying();
    if (voice) Scan.VoiceChannel = PlaySoundOn(voice, 0);
}

// The next voice starts once the one before has played: by the clock, so
// that it is the same with or without a sound device.
void SayInTurn() {
    if (!Settings.SpeakItems || Scan.StillToSay.empty() || static_cast<int32_t>(Millis() - Scan.NextSayingAt) < 0)
        return;
    Sound voice = Scan.StillToSay.front();
    Scan.StillToSay.erase(Scan.StillToSay.begin());
    Scan.VoiceChannel = PlaySoundOn(voice, 0);
    Scan.NextSayingAt = Millis() + static_cast<uint32_t>(SoundMillis(voice));
}

void SayAll(const Sound* voices, int count) {
    if (!Settings.SpeakItems) return;
    Scan.LastSaid = nullptr;
    StopSaying();
    Scan.StillToSay.assign(voices, voices + count);
    Scan.NextSayingAt = Millis();
    SayInTurn();
}
