// Pointing in the real program (--point=tap): real mouse clicks from the
// desktop, on a screen wider than the game so that the frame is scaled and
// has bars beside it, land where the player sees them: PLAY is clicked on
// the title, and a click on a tile two along the gap's row slides both
// tiles between, which no press of a switch does. The pointer shows over
// the game with --point, and stays hidden without it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "real_fixture.h"

namespace {

using namespace real;

class Point : public RealProgram {};

constexpr int N = 4;

// A click on the frame's pixel (x, y), wherever the screen shows it.
void ClickOnFrame(Session& session, int x, int y) {
    int screenX = 0, screenY = 0;
    ScreenPointOf(TakeShot(session.x), x, y, screenX, screenY);
    ClickAtScreen(session.x, screenX, screenY);
}

// The pointer moved over the middle of the frame, with no click.
void PointerOnFrame(Session& session) {
    int screenX = 0, screenY = 0;
    ScreenPointOf(TakeShot(session.x), 320, 240, screenX, screenY);
    MovePointer(session.x, screenX, screenY);
}

TEST_F(Point, RealClicksTakePlayAndSlideALineOfTiles) {
    ASSERT_NO_FATAL_FAILURE(StartX(1280, 720));
    ASSERT_NO_FATAL_FAILURE(StartGame(ProgramPath(), {"--point=tap", "--grid=4"}));
    ASSERT_TRUE(ReachTitle(session)) << "the title did not come";
    // PLAY rests with its middle at (170, 320) once the entries are in;
    // a click before then lands on nothing, so it is clicked until the board comes.
    ASSERT_TRUE(WaitUntil([&] {
        ClickOnFrame(session, 170, 320);
        session.look = TakeShot(session.x);
        return Ended(session.game) || ShowsBoardOf(FrameOf(session.look), N);
    }, Patience, 500)) << "clicks on PLAY did not start a game";
    ASSERT_FALSE(Ended(session.game));
    // The shuffle ends, and the board stays as it is: no click moves it now.
    int gap = -1;
    ASSERT_TRUE(WaitUntil([&] {
        Capture before = FrameOf(TakeShot(session.x));
        // The span the two looks are apart, not a wait for anything.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        session.look = TakeShot(session.x);
        return Ended(session.game) || SettledBoard(before, FrameOf(session.look), N);
    }, Patience, 0));
    gap = GapCell(FrameOf(session.look), N);
    ASSERT_GE(gap, 0);
    KeepLook("board-before-click");
    int gapX = gap % N, gapY = gap / N;
    int column = gapX >= 2 ? gapX - 2 : gapX + 2;
    const int tileWidth = 640 / N, tileHeight = 480 / N;
    ClickOnFrame(session, column * tileWidth + tileWidth / 2, gapY * tileHeight + tileHeight / 2);
    ASSERT_TRUE(WaitUntil([&] {
        session.look = TakeShot(session.x);
        return Ended(session.game) || GapCell(FrameOf(session.look), N) == gapY * N + column;
    })) << "the click two tiles from the gap did not slide the line; the gap is in cell "
        << GapCell(FrameOf(session.look), N) << ", was " << gap;
    KeepLook("board-after-click");
    EXPECT_TRUE(PointerShown(session.x)) << "the pointer is hidden over the game";
    ASSERT_TRUE(EscapeUntilEnd(session));
    EXPECT_EQ(session.game.status, 0);
}

// Without --point the pointer stays hidden over the game, as it always was.
TEST_F(Point, WithoutItThePointerIsHidden) {
    ASSERT_NO_FATAL_FAILURE(StartX(1280, 720));
    ASSERT_NO_FATAL_FAILURE(StartGame(ProgramPath()));
    ASSERT_TRUE(ReachTitle(session)) << "the title did not come";
    PointerOnFrame(session);
    EXPECT_FALSE(PointerShown(session.x));
    ASSERT_TRUE(EscapeUntilEnd(session));
}

}  // namespace
