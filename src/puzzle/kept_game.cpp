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
// after it, numbered after the first) with a line on standard error, before
// anything can take its place.
//
// One copy of the game at a time keeps its games in a folder: the first one
// started holds the folder's lock, and another started on the same folder
// plays without keeping, so that neither writes over the other's game.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "profile.h"
#include "puzzle.h"
#include "settings.h"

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

// Before a new game can take its place. What cannot be moved aside (a
// folder, a folder that cannot be written) is left as it is, and nothing is
// kept in its place for the rest of the run.
static void SetKeptGameAside(const std::string& path, const std::string& why) {
    std::string stuck;
    std::string aside = SetPlayerFileAside(path, &stuck);
    if (!aside.empty()) {
        PrintNote(("the kept game " + path + " " + why + "; it is set aside as " + aside).c_str());
        return;
    }
    Kept.Off = true;
    PrintNote(("the kept game " + path + " " + why + "; it is left where it is (it cannot be set aside: " + stuck +
               "), and no game is kept in this run")
                  .c_str());
}

static std::string FolderOf(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

void HoldKeptGameFolder() {
    std::string path = KeptGamePath();
    if (path.empty()) {
        Kept.Off = true;
        PrintNote("there is no folder to keep the game in (the system names none: HOME, or APPDATA on Windows, "
                  "is not set or not a full path), so no game is kept in this run");
        return;
    }
    std::string folder = FolderOf(path);
    std::string why;
    int held = HoldPlayerFolder(folder, &why);
    if (held == 0) {
        // The other copy's game is neither read, nor set aside, nor written over.
        Kept.Off = true;
        Kept.HeldElsewhere = true;
        PrintNote(("another copy of the game is keeping its games in " + folder +
                   ": this one plays without keeping its game")
                      .c_str());
    } else if (held < 0) {
        // Keeping goes on; what cannot be written says so when it is.
        PrintNote(("the folder " + folder + " cannot be locked (" + why +
                   "): another copy of the game started on it would not know of this one")
                      .c_str());
    }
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
    if (Kept.Off) return;
    std::string path = KeptGamePath();
    std::string text, why;
    if (path.empty()) return;
    if (!ReadPlayerFile(path, text, &why)) {
        // There, but not to be read: why, from the system, and out of the way
        // before the first move of a new game could take its place.
        if (!why.empty()) SetKeptGameAside(path, "cannot be read: " + why);
        return;
    }
    why = ReadKeptGame(text);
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
// ticks that turns the arrow: only its place in the arrow's round matters,
// which keeps it far from overflowing however long the game had been played.
void ContinueKeptTime() {
    Clock.Seconds = Kept.Seconds % std::max(1, Settings.ArrowTurnTicks);
    Clock.KeptSeconds = Kept.Seconds;
    CountTimePlayed();
}

void KeepGameInProgress() {
    std::string path = KeptGamePath();
    if (Kept.Off || path.empty()) return;
    // A kept game is carried on only over the picture it was played on.
    std::string picture = PictureFile(Chosen.PictureIndex + 1);
    if (!Kept.PictureGoneSaid && !PlayerFileThere(picture)) {
        Kept.PictureGoneSaid = true;
        PrintNote(("the picture " + picture + " has gone since this game began: the game is still kept, but can "
                   "be carried on only once the picture is back")
                      .c_str());
    }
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
    std::string why;
    if (WritePlayerFile(path, text, /*replacing=*/true, &why)) {
        Kept.Playing = true;
        Kept.Unwritable = false;
    } else if (!Kept.Unwritable) {
        // A full disk or a folder that cannot be written: the game goes on,
        // only it will not outlive the program.
        Kept.Unwritable = true;
        PrintNote(("the game in progress cannot be kept in " + path + " (it cannot be written: " + why + ")").c_str());
    }
}

// A game solved or given up whose file cannot be removed (a folder made
// read-only) would be offered again at the next start: the carer is told.
void EndKeptGame() {
    std::string path = KeptGamePath();
    std::string why;
    if (Kept.Playing && !RemovePlayerFile(path, &why)) {
        PrintNote(("the game just ended is still kept in " + path + " (it cannot be removed: " + why +
                   "): the next start offers it again")
                      .c_str());
    }
    Kept.Playing = false;
}
