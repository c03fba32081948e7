// A game kept with --resume outlives the program killed outright in the middle
// of it (SIGKILL: no handler runs, as when the power goes or the system ends
// it): started again, PLAY carries on with the very board that was left.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "real_fixture.h"

namespace {

using namespace real;

class KeptGame : public RealProgram {
protected:
    std::string KeptFile() const { return home + "/data/scanslide/game"; }
    std::string KeptText() const {
        std::ifstream file(KeptFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // The cells of the kept game's board, row by row; empty while the file
    // is missing or holds no whole 4 x 4 board.
    std::vector<int> KeptBoard() const {
        std::stringstream lines(KeptText());
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("board ", 0) != 0) continue;
            std::stringstream cells(line.substr(6));
            std::vector<int> board;
            for (int cell; cells >> cell;) board.push_back(cell);
            if (board.size() == 16) return board;
        }
        return {};
    }

    // The cell of the gap (tile 15) in the kept board, or -1.
    int KeptGap() const {
        std::vector<int> board = KeptBoard();
        for (size_t cell = 0; cell < board.size(); cell++) {
            if (board[cell] == 15) return static_cast<int>(cell);
        }
        return -1;
    }
};

TEST_F(KeptGame, OutlivesTheProgramKilledMidGameAndPlayCarriesOnWithIt) {
    std::string program = ProgramCopy();
    ASSERT_NO_FATAL_FAILURE(StartX());
    ASSERT_NO_FATAL_FAILURE(StartGame(program, {"--resume"}));
    ASSERT_TRUE(ReachTitle(session)) << "the title did not come";
    ASSERT_TRUE(ReachBoard(session)) << "the board did not come";
    ASSERT_TRUE(MoveATile(session)) << "no tile moved";
    int gap = GapCell(FrameOf(session.look));
    ASSERT_GE(gap, 0);
    // Every move is written as it is made: the file shows the gap where the
    // screen does.
    ASSERT_TRUE(WaitUntil([&] { return KeptGap() == gap; })) << "the kept game never showed the gap in cell " << gap
                                                              << ":\n" << KeptText();
    // The board as the slide left it: two looks in a row alike.
    Capture left = FrameOf(session.look);
    ASSERT_TRUE(WaitUntil([&] {
        Capture before = left;
        left = FrameOf(session.look = TakeShot(session.x));
        return SettledBoard(before, left) && GapCell(left) == gap;
    }, Patience, 200)) << "the board did not settle after the move";
    std::vector<int> board = KeptBoard();

    kill(session.game.pid, SIGKILL);
    ASSERT_TRUE(WaitForEnd(session.game));
    EXPECT_EQ(KeptBoard(), board) << "the kept game changed as the program was killed";

    ASSERT_NO_FATAL_FAILURE(StartGame(program, {"--resume"}));
    ASSERT_TRUE(ReachTitle(session)) << "the title did not come the second time";
    // PLAY chosen with as few presses as can be: a kept game comes without
    // a shuffle, so a press more would already move one of its tiles. A
    // press that came late, on OPTIONS, is taken back with Escape.
    Capture resumed;
    auto lastPress = std::chrono::steady_clock::now() - std::chrono::hours(1);
    ASSERT_TRUE(WaitUntil([&] {
        Capture before = resumed;
        resumed = FrameOf(session.look = TakeShot(session.x));
        if (Ended(session.game)) return true;
        if (ShowsBoard(resumed)) return !before.pixels.empty() && SettledBoard(before, resumed);
        if (ShowsOptions(resumed)) {
            Tap(session.x, "Escape");
        } else if (LitTitleEntry(resumed) == 0 && std::chrono::steady_clock::now() - lastPress > std::chrono::seconds(2)) {
            PressSwitch(session);
            lastPress = std::chrono::steady_clock::now();
        }
        return false;
    }, Patience, 200) && !session.game.ended) << "PLAY did not bring the board the second time";
    KeepLook("resumed");
    EXPECT_EQ(GapCell(resumed), gap) << "a new game, not the one left";
    // The same tiles in the same cells: only the arrow by the gap and the
    // clock may differ. A new shuffle of the same picture differs in most of
    // the board.
    EXPECT_LT(ShareDiffering(left, resumed, 48), 0.08) << "the board is not the one left";
    EXPECT_EQ(KeptBoard(), board) << "carrying on rewrote the kept game before any move";
    ASSERT_TRUE(EscapeUntilEnd(session));
}

}  // namespace
