// The game in progress kept between runs (--resume): written to the player's
// data folder after every move, so that an hour's game outlives the program,
// a crash or a pulled plug; continued at the next PLAY, time and all, and
// removed once it is solved or given up.
//
// The file is a few lines of text:
//     ScanSlide kept game 1
//     picture 3            the picture's index, 0..9
//     fingerprint 1f2e...  a checksum of that picture's file
//     grid 1               the index into GridSizes
//     seconds 321
//     direction 2
//     board 0 1 2 ...      the tile in each cell, row by row
// A file that cannot be read as that, or whose picture has changed since, is
// set aside (renamed with ".bad" after it) with a line on standard error.
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "puzzle.h"

bool KeepGame = false;

static const char* const KeptGameHeading = "ScanSlide kept game 1";

// A kept game waiting for the next PLAY, as read at start-up.
static bool KeptGameWaiting = false;
static int KeptPicture = 0, KeptDifficulty = 0, KeptSeconds = 0, KeptDirection = 0;
static std::vector<int> KeptTiles;  // row by row
// The game being played is the one in the file, so its end removes the file.
static bool PlayingKeptGame = false;
static bool KeptGameUnwritable = false;  // said once on standard error

std::string KeptGamePath() {
    std::string folder = PlayerFolder(DataFolder, "scanslide");
    return folder.empty() ? "" : folder + "/game";
}

static std::string Hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

static bool PictureFingerprint(int picture, std::string& fingerprint) {
    uint64_t value = 0;
    if (!FileFingerprint(PicturePath(picture + 1).c_str(), value)) return false;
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
    std::getline(in, heading);
    if (heading != KeptGameHeading) return "is not a kept game of this version";
    if (!(in >> word) || word != "picture" || !(in >> KeptPicture) || KeptPicture < 0 || KeptPicture > 9 ||
        !(in >> word) || word != "fingerprint" || !(in >> fingerprint) || !(in >> word) || word != "grid" ||
        !(in >> KeptDifficulty) || KeptDifficulty < 0 || KeptDifficulty > 3 || !(in >> word) || word != "seconds" ||
        !(in >> KeptSeconds) || KeptSeconds < 0 || !(in >> word) || word != "direction" || !(in >> KeptDirection) ||
        KeptDirection < DirectionLeft || KeptDirection > DirectionDown || !(in >> word) || word != "board")
        return "is damaged";
    int n = GridSizes[KeptDifficulty];
    KeptTiles.assign(n * n, -1);
    std::vector<bool> seen(n * n, false);
    for (int& tile : KeptTiles) {
        if (!(in >> tile) || tile < 0 || tile >= n * n || seen[tile]) return "is damaged";
        seen[tile] = true;
    }
    if (in >> word) return "is damaged";
    std::string now;
    if (!PictureFingerprint(KeptPicture, now) || now != fingerprint)
        return "was played on a picture that has changed since";
    return "";
}

void FindKeptGame() {
    KeptGameWaiting = false;
    PlayingKeptGame = false;
    std::string path = KeptGamePath();
    std::string text;
    if (path.empty() || !ReadPlayerFile(path, text)) return;
    std::string why = ReadKeptGame(text);
    if (!why.empty()) {
        SetKeptGameAside(path, why);
        return;
    }
    // The title shows the kept game's picture and grid, and PLAY goes on with it.
    KeptGameWaiting = true;
    PictureIndex = KeptPicture;
    Difficulty = KeptDifficulty;
}

bool ContinueKeptGame() {
    bool waiting = KeptGameWaiting;
    KeptGameWaiting = false;
    // Another picture or grid chosen since: a new game, which takes the
    // kept one's place at its first move.
    PlayingKeptGame = waiting && KeptPicture == PictureIndex && KeptDifficulty == Difficulty;
    if (!PlayingKeptGame) return false;
    int n = GridSize;
    for (int cell = 0; cell < n * n; cell++) {
        int column = cell % n, row = cell / n;
        Board[column][row] = KeptTiles[cell];
        if (KeptTiles[cell] == TileCount - 1) {
            GapX = column;
            GapY = row;
        }
    }
    Direction = KeptDirection;
    ApplyEdgeRule();
    return true;
}

void ContinueKeptTime() {
    Seconds = KeptSeconds;
    MakeTimeText();
}

void KeepGameInProgress() {
    std::string path = KeptGamePath();
    std::string fingerprint;
    if (path.empty() || !PictureFingerprint(PictureIndex, fingerprint)) return;
    std::string text = std::string(KeptGameHeading) + "\npicture " + std::to_string(PictureIndex) +
                       "\nfingerprint " + fingerprint + "\ngrid " + std::to_string(Difficulty) + "\nseconds " +
                       std::to_string(Seconds) + "\ndirection " + std::to_string(Direction) + "\nboard";
    for (int row = 0; row < GridSize; row++) {
        for (int column = 0; column < GridSize; column++) {
            text += ' ';
            text += std::to_string(Board[column][row]);
        }
    }
    text += "\n";
    if (WritePlayerFile(path, text)) {
        PlayingKeptGame = true;
        KeptGameUnwritable = false;
    } else if (!KeptGameUnwritable) {
        // A full disk or a folder that cannot be written: the game goes on,
        // only it will not outlive the program.
        KeptGameUnwritable = true;
        PrintNote(("the game in progress cannot be kept in " + path).c_str());
    }
}

void EndKeptGame() {
    if (PlayingKeptGame) RemovePlayerFile(KeptGamePath());
    PlayingKeptGame = false;
}
