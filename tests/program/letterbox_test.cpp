// A display that cannot switch to 640 x 480: an X server with a single 1280 x
// 720 screen. The frame must be scaled up to fill the height (1.5 times,
// 960 x 720) between black bars of 160 pixels at the left and the right.
#include <gtest/gtest.h>

#include "real_fixture.h"

namespace {

using namespace real;

class Letterbox : public RealProgram {};

TEST_F(Letterbox, TheFrameFillsTheHeightBetweenBlackBars) {
    ASSERT_NO_FATAL_FAILURE(StartX(1280, 720));
    ASSERT_NO_FATAL_FAILURE(StartGame(ProgramPath()));
    ASSERT_TRUE(PassSplashes(session)) << "the splash screens did not show and go";
    // The board fills the whole frame, and the tile frames' borders light its
    // outermost rows and columns. Seen at all, it is where the frame belongs.
    ASSERT_TRUE(ReachBoard(session)) << "no game was reached";
    KeepLook("board");
    const Shot board = session.look;
    ASSERT_TRUE(EscapeUntilEnd(session)) << "Escape did not end it";
    EXPECT_EQ(session.game.status, 0);

    ASSERT_EQ(board.width, 1280);
    ASSERT_EQ(board.height, 720);
    EXPECT_LE(Brightest(board, 0, 0, 160, 720), 8) << "the bar at the left is not black";
    EXPECT_LE(Brightest(board, 1120, 0, 160, 720), 8) << "the bar at the right is not black";
    // The frame's outermost columns and rows, where the board's tiles end.
    EXPECT_GE(Brightest(board, 160, 0, 1, 720), 24) << "the frame does not reach x = 160";
    EXPECT_GE(Brightest(board, 1119, 0, 1, 720), 24) << "the frame does not reach x = 1119";
    EXPECT_GE(Brightest(board, 160, 0, 960, 1), 24) << "the frame does not reach the top";
    EXPECT_GE(Brightest(board, 160, 719, 960, 1), 24) << "the frame does not reach the bottom";
}

}  // namespace
