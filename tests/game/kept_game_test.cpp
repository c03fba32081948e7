// The game kept between runs (--resume): a game cut short, as by a crash or
// a pulled plug, goes on at the next PLAY with the same board and time; a
// game solved or given up leaves nothing behind; a kept file that cannot be
// used is set aside and a new game is played.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "carer_options.h"
#include "front_script.h"
#include "media_harness.h"
#include "paths.h"
#include "player.h"
#include "puzzle.h"

namespace {

constexpr int PlayPress = TitleFrame(100);  // play is lit in title frames 51 to 249
constexpr int FirstPlayFrame = PlayPress + 1 + WipeFrames;

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWhole(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class KeptGame : public CarerOptionsTest {
protected:
    void SetUp() override {
        const char* before = std::getenv("XDG_DATA_HOME");
        dataBefore = before ? before : "";
        data = MakeTempFolder("kept-game-data");
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        kept = data + "/scanslide/game";
    }
    void TearDown() override {
        CarerOptionsTest::TearDown();
        setenv("XDG_DATA_HOME", dataBefore.c_str(), 1);
        std::filesystem::remove_all(data);
    }
    // The program up to the title screen with these options, and a tap on PLAY.
    void StartAndPlay(const std::vector<std::string>& options, int maxFrames = 20000) {
        StartProgramIn(SourcePath(""), false, maxFrames);
        UseCommandLine(options);
        DismissSplashes();
        harness::TapAt(PlayPress, 32);
    }
    std::string data, dataBefore, kept;
};

struct BoardState {
    std::vector<std::vector<int>> board;
    int gapX, gapY, direction, seconds;
    bool operator==(const BoardState& o) const {
        return board == o.board && gapX == o.gapX && gapY == o.gapY && direction == o.direction &&
               seconds == o.seconds;
    }
};

BoardState Now() {
    return {Game.Board, Game.GapX, Game.GapY, Game.Direction, Clock.PlayedSeconds};
}

TEST_F(KeptGame, CutShortItGoesOnAtTheNextPlayAndEndsWithTheGame) {
    // First run: picture 2 at 5 x 5, five moves by the switch player, then
    // the program is gone in the frame of the fifth move.
    StartAndPlay({"--resume", "--picture=2", "--grid=5"});
    PlayerJoins();
    BoardState cut;
    harness::OnPresent([&](int) {
        if (SoundFrames("incbin::move.ogg").size() == 5) {
            cut = Now();
            throw StopRun{};
        }
    });
    ASSERT_EQ(RunProgram(), RunEnd::Stopped);
    ASSERT_TRUE(Player().trouble.empty()) << Player().trouble;
    ASSERT_TRUE(std::filesystem::exists(kept));
    ASSERT_GT(cut.seconds, 0);

    // Second run, with no picture or grid set: the title shows the kept
    // game's, and PLAY goes on with its board and time, without a shuffle.
    StartAndPlay({"--resume"}, FirstPlayFrame + 400);
    int titlePicture = -1, titleGrid = -1;
    BoardState resumed;
    harness::OnPresent([&](int frame) {
        if (frame == TitleFrame(50)) {
            titlePicture = Chosen.PictureIndex;
            titleGrid = Chosen.Difficulty;
        }
        if (frame == FirstPlayFrame) resumed = Now();
    });
    // Then the player gives the game up with a long hold.
    harness::KeyDownAt(FirstPlayFrame + 10, 32);
    harness::KeyUpAt(FirstPlayFrame + 200, 32);
    harness::TapAt(FirstPlayFrame + 300, 27);  // out of the title again
    ASSERT_EQ(RunProgram(), RunEnd::Exited);
    EXPECT_EQ(titlePicture, 1);
    EXPECT_EQ(titleGrid, 1);
    EXPECT_EQ(resumed, cut);
    EXPECT_TRUE(SoundFrames("incbin::shuffle.ogg").empty());
    EXPECT_EQ(Game.GameResult, 2);
    EXPECT_FALSE(std::filesystem::exists(kept)) << "a game given up is not kept";
}

// A kept game on a grid a carer added is kept by its own number, offered
// again while its grid is offered, title and all, and set aside, not carried
// on as another grid, once the grids offered leave it out.
TEST_F(KeptGame, AKept3x3GoesOnWhileItsGridIsOffered) {
    StartAndPlay({"--resume", "--picture=4", "--grids=2,3,4", "--grid=3", "--shuffle=12"});
    PlayerJoins();
    BoardState cut;
    harness::OnPresent([&](int) {
        if (SoundFrames("incbin::move.ogg").size() == 2) {
            cut = Now();
            throw StopRun{};
        }
    });
    ASSERT_EQ(RunProgram(), RunEnd::Stopped);
    ASSERT_EQ(cut.board.size(), 3u);
    std::string file = ReadWhole(kept);
    EXPECT_NE(file.find("\ngrid 5\n"), std::string::npos) << file;

    // Offered again among other grids, in another order: the title has the
    // 3 x 3 chosen, and PLAY carries the board on without a shuffle.
    StartAndPlay({"--resume", "--grids=5,3"}, FirstPlayFrame + 60);
    int titleGrid = -1;
    BoardState resumed;
    harness::OnPresent([&](int frame) {
        if (frame == TitleFrame(50)) titleGrid = Chosen.Difficulty;
        if (frame == FirstPlayFrame) {
            resumed = Now();
            throw StopRun{};
        }
    });
    ASSERT_EQ(RunProgram(), RunEnd::Stopped);
    EXPECT_EQ(titleGrid, 0);
    EXPECT_EQ(Game.GridSize, 3);
    EXPECT_EQ(resumed, cut);
    EXPECT_TRUE(SoundFrames("incbin::shuffle.ogg").empty());
    EXPECT_EQ(ReadWhole(kept), file) << "nothing moved yet";

    // The game's own grids leave 3 x 3 out: the file is set aside as it was
    // and PLAY starts a new 4 x 4 game.
    StartAndPlay({"--resume"});
    harness::OnPresent([](int) {
        if (!SoundFrames("incbin::shuffle.ogg", harness::SoundEvent::Stop).empty()) throw StopRun{};
    });
    ASSERT_EQ(RunProgram(), RunEnd::Stopped);
    EXPECT_EQ(Game.GridSize, 4);
    EXPECT_EQ(ReadWhole(kept + ".bad"), file);
    EXPECT_FALSE(std::filesystem::exists(kept));
}

// The kept game names the picture its tiles were cut from, as the game's
// set-up read it: a file replaced during the game is not taken for the one
// played, and the next run sets the kept game aside rather than carry the
// board on over another picture.
TEST_F(KeptGame, NamesThePictureAsReadAtTheSetUpNotAsTheFileIsAtEachMove) {
    std::string folder = MakeTempFolder("kept-game-pictures");
    std::filesystem::copy(SourcePath("images"), folder + "/images");
    const std::string played = folder + "/images/02.jpg";
    uint64_t asPlayed = 0, replaced = 0;
    ASSERT_TRUE(FileFingerprint(played.c_str(), asPlayed));
    ASSERT_TRUE(FileFingerprint((folder + "/images/03.jpg").c_str(), replaced));
    ASSERT_NE(asPlayed, replaced);

    StartProgramIn(folder, false, 20000);
    UseCommandLine({"--resume", "--picture=2"});
    DismissSplashes();
    harness::TapAt(PlayPress, 32);
    PlayerJoins();
    harness::OnPresent([&](int) {
        size_t moves = SoundFrames("incbin::move.ogg").size();
        if (moves == 1 && !std::filesystem::exists(played + ".was")) {
            std::filesystem::rename(played, played + ".was");
            std::filesystem::copy_file(folder + "/images/03.jpg", played);
        }
        if (moves == 3) throw StopRun{};
    });
    ASSERT_EQ(RunProgram(), RunEnd::Stopped);
    char line[40];
    std::snprintf(line, sizeof line, "\nfingerprint %016llx\n", static_cast<unsigned long long>(asPlayed));
    EXPECT_NE(ReadWhole(kept).find(line), std::string::npos) << ReadWhole(kept);
    std::filesystem::remove_all(folder);
}

TEST_F(KeptGame, WithoutResumeNothingIsKeptOrRead) {
    StartAndPlay({"--picture=4"});
    PlayerJoins();
    harness::OnPresent([&](int) {
        if (SoundFrames("incbin::move.ogg").size() == 2) throw StopRun{};
    });
    ASSERT_EQ(RunProgram(), RunEnd::Stopped);
    EXPECT_FALSE(std::filesystem::exists(data + "/scanslide"));
}

// A kept file that is not a whole game for the pictures as they are is set
// aside, as it was, and PLAY starts a new game.
TEST_F(KeptGame, UnusableFileIsSetAsideAndANewGameIsPlayed) {
    std::string picture3;
    {
        // A good file for picture 3 at 4 x 4, one move from solved, to spoil.
        StartAndPlay({"--resume", "--picture=3"});
        PlayerJoins();
        harness::OnPresent([&](int) {
            if (SoundFrames("incbin::move.ogg").size() == 1) throw StopRun{};
        });
        ASSERT_EQ(RunProgram(), RunEnd::Stopped);
        picture3 = ReadWhole(kept);
        ASSERT_NE(picture3.find("picture 2\n"), std::string::npos) << picture3;
    }
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = picture3;
        size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    // The gap's tile (15 at 4 x 4) made into another tile that is there already.
    size_t board = picture3.find("\nboard");
    std::string tileTwice = picture3;
    size_t gapTile = tileTwice.find(" 15", board);
    ASSERT_NE(gapTile, std::string::npos);
    tileTwice.replace(gapTile, 3, " 0");
    struct Row {
        const char* what;
        std::string text;
    };
    const Row table[] = {
        {"empty", ""},
        {"another program's file", "[game]\nboard=1\n"},
        {"cut short", picture3.substr(0, picture3.size() / 2)},
        {"a tile twice", tileTwice},
        {"a tile too many", replaced("\nboard", "\nboard 0")},
        {"grid out of range", replaced("grid 0", "grid 7")},
        {"picture out of range", replaced("picture 2", "picture 12")},
        {"another picture's fingerprint", replaced("picture 2", "picture 3")},
    };
    for (const Row& row : table) {
        WriteWhole(kept, row.text);
        std::filesystem::remove(kept + ".bad");
        StartAndPlay({"--resume"});
        harness::OnPresent([](int) {
            if (!SoundFrames("incbin::shuffle.ogg").empty()) throw StopRun{};
        });
        EXPECT_EQ(RunProgram(), RunEnd::Stopped) << row.what;
        EXPECT_EQ(SoundFrames("incbin::shuffle.ogg").size(), 1u) << row.what << ": a new game";
        EXPECT_FALSE(std::filesystem::exists(kept)) << row.what;
        EXPECT_EQ(ReadWhole(kept + ".bad"), row.text) << row.what;
    }
}

}  // namespace
