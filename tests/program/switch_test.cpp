// The player's switch as the real program gets it from the desktop: a mouse
// button named with --switch=mouse passes the splash screens, takes play
// and moves a tile, where Space would now do nothing; and the switch held
// down on the title's quit ends the game by itself once the bar is full.
#include <gtest/gtest.h>

#include "real_fixture.h"

namespace {

using namespace real;

class Switch : public RealProgram {};

TEST_F(Switch, AMouseButtonNamedAsTheSwitchPlaysTheGame) {
    ASSERT_NO_FATAL_FAILURE(StartX());
    ASSERT_NO_FATAL_FAILURE(StartGame(ProgramPath(), {"--switch=mouse"}));
    session.mouseButton = 1;
    ASSERT_TRUE(ReachTitle(session)) << "clicks did not pass the splash screens";
    // Space is no longer the switch: pressed all the while play is lit, it
    // chooses nothing.
    ASSERT_TRUE(WaitForLitEntry(session, 0)) << "play was never lit";
    ASSERT_TRUE(WaitUntil([&] {
        Tap(session.x, "space");
        session.look = TakeShot(session.x);
        return Ended(session.game) || LitTitleEntry(FrameOf(session.look)) == 1;
    }, Patience, 300)) << "options was never lit after play";
    ASSERT_FALSE(Ended(session.game));
    ASSERT_TRUE(ShowsTitle(FrameOf(session.look))) << "Space took an entry";
    // Clicks from the moment play is lit again.
    ASSERT_TRUE(WaitForLitEntry(session, 0)) << "play was never lit again";
    ASSERT_TRUE(ReachBoard(session)) << "clicks did not take play";
    ASSERT_TRUE(MoveATile(session)) << "a click moved no tile";
    ASSERT_TRUE(EscapeUntilEnd(session));
    EXPECT_EQ(session.game.status, 0);
}

TEST_F(Switch, HeldOnQuitItEndsTheGame) {
    ASSERT_NO_FATAL_FAILURE(StartX());
    ASSERT_NO_FATAL_FAILURE(StartGame(ProgramPath()));
    ASSERT_TRUE(ReachTitle(session)) << "the title did not come";
    ASSERT_TRUE(WaitForLitEntry(session, 2)) << "quit was never lit";
    // Held for as long as it takes: the bar fills in the game's own time.
    KeyDown(session.x, "space");
    bool ended = WaitForEnd(session.game);
    KeyUp(session.x, "space");
    ASSERT_TRUE(ended) << "the held switch did not end the game";
    EXPECT_EQ(session.game.status, 0);
}

}  // namespace
