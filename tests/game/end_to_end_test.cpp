// One whole run as a player with a single switch makes it: both splashes,
// the options to choose picture 3 at 8 x 8, a game solved with taps of Space
// alone, the completion screen, back to the title, and a held quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "front_script.h"
#include "media_harness.h"
#include "paths.h"
#include "player.h"
#include "puzzle.h"

namespace {

// Options is lit on the title screen in title frames 250 to 349, play in 450
// to 549 and quit in 350 to 449, whenever the title starts afresh.
constexpr int OptionsPress = 260, PlayPress = 460;
// The picture row is lit while the options counter is 0 to 99, the grid-size
// row 100 to 199 and the back row 200 to 299; it counts presented frames.
constexpr int PictureRow = 10, GridRow = 110, BackRow = 210;

// The presses, worked out as a switch user does: from the pace of the
// highlight and the picture the title shows.
struct SwitchScript {
    std::vector<int> taps;
    int titleAgain = 0;  // harness frame of title frame 261 after the options
};

// A press on a row in options frame `rowPress` (counted from `firstFrame`,
// where the counter is `firstCounter`) starts the cycling; the value lit in
// cycle frame c is the one `from` * 100 + 75 + c gives. Returns the frame at
// which the options carry on, counter 1, after the fixing press.
int ChooseValue(SwitchScript& script, int firstFrame, int firstCounter, int rowPress, int from,
                int to, int values) {
    int start = firstFrame + (rowPress - firstCounter);
    int steps = (to - from + values) % values;
    int c = steps == 0 ? 0 : 25 + 100 * (steps - 1) + 10;
    script.taps.push_back(start);
    script.taps.push_back(start + 1 + c + 1);
    return start + 1 + c + 1;
}

SwitchScript ChoosePictureThreeAtEightByEight(int pictureShown) {
    SwitchScript script;
    script.taps.push_back(TitleFrame(OptionsPress));
    const int optionsFrame0 = TitleFrame(OptionsPress) + 1 + WipeFrames;
    int carryOn = ChooseValue(script, optionsFrame0, 0, PictureRow, pictureShown, 2, 10);
    carryOn = ChooseValue(script, carryOn, 1, GridRow, 0, 2, 4);
    const int backPress = carryOn + (BackRow - 1);
    script.taps.push_back(backPress);
    script.titleAgain = backPress + 1 + WipeFrames;
    script.taps.push_back(script.titleAgain + (PlayPress - 261));
    return script;
}

TEST(EndToEnd, ASwitchUserChoosesPlaysSolvesAndQuits) {
    StartProgramIn(SourcePath(""), false, 400000);
    DismissSplashes();
    SwitchScript script;
    int fanfareFrame = -1, quitHold = -1;
    harness::OnPresent([&](int frame) {
        // The title shows the picture that is chosen now.
        if (frame == TitleFrame(0)) {
            script = ChoosePictureThreeAtEightByEight(PictureIndex);
            for (int tap : script.taps) harness::TapAt(tap, 32);
        }
        std::vector<int> fanfare = SoundFrames("incbin::fanfare.ogg");
        if (fanfare.empty() || quitHold >= 0) return;
        fanfareFrame = fanfare[0];
        // Back on the title: its first tick is one frame before options is
        // lit; quit follows 100 frames later.
        for (int tick : MenuTickFrames()) {
            if (tick > fanfareFrame) {
                quitHold = tick + 111;  // title frame 360
                harness::KeyDownAt(quitHold, 32);
                break;
            }
        }
    });
    PlayerJoins();

    ASSERT_EQ(RunProgram(), RunEnd::Exited);

    EXPECT_TRUE(Player().trouble.empty()) << Player().trouble;
    EXPECT_EQ(Player().gamesSolved, 1);
    EXPECT_EQ(Player().gamesEnded, 1);
    EXPECT_TRUE(harness::Messages().empty());

    // The game was picture 3, loaded twice at its set-up, at 8 x 8: its
    // shuffle of 640 steps showed 64 + 1 frames.
    std::vector<std::string> pictures = OpenedFilesStartingWith("images");
    ASSERT_EQ(pictures.size(), 12u);
    EXPECT_EQ(pictures[10], "images/03.jpg");
    EXPECT_EQ(pictures[11], "images/03.jpg");
    std::vector<int> shuffleStart = SoundFrames("incbin::shuffle.ogg");
    std::vector<int> shuffleStop = SoundFrames("incbin::shuffle.ogg", harness::SoundEvent::Stop);
    ASSERT_EQ(shuffleStart.size(), 1u);
    ASSERT_EQ(shuffleStop.size(), 1u);
    EXPECT_EQ(shuffleStart[0], script.titleAgain + (PlayPress - 261) + 1 + WipeFrames);
    EXPECT_EQ(shuffleStop[0] - shuffleStart[0], 8 * 8 + 1);

    // The game was solved: the fanfare, once; then the title again from its
    // intro, and the held quit ended the program after 103 frames.
    ASSERT_GE(fanfareFrame, shuffleStop[0]);
    EXPECT_EQ(SoundFrames("incbin::fanfare.ogg").size(), 1u);
    ASSERT_GE(quitHold, 0);
    EXPECT_EQ(harness::PresentedFrames(), quitHold + 1 + 103);
}

}  // namespace
