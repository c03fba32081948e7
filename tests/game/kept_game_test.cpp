// The game kept between runs (--resume): a game cut short, as by a crash or
// a pulled plug, goes on at the next PLAY with the same board and time; a
// game solved or given up leaves nothing behind; a kept file that cannot be
// used is set aside and a new game is played.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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

// ---- What is there but cannot be used, another copy, and keeping that stops ----

// A short game kept for picture 3 at 4 x 4, one move in: the file the
// tests below spoil or guard.
class KeptGameFaults : public KeptGame {
protected:
    std::string KeepOneMove() {
        StartAndPlay({"--resume", "--picture=3"});
        PlayerJoins();
        harness::OnPresent([&](int) {
            if (SoundFrames("incbin::move.ogg").size() == 1) throw StopRun{};
        });
        EXPECT_EQ(RunProgram(), RunEnd::Stopped);
        return ReadWhole(kept);
    }
    // A run with --resume and more options, played by the switch player for
    // `moves` moves; what it said on standard error.
    std::string PlayMoves(const std::vector<std::string>& options, size_t moves) {
        std::vector<std::string> all = {"--resume"};
        all.insert(all.end(), options.begin(), options.end());
        StartAndPlay(all);
        PlayerJoins();
        harness::OnPresent([moves](int) {
            if (SoundFrames("incbin::move.ogg").size() == moves) throw StopRun{};
        });
        ::testing::internal::CaptureStderr();
        RunEnd end = RunProgram();
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(end, RunEnd::Stopped) << Player().trouble;
        return said;
    }
};

int Lines(const std::string& said, const std::string& part) {
    int count = 0;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) count += line.find(part) != std::string::npos;
    return count;
}

// A kept game there but not to be read is named with the system's reason
// and moved aside before the new game's first move is kept, under the next
// free number: the one set aside before stays as it was.
TEST_F(KeptGameFaults, OneThatCannotBeReadIsSetAsideWithWhyBeforeANewGameIsKept) {
    const std::string large(size_t(1) << 20 | 1, 'x');
    struct Row {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* why;
        std::function<bool(const std::string&)> setAsideAsItWas;
    };
    const Row table[] = {
        {"over 1 MiB", [&](const std::string& p) { WriteWhole(p, large); }, "cannot be read: it is larger than 1 MiB",
         [&](const std::string& p) { return ReadWhole(p) == large; }},
        {"a named pipe", [](const std::string& p) { mkfifo(p.c_str(), 0644); },
         "cannot be read: it is not a regular file",
         [](const std::string& p) { return std::filesystem::is_fifo(std::filesystem::symlink_status(p)); }},
        {"a link that leads back to itself", [](const std::string& p) { std::filesystem::create_symlink(p, p); },
         "cannot be read: too many levels of symbolic links",
         [](const std::string& p) { return std::filesystem::is_symlink(p); }},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove_all(data + "/scanslide");
        WriteWhole(kept + ".bad", "set aside before\n");
        row.make(kept);
        std::string said = PlayMoves({}, 1);
        EXPECT_EQ(SoundFrames("incbin::shuffle.ogg").size(), 1u) << "a new game";
        EXPECT_EQ(Lines(said, "the kept game " + kept + " " + row.why + "; it is set aside as " + kept + ".bad.1"), 1)
            << said;
        EXPECT_EQ(ReadWhole(kept + ".bad"), "set aside before\n");
        EXPECT_TRUE(row.setAsideAsItWas(kept + ".bad.1"));
        EXPECT_EQ(ReadWhole(kept).rfind("ScanSlide kept game 1\n", 0), 0u) << "the new game was not kept";
    }
}

// A folder in the kept game's place is not the game's to move: it is left
// as it is with everything in it, said once, and nothing is kept.
TEST_F(KeptGameFaults, AFolderInItsPlaceIsLeftAsItIsAndNothingIsKept) {
    WriteWhole(kept + "/inside.txt", "someone's\n");
    std::string said = PlayMoves({}, 3);
    EXPECT_EQ(Lines(said, "the kept game " + kept + " cannot be read: it is a folder;"), 1) << said;
    EXPECT_EQ(Lines(said, "no game is kept in this run"), 1) << said;
    EXPECT_EQ(Lines(said, "ScanSlide: "), 1) << said;
    EXPECT_EQ(ReadWhole(kept + "/inside.txt"), "someone's\n");
    EXPECT_FALSE(std::filesystem::exists(kept + ".bad"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data + "/scanslide"), {}), 2)
        << "only the folder and the lock";
}

// While another copy of the game holds the folder (the system's lock on its
// file "lock"), this one neither reads that copy's game, nor sets it aside,
// nor writes over it or removes it: it plays new games, says so once on
// standard error, and on the title while it runs.
TEST_F(KeptGameFaults, AnotherCopyHoldingTheFolderIsNeitherReadNorWrittenOver) {
    const std::string theirs = KeepOneMove();
    ASSERT_FALSE(theirs.empty());
    const char* note = "Another copy keeps games here: this game is not kept";
    for (bool held : {true, false}) {
        SCOPED_TRACE(held ? "held by another copy" : "held by none");
        harness::Stop();  // the end of the last run, which lets go of its hold
        int other = open((data + "/scanslide/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(other, 0);
        if (held) {
            ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
        }
        // The title until the preview and the note are wholly in, then Escape.
        StartProgramIn(SourcePath(""), false, 20000, nullptr, true);
        UseCommandLine({"--resume"});
        DismissSplashes();
        harness::TapAt(TitleFrame(520), 27);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunProgram(), RunEnd::Exited);
        std::string said = ::testing::internal::GetCapturedStderr();
        int notes = 0;
        for (const harness::DrawCall& call : harness::DrawCalls()) {
            if (call.frame == TitleFrame(510) && call.kind == harness::DrawCall::Text && call.source == note) {
                notes++;
                EXPECT_EQ(call.alpha, 1);
            }
        }
        EXPECT_EQ(notes, held ? 1 : 0);
        EXPECT_EQ(Lines(said, "another copy of the game is keeping its games in " + data + "/scanslide"), held ? 1 : 0)
            << said;
        close(other);
    }
    // Held again: a new game is played, moved in, kept by Escape and given
    // up by a hold, and the other copy's game is as it was throughout.
    harness::Stop();
    int other = open((data + "/scanslide/lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    std::string said = PlayMoves({}, 3);
    EXPECT_EQ(SoundFrames("incbin::shuffle.ogg").size(), 1u) << "the other copy's game was carried on";
    EXPECT_EQ(ReadWhole(kept), theirs);
    EXPECT_EQ(Lines(said, "ScanSlide: "), 1) << said;
    for (bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape, which keeps no game here" : "a game given up by a hold");
        StartAndPlay({"--resume"});
        // Once the shuffle is over the game ends, and then Escape ends the title.
        int ended = GameRunning;
        bool ending = false, leaving = false;
        harness::OnPresent([&](int frame) {
            if (!ending && !SoundFrames("incbin::shuffle.ogg", harness::SoundEvent::Stop).empty()) {
                ending = true;
                if (byEscape) {
                    harness::TapAt(frame + 30, 27);
                } else {
                    harness::KeyDownAt(frame + 30, 32);
                    harness::KeyUpAt(frame + 230, 32);
                }
            }
            if (ending && !leaving && Game.GameResult != GameRunning) {
                leaving = true;
                ended = Game.GameResult;
                harness::TapAt(frame + 100, 27);
            }
        });
        EXPECT_EQ(RunProgram(), RunEnd::Exited);
        EXPECT_EQ(ended, GameAbandoned);
        EXPECT_EQ(ReadWhole(kept), theirs);
        EXPECT_FALSE(std::filesystem::exists(kept + ".bad"));
    }
    close(other);
}

// A kept game whose time has reached the most the count holds goes on
// there rather than wrap: the game kept after the next move has a time it
// is read back with, and the next start offers it again.
TEST_F(KeptGameFaults, ATimeNearTheMostTheCountHoldsIsKeptToBeReadAgain) {
    std::string text = KeepOneMove();
    size_t at = text.find("\nseconds ");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, text.find('\n', at + 1) - at, "\nseconds 2147483640");
    WriteWhole(kept, text);
    // Carried on, and a move made 12 seconds into it.
    StartAndPlay({"--resume"}, FirstPlayFrame + 2000);
    harness::TapAt(FirstPlayFrame + 720, 32);
    harness::OnPresent([](int) {
        if (SoundFrames("incbin::move.ogg").size() == 1) throw StopRun{};
    });
    ASSERT_EQ(RunProgram(), RunEnd::Stopped);
    EXPECT_TRUE(SoundFrames("incbin::shuffle.ogg").empty()) << "the kept game was not carried on";
    EXPECT_EQ(Clock.PlayedSeconds, 2147483647);
    EXPECT_NE(ReadWhole(kept).find("\nseconds 2147483647\n"), std::string::npos) << ReadWhole(kept);

    StartAndPlay({"--resume"}, FirstPlayFrame + 100);
    harness::OnPresent([](int frame) {
        if (frame == FirstPlayFrame + 50) throw StopRun{};
    });
    ASSERT_EQ(RunProgram(), RunEnd::Stopped);
    EXPECT_TRUE(SoundFrames("incbin::shuffle.ogg").empty()) << "the kept game was not offered again";
    EXPECT_FALSE(std::filesystem::exists(kept + ".bad"));
}

// With no folder to keep a game in (HOME relative, and no XDG folder), the
// game says so once at the start and writes nothing anywhere.
TEST_F(KeptGameFaults, NoFolderToKeepTheGameInIsSaidOnce) {
    const char* homeBefore = std::getenv("HOME");
    std::string home = homeBefore ? homeBefore : "";
    setenv("HOME", "relative-home", 1);
    setenv("XDG_DATA_HOME", "relative-data", 1);
    std::vector<std::string> before = ListTree(SourcePath(""));
    std::string said = PlayMoves({}, 3);
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(Lines(said, "there is no folder to keep the game in"), 1) << said;
    EXPECT_EQ(Lines(said, "ScanSlide: "), 1) << said;
    EXPECT_FALSE(std::filesystem::exists(SourcePath("relative-home")));
    EXPECT_FALSE(std::filesystem::exists(SourcePath("relative-data")));
}

// The picture going away in the middle of a game: the game is still kept,
// but it can be carried on only once the picture is back, and the carer is
// told, once.
TEST_F(KeptGameFaults, APictureGoneMidGameIsSaidOnce) {
    std::string folder = FolderWithPictures("kept-picture-gone");
    StartProgramIn(folder, false, 20000);
    UseCommandLine({"--resume", "--picture=2"});
    DismissSplashes();
    harness::TapAt(PlayPress, 32);
    PlayerJoins();
    harness::OnPresent([&](int) {
        size_t moves = SoundFrames("incbin::move.ogg").size();
        if (moves == 1 && std::filesystem::exists(folder + "/images/02.jpg"))
            std::filesystem::rename(folder + "/images/02.jpg", folder + "/02.jpg");
        if (moves == 4) throw StopRun{};
    });
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunProgram(), RunEnd::Stopped);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(said, "the picture images\\02.jpg has gone since this game began"), 1) << said;
    EXPECT_EQ(Lines(said, "ScanSlide: "), 1) << said;
    EXPECT_NE(ReadWhole(kept).find("picture 1\n"), std::string::npos) << "the game is still kept";
    std::filesystem::remove_all(folder);
}

// A game given up whose file cannot be removed (the folder made read-only
// since) would be offered again: the carer is told.
TEST_F(KeptGameFaults, AGameGivenUpThatCannotBeRemovedIsSaid) {
    if (geteuid() == 0) GTEST_SKIP() << "running as the superuser, whom a read-only folder does not stop";
    std::string theirs = KeepOneMove();
    std::filesystem::permissions(data + "/scanslide", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
    StartAndPlay({"--resume"}, FirstPlayFrame + 400);
    harness::KeyDownAt(FirstPlayFrame + 10, 32);
    harness::KeyUpAt(FirstPlayFrame + 200, 32);
    harness::TapAt(FirstPlayFrame + 300, 27);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunProgram(), RunEnd::Exited);
    std::string said = ::testing::internal::GetCapturedStderr();
    std::filesystem::permissions(data + "/scanslide", std::filesystem::perms::owner_all);
    EXPECT_EQ(Game.GameResult, GameAbandoned);
    EXPECT_EQ(Lines(said, "the game just ended is still kept in " + kept), 1) << said;
    EXPECT_EQ(Lines(said, "the next start offers it again"), 1) << said;
    EXPECT_EQ(ReadWhole(kept), theirs);
}

}  // namespace
