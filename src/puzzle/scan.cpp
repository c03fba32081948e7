// The scan's rule and the hold's bar, shared by the menus and the board.
#include "scan.h"

#include <cstdint>
#include <vector>

#include "puzzle.h"

int MenuStepFrames = 100;
int ArrowTurnTicks = 2;
bool RestartScan = false;
bool BoldCues = false;

int LitItem(int count, int period, int items) {
    return (count / period) % items;
}

bool LightMovesAt(int count, int period) {
    return count % period == 0;
}

int RestartedCount(int count, int period, int advance) {
    return count / period * period - advance;
}

int ScanStyle = ScanAuto;
int DwellFrames = 120;

bool LightStepped() {
    return ScanStyle != ScanAuto;
}

// The stepped scan's own memory: the press under way, and the pause since
// the last step. A press is timed as the board times it, HoldStep a frame,
// but apart from HoldCounter, which the options screen uses as its counter.
static bool PressUnderWay = false;
static int PressCount = 0;
static bool PauseCounts = false;
static int PausedFrames = 0;

void StartSteppedScan(bool pauseTakesNow) {
    PressUnderWay = false;
    PressCount = 0;
    PauseCounts = pauseTakesNow;
    PausedFrames = 0;
}

void NoteStep() {
    PauseCounts = true;
    PausedFrames = 0;
}

bool PauseTakes() {
    if (ScanStyle != ScanStep || !PauseCounts) return false;
    PausedFrames += 1;
    if (PausedFrames < DwellFrames) return false;
    // Taken once; the next needs a press first.
    PauseCounts = false;
    return true;
}

// Under ScanStep a press is told from a hold only when it is let go: the
// light moves on at a short press's release, and a hold, once it is longer
// than a press, is the caller's to follow while the switch stays down.
static int StepSwitchInput(bool pauseMayTake) {
    if (KeyPressed(SpaceKey) > 0) {
        PressUnderWay = true;
        PressCount = 0;
    }
    if (PressUnderWay) {
        if (KeyHeld(SpaceKey)) {
            if (PressCount <= ShortPressLimit) PressCount += HoldStep;
            return PressCount > ShortPressLimit ? ScanHolding : ScanNothing;
        }
        PressUnderWay = false;
        if (PressCount > ShortPressLimit) return ScanNothing;  // a hold let go is no step
        NoteStep();
        return ScanStepOn;
    }
    if (!pauseMayTake) {
        PausedFrames = 0;
        return ScanNothing;
    }
    if (!PauseTakes()) return ScanNothing;
    PlaySoundOn(MoveSound, 0);
    return ScanTake;
}

int SteppedScanInput(bool pauseMayTake) {
    if (ScanStyle == ScanStep) return StepSwitchInput(pauseMayTake);
    // Two switches: a take and a step on one frame take the item lit first.
    if (KeyPressed(SpaceKey) > 0) return ScanTake;
    if (KeyPressed(StepKey) > 0) return ScanStepOn;
    return ScanNothing;
}

int ShortPressLimit = 100;
int GiveUpLimit = QuitBarFull;

int QuitLimit() {
    return GiveUpLimit > 0 ? GiveUpLimit : QuitBarFull;
}

bool HoldGivesUpGame() {
    return GiveUpLimit > 0 && HoldCounter > GiveUpLimit;
}

bool HoldEndsProgram() {
    return HoldCounter > QuitLimit();
}

// The panel spans x 64 to 576 and y 208 to 272; the bar grows from its left
// edge at half opacity and is full once the count reaches the limit.
void DrawQuitBar(int limit) {
    DrawImageFrame(ConfirmQuitImage, 320, 240, 0);
    SetDrawAlpha(0.5);
    SetDrawColor(255, 0, 0);
    FillRect(64, 208, HoldCounter * double(QuitBarFull) / limit, 64);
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

bool SpeakItems = false;
Sound DirectionVoices[4] = {};

static Sound LastSaid = nullptr;
static Channel VoiceChannel = 0;
static std::vector<Sound> StillToSay;
static uint32_t NextSayingAt = 0;

static void StopSaying() {
    if (VoiceChannel) StopPlayback(VoiceChannel);
    VoiceChannel = 0;
    StillToSay.clear();
}

void SayLit(Sound voice) {
    if (!SpeakItems || (voice && voice == LastSaid)) return;
    LastSaid = voice;
    StopSaying();
    if (voice) VoiceChannel = PlaySoundOn(voice, 0);
}

// The next voice starts once the one before has played: by the clock, so
// that it is the same with or without a sound device.
void SayInTurn() {
    if (!SpeakItems || StillToSay.empty() || static_cast<int32_t>(Millis() - NextSayingAt) < 0) return;
    Sound voice = StillToSay.front();
    StillToSay.erase(StillToSay.begin());
    VoiceChannel = PlaySoundOn(voice, 0);
    NextSayingAt = Millis() + static_cast<uint32_t>(SoundMillis(voice));
}

void SayAll(const Sound* voices, int count) {
    if (!SpeakItems) return;
    LastSaid = nullptr;
    StopSaying();
    StillToSay.assign(voices, voices + count);
    NextSayingAt = Millis();
    SayInTurn();
}
