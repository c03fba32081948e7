// Who is playing (--choose-player): after the splash screens, the pupils who
// have a profile on this login and "Someone else" light in turn, scanned as
// the menus are in the carer's style, and the pupil takes their own name
// with their own switch. Escape ends the program, as on the title. With
// --speak each row is said as it lights.
#include <algorithm>
#include <string>
#include <vector>

#include "profile.h"
#include "screens.h"

namespace {

// Rows of names, 40 pixels apart under the heading; a longer list shows the
// rows around the lit one. With bold cues the rows stand 50 apart, six at
// a time, so that the thicker box round the lit name clears the others and
// all stay above the line that tells the light is resting.
constexpr int FirstRowY = 120;

int RowsShown() {
    return Settings.BoldCues ? 6 : 8;
}

int RowHeight() {
    return Settings.BoldCues ? 50 : 40;
}

// The first row shown: the lit one stays in view, as near the middle as the
// list allows.
int FirstRowShown(int lit, int rows) {
    if (rows <= RowsShown()) return 0;
    return std::clamp(lit - RowsShown() / 2, 0, rows - RowsShown());
}

// Where each name shown lies, as its box is drawn round it when lit; the
// rows scrolled out of view have none.
std::vector<Spot> ChooserSpots(const std::vector<std::string>& rows, int lit) {
    std::vector<Spot> spots(rows.size(), Spot{0, 0, 0, 0});
    int first = FirstRowShown(lit, static_cast<int>(rows.size()));
    for (int row = first; row < first + RowsShown() && row < static_cast<int>(rows.size()); row++) {
        int width = 2 * StringWidth(rows[row].c_str());
        spots[row] = {320 - width / 2 - 12, FirstRowY + (row - first) * RowHeight() - 6, width + 24, 44};
    }
    return spots;
}

void DrawChooser(const std::vector<std::string>& rows, int lit) {
    SetDrawColor(255, 255, 255);
    SetDrawAlpha(1);
    DrawTurningBackground(BackgroundAngle());
    const char* heading = "Who is playing?";
    SetDrawScale(3, 3);
    DrawString(heading, 320 - 3 * StringWidth(heading) / 2, 30);
    SetDrawScale(2, 2);
    int first = FirstRowShown(lit, static_cast<int>(rows.size()));
    for (int row = first; row < first + RowsShown() && row < static_cast<int>(rows.size()); row++) {
        int y = FirstRowY + (row - first) * RowHeight();
        int width = 2 * StringWidth(rows[row].c_str());
        SetDrawAlpha(row == lit ? 1 : 0.4);
        DrawString(rows[row].c_str(), 320 - width / 2, y);
        if (row == lit) {
            SetDrawScale(1, 1);
            // The font's ink lies in rows 0 to 14 of its 16 (accents
            // included), doubled here.
            if (Settings.BoldCues)
                DrawLitBoxRound(320 - width / 2, y, width, 30);
            else
                DrawLitBox(320 - width / 2 - 12, y - 6, width + 24, 44);
            SetDrawScale(2, 2);
        }
    }
    SetDrawScale(1, 1);
    SetDrawAlpha(1);
}

// Each row said as it lights (--speak): the pupils' names, each as their
// profile has it, and "Someone else" from the game's own voice, whose
// loudness the made names follow.
std::vector<Sound> NameVoices(const std::vector<std::string>& pupils) {
    std::vector<Sound> voices;
    if (!Settings.SpeakItems) return voices;
    Sound someoneElse = LoadSoundFile("incbin::voice-someone-else.ogg", 0);
    for (const std::string& pupil : pupils) voices.push_back(PupilNameVoice(pupil, someoneElse));
    voices.push_back(someoneElse);
    for (Sound voice : voices) SetSoundVolume(voice, VolumeShare(Settings.EffectsVolume));
    return voices;
}

}  // namespace

std::string ChoosePlayerScreen(const std::vector<std::string>& pupils) {
    std::vector<std::string> rows = pupils;
    rows.push_back("Someone else");
    const int count = static_cast<int>(rows.size());
    Front.ChooserCounter = 0;
    int stepped = 0, lit = 0;
    const std::vector<Sound> voices = NameVoices(pupils);
    StartSteppedScan(false);
    SayLit(nullptr);
    ClearKeys();
    for (;;) {
        if (KeyPressed(EscapeKey)) ExitProgram();
        Offer offer;
        if (Settings.PointStyle == PointTap) offer.spots = ChooserSpots(rows, lit);
        Intent intent = ReadIntent(offer);
        if (intent.what == IntentWoken) Front.ChooserCounter = 0;  // from the first name again
        if (intent.stepOn) {
            stepped = (stepped + 1) % count;
            PlayMenuTick();
        }
        lit = LitItemNow(Front.ChooserCounter, Settings.MenuStepFrames, count, stepped);
        if (intent.tapped >= 0) lit = stepped = intent.tapped;  // the name tapped is lit, said and taken
        if (TimedTickDue(LightMovesAt(Front.ChooserCounter + 1, Settings.MenuStepFrames))) PlayMenuTick();
        if (!voices.empty()) SayLit(voices[lit]);
        DrawChooser(rows, lit);
        DrawRestingLine();
        PresentFrame(1);
        ClearScreen();
        Front.ChooserCounter += 1;
        if (intent.what == IntentTake) break;
    }
    // Presses made while choosing must not choose on the title.
    ClearKeys();
    return lit == count - 1 ? "" : rows[lit];
}
