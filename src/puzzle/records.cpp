// The pupil's record of games: counted while the game is played, and one
// line added to games.csv when it ends. A record that cannot be kept costs
// only itself: the game goes on, and the earlier records stay as they were.
#include "records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "media.h"
#include "profile.h"
#include "puzzle.h"
#include "settings.h"

const char* const GamesHeader =
    "started,picture,grid,scan,pace,result,seconds,moves,presses,steps,undoing_moves,"
    "press_ms_median,press_ms_mean,press_ms_sd";

GameRecordState Record;

void StartGameRecord() {
    Record = GameRecordState();
    if (!Profile.Name.empty()) Record.Started = LocalDateTime();
    Record.GapBeforeX = Game.GapX;
    Record.GapBeforeY = Game.GapY;
}

// The time a direction was up is counted from its first drawing: the
// arrow turning to it, stepped to it, or coming back on a board that has
// just changed. A press and its move are over within one frame, so a press
// that moved nothing is forgotten by the next arrow.
void NoteArrowDrawn(int direction) {
    Record.PressUnderWay = false;
    if (direction == Record.ShownDirection) return;
    Record.EarlierDirection = Record.ShownDirection;
    Record.EarlierSince = Record.ShownSince;
    Record.ShownDirection = direction;
    Record.ShownSince = Millis();
}

// Whatever the arrow shows when it comes back is new to the player.
void NoteArrowHidden() {
    Record.ShownDirection = Record.EarlierDirection = -1;
}

// The press is on the arrow that was on the screen, which the clock may
// have turned on since, in the frame that read the press.
void NoteSwitchDown(int shownAtPress) {
    uint32_t now = Millis();
    uint32_t since = now;
    if (shownAtPress == Record.ShownDirection) since = Record.ShownSince;
    else if (shownAtPress == Record.EarlierDirection) since = Record.EarlierSince;
    Record.Presses += 1;
    Record.PressUnderWay = true;
    // The wrapping difference, as the clock itself counts.
    Record.PressWaitedMs = static_cast<int>(now - since);
}

void NoteStepByPlayer() {
    Record.Steps += 1;
    Record.PressUnderWay = false;
}

void NoteMove() {
    Record.Moves += 1;
    if (Game.GapX == Record.GapTwoAgoX && Game.GapY == Record.GapTwoAgoY) Record.UndoingMoves += 1;
    Record.GapTwoAgoX = Record.GapBeforeX;
    Record.GapTwoAgoY = Record.GapBeforeY;
    Record.GapBeforeX = Game.GapX;
    Record.GapBeforeY = Game.GapY;
    if (Record.PressUnderWay) Record.PressWaits.push_back(Record.PressWaitedMs);
    Record.PressUnderWay = false;
    // The board has changed: whatever the arrow shows next is new to the player.
    Record.ShownDirection = Record.EarlierDirection = -1;
}

std::string GamesFilePath() {
    std::string folder = ProfileFolder();
    return folder.empty() ? "" : folder + "/games.csv";
}

// Seconds a menu step lasts, as a carer writes them: "2", "1.5", "1.67".
static std::string PaceText() {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", Settings.MenuStepFrames / 60.0);
    std::string pace = text;
    while (pace.back() == '0') pace.pop_back();
    if (pace.back() == '.') pace.pop_back();
    return pace;
}

static std::string ScanText() {
    const CarerOption* scan = FindCarerOption("scan");
    for (int k = 0; scan && k < scan->WordCount; k++) {
        if (scan->Words[k].Value == Settings.ScanStyle) return scan->Words[k].Word;
    }
    return "";
}

static std::string ResultText() {
    if (Game.GameResult == GameSolved) return "solved";
    if (Game.GameResult == GameKept) return "kept";
    return "given up";
}

static std::string WholeMs(double ms) {
    return std::to_string(std::lround(ms));
}

// The median, mean and spread (standard deviation of the moves themselves)
// of how long a direction was up before the press that took it; empty
// where no move was made by a press.
static std::string PressTimesText() {
    std::vector<int> waits = Record.PressWaits;
    if (waits.empty()) return ",,";
    std::sort(waits.begin(), waits.end());
    size_t n = waits.size();
    double median = n % 2 ? waits[n / 2] : (waits[n / 2 - 1] + double(waits[n / 2])) / 2;
    double sum = 0;
    for (int wait : waits) sum += wait;
    double mean = sum / n;
    double squares = 0;
    for (int wait : waits) squares += (wait - mean) * (wait - mean);
    return WholeMs(median) + "," + WholeMs(mean) + "," + WholeMs(std::sqrt(squares / n));
}

std::string GameRecordLine() {
    return Record.Started + "," + std::to_string(Chosen.PictureIndex + 1) + "," +
           std::to_string(ChosenGrid()) + "," + ScanText() + "," + PaceText() + "," +
           ResultText() + "," + std::to_string(Clock.PlayedSeconds) + "," + std::to_string(Record.Moves) + "," +
           std::to_string(Record.Presses) + "," + std::to_string(Record.Steps) + "," +
           std::to_string(Record.UndoingMoves) + "," + PressTimesText() + "\n";
}

// A file opened and saved again in a spreadsheet or an editor on Windows
// ends its lines with CR LF; it is still the pupil's record, and the lines
// added go on after it.
static bool StartsWithHeader(const std::string& text) {
    std::string header = GamesHeader;
    return text.compare(0, header.size() + 1, header + "\n") == 0 ||
           text.compare(0, header.size() + 2, header + "\r\n") == 0;
}

// The file's name alone, for a line that names the folder already.
static std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A game's line is added to the end of the file in one write: two copies of
// the game playing as the same pupil at once each add their own lines, and
// neither loses the other's. Only a new file is written whole, and only
// where none is yet; a link or a second name (a hard link) at the file's
// place is refused rather than written through into another file.
void RecordGame() {
    std::string path = GamesFilePath();
    if (path.empty()) return;
    // The solving move counted the time already; counted again now it could
    // pass a second more than the completion screen is about to show.
    if (Game.GameResult != GameSolved) CountTimePlayed();
    std::string line = GameRecordLine();
    // Twice at most: another copy may begin the file between the look and
    // the write, and then this line goes after its first.
    std::string failed;  // what could not be done to the file, and why
    for (int attempt = 0; attempt < 2; attempt++) {
        std::string text, why;
        bool there = ReadPlayerFile(path, text, &why);
        if (there) {
            if (!text.empty() && !StartsWithHeader(text)) {
                // Not ours to add to, but perhaps someone's: kept aside to look at.
                std::string aside = SetPlayerFileAside(path, &why);
                if (aside.empty()) {
                    PrintNote((path + " is not a record of games and cannot be set aside: " + why +
                               ": this game is not recorded")
                                  .c_str());
                    return;
                }
                PrintNote((path + " is not a record of games: it is set aside as " + NameOf(aside) +
                           " and a new one begun")
                              .c_str());
                text.clear();
                there = false;
            }
        } else if (!why.empty()) {
            // Too large to read whole, or not readable: rewriting it would lose
            // what it holds.
            PrintNote((path + " cannot be read: " + why + ", so this game is not added to it").c_str());
            return;
        }
        if (text.empty()) {
            // An empty file is begun again in its place; none, only where none is yet.
            if (WritePlayerFile(path, std::string(GamesHeader) + "\n" + line, there, &why)) return;
            failed = "cannot be written: " + why;
            if (!there && PlayerFileThere(path)) continue;
            break;
        }
        // A line cut short (an edit by hand) does not swallow the next one.
        std::string added = (text.back() != '\n' ? "\n" : "") + line;
        if (text.size() + added.size() > MostGamesFileBytes) {
            PrintNote((path + " is full (1 MB): move it elsewhere to begin a new one; this game is not added").c_str());
            return;
        }
        if (AddToPlayerFile(path, added, &why)) return;
        failed = "cannot be added to: " + why;
        break;
    }
    PrintNote(("this game cannot be recorded in " + path + " (it " + failed + ")").c_str());
}
