// One whole run as a player with a single switch makes it: both splashes,
// the options to choose picture 3 at 8 x 8, a game solved with taps of Space
// alone, the completion screen, back to the title, and a held quit. The game
// keeps no settings and no scores, so the run leaves every file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "front_script.h"
#include "media_harness.h"
#include "paths.h"
#include "player.h"
#include "puzzle.h"

namespace {

TEST(EndToEnd, ASwitchUserChoosesPlaysSolvesAndQuitsAndNothingIsWritten) {
    // The program in a folder of its own with its pictures and music, started
    // from another folder.
    struct Folders {
        std::string program = FolderWithPictures("end-to-end");
        std::string working = MakeTempFolder("end-to-end-started-from");
        std::filesystem::path tests = std::filesystem::current_path();
        ~Folders() {
            harness::Stop();
            std::filesystem::current_path(tests);
            std::filesystem::remove_all(program);
            std::filesystem::remove_all(working);
        }
    } folders;
    const std::string& programFolder = folders.program;
    const std::string& workingFolder = folders.working;
    std::filesystem::copy_file(SourcePath("music/music.ogg"), programFolder + "/music.ogg");
    std::filesystem::current_path(workingFolder);
    const std::vector<std::string> programBefore = ListTree(programFolder);
    const std::vector<std::string> workingBefore = ListTree(workingFolder);

    StartProgramIn(programFolder, false, 400000);
    DismissSplashes();
    MenuPresses script;
    int fanfareFrame = -1, quitHold = -1;
    harness::OnPresent([&](int frame) {
        // The title shows the picture that is chosen now.
        if (frame == TitleFrame(0)) {
            script = ChooseInOptionsThenPlay(TitleFrame(0), Chosen.PictureIndex, 2, 0, 2);  // picture 3 at 8 x 8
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
    EXPECT_EQ(ListTree(programFolder), programBefore) << "the program's folder changed";
    EXPECT_EQ(ListTree(workingFolder), workingBefore) << "the folder it was started from changed";

    EXPECT_TRUE(Player().trouble.empty()) << Player().trouble;
    EXPECT_EQ(Player().gamesSolved, 1);
    EXPECT_EQ(Player().gamesEnded, 1);
    EXPECT_TRUE(harness::Messages().empty());

    // The game was picture 3, read once at its set-up for the tiles and the
    // whole picture, at 8 x 8: its shuffle of 640 steps showed 64 + 1 frames.
    std::vector<std::string> pictures = OpenedFilesStartingWith("images");
    ASSERT_EQ(pictures.size(), 11u);
    EXPECT_EQ(pictures[10], "images/03.jpg");
    std::vector<int> shuffleStart = SoundFrames("incbin::shuffle.ogg");
    std::vector<int> shuffleStop = SoundFrames("incbin::shuffle.ogg", harness::SoundEvent::Stop);
    ASSERT_EQ(shuffleStart.size(), 1u);
    ASSERT_EQ(shuffleStop.size(), 1u);
    EXPECT_EQ(shuffleStart[0], script.playPress + 1 + WipeFrames);
    EXPECT_EQ(shuffleStop[0] - shuffleStart[0], 8 * 8 + 1);

    // The game was solved: the fanfare, once; then the title again from its
    // intro, and the held quit ended the program after 103 frames.
    ASSERT_GE(fanfareFrame, shuffleStop[0]);
    EXPECT_EQ(SoundFrames("incbin::fanfare.ogg").size(), 1u);
    ASSERT_GE(quitHold, 0);
    EXPECT_EQ(harness::PresentedFrames(), quitHold + 1 + 103);
}

}  // namespace
