// A pupil's whole game, played by the switch-only player from the title:
// its line in games.csv agrees with what was played, and the completion
// screen shows its moves; the plain game writes nothing and draws no more.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "carer_options.h"
#include "front_script.h"
#include "media_harness.h"
#include "paths.h"
#include "player.h"
#include "puzzle.h"
#include "records.h"
#include "report.h"
#include "screens.h"

namespace {

constexpr int PlayPress = TitleFrame(100);  // play is lit in title frames 51 to 249

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.push_back("");
    return parts;
}

class PlayedGameRecords : public CarerOptionsTest {
protected:
    void SetUp() override {
        const char* value = std::getenv("XDG_DATA_HOME");
        before = value ? value : "";
        home = MakeTempFolder("played-records");
        setenv("XDG_DATA_HOME", home.c_str(), 1);
    }
    void TearDown() override {
        CarerOptionsTest::TearDown();
        setenv("XDG_DATA_HOME", before.c_str(), 1);
        std::filesystem::remove_all(home);
    }
    std::string before, home;
};

TEST_F(PlayedGameRecords, ASolvedGameIsRecordedAndItsMovesShownOnlyForAPupil) {
    for (bool pupil : {true, false}) {
        std::vector<std::string> filesBefore = ListTree(home);
        StartProgramIn(SourcePath(""), false, 400000, nullptr, true);
        UseCommandLine(pupil ? std::vector<std::string>{"--player=Sam"} : std::vector<std::string>{});
        DismissSplashes();
        harness::TapAt(PlayPress, 32);
        PlayerJoins(false);
        // Well after the banner is down and the prompt is up.
        harness::OnPresent([](int) {
            if (Game.GameResult == GameSolved && Front.CompletionCounter >= 250) throw StopRun{};
        });
        ASSERT_EQ(RunProgram(), RunEnd::Stopped) << Player().trouble;
        ASSERT_EQ(Player().gamesSolved, 1);
        int moves = static_cast<int>(SoundFrames("incbin::move.ogg").size());
        std::vector<int> fanfare = SoundFrames("incbin::fanfare.ogg");
        ASSERT_EQ(fanfare.size(), 1u);
        std::vector<std::string> texts;
        int rectangles = 0;
        for (const harness::DrawCall& call : harness::DrawCalls()) {
            if (call.frame != fanfare[0] + 150) continue;
            if (call.kind == harness::DrawCall::Text) texts.push_back(call.source);
            rectangles += call.kind == harness::DrawCall::Rect;
        }
        std::string who = pupil ? "Sam" : "the plain game";
        if (!pupil) {
            EXPECT_EQ(texts, std::vector<std::string>{Clock.TimeText}) << who;
            EXPECT_EQ(rectangles, 0) << who;
            EXPECT_EQ(ListTree(home), filesBefore) << "the plain game writes nothing";
            continue;
        }
        EXPECT_EQ(texts, (std::vector<std::string>{Clock.TimeText, std::to_string(moves) + " moves"})) << who;
        std::ifstream file(home + "/scanslide/players/Sam/games.csv", std::ios::binary);
        std::stringstream whole;
        whole << file.rdbuf();
        std::vector<std::string> lines = Split(whole.str(), '\n');
        ASSERT_EQ(lines.size(), 3u) << whole.str();  // the header, the game, and nothing after the last line end
        EXPECT_EQ(lines[0], GamesHeader);
        EXPECT_EQ(lines[2], "");
        // The therapist's report reads it as one game, nothing left out.
        GamesRead read = ReadGames(whole.str());
        EXPECT_EQ(read.Skipped, 0);
        ASSERT_EQ(read.Games.size(), 1u);
        EXPECT_EQ(read.Games[0].Moves, moves);
        std::vector<std::string> field = Split(lines[1], ',');
        ASSERT_EQ(field.size(), 14u) << lines[1];
        EXPECT_EQ(field[0], "2024-03-05 09:07");  // the harness's local time
        EXPECT_EQ(field[1], std::to_string(Chosen.PictureIndex + 1));
        EXPECT_EQ(field[2], "4");
        EXPECT_EQ(field[3], "auto");
        EXPECT_EQ(field[4], "1.67");
        EXPECT_EQ(field[5], "solved");
        EXPECT_EQ(field[6], std::to_string(Clock.PlayedSeconds));
        EXPECT_EQ(field[7], std::to_string(moves));
        EXPECT_EQ(field[8], std::to_string(Player().taps)) << "every tap reached the board";
        EXPECT_EQ(field[9], "0");
        EXPECT_LE(std::stoi(field[10]), moves);
        for (int k = 11; k < 14; k++) ASSERT_FALSE(field[k].empty()) << lines[1];
        // The player presses on the frame after it sees the arrow it wants:
        // a frame's wait, counted from the arrow's turn, not from the move.
        EXPECT_GE(std::stoi(field[11]), 16) << lines[1];
        EXPECT_LE(std::stoi(field[11]), 17) << lines[1];
    }
}

}  // namespace
