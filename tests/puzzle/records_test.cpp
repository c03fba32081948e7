// A pupil's record of games: the line each game adds to games.csv, counted
// from the presses the switch made on the board; what becomes of a file
// that is not a record, is full or cannot be written; and the moves under
// the time on the completion screen.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "carer_options.h"
#include "paths.h"
#include "profile.h"
#include "puzzle.h"
#include "puzzle_fixture.h"
#include "records.h"
#include "screens.h"
#include "settings.h"

namespace {

const int Space = 32;
const int Escape = 27;
const int Return = 13;

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteWhole(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

int LinesOnStandardError(const std::string& printed) {
    int lines = 0;
    for (size_t at = printed.find("ScanSlide: "); at != std::string::npos; at = printed.find("ScanSlide: ", at + 1))
        lines++;
    return lines;
}

// The user's data folder is one of the test's own, and the pupil is Sam.
class GameRecords : public PuzzleTest {
protected:
    void SetUp() override {
        const char* value = std::getenv("XDG_DATA_HOME");
        dataBefore = value ? value : "";
        home = MakeTempFolder("records");
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        PuzzleTest::SetUp();
    }
    void TearDown() override {
        PuzzleTest::TearDown();
        Settings = DefaultSettings();
        Profile = ProfileState();
        setenv("XDG_DATA_HOME", dataBefore.c_str(), 1);
        std::error_code ignored;
        std::filesystem::permissions(SamsFolder(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(home, ignored);
    }
    std::string SamsFolder() { return home + "/scanslide/players/Sam"; }
    std::string GamesFile() { return SamsFolder() + "/games.csv"; }
    std::string dataBefore, home;
};

struct Tap {
    int frame;  // after the start of play
    int key;
    int held;
};

// A player of the game's own scan: waits for the arrow to show `direction`
// and presses `after` frames later.
struct Reaction {
    int direction;
    int after;
};

// Games played on the board, each adding its line to the one file: the
// scan, pace, picture and grid as the carer chose them, the moves, the
// presses (held ones too), the player's own steps, the moves that slid the
// last tile back, and how long the direction a press took had been up.
// Waits of whole threes of frames are whole fiftieths of a second.
TEST_F(GameRecords, EachGameAddsItsLineCountedFromThePresses) {
    struct Row {
        const char* what;
        std::vector<std::string> options;
        int difficulty, pictureIndex;
        std::vector<int> slides;  // from the solved board, before play
        std::vector<Tap> taps;
        // In turn, each once the board the last one left is shown; Escape
        // 30 frames after the last.
        std::vector<Reaction> reactions;
        int result;
        std::string line;  // after the date and time
    };
    const Row table[] = {
        // Gap at (2, 2). Up (30 frames after its step), down (60 frames
        // after two steps) slides the same tile back; a hold that is
        // neither a move nor giving up; down again (90 frames after the
        // board showed, the hold's hidden arrow counted), then right (12
        // frames after two steps).
        {"two switches, solved",
         {"--player=Sam", "--scan=two-switch"}, 0, 0, {0, 1},
         {{9, Return, 1}, {39, Space, 1},
          {60, Return, 1}, {63, Return, 1}, {123, Space, 1},
          {160, Space, 30}, {215, Space, 1},
          {230, Return, 1}, {233, Return, 1}, {245, Space, 1}},
         {}, GameSolved, "1,4,two-switch,1.67,solved,4,4,5,5,1,750,800,495"},
        // Gap at (2, 2), the arrow left. Up, as soon as the clock turns the
        // arrow to it; up again (the arrow then turns right off the top
        // edge); down, once the clock turns the arrow to it, slides the
        // same tile back.
        {"the game's own scan, given up by Escape",
         {"--player=Sam"}, 0, 0, {0, 1}, {},
         {{DirectionUp, 30}, {DirectionUp, 30}, {DirectionDown, 60}},
         GameAbandoned, "1,4,auto,1.67,given up,5,3,3,0,1,500,667,236"},
        {"given up by a hold, at a pace of its own",
         {"--player=Sam", "--pace=2.5"}, 1, 4, {0},
         {{30, Space, 200}},
         {}, GameAbandoned, "5,5,auto,2.5,given up,2,0,1,0,0,,,"},
        // One switch stepping: the pause moves the tile, not a press.
        {"one switch stepping, solved by the pause",
         {"--player=Sam", "--scan=step"}, 0, 0, {0},
         {{10, Space, 2}, {40, Space, 2}},
         {}, GameSolved, "1,4,step,1.67,solved,2,1,2,2,0,,,"},
        {"kept for later by Escape",
         {"--player=Sam", "--resume"}, 2, 9, {0},
         {{30, Escape, 1}},
         {}, GameKept, "10,8,auto,1.67,kept,0,0,0,0,0,,,"},
    };
    std::string expected = std::string(GamesHeader) + "\n";
    for (const Row& row : table) {
        harness::Options options;
        options.render = false;
        options.localDateTime = "2025-11-30 16:05";
        Restart(options);
        UseCommandLine(row.options);
        NewGame(row.difficulty, row.pictureIndex);
        Slide(row.slides);
        Game.Direction = DirectionLeft;
        StartClock();
        int start = harness::PresentedFrames();
        for (const Tap& tap : row.taps) harness::TapAt(start + tap.frame, tap.key, tap.held);
        size_t next = 0;
        int watchFrom = start;
        onFrame = [&](int frame) {
            if (next == row.reactions.size() || frame < watchFrom || Game.Direction != row.reactions[next].direction)
                return;
            int press = frame + row.reactions[next].after;
            harness::TapAt(press, Space);
            // The move is made as the press ends; the frame after shows the
            // board as it was, and the one after that the new one.
            watchFrom = press + 2;
            if (++next == row.reactions.size()) harness::TapAt(press + 30, Escape);
        };
        harness::KeyDownAt(start + 2000, Escape);  // only if the game did not end
        PlayLoop();
        onFrame = nullptr;
        EXPECT_EQ(Game.GameResult, row.result) << row.what;
        expected += "2025-11-30 16:05," + row.line + "\n";
        EXPECT_EQ(ReadWhole(GamesFile()), expected) << row.what;
    }
}

// A game without a profile records nothing and writes nothing anywhere.
TEST_F(GameRecords, ThePlainGameWritesNothing) {
    harness::Options options;
    options.render = false;
    Restart(options);
    UseCommandLine({});
    std::vector<std::string> before = ListTree(home);
    NewGame(0);
    Slide({0});
    Game.Direction = DirectionRight;
    StartClock();
    harness::TapAt(harness::PresentedFrames() + 30, Space);  // solves it
    harness::TapAt(harness::PresentedFrames() + 100, Escape);
    PlayLoop();
    EXPECT_EQ(Game.GameResult, GameSolved);
    EXPECT_EQ(ListTree(home), before);
}

// What was there before decides what a game's line does to the file; a
// record that cannot be kept costs that record alone, with one line on
// standard error, and the game ends as it would have.
TEST_F(GameRecords, AFileThatIsNotARecordIsSetAsideAndOneThatCannotBeAddedToIsLeft) {
    const std::string header = std::string(GamesHeader) + "\n";
    const std::string earlier = "2025-11-29 10:00,3,5,auto,2,solved,300,120,130,0,7,900,1000,250\n";
    const std::string line = "2024-03-05 09:07,1,4,auto,1.67,given up,0,0,0,0,0,,,\n";
    // Full: one more line would take it past what can be read back whole.
    std::string full = header;
    while (full.size() + earlier.size() <= MostGamesFileBytes - line.size()) full += earlier;
    full += std::string(MostGamesFileBytes - line.size() - full.size(), '9') + "\n";
    std::string tooLarge = header + std::string(MostGamesFileBytes, 'x') + "\n";
    struct Row {
        const char* what;
        std::function<void(const std::string& path)> before;  // null: no file
        std::string after;  // the file after the game; "-" for none there
        std::string setAside;  // games.csv.bad; "-" for none
        const char* note;   // in the one line on standard error; "" for no line
        std::string setAsideAgain = "-";  // games.csv.bad.1; "-" for none
    };
    // A file of someone else's that games.csv is a link to, or a second name of.
    const std::string notes = home + "/notes.csv";
    const Row table[] = {
        {"no file yet", nullptr, header + line, "-", ""},
        {"earlier records", [&](const std::string& p) { WriteWhole(p, header + earlier); }, header + earlier + line, "-",
         ""},
        {"a last line cut short", [&](const std::string& p) { WriteWhole(p, header + "2025-11-29 10:00,3"); },
         header + "2025-11-29 10:00,3\n" + line, "-", ""},
        {"an empty file", [&](const std::string& p) { WriteWhole(p, ""); }, header + line, "-", ""},
        {"saved again on Windows, its lines ending CR LF",
         [&](const std::string& p) { WriteWhole(p, std::string(GamesHeader) + "\r\n" + "2025-11-29 10:00,3\r\n"); },
         std::string(GamesHeader) + "\r\n" + "2025-11-29 10:00,3\r\n" + line, "-", ""},
        {"not a record of games", [&](const std::string& p) { WriteWhole(p, "name,score\nSam,12\n"); },
         header + line, "name,score\nSam,12\n", "set aside as games.csv.bad"},
        {"not a record of games, with one set aside before",
         [&](const std::string& p) {
             WriteWhole(p + ".bad", "set aside before\n");
             WriteWhole(p, "name,score\nSam,12\n");
         },
         header + line, "set aside before\n", "set aside as games.csv.bad.1", "name,score\nSam,12\n"},
        {"full", [&](const std::string& p) { WriteWhole(p, full); }, full, "-", "is full"},
        {"too large to read", [&](const std::string& p) { WriteWhole(p, tooLarge); }, tooLarge, "-",
         "cannot be read"},
        {"the folder cannot be made",
         [&](const std::string&) { WriteWhole(SamsFolder(), "a file where the folder would be"); }, "-", "-",
         "cannot be recorded"},
        {"a link to another file",
         [&](const std::string& p) {
             WriteWhole(notes, header + earlier);
             std::filesystem::create_directories(SamsFolder());
             std::filesystem::create_symlink(notes, p);
         },
         header + earlier, "-", "cannot be recorded"},
        {"a second name of another file (a hard link)",
         [&](const std::string& p) {
             WriteWhole(notes, header + earlier);
             std::filesystem::create_directories(SamsFolder());
             std::filesystem::create_hard_link(notes, p);
         },
         header + earlier, "-", "cannot be recorded"},
    };
    for (const Row& row : table) {
        std::filesystem::remove_all(home + "/scanslide");
        std::filesystem::remove(notes);
        if (row.before) row.before(GamesFile());
        harness::Options options;
        options.render = false;
        Restart(options);
        UseCommandLine({"--player=Sam"});
        NewGame(0);
        Slide({0});
        StartClock();
        harness::TapAt(harness::PresentedFrames() + 5, Escape);
        ::testing::internal::CaptureStderr();
        PlayLoop();
        std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Game.GameResult, GameAbandoned) << row.what;
        bool there = std::filesystem::is_regular_file(GamesFile());
        EXPECT_EQ(there ? ReadWhole(GamesFile()) == row.after : row.after == "-", true) << row.what;
        bool aside = std::filesystem::exists(GamesFile() + ".bad");
        EXPECT_EQ(aside ? ReadWhole(GamesFile() + ".bad") == row.setAside : row.setAside == "-", true) << row.what;
        bool again = std::filesystem::exists(GamesFile() + ".bad.1");
        EXPECT_EQ(again ? ReadWhole(GamesFile() + ".bad.1") == row.setAsideAgain : row.setAsideAgain == "-", true)
            << row.what;
        if (std::filesystem::exists(notes)) {
            EXPECT_EQ(ReadWhole(notes), header + earlier) << row.what;
        }
        EXPECT_EQ(LinesOnStandardError(printed), *row.note ? 1 : 0) << row.what << ": " << printed;
        EXPECT_NE(printed.find(row.note), std::string::npos) << row.what << ": " << printed;
    }
}

// With a profile the moves stand under the time panel on a small panel of
// its colours, white at twice the font's size on dark blue inside a light
// rim; nothing else on the screen changes, and without a profile the
// screen is as it always was.
TEST_F(GameRecords, TheCompletionScreenShowsAPupilsMovesUnderTheTime) {
    const uint32_t Rim = 0xECF0FA, Panel = 0x14244C;
    struct Row {
        int moves;
        const char* text;
    } table[] = {{123, "123 moves"}, {1, "1 move"}};
    for (const Row& row : table) {
        Capture plain, pupils;
        for (bool profile : {false, true}) {
            Restart(harness::Options());
            Profile.Name = profile ? "Sam" : "";
            NewGame(0);
            Clock.TimeText = "00h 02m 05s";
            Record.Moves = row.moves;
            int start = harness::PresentedFrames();
            CaptureFrames({start + 150});
            harness::TapAt(start + 250, Space);
            CompletionScreen();
            ASSERT_TRUE(shots.count(start + 150));
            (profile ? pupils : plain) = shots[start + 150];
        }
        int textWidth = 16 * static_cast<int>(std::string(row.text).size());
        std::vector<char> text = TextMask(row.text, 320 - textWidth / 2, 342);
        // The small panel: 16 pixels each side of the text, y 336 to 380.
        int left = 320 - textWidth / 2 - 16, right = 320 + textWidth / 2 + 16, top = 336, bottom = 380;
        int textPixels = 0, wrongText = 0, outside = 0, panelPixels = 0, rimPixels = 0, other = 0;
        for (int y = 0; y < 480; y++) {
            for (int x = 0; x < 640; x++) {
                uint32_t seen = pupils.At(x, y);
                bool inPanel = x >= left && x < right && y >= top && y < bottom;
                if (text[y * 640 + x]) {
                    textPixels++;
                    wrongText += seen != 0xFFFFFF || !inPanel;
                } else if (!inPanel) {
                    outside += seen != plain.At(x, y);
                } else {
                    (seen == Panel ? panelPixels : seen == Rim ? rimPixels : other)++;
                }
            }
        }
        EXPECT_GT(textPixels, 100) << row.text;
        EXPECT_EQ(wrongText, 0) << row.text;
        EXPECT_EQ(outside, 0) << row.text << ": drawn elsewhere";
        EXPECT_EQ(other, 0) << row.text;
        EXPECT_EQ(rimPixels, 2 * 3 * (right - left) + 2 * 3 * (bottom - top - 6)) << row.text;
        EXPECT_GT(panelPixels, textPixels) << row.text;
        // Below the time panel, not over it.
        EXPECT_EQ(plain.At(320, top - 2), pupils.At(320, top - 2)) << row.text;
        EXPECT_NE(plain.At(320, top - 2), plain.At(320, top + 10)) << row.text << ": the plain screen has no panel there";
    }
}

}  // namespace
