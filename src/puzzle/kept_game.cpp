// The game in progress kept between runs (--resume): written to the player's
// data folder after every move, so that an hour's game outlives the program,
// a crash or a pulled plug; continued at the next PLAY, time and all, and
// removed once it is solved or given up.
//
// The file is a few lines of text:
//     ScanSlide kept game 1
//     picture 3            the picture's index, 0..9
//     fingerprint 1f2e...  a checksum of that picture's file
//     grid 1               the grid's number in KeptGridNumbers
//     seconds 321
//     direction 2
//     board 0 1 2 ...      the tile in each cell, row by row
// A file that cannot be read as that, whose picture has changed since or
// whose grid is not offered now (--grids), is set aside (renamed with ".bad"
// after it) with a line on standard error.
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "profile.h"
#include "puzzle.h"

static const char* const KeptGameHeading = "ScanSlide kept game 1";

// The file names its grid, tiles a side, by a number that never changes its
// meaning: the game's first four grids keep the numbers they were written
// with, and the grids added since follow them.
static const int KeptGridNumbers[] = {4, 5, 8, 10, 2, 3, 6};
static const int KeptGridCount = sizeof KeptGridNumbers / sizeof KeptGridNumbers[0];

static int KeptGridNumber(int tiles) {
    int number = 0;
    while (KeptGridNumbers[number] != tiles) number++;
    return number;
}

KeptGameState Kept;

// Each pupil keeps their own game in their profile's folder; the plain game
// keeps it where it always has.
std::string KeptGamePath() {
    if (!Profile.Name.empty()) {
        std::string pupil = ProfileFolder();
        return pupil.empty() ? "" : pupil + "/game";
    }
    std::string folder = PlayerFolder(DataFolder, "scanslide");
    return folder.empty() ? "" : folder + "/game";
}

static std::string Hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The picture's file as it is now, read whole: once, at start-up.
static bool PictureFileFingerprint(int picture, std::string& fingerprint) {
    uint64_t value = 0;
    if (!FileFingerprint(PictureFile(picture + 1).c_str(), value)) return false;
    fingerprint = Hex(value);
    return true;
}

static void SetKeptGameAside(const std::string& path, const std::string& why) {
    SetPlayerFileAside(path);
    PrintNote(("the kept game " + path + " " + why + "; it is set aside as " + path + ".bad").c_str());
}

// Reads the file into the Kept values; "" when it holds a whole, playable
// game for the pictures as they are now, otherwise why not.
static std::string ReadKeptGame(const std::string& text) {
    std::istringstream in(text);
    std::string heading, word, fingerprint;
    int grid = 0;
    std::getline(in, heading);
    if (heading != KeptGameHeading) return "is not a kept game of this version";
    if (!(in >> word) || word != "picture" || !(in >> Kept.Picture) || Kept.Picture < 0 || Kept.Picture > 9 ||
        !(in >> word) || word != "fingerprint" || !(in >> fingerprint) || !(in >> word) || word != "grid" ||
        !(in >> grid) || grid < 0 || grid >= KeptGridCount || !(in >> word) || word != "seconds" ||
        !(in >> Kept.Seconds) || Kept.Seconds < 0 || !(in >> word) || word != "direction" || !(in >> Kept.Direction) ||
        Kept.Direction < DirectionLeft || Kept.Direction > DirectionDown || !(in >> word) || word != "board")
        return "is damaged";
    Kept.Grid = KeptGridNumbers[grid];
    int n = Kept.Grid;
    Kept.Tiles.assign(n * n, -1);
    std::vector<bool> seen(n * n, false);
    for (int& tile : Kept.Tiles) {
        if (!(in >> tile) || tile < 0 || tile >= n * n || seen[tile]) return "is damaged";
        seen[tile] = true;
    }
    if (in >> word) return "is damaged";
    std::string now;
    if (!PictureFileFingerprint(Kept.Picture, now) || now != fingerprint)
        return "was played on a picture that has changed since";
    // A game the options screen could not show as chosen; kept aside, it is
    // there for the carer to offer its grid again.
    if (OfferedAt(Settings, Kept.Grid) < 0)
        return "is on a " + std::to_string(n) + " x " + std::to_string(n) + " grid, which --grids leaves out";
    return "";
}

void FindKeptGame() {
    Kept.Waiting = false;
    Kept.Playing = false;
    std::string path = KeptGamePath();
    std::string text;
    if (path.empty() || !ReadPlayerFile(path, text)) return;
    std::string why = ReadKeptGame(text);
    if (!why.empty()) {
        SetKeptGameAside(path, why);
        return;
    }
    // The title shows the kept game's picture and grid, and PLAY goes on with it.
    Kept.Waiting = true;
    Chosen.PictureIndex = Kept.Picture;
    Chosen.Difficulty = OfferedAt(Settings, Kept.Grid);
}

bool ContinueKeptGame() {
    bool waiting = Kept.Waiting;
    Kept.Waiting = false;
    // Another picture or grid chosen since: a new game, which takes the
    // kept one's place at its first move.
    Kept.Playing = waiting && Kept.Picture == Chosen.PictureIndex && Kept.Grid == ChosenGrid();
    if (!Kept.Playing) return false;
    int n = Game.GridSize;
    for (int cell = 0; cell < n * n; cell++) {
        int column = cell % n, row = cell / n;
        Game.Board[column][row] = Kept.Tiles[cell];
        if (Kept.Tiles[cell] == Game.TileCount - 1) {
            Game.GapX = column;
            Game.GapY = row;
        }
    }
    Game.Direction = Kept.Direction;
    ApplyEdgeRule();
    return true;
}

// The time played goes on from the kept game's, and so does the count of
// ticks that turns the arrow.
void ContinueKeptTime() {
    Clock.Seconds = Kept.Seconds;
    Clock.PlayStart = Millis() - static_cast<uint32_t>(Kept.Seconds) * 1000u;
    CountTimePlayed();
}

void KeepGameInProgress() {
    std::string path = KeptGamePath();
    if (path.empty()) return;
    // The picture as this game's set-up read it, and the real time played.
    std::string fingerprint = Hex(Game.PictureFingerprint);
    CountTimePlayed();
    std::string text = std::string(KeptGameHeading) + "\npicture " + std::to_string(Chosen.PictureIndex) +
                       "\nfingerprint " + fingerprint + "\ngrid " + std::to_string(KeptGridNumber(ChosenGrid())) +
                       "\nseconds " + std::to_string(Clock.PlayedSeconds) + "\ndirection " +
                       std::to_string(Game.Direction) + "\nboard";
    for (int row = 0; row < Game.GridSize; row++) {
        for (int column = 0; column < Game.GridSize; column++) {
            text += ' ';
            text += std::to_string(Game.Board[column][row]);
        }
    }
    text += "\n";
    if (WritePlayerFile(path, text)) {
        Kept.Playing = true;
        Kept.Unwritable = false;
    } else if (!Kept.Unwritable) {
        // A full disk or a folder that cannot be written: the game goes on,
        // only it will not outlive the program.
        Kept.Unwritable = true;
        PrintNote(("the game in progress cannot be kept in " + path).c_str());
    }
}

void EndKeptGame() {
    if (Kept.Playing) RemovePlayerFile(KeptGamePath());
    Kept.Playing = false;
}
