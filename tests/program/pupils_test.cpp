// Three pupils sharing one login each keep a game of their own with
// --player=NAME: killed outright in the middle of each (SIGKILL, as when the
// power goes), the program started again for each pupil by name alone brings
// back that pupil's picture on the title and that pupil's board at PLAY, and
// the plain game's kept game is never touched.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "real_fixture.h"

namespace {

using namespace real;

// One pupil's game, as it was left.
struct Pupil {
    std::string name;
    std::vector<std::string> firstArgs;  // how their game was first started
    int n = 4;                           // tiles a side
    int grid = 0;                        // the grid's index, as the kept file has it
    Capture left;                        // the board on screen as the program was killed
    std::string kept;                    // the kept file then
};

class Pupils : public RealProgram {
protected:
    std::string KeptFile(const std::string& name) const { return home + "/data/scanslide/players/" + name + "/game"; }
    std::string PlainKeptFile() const { return home + "/data/scanslide/game"; }

    std::string KeptText(const std::string& name) const {
        std::ifstream file(KeptFile(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // The numbers on the kept file's line that starts with `word`.
    static std::vector<int> KeptLine(const std::string& text, const std::string& word) {
        std::stringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind(word + " ", 0) != 0) continue;
            std::stringstream numbers(line.substr(word.size() + 1));
            std::vector<int> values;
            for (int value; numbers >> value;) values.push_back(value);
            return values;
        }
        return {};
    }

    // The cells of the pupil's kept board, row by row; empty while the file
    // is missing or holds no whole n x n board.
    std::vector<int> KeptBoard(const Pupil& pupil) const {
        std::vector<int> board = KeptLine(KeptText(pupil.name), "board");
        return board.size() == size_t(pupil.n * pupil.n) ? board : std::vector<int>{};
    }

    // The cell of the gap (the last tile) in the kept board, or -1.
    int KeptGap(const Pupil& pupil) const {
        std::vector<int> board = KeptBoard(pupil);
        for (size_t cell = 0; cell < board.size(); cell++) {
            if (board[cell] == pupil.n * pupil.n - 1) return int(cell);
        }
        return -1;
    }

    // The plain game's place, or the file it would be set aside as.
    bool PlainKeptGameWritten() const {
        return std::filesystem::exists(PlainKeptFile()) || std::filesystem::exists(PlainKeptFile() + ".bad");
    }

    // Starts the pupil's first game, makes `moves` moves, each one waited for
    // in the kept file, and kills the program once the board has settled
    // after the last: the board on screen and the file are kept in `pupil`.
    void KeepAGame(const std::string& program, Pupil& pupil, int moves) {
        ASSERT_NO_FATAL_FAILURE(StartGame(program, pupil.firstArgs));
        ASSERT_TRUE(ReachTitle(session)) << "the title did not come";
        ASSERT_TRUE(ReachBoard(session, pupil.n)) << "no " << pupil.n << " x " << pupil.n << " board came";
        int gap = -1;
        for (int move = 1; move <= moves; move++) {
            std::string before = KeptText(pupil.name);
            ASSERT_TRUE(MoveATile(session, pupil.n)) << "no tile moved at move " << move;
            gap = GapCell(FrameOf(session.look), pupil.n);
            ASSERT_GE(gap, 0);
            // Every move is written as it is made: the file changes, and
            // shows the gap where the screen does.
            ASSERT_TRUE(WaitUntil([&] {
                std::string now = KeptText(pupil.name);
                return now != before && KeptGap(pupil) == gap;
            })) << "move " << move << " was never kept with the gap in cell " << gap << ":\n" << KeptText(pupil.name);
        }
        // The board as the last slide left it: two looks in a row alike, and
        // the file showing the same gap (a press that came late would have
        // moved another tile and been kept too).
        Capture left = FrameOf(session.look);
        ASSERT_TRUE(WaitUntil([&] {
            Capture before = left;
            left = FrameOf(session.look = TakeShot(session.x));
            int now = GapCell(left, pupil.n);
            return SettledBoard(before, left, pupil.n) && now == KeptGap(pupil);
        }, Patience, 200)) << "the board did not settle after the moves, or the file never caught up with it";
        pupil.left = left;
        pupil.kept = KeptText(pupil.name);

        kill(session.game.pid, SIGKILL);
        ASSERT_TRUE(WaitForEnd(session.game));
        EXPECT_EQ(KeptText(pupil.name), pupil.kept) << "the kept game changed as the program was killed";
        EXPECT_EQ(KeptLine(pupil.kept, "grid"), std::vector<int>{pupil.grid}) << pupil.kept;
    }

    // Starts the program again with the pupil's name alone: the title's
    // preview shows the kept game's picture, and PLAY brings back the board
    // that was left.
    void CarryOn(const std::string& program, const Pupil& pupil) {
        ASSERT_NO_FATAL_FAILURE(StartGame(program, {"--resume", "--player=" + pupil.name}));
        ASSERT_TRUE(ReachTitle(session)) << "the title did not come";
        std::vector<int> picture = KeptLine(pupil.kept, "picture");
        ASSERT_EQ(picture.size(), 1u) << pupil.kept;
        // The preview fades in just after the logo is in place: a picture is
        // taken as shown once two looks in a row agree on it.
        std::string images = std::filesystem::path(program).parent_path().string() + "/images", closeness;
        int shown = 0, previous = 0;
        ASSERT_TRUE(WaitUntil([&] {
            previous = shown;
            session.look = TakeShot(session.x);
            shown = PreviewPicture(FrameOf(session.look), images, closeness);
            return Ended(session.game) || (shown != 0 && shown == previous);
        }, Patience, 200) && !session.game.ended) << "the title's preview showed none of the pictures (" << closeness << ")";
        KeepLook(pupil.name + "-title");
        EXPECT_EQ(shown, picture[0] + 1) << "the title shows another picture than the one kept (" << closeness << ")";

        // PLAY chosen with as few presses as can be: a kept game comes without
        // a shuffle, so a press more would already move one of its tiles. A
        // press that came late, on OPTIONS, is taken back with Escape.
        Capture resumed;
        auto lastPress = std::chrono::steady_clock::now() - std::chrono::hours(1);
        ASSERT_TRUE(WaitUntil([&] {
            Capture before = resumed;
            resumed = FrameOf(session.look = TakeShot(session.x));
            if (Ended(session.game)) return true;
            if (ShowsBoardOf(resumed, pupil.n)) return !before.pixels.empty() && SettledBoard(before, resumed, pupil.n);
            if (ShowsOptions(resumed)) {
                Tap(session.x, "Escape");
            } else if (LitTitleEntry(resumed) == 0 &&
                       std::chrono::steady_clock::now() - lastPress > std::chrono::seconds(2)) {
                PressSwitch(session);
                lastPress = std::chrono::steady_clock::now();
            }
            return false;
        }, Patience, 200) && !session.game.ended) << "PLAY did not bring a " << pupil.n << " x " << pupil.n << " board";
        KeepLook(pupil.name + "-resumed");
        std::vector<int> board = KeptLine(pupil.kept, "board");
        int keptGap = -1;
        for (size_t cell = 0; cell < board.size(); cell++) {
            if (board[cell] == pupil.n * pupil.n - 1) keptGap = int(cell);
        }
        EXPECT_EQ(GapCell(resumed, pupil.n), keptGap) << "a new game, not the one kept:\n" << pupil.kept;
        // The same tiles in the same cells: only the arrow by the gap and the
        // clock may differ. A new shuffle, or another pupil's board, differs
        // in most of it.
        EXPECT_LT(ShareDiffering(pupil.left, resumed, 48), 0.08) << "the board is not the one left";
        EXPECT_EQ(KeptText(pupil.name), pupil.kept) << "carrying on rewrote the kept game before any move";
        ASSERT_TRUE(EscapeUntilEnd(session));
    }
};

TEST_F(Pupils, EachKeepsTheirOwnGameThroughAKillAndCarriesOnWithItByNameAlone) {
    std::string program = ProgramCopy();
    ASSERT_NO_FATAL_FAILURE(StartX());
    // Cat's picture is left to the game (a random one): the kept file says
    // which it was.
    std::vector<Pupil> pupils(3);
    pupils[0].name = "Ann";
    pupils[0].firstArgs = {"--resume", "--player=Ann", "--picture=2"};
    pupils[1].name = "Ben";
    pupils[1].firstArgs = {"--resume", "--player=Ben", "--picture=5", "--grid=5"};
    pupils[1].n = 5;
    pupils[1].grid = 1;
    pupils[2].name = "Cat";
    pupils[2].firstArgs = {"--resume", "--player=Cat"};

    for (Pupil& pupil : pupils) {
        SCOPED_TRACE(pupil.name + "'s first game");
        ASSERT_NO_FATAL_FAILURE(KeepAGame(program, pupil, 3));
        EXPECT_FALSE(PlainKeptGameWritten()) << pupil.name << "'s game was kept as the plain game's";
    }
    EXPECT_EQ(KeptLine(pupils[0].kept, "picture"), std::vector<int>{1}) << pupils[0].kept;
    EXPECT_EQ(KeptLine(pupils[1].kept, "picture"), std::vector<int>{4}) << pupils[1].kept;
    // Each pupil's file is still their own after the others played.
    for (const Pupil& pupil : pupils) {
        EXPECT_EQ(KeptText(pupil.name), pupil.kept) << "another pupil's game changed " << pupil.name << "'s";
    }
    EXPECT_NE(pupils[0].kept, pupils[1].kept);
    EXPECT_NE(pupils[0].kept, pupils[2].kept);
    EXPECT_NE(pupils[1].kept, pupils[2].kept);

    for (const Pupil& pupil : pupils) {
        SCOPED_TRACE(pupil.name + " carrying on");
        ASSERT_NO_FATAL_FAILURE(CarryOn(program, pupil));
        EXPECT_FALSE(PlainKeptGameWritten()) << pupil.name << "'s game carried on as the plain game's";
    }
    EXPECT_FALSE(PlainKeptGameWritten());
}

}  // namespace
