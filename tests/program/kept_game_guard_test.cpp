// The kept game (--resume) as the real program guards it: a link or a
// second name where it writes never carries a kept move into another file;
// a kept game that is there but cannot be read is named with why and moved
// aside, or, where it cannot be moved, left alone with keeping off; and a
// second copy started on the same folder says so and plays without keeping,
// so that the first copy's game survives the second's moves and give-up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "real_fixture.h"

namespace {

using namespace real;
namespace fs = std::filesystem;

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void WriteWhole(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// White pixels along the bottom of the frame, where the title says that
// another copy keeps the games: the background there is shades of blue.
int WhiteAlongTheBottom(const Capture& frame) {
    if (frame.pixels.empty()) return 0;
    int white = 0;
    for (int y = 448; y < 472; y++) {
        for (int x = 96; x < 544; x++) {
            uint32_t pixel = frame.At(x, y);
            white += (pixel >> 16 & 0xFF) > 230 && (pixel >> 8 & 0xFF) > 230 && (pixel & 0xFF) > 230;
        }
    }
    return white;
}

class KeptGameGuarded : public RealProgram {
protected:
    std::string Folder() const { return home + "/data/scanslide"; }
    std::string KeptFile() const { return Folder() + "/game"; }

    // The cell of the gap (tile 15) in the kept 4 x 4 board, or -1.
    int KeptGap() const {
        std::stringstream lines(ReadWhole(KeptFile()));
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("board ", 0) != 0) continue;
            std::stringstream cells(line.substr(6));
            std::vector<int> board;
            for (int cell; cells >> cell;) board.push_back(cell);
            for (size_t cell = 0; board.size() == 16 && cell < board.size(); cell++) {
                if (board[cell] == 15) return static_cast<int>(cell);
            }
        }
        return -1;
    }

    // A tile moved in `s`, and the kept game showing the gap where the
    // screen does (a late press may have moved one more: the screen is
    // looked at again until the two agree).
    void KeptMove(Session& s) {
        ASSERT_TRUE(MoveATile(s)) << "no tile moved";
        ASSERT_TRUE(WaitUntil([&] {
            s.look = TakeShot(s.x);
            int gap = GapCell(FrameOf(s.look));
            return gap >= 0 && KeptGap() == gap;
        }, Patience, 200)) << "the move was never kept:\n" << ReadWhole(KeptFile());
    }

    // Moves in `s` that nothing keeps: the board settles after each.
    void UnkeptMoves(Session& s, int moves) {
        for (int move = 0; move < moves; move++) {
            ASSERT_TRUE(MoveATile(s)) << "no tile moved at move " << move + 1;
            Capture settled = FrameOf(s.look);
            ASSERT_TRUE(WaitUntil([&] {
                Capture before = settled;
                settled = FrameOf(s.look = TakeShot(s.x));
                return SettledBoard(before, settled);
            }, Patience, 200)) << "the board did not settle after move " << move + 1;
        }
    }
};

// Links and second names of other files where the game writes: at the kept
// game's own place (set aside, as a link, at the start), at the name an
// older game wrote aside, and at the names this very run writes aside. The
// files they lead to are as they were after a kept move.
TEST_F(KeptGameGuarded, LinksWhereItWritesNeverCarryAKeptMoveIntoAnotherFile) {
    std::string program = ProgramCopy();
    const std::string notes = home + "/notes.txt", diary = home + "/diary.txt", letter = home + "/letter.txt";
    WriteWhole(notes, "the carer's notes\n");
    WriteWhole(diary, "the pupil's diary\n");
    WriteWhole(letter, "a letter\n");
    fs::create_directories(Folder());
    fs::create_hard_link(letter, KeptFile());
    fs::create_symlink(notes, KeptFile() + ".new");
    ASSERT_NO_FATAL_FAILURE(StartX());
    ASSERT_NO_FATAL_FAILURE(StartGame(program, {"--resume"}));
    // The names this run writes aside, taken before its first move.
    std::vector<std::string> taken;
    for (int count = 1; count <= 20; count++) {
        taken.push_back(KeptFile() + "." + std::to_string(session.game.pid) + "." + std::to_string(count) + ".new");
        if (count % 2) fs::create_symlink(notes, taken.back());
        else fs::create_hard_link(diary, taken.back());
    }
    ASSERT_TRUE(ReachTitle(session)) << "the title did not come";
    ASSERT_TRUE(ReachBoard(session)) << "the board did not come";
    ASSERT_NO_FATAL_FAILURE(KeptMove(session));

    EXPECT_EQ(ReadWhole(notes), "the carer's notes\n");
    EXPECT_EQ(ReadWhole(diary), "the pupil's diary\n");
    EXPECT_EQ(ReadWhole(letter), "a letter\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(KeptFile())));
    EXPECT_EQ(fs::hard_link_count(KeptFile()), 1u) << "the kept game is still another file's second name";
    EXPECT_EQ(ReadWhole(KeptFile() + ".bad"), "a letter\n");
    EXPECT_TRUE(fs::is_symlink(KeptFile() + ".new"));
    for (const std::string& name : taken) EXPECT_TRUE(fs::exists(fs::symlink_status(name))) << name;
    EXPECT_TRUE(SaidLine(session.game, "ScanSlide: the kept game " + KeptFile() +
                                           " is not a kept game of this version; it is set aside as " + KeptFile() +
                                           ".bad"))
        << Errors(session.game);
    ASSERT_TRUE(EscapeUntilEnd(session));
}

// A kept game that is there but cannot be read: named with why, and moved
// aside before the new game's first move is kept; a folder, which is not
// the game's to move, left as it is, and nothing kept in this run.
TEST_F(KeptGameGuarded, OneThatCannotBeReadIsNamedAndMovedAsideOrLeftAlone) {
    std::string program = ProgramCopy();
    const std::string large = "ScanSlide kept game 1\n" + std::string(size_t(1) << 20, '0') + "\n";
    struct Row {
        const char* what;
        bool folder;
        std::string said;  // the line on standard error
    };
    const Row table[] = {
        {"over 1 MiB", false,
         "ScanSlide: the kept game " + KeptFile() + " cannot be read: it is larger than 1 MiB; it is set aside as " +
             KeptFile() + ".bad"},
        {"a folder", true,
         "ScanSlide: the kept game " + KeptFile() + " cannot be read: it is a folder; it is left where it is (it "
             "cannot be set aside: a folder is never moved), and no game is kept in this run"},
    };
    ASSERT_NO_FATAL_FAILURE(StartX());
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        fs::remove_all(Folder());
        if (row.folder) WriteWhole(KeptFile() + "/inside.txt", "someone's\n");
        else WriteWhole(KeptFile(), large);
        ASSERT_NO_FATAL_FAILURE(StartGame(program, {"--resume"}));
        // Said at the start, before the title.
        ASSERT_TRUE(ReachTitle(session)) << "the title did not come";
        EXPECT_TRUE(SaidLine(session.game, row.said)) << Errors(session.game);
        ASSERT_TRUE(ReachBoard(session)) << "the board did not come";
        if (row.folder) {
            ASSERT_NO_FATAL_FAILURE(UnkeptMoves(session, 2));
            EXPECT_EQ(ReadWhole(KeptFile() + "/inside.txt"), "someone's\n");
            EXPECT_FALSE(fs::exists(KeptFile() + ".bad"));
        } else {
            ASSERT_NO_FATAL_FAILURE(KeptMove(session));
            EXPECT_EQ(ReadWhole(KeptFile() + ".bad"), large);
        }
        ASSERT_TRUE(EscapeUntilEnd(session));
        EXPECT_EQ(Errors(session.game).find("cannot be kept"), std::string::npos) << Errors(session.game);
    }
}

TEST_F(KeptGameGuarded, OneThePlayerMayNotReadIsNamedAndMovedAside) {
    if (geteuid() == 0) GTEST_SKIP() << "running as the superuser, who reads a file whatever its permissions";
    std::string program = ProgramCopy();
    WriteWhole(KeptFile(), "ScanSlide kept game 1\npicture 3\n");
    fs::permissions(KeptFile(), fs::perms::none);
    ASSERT_NO_FATAL_FAILURE(StartX());
    ASSERT_NO_FATAL_FAILURE(StartGame(program, {"--resume"}));
    ASSERT_TRUE(ReachTitle(session)) << "the title did not come";
    ASSERT_TRUE(ReachBoard(session)) << "the board did not come";
    ASSERT_NO_FATAL_FAILURE(KeptMove(session));
    EXPECT_TRUE(SaidLine(session.game, "ScanSlide: the kept game " + KeptFile() +
                                           " cannot be read: permission denied; it is set aside as " + KeptFile() +
                                           ".bad"))
        << Errors(session.game);
    fs::permissions(KeptFile() + ".bad", fs::perms::owner_read);
    EXPECT_EQ(ReadWhole(KeptFile() + ".bad"), "ScanSlide kept game 1\npicture 3\n");
    ASSERT_TRUE(EscapeUntilEnd(session));
}

// Two copies on one folder: the second, started while the first keeps its
// game, says so, plays new games of its own without keeping them, and its
// moves and its give-up leave the first copy's game as it was; the first
// goes on keeping its own.
TEST_F(KeptGameGuarded, ASecondCopyOnTheFolderLeavesTheFirstCopysGameAsItWas) {
    std::string program = ProgramCopy();
    ASSERT_NO_FATAL_FAILURE(StartX());
    ASSERT_NO_FATAL_FAILURE(StartGame(program, {"--resume"}));
    ASSERT_TRUE(ReachTitle(session)) << "the first copy's title did not come";
    // Its title says nothing of another copy, once the preview is in: when
    // play is lit for the second time.
    ASSERT_TRUE(WaitForLitEntry(session, 1)) << "options was never lit";
    ASSERT_TRUE(WaitForLitEntry(session, 0)) << "play was never lit again";
    EXPECT_LT(WhiteAlongTheBottom(FrameOf(session.look)), 20);
    ASSERT_TRUE(ReachBoard(session)) << "the first copy's board did not come";
    ASSERT_NO_FATAL_FAILURE(KeptMove(session));
    const std::string first = ReadWhole(KeptFile());

    Session second;
    ASSERT_EQ(StartXServer(second.x, 1024, 768), "");
    Launch launch;
    launch.program = program;
    launch.args = {"--resume"};
    launch.set = GameEnvironment(home);
    launch.unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
    ASSERT_EQ(real::StartGame(second, launch), "");
    const std::string said = "ScanSlide: another copy of the game is keeping its games in " + Folder() +
                             ": this one plays without keeping its game";
    ASSERT_TRUE(ReachTitle(second)) << "the second copy's title did not come";
    EXPECT_TRUE(SaidLine(second.game, said)) << Errors(second.game);
    // And on its title, in white along the bottom once the preview is in.
    EXPECT_TRUE(WaitUntil([&] {
        second.look = TakeShot(second.x);
        return WhiteAlongTheBottom(FrameOf(second.look)) > 300 || Ended(second.game);
    }, Patience, 200) && !second.game.ended) << "the second copy's title did not say so";
    // Play taken as it lights: seen lit only late in its step, a busy
    // machine's press could land on OPTIONS instead.
    ASSERT_TRUE(WaitForLitEntry(second, 1)) << "options was never lit";
    ASSERT_TRUE(WaitForLitEntry(second, 0)) << "play was never lit again";
    ASSERT_TRUE(ReachBoard(second)) << "the second copy's board did not come";
    ASSERT_NO_FATAL_FAILURE(UnkeptMoves(second, 3));
    EXPECT_EQ(ReadWhole(KeptFile()), first) << "the second copy's moves were kept over the first's game";
    // Given up: held until the title is back.
    KeyDown(second.x, "space");
    bool gaveUp = WaitForScreen(second, ShowsTitle);
    KeyUp(second.x, "space");
    ASSERT_TRUE(gaveUp) << "holding the switch did not give the game up";
    EXPECT_EQ(ReadWhole(KeptFile()), first) << "the second copy's give-up removed the first's game";
    ASSERT_TRUE(EscapeUntilEnd(second));
    std::string errors = Errors(second.game);
    EXPECT_EQ(errors.find(said), errors.rfind(said)) << "said more than once:\n" << errors;

    // The first copy keeps its game as before.
    ASSERT_NO_FATAL_FAILURE(KeptMove(session));
    EXPECT_NE(ReadWhole(KeptFile()), first);
    EXPECT_EQ(Errors(session.game).find("another copy"), std::string::npos) << Errors(session.game);
    ASSERT_TRUE(EscapeUntilEnd(session));
}

}  // namespace
