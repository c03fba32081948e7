// Pupils on one login: each --player=NAME has their own settings file, kept
// game and photos, and a name that could lead out of the players' folder is
// refused before anything starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "carer_options.h"
#include "front_script.h"
#include "lit_boxes.h"
#include "media_harness.h"
#include "paths.h"
#include "fixtures.h"
#include "player.h"
#include "profile.h"
#include "puzzle.h"
#include "screens.h"
#include "settings.h"

namespace {

constexpr int PlayPress = TitleFrame(100);  // play is lit in title frames 51 to 249
constexpr int FirstPlayFrame = PlayPress + 1 + WipeFrames;

void WriteWhole(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The user's settings and data folders of a login of its own.
class Profiles : public CarerOptionsTest {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            before.push_back(value ? value : "");
        }
        home = MakeTempFolder("profiles");
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    }
    void TearDown() override {
        CarerOptionsTest::TearDown();
        setenv("XDG_DATA_HOME", before[0].c_str(), 1);
        setenv("XDG_CONFIG_HOME", before[1].c_str(), 1);
        std::filesystem::remove_all(home);
    }
    std::string Pupil(const std::string& name) { return home + "/data/scanslide/players/" + name; }
    // The program up to the title screen with these options, and a tap on PLAY.
    void StartAndPlay(const std::vector<std::string>& options, int maxFrames = 20000) {
        StartProgramIn(SourcePath(""), false, maxFrames);
        UseCommandLine(options);
        DismissSplashes();
        harness::TapAt(PlayPress, 32);
    }
    // Plays until `moves` tiles have moved, then the program is gone.
    std::vector<std::vector<int>> PlayMovesAndStop(const std::vector<std::string>& options, size_t moves) {
        StartAndPlay(options);
        PlayerJoins();
        std::vector<std::vector<int>> board;
        harness::OnPresent([&](int) {
            if (SoundFrames("incbin::move.ogg").size() == moves) {
                board = Game.Board;
                throw StopRun{};
            }
        });
        EXPECT_EQ(RunProgram(), RunEnd::Stopped);
        return board;
    }
    std::vector<std::string> before;
    std::string home;
};

TEST_F(Profiles, ANameThatCouldLeadElsewhereIsRefusedWithStatus2) {
    struct Row {
        std::string name;
        bool plain;
    } rows[] = {
        {"Sam", true},
        {"Zoë Ångström", true},
        {"李小龍", true},
        {std::string(40, 'a'), true},
        {"", false},
        {std::string(41, 'a'), false},
        {"a/b", false},
        {"a\\b", false},
        {"..", false},
        {"Sam..", false},
        {"a..b", false},
        {"Sam.", false},
        {" Sam", false},
        {"Sam ", false},
        {"a:b", false},
        {"a*b", false},
        {"a|b", false},
        {"Sam\tJones", false},
        {std::string("Sam\x01"), false},
    };
    for (const Row& row : rows) {
        std::string reply;
        int status = ReadOptions({"--player=" + row.name}, reply);
        if (row.plain) {
            EXPECT_EQ(status, -1) << "'" << row.name << "': " << reply;
            EXPECT_EQ(Profile.Name, row.name);
        } else {
            EXPECT_EQ(status, 2) << "'" << row.name << "'";
            EXPECT_NE(reply.find("--player takes a plain name"), std::string::npos) << reply;
        }
        Profile = ProfileState();
    }
    // Forty letters of two bytes each are forty letters.
    std::string reply;
    EXPECT_EQ(ReadOptions({"--player=" + [] {
                               std::string name;
                               for (int k = 0; k < 40; k++) name += "é";
                               return name;
                           }()},
                          reply),
              -1)
        << reply;
    EXPECT_EQ(ReadOptions({"--player"}, reply), 2);
}

// The pupil's own file takes the place of the usual one; a file named on
// the command line, and the command line itself, still come first; a
// pupil's file cannot name another pupil.
TEST_F(Profiles, APupilsSettingsFileIsReadInsteadOfTheUsualOne) {
    WriteWhole(home + "/config/scanslide/settings", "pace=3\n");
    WriteWhole(home + "/config/scanslide/players/Sam.settings", "pace=5\nbold-cues\n");
    WriteWhole(home + "/named", "pace=2\n");
    struct Row {
        std::vector<std::string> options;
        int menuStepFrames;
        bool bold;
    } rows[] = {
        {{}, 180, false},
        {{"--player=Sam"}, 300, true},
        {{"--player=Ann"}, 100, false},  // a pupil with no file of their own: the game's own
        {{"--player=Sam", "--pace=4"}, 240, true},
        {{"--player=Sam", "--settings=" + home + "/named"}, 120, false},
    };
    for (const Row& row : rows) {
        std::string reply;
        ASSERT_EQ(ReadOptions(row.options, reply), -1) << reply;
        EXPECT_EQ(Settings.MenuStepFrames, row.menuStepFrames) << ::testing::PrintToString(row.options);
        EXPECT_EQ(Settings.BoldCues, row.bold) << ::testing::PrintToString(row.options);
    }
    WriteWhole(home + "/config/scanslide/players/Ann.settings", "player=Sam\n");
    std::string reply;
    EXPECT_EQ(ReadOptions({"--player=Ann"}, reply), 2);
    EXPECT_NE(reply.find("unknown setting player=Sam"), std::string::npos) << reply;
}

// Two pupils' games, each cut short, are each carried on with their own
// board: neither replaces the other's.
TEST_F(Profiles, EachPupilCarriesOnWithTheirOwnKeptGame) {
    std::vector<std::vector<int>> sams = PlayMovesAndStop({"--resume", "--player=Sam", "--picture=2"}, 4);
    std::vector<std::vector<int>> anns = PlayMovesAndStop({"--resume", "--player=Ann", "--picture=5", "--grid=5"}, 3);
    ASSERT_TRUE(std::filesystem::exists(Pupil("Sam") + "/game"));
    ASSERT_TRUE(std::filesystem::exists(Pupil("Ann") + "/game"));
    EXPECT_FALSE(std::filesystem::exists(home + "/data/scanslide/game")) << "the plain game's place is not used";
    struct Row {
        const char* player;
        std::vector<std::vector<int>> board;
        int picture, difficulty;
    } rows[] = {{"--player=Sam", sams, 1, 0}, {"--player=Ann", anns, 4, 1}};
    for (const Row& row : rows) {
        StartAndPlay({"--resume", row.player}, FirstPlayFrame + 20);
        std::vector<std::vector<int>> resumed;
        harness::OnPresent([&](int frame) {
            if (frame == FirstPlayFrame) resumed = Game.Board;
        });
        EXPECT_EQ(RunProgram(), RunEnd::Exhausted);
        EXPECT_EQ(Chosen.PictureIndex, row.picture) << row.player;
        EXPECT_EQ(Chosen.Difficulty, row.difficulty) << row.player;
        EXPECT_EQ(resumed, row.board) << row.player;
        EXPECT_TRUE(SoundFrames("incbin::shuffle.ogg").empty()) << row.player << ": a kept game is not shuffled";
    }
}

// A pupil's own photo takes the place of the game's picture of its number,
// for them alone; the title's preview shows it.
TEST_F(Profiles, APupilsOwnPhotoIsTheirsAlone) {
    std::string own = Pupil("Sam") + "/images/03.jpg";
    std::filesystem::create_directories(Pupil("Sam") + "/images");
    fixtures::Bytes pixels(640 * 480 * 3, 200);  // a pale grey photo, nothing like the stock one
    fixtures::WriteJpeg(own, 640, 480, 3, pixels);
    struct Row {
        const char* player;
        std::string opened;
    } rows[] = {{"--player=Sam", own}, {"--player=Ann", "images/03.jpg"}};
    for (const Row& row : rows) {
        StartProgramIn(SourcePath(""), false, TitleFrame(10));
        UseCommandLine({row.player, "--picture=3"});
        DismissSplashes();
        EXPECT_EQ(RunProgram(), RunEnd::Exhausted);
        std::vector<std::string> opened = harness::OpenedFiles();
        EXPECT_EQ(std::count(opened.begin(), opened.end(), row.opened), 1) << row.player;
        EXPECT_EQ(std::count(opened.begin(), opened.end(), std::string(own)) > 0, row.opened == own) << row.player;
    }
}

// With --resume, Escape keeps the game: the title comes back, and PLAY
// carries on with the same board, time and all.
TEST_F(Profiles, WithResumeEscapeKeepsTheGameForTheNextPlay) {
    StartAndPlay({"--resume", "--player=Sam"}, 20000);
    PlayerJoins();
    std::vector<std::vector<int>> cut, carriedOn;
    int escapedAt = -1, playedSeconds = -1, secondsAgain = -1, firstAgain = -1;
    // Five seconds into the game, whatever the player has moved by then.
    harness::TapAt(FirstPlayFrame + 300, 27);
    harness::OnPresent([&](int frame) {
        if (escapedAt < 0 && Game.GameResult == GameKept) {
            // The first frame of the title's intro: the board as it was kept.
            cut = Game.Board;
            playedSeconds = Clock.PlayedSeconds;
            escapedAt = frame;
            // The title again after its intro: PLAY, lit from its frame 51.
            harness::TapAt(escapedAt + IntroFrames + 100, 32);
            firstAgain = escapedAt + IntroFrames + 100 + 1 + WipeFrames;
        }
        if (frame == firstAgain) {
            carriedOn = Game.Board;
            secondsAgain = Clock.PlayedSeconds;
            throw StopRun{};
        }
    });
    ASSERT_EQ(RunProgram(), RunEnd::Stopped);
    EXPECT_EQ(Game.GameResult, GameRunning);
    EXPECT_EQ(carriedOn, cut);
    EXPECT_EQ(SoundFrames("incbin::shuffle.ogg").size(), 1u) << "the kept game was carried on, not shuffled anew";
    EXPECT_GE(playedSeconds, 4);
    EXPECT_EQ(secondsAgain, playedSeconds) << "the time goes on from the kept game's";
}

// Who is playing: the pupils with a profile and "Someone else" light in
// turn, a step each; the pupil taken plays with their own settings, someone
// else with the usual ones. Stepped by the player, steps and the pause do it.
TEST_F(Profiles, ThePupilTakesTheirOwnNameFromTheList) {
    WriteWhole(home + "/config/scanslide/settings", "pace=2\n");
    WriteWhole(home + "/config/scanslide/players/Ben.settings", "pace=3\n");
    std::filesystem::create_directories(Pupil("Ann"));    // a folder of her own, no settings file
    std::filesystem::create_directories(Pupil("a..b"));   // not a plain name: not listed
    struct Row {
        const char* what;
        std::vector<std::string> options;
        std::vector<std::pair<int, int>> taps;  // (frames after the splashes, key)
        std::string pupil;
        int menuStepFrames;
        std::vector<std::array<int, 3>> clicks = {};  // (frames after the splashes, x, y), with --point=tap
    } rows[] = {
        // The usual file's pace of 2 seconds paces the list: Ann, Ben, Someone else.
        {"a press while Ben is lit", {"--choose-player"}, {{130 + 30, 32}}, "Ben", 180},
        {"a press while Ann is lit", {"--choose-player"}, {{30, 32}}, "Ann", 100},  // no file of her own
        {"a press on Someone else", {"--choose-player"}, {{250 + 30, 32}}, "", 120},
        {"one step, then the pause", {"--choose-player", "--scan=step"}, {{10, 32}}, "Ben", 180},
        {"two steps with the step switch, then the switch",
         {"--choose-player", "--scan=two-switch"}, {{10, 13}, {30, 13}, {50, 32}}, "", 120},
        // Pointing, the name clicked is taken whichever is lit; beside the
        // names a click takes nobody, and the switch still works.
        {"a click on Ben while Ann is lit", {"--choose-player", "--point=tap"}, {}, "Ben", 180, {{30, 320, 176}}},
        {"a click on Someone else", {"--choose-player", "--point=tap"}, {}, "", 120, {{30, 320, 216}}},
        {"a click beside Ben, then Space while Ann is lit", {"--choose-player", "--point=tap"}, {{40, 32}}, "Ann", 100,
         {{20, 30, 176}}},
    };
    for (const Row& row : rows) {
        StartProgramIn(SourcePath(""), false, SplashFrames + 1000);
        UseCommandLine(row.options);
        DismissSplashes();
        for (const auto& tap : row.taps) harness::TapAt(SplashFrames + tap.first, tap.second);
        for (const auto& click : row.clicks) harness::ClickAt(SplashFrames + click[0], click[1], click[2]);
        // On the title, whoever was chosen: enough seen.
        bool onTitle = false;
        harness::OnPresent([&](int) {
            if (Front.TitleCounter > -300 && Front.TitleCounter < 0) {
                onTitle = true;
                throw StopRun{};
            }
        });
        EXPECT_EQ(RunProgram(), RunEnd::Stopped) << row.what;
        EXPECT_TRUE(onTitle) << row.what;
        EXPECT_EQ(Profile.Name, row.pupil) << row.what;
        EXPECT_EQ(Settings.MenuStepFrames, row.menuStepFrames) << row.what;
        Profile = ProfileState();
    }
}

// With --speak each row of the list is said as it lights: a pupil's own
// recording where their folder has one, else their name in the system's
// voice, then "Someone else".
TEST_F(Profiles, TheListSaysEachNameAsItLights) {
    WriteWhole(home + "/config/scanslide/settings", "pace=2\nspeak\n");
    std::filesystem::create_directories(Pupil("Ann"));
    std::filesystem::copy_file(SourcePath("tests/data/tone-44100-mono.ogg"), Pupil("Ann") + "/name.ogg");
    std::filesystem::create_directories(Pupil("Zoë"));
    StartProgramIn(SourcePath(""), false, SplashFrames + 1000);
    UseCommandLine({"--choose-player"});
    DismissSplashes();
    harness::OnPresent([&](int frame) {
        if (frame > SplashFrames + 3 * 120 + 10) throw StopRun{};
    });
    EXPECT_EQ(RunProgram(), RunEnd::Stopped);
    std::vector<std::pair<int, std::string>> said;
    for (const harness::SoundEvent& e : harness::SoundEvents()) {
        if (e.kind == harness::SoundEvent::Play && e.sound.find("tick") == std::string::npos)
            said.emplace_back(e.frame, e.sound);
    }
    ASSERT_GE(said.size(), 5u);
    // The "How to play" splash comes first, said in the style the settings
    // file sets, before any pupil is chosen.
    EXPECT_EQ(said[0], std::make_pair(SecondSplashWait, std::string("incbin::voice-how-to-play-auto.ogg")));
    said.erase(said.begin());
    // The list lights Ann, Zoë, Someone else, and Ann again, 120 frames apart.
    EXPECT_EQ(said[0].second, Pupil("Ann") + "/name.ogg");
    EXPECT_EQ(said[1].second, "speech:Zoë");
    EXPECT_EQ(said[2].second, "incbin::voice-someone-else.ogg");
    EXPECT_EQ(said[3].second, said[0].second);
    for (size_t k = 1; k < 4; k++) EXPECT_EQ(said[k].first - said[k - 1].first, 120) << k;
}

// A pupil's name in letters beyond ASCII shows whole, each letter in its own
// glyph: on the title, small in the top right corner on its dark band, and
// in the list of who is playing, lit, at twice the size in the middle.
TEST_F(Profiles, APupilsNameShowsWholeInItsOwnLetters) {
    const std::string name = "Zoë Łoś";  // seven letters, one a space, in eleven bytes
    const int letters = 7;
    std::filesystem::create_directories(Pupil(name));
    struct Row {
        const char* what;
        std::vector<std::string> options;
        int frame;       // a frame that shows the name at full strength
        int x, y;        // where the name's first cell is, and its scale
        int scale;
        int areaX0, areaY0, areaX1, areaY1;  // where nothing else is pure white
    } rows[] = {
        // From title frame 500 on the preview, and the name with it, is fully in.
        {"the title", {"--player=" + name}, TitleFrame(520), 640 - 8 - 8 * letters, 6, 1,
         640 - 12 - 8 * letters, 4, 636, 24},
        // The first row, lit from the start.
        {"who is playing", {"--choose-player"}, SplashFrames + 20, 320 - 8 * letters, 120, 2,
         320 - 8 * letters, 120, 320 + 8 * letters, 152},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        StartProgramIn(SourcePath(""), true, row.frame + 10, FramesFrom(row.frame));
        UseCommandLine(row.options);
        DismissSplashes();
        Capture frame;
        harness::OnPresent([&](int presented) {
            if (presented == row.frame) {
                frame = CaptureFrame(presented);
                throw StopRun{};
            }
        });
        ASSERT_EQ(RunProgram(), RunEnd::Stopped);
        // The name's white is the only pure white there: under the title's
        // name the band halves the background, and the list's background
        // picture has none of its own.
        auto white = [](uint32_t pixel) { return pixel == 0xFFFFFFu; };
        Capture alone = DrawnAt(frame.millis, [&] {
            SetDrawScale(row.scale, row.scale);
            DrawString(name.c_str(), row.x, row.y);
            SetDrawScale(1, 1);
        });
        for (int y = row.areaY0; y < row.areaY1; y++)
            for (int x = row.areaX0; x < row.areaX1; x++)
                ASSERT_EQ(white(frame.At(x, y)), white(alone.At(x, y))) << x << ", " << y;
        // Every letter but the space has a cell of its own with white in it,
        // the last one included.
        const int cell = 8 * row.scale;
        for (int k = 0; k < letters; k++) {
            int lit = 0;
            for (int y = row.y; y < row.y + 16 * row.scale; y++)
                for (int x = row.x + k * cell; x < row.x + (k + 1) * cell; x++) lit += white(frame.At(x, y));
            EXPECT_EQ(lit > 0, k != 3) << "letter " << k;
        }
        Profile = ProfileState();
    }
}

// With bold cues the list of who is playing boxes the lit name as the menus
// do, in bands of at least 4 black, 8 yellow and 4 black pixels, with the
// rows spread so that the box lies over no name, the lit one or the rows
// round it, from the first row to the last of a list longer than the
// screen shows; names and box stay above y = 436, where the line telling
// that the light rests is drawn. The list lights a row every 100 frames.
TEST_F(Profiles, TheListsBoldBoxHidesNoName) {
    const std::vector<std::string> pupils = {"Ann", "Ben", "Cat", "Dan", "Eve", "Fay", "Gus", "Hal"};
    for (const std::string& pupil : pupils) std::filesystem::create_directories(Pupil(pupil));
    const std::vector<int> litRows = {0, 4, 8};  // the first, one in the middle, and Someone else
    std::set<int> frames;
    for (int row : litRows) frames.insert(SplashFrames + 50 + 100 * row);
    StartProgramIn(SourcePath(""), true, SplashFrames + 1000, [&](int frame) { return frames.count(frame) > 0; },
                   true);
    UseCommandLine({"--choose-player", "--bold-cues"});
    DismissSplashes();
    std::map<int, Capture> shots;
    harness::OnPresent([&](int frame) {
        if (frames.count(frame)) shots[frame] = CaptureFrame(frame);
        if (frame >= *frames.rbegin()) throw StopRun{};
    });
    ASSERT_EQ(RunProgram(), RunEnd::Stopped);
    // The boxes and the names under the heading, each frame's, kept before
    // any is drawn again (drawing adds to the calls).
    std::map<int, std::vector<LitBox>> boxesOf;
    std::map<int, std::vector<harness::DrawCall>> namesOf;
    for (int frame : frames) boxesOf[frame] = LitBoxesDrawn(frame);
    for (const harness::DrawCall& call : harness::DrawCalls()) {
        if (frames.count(call.frame) && call.kind == harness::DrawCall::Text && call.y >= 100)
            namesOf[call.frame].push_back(call);
    }
    for (int row : litRows) {
        const int frame = SplashFrames + 50 + 100 * row;
        SCOPED_TRACE("row " + std::to_string(row));
        ASSERT_TRUE(shots.count(frame));
        const Capture& shot = shots[frame];
        const std::vector<LitBox>& boxes = boxesOf[frame];
        ASSERT_EQ(boxes.size(), 1u);
        BoxBands bands = NarrowestBands(shot, boxes[0]);
        EXPECT_GE(bands.outerBlack, 4);
        EXPECT_GE(bands.yellow, 8);
        EXPECT_GE(bands.innerBlack, 4);
        EXPECT_LE(boxes[0].y1, 436);
        const std::vector<harness::DrawCall>& names = namesOf[frame];
        EXPECT_EQ(names.size(), 6u) << "six rows shown";
        for (const harness::DrawCall& call : names) {
            EXPECT_LE(call.y + 16 * call.scaleY, 436) << call.source;
            auto draw = [&] {
                SetDrawScale(call.scaleX, call.scaleY);
                DrawString(call.source.c_str(), call.x, call.y);
                SetDrawScale(1, 1);
            };
            EXPECT_EQ(InkUnderBox(DrawnAt(shot.millis, draw), boxes[0]), 0) << call.source;
            if (call.alpha == 1) {
                EXPECT_EQ(call.source, row < 8 ? pupils[row] : "Someone else");
                EXPECT_EQ(CoveredOpaquePixels(shot, draw), 0) << call.source;
            }
        }
    }
}

}  // namespace
