// What the real program's tests look for on the screen, checked against the
// game's own frames, run headless: each screen is told by its own look and
// by none of the others', so that a test waiting for the board cannot take
// the title for it, and a frame in a fade is taken for nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "front_script.h"
#include "harness_fixture.h"
#include "media_harness.h"
#include "paths.h"
#include "screens_seen.h"

namespace {

using namespace real;

// Frames of the opening when each splash is dismissed at once (see the
// splash screens' own tests).
constexpr int FirstFadingIn = 4, FirstHold = 10, FirstPrompt = 11, SecondAlone = 32, SecondPrompt = 33;
// Title frames 200, 300 and 400: the logo in place and play, options and
// quit lit in turn, the preview shown from 250 on. Options is taken at 560,
// lit again; play in another run at title frame 60.
constexpr int PlayLit = 200, OptionsLit = 300, QuitLit = 400, OptionsTaken = 560, PlayTaken = 60;
constexpr int FirstBoardFrame = 1 + WipeFrames;

// The frames the harness presented, by name, from three runs of the whole
// program: into the options, into a game, and with a picture missing.
std::map<std::string, Capture> Frames;

// Only the frames wanted are drawn.
std::function<bool(int frame)> Only(const std::map<int, std::string>& wanted) {
    return [wanted](int frame) { return wanted.count(frame) > 0; };
}

void Record(const std::map<int, std::string>& wanted, int last) {
    harness::OnPresent([&wanted, last](int frame) {
        auto found = wanted.find(frame);
        if (found != wanted.end()) Frames[found->second] = ReadBackBuffer();
        if (frame >= last) throw StopRun{};
    });
    RunProgram();
    harness::Stop();
}

void RecordEveryScreen() {
    const int options = TitleFrame(OptionsTaken) + 1 + WipeFrames + 50;
    std::map<int, std::string> wanted = {{FirstFadingIn, "first splash fading in"}, {FirstHold, "first splash"},
            {FirstPrompt, "first splash with its prompt"}, {SecondAlone, "second splash"},
            {SecondPrompt, "second splash with its prompt"}, {TitleFrame(10), "title opening"},
            {TitleFrame(PlayLit), "title, play lit"}, {TitleFrame(OptionsLit), "title"},
            {TitleFrame(QuitLit), "title, quit lit"}, {options, "options"}};
    // The title's background fading in from black, step by step: dark all
    // over, its cells cross any threshold at different steps.
    for (int step = 1; step <= IntroFrames; step++) wanted[SplashFrames + step - 1] = "title fading in " + std::to_string(step);
    StartProgramIn(SourcePath(""), true, 3000, Only(wanted));
    DismissSplashes();
    harness::TapAt(TitleFrame(OptionsTaken), 32);
    Record(wanted, options);

    const int play = TitleFrame(PlayTaken);
    const std::map<int, std::string> inPlay = {{play + 1 + WipeFrames / 2, "wipe to the board"},
            {play + 2 + WipeFrames / 2, "wipe a frame later"}, {play + FirstBoardFrame + 100, "board"},
            {play + FirstBoardFrame + 101, "board a frame later"}};
    StartProgramIn(SourcePath(""), true, 3000, Only(inPlay));
    DismissSplashes();
    harness::TapAt(play, 32);
    Record(inPlay, play + FirstBoardFrame + 101);

    std::string folder = FolderWithPictures("seen-missing");
    std::filesystem::remove(PicturePath(folder, 1));
    harness::Options missing;
    missing.programFolder = folder;
    missing.messageBoxShows = false;
    const std::map<int, std::string> message = {{SplashFrames + 5, "message"}};
    missing.drawOnly = Only(message);
    harness::Start(missing);
    DismissSplashes();
    Record(message, SplashFrames + 5);
    std::filesystem::remove_all(folder);
}

struct Screen {
    const char* name;
    bool firstSplash, secondSplash, prompt, title, options, board, message;
    int lit;  // the title's lit entry
};

class ScreensSeen : public HarnessTest {};

TEST_F(ScreensSeen, EachScreenIsToldByItsOwnLookAlone) {
    RecordEveryScreen();
    // name, first splash, second splash, prompt, title, options, board, message, lit entry
    const Screen screens[] = {
        {"first splash fading in", false, false, false, false, false, false, false, -1},
        {"first splash", true, false, false, false, false, false, false, -1},
        {"first splash with its prompt", true, false, true, false, false, false, false, -1},
        {"second splash", false, true, false, false, false, false, false, -1},
        {"second splash with its prompt", false, true, true, false, false, false, false, -1},
        {"title opening", false, false, false, false, false, false, false, -1},
        {"title, play lit", false, false, false, true, false, false, false, 0},
        {"title", false, false, false, true, false, false, false, 1},
        {"title, quit lit", false, false, false, true, false, false, false, 2},
        {"options", false, false, false, false, true, false, false, -1},
        // Its lower half is the solved board already, gap and all.
        {"wipe to the board", false, false, false, false, false, true, false, -1},
        {"board", false, false, false, false, false, true, false, -1},
        {"message", false, false, false, false, false, false, true, -1},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        ASSERT_EQ(Frames.count(screen.name), 1u) << "the run never presented it";
        const Capture& frame = Frames[screen.name];
        EXPECT_EQ(ShowsFirstSplash(frame), screen.firstSplash);
        EXPECT_EQ(ShowsSecondSplash(frame), screen.secondSplash);
        EXPECT_EQ(ShowsSplashPrompt(frame), screen.prompt);
        EXPECT_EQ(ShowsTitle(frame), screen.title);
        EXPECT_EQ(ShowsOptions(frame), screen.options);
        EXPECT_EQ(ShowsBoard(frame), screen.board);
        EXPECT_EQ(ShowsMessage(frame), screen.message);
        EXPECT_EQ(LitTitleEntry(frame), screen.lit);
    }
    for (int step = 1; step <= IntroFrames; step++) {
        std::string name = "title fading in " + std::to_string(step);
        SCOPED_TRACE(name);
        ASSERT_EQ(Frames.count(name), 1u) << "the run never presented it";
        EXPECT_EQ(Describe(Frames[name]), "none of the game's screens");
    }
    // The board settles once the wipe is over.
    EXPECT_FALSE(SettledBoard(Frames["wipe to the board"], Frames["wipe a frame later"]));
    EXPECT_TRUE(SettledBoard(Frames["board"], Frames["board a frame later"]));

    // The title's preview is told from the other nine pictures, and the same
    // area elsewhere on the title is none of them.
    std::string closeness;
    EXPECT_GE(PreviewPicture(Frames["title"], SourcePath("images"), closeness), 1) << closeness;
    Capture moved = Frames["title"];
    for (int y = 200; y < 380; y++) {
        for (int x = 340; x < 580; x++) moved.pixels[y * FrameWidth + x] = Frames["title"].At(x - 330, y - 190);
    }
    EXPECT_EQ(PreviewPicture(moved, SourcePath("images"), closeness), 0) << closeness;
}

}  // namespace
