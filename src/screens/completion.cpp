// The completion screen: the fanfare, the whole picture fading in over the
// finished board with its missing piece back in place, the banner sliding
// down, the time taken, and after a while the prompt to go back.
#include <string>
#include <vector>

#include "profile.h"
#include "puzzle.h"
#include "records.h"
#include "screens.h"

// The fade and the banner's slide take this many frames.
static const int FadeFrames = 100;
// Space is looked at only after this many frames, so that a press meant for
// the last move cannot skip the screen before it has been seen.
static const int PromptAfter = 200;
// The counter stops here: it only needs to tell the phases apart.
static const int CounterLimit = 1000;

// A pupil's game is recorded, and its moves are part of the record: they
// stand under the time panel on a small panel of its own colours, white rim
// and dark blue, so that they read on any picture, and fade in with it.
static const int MovesPanelTop = 336, MovesPanelHeight = 44, MovesPanelRim = 3;
static const int MovesTextTop = MovesPanelTop + (MovesPanelHeight - 32) / 2;

static void DrawMovesMade() {
    std::string moves = std::to_string(Record.Moves) + (Record.Moves == 1 ? " move" : " moves");
    int textWidth = 2 * StringWidth(moves.c_str());
    int width = textWidth + 32;
    SetDrawColor(236, 240, 250);
    FillRect(320 - width / 2, MovesPanelTop, width, MovesPanelHeight);
    SetDrawColor(20, 36, 76);
    FillRect(320 - width / 2 + MovesPanelRim, MovesPanelTop + MovesPanelRim, width - 2 * MovesPanelRim,
             MovesPanelHeight - 2 * MovesPanelRim);
    SetDrawColor(255, 255, 255);
    SetDrawScale(2, 2);
    DrawString(moves.c_str(), 320 - textWidth / 2, MovesTextTop);
    SetDrawScale(1, 1);
}

static void DrawCompletionFrame() {
    int c = Front.CompletionCounter;
    if (c < FadeFrames) {
        DrawBoard();
        SetDrawAlpha(c * 0.01);
        // Presses during the fade were meant for the board, not for this
        // screen: they are let go frame by frame.
        ClearKeys();
        DrawImageFrame(Game.PictureImage, 320, 240, 0);
        DrawImageFrame(CongratulationsImage, 320, c + 50, 0);
    } else {
        SetDrawAlpha(1);
        DrawImageFrame(Game.PictureImage, 320, 240, 0);
        if (c > PromptAfter) DrawImageFrame(PressKeyImage, 320, 450, 0);
        DrawImageFrame(CongratulationsImage, 320, 150, 0);
    }
    DrawImageFrame(TimeTakenImage, 320, 280, 0);
    // Twice the font's size, so half the measured width centres it on 320.
    SetDrawScale(2, 2);
    DrawString(Clock.TimeText.c_str(), 320 - StringWidth(Clock.TimeText.c_str()), 280);
    SetDrawScale(1, 1);
    if (!Profile.Name.empty()) DrawMovesMade();
}

// A number as it is said, from the number words up to nineteen and the
// tens: "forty", "five". Games of a hundred hours or more are said by their
// last two digits.
static void AddNumberWords(int number, std::vector<Sound>& words) {
    number %= 100;
    if (number < 20) {
        words.push_back(NumberVoices[number]);
        return;
    }
    words.push_back(TensVoices[number / 10]);
    if (number % 10) words.push_back(NumberVoices[number % 10]);
}

static void AddAmount(int number, int unit, std::vector<Sound>& words) {
    AddNumberWords(number, words);
    words.push_back(UnitVoices[2 * unit + (number == 1 ? 0 : 1)]);
}

// "Solved!" and the time taken, e.g. "two minutes five seconds"; a part that
// is nothing is left out, unless the whole time is.
static void SaySolvedAndTime() {
    std::vector<Sound> words = {SolvedVoice};
    int played = Clock.PlayedSeconds;
    int hours = played / 3600, minutes = played / 60 % 60, seconds = played % 60;
    if (hours > 0) AddAmount(hours, 0, words);
    if (minutes > 0) AddAmount(minutes, 1, words);
    if (seconds > 0 || played == 0) AddAmount(seconds, 2, words);
    SayAll(words.data(), static_cast<int>(words.size()));
}

void CompletionScreen() {
    PlaySoundOn(FanfareSound, 0);
    Front.CompletionCounter = 0;
    for (;;) {
        DrawCompletionFrame();
        // Said once the banner is down and the time is shown.
        if (Front.CompletionCounter == FadeFrames) SaySolvedAndTime();
        SayInTurn();
        PresentFrame(-1);
        ClearScreen();
        Front.CompletionCounter += 1;
        if (Front.CompletionCounter > CounterLimit) Front.CompletionCounter = CounterLimit;
        // Either switch goes on, where there are two, and for a player who
        // points a click or touch anywhere.
        if (Front.CompletionCounter > PromptAfter &&
            (KeyPressed(SpaceKey) > 0 || KeyPressed(StepKey) > 0 ||
             (Settings.PointStyle == PointTap && PointerPressed(nullptr, nullptr) > 0))) {
            SayLit(nullptr);
            return;
        }
    }
}
