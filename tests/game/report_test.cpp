// The therapist's report: games.csv read line by line, the press times of
// the recent games taken together, the pace they suggest, and the page made
// from them, which must show a pupil's name as written, whatever is in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "paths.h"
#include "profile.h"
#include "puzzle.h"
#include "report.h"

namespace {

const char* const Header =
    "started,picture,grid,scan,pace,result,seconds,moves,presses,steps,undoing_moves,press_ms_median,"
    "press_ms_mean,press_ms_sd\n";

// A game line with the press times given ("" for none), the rest plain.
std::string GameLine(const std::string& started, int moves, const std::string& pressTimes,
                     const std::string& pace = "1.67", const std::string& result = "solved") {
    return started + ",3,4,auto," + pace + "," + result + ",754," + std::to_string(moves) + "," +
           std::to_string(moves + 4) + ",300,2," + pressTimes + "\n";
}

PlayedGame Timed(int moves, int median, int mean, int sd) {
    PlayedGame game{};
    game.Started = "2025-03-03 10:00";
    game.Moves = moves;
    game.Timed = true;
    game.PressMedianMs = median;
    game.PressMeanMs = mean;
    game.PressSdMs = sd;
    return game;
}

TEST(ReportGames, ReadsEachFieldOfAGoodLine) {
    GamesRead read = ReadGames(std::string(Header) +
                               "2025-03-04 09:05,7,10,two-switch,2.5,given up,1261,88,95,410,6,1420,1503,388\n"
                               "2025-03-05 14:30,1,5,step,3,kept,62,0,3,9,0,,,\n");
    ASSERT_EQ(read.Games.size(), 2u);
    EXPECT_EQ(read.Skipped, 0);
    const PlayedGame& game = read.Games[0];
    EXPECT_EQ(game.Started, "2025-03-04 09:05");
    EXPECT_EQ(game.Picture, 7);
    EXPECT_EQ(game.Grid, 10);
    EXPECT_EQ(game.Scan, "two-switch");
    EXPECT_DOUBLE_EQ(game.Pace, 2.5);
    EXPECT_EQ(game.Result, "given up");
    EXPECT_EQ(game.Seconds, 1261);
    EXPECT_EQ(game.Moves, 88);
    EXPECT_EQ(game.Presses, 95);
    EXPECT_EQ(game.Steps, 410);
    EXPECT_EQ(game.UndoingMoves, 6);
    EXPECT_TRUE(game.Timed);
    EXPECT_EQ(game.PressMedianMs, 1420);
    EXPECT_EQ(game.PressMeanMs, 1503);
    EXPECT_EQ(game.PressSdMs, 388);
    // 2025-03-04 is 20151 days after 1970-01-01; 09:05 is 545 minutes into it.
    EXPECT_NEAR(game.Day, 20151 + 545 / 1440.0, 1e-9);
    EXPECT_FALSE(read.Games[1].Timed) << "a game with no moves by a press has no press times";
    EXPECT_EQ(read.Games[1].Scan, "step");
}

// A pupil's record holds games on every grid a carer may offer, whatever the
// list is when the report is made; a size that is no grid is not a game.
TEST(ReportGames, GamesOnEveryGridTheGameHasAreRead) {
    for (int tiles : GridSizes) {
        GamesRead read = ReadGames(std::string(Header) + "2025-03-04 09:05,7," + std::to_string(tiles) +
                                   ",auto,1.67,solved,754,88,95,410,6,1420,1503,388\n");
        ASSERT_EQ(read.Games.size(), 1u) << tiles;
        EXPECT_EQ(read.Games[0].Grid, tiles);
    }
    for (const char* size : {"1", "7", "9", "11", "03"}) {
        GamesRead read = ReadGames(std::string(Header) + "2025-03-04 09:05,7," + size +
                                   ",auto,1.67,solved,754,88,95,410,6,1420,1503,388\n");
        EXPECT_EQ(read.Skipped, 1) << size;
    }
}

// Each of these is one line the report cannot trust: it is left out and
// counted, and the good lines around it are still read.
TEST(ReportGames, LinesThatDoNotParseAreSkippedAndCounted) {
    const char* const bad[] = {
        "garbage",
        "2025-03-04 09:05,7,4,auto,1.67,solved,754,88,95,410,6,1420,1503",         // a field short
        "2025-03-04 09:05,7,4,auto,1.67,solved,754,88,95,410,6,1420,1503,388,1",   // one too many
        "2025-02-29 09:05,7,4,auto,1.67,solved,754,88,95,410,6,1420,1503,388",     // no such day
        "2025-03-04 24:05,7,4,auto,1.67,solved,754,88,95,410,6,1420,1503,388",     // no such hour
        "2025/03/04 09:05,7,4,auto,1.67,solved,754,88,95,410,6,1420,1503,388",     // not the date's form
        "2025-03-04 09:05,11,4,auto,1.67,solved,754,88,95,410,6,1420,1503,388",    // no picture 11
        "2025-03-04 09:05,7,7,auto,1.67,solved,754,88,95,410,6,1420,1503,388",     // no grid of 7
        "2025-03-04 09:05,7,4,fast,1.67,solved,754,88,95,410,6,1420,1503,388",     // no such style
        "2025-03-04 09:05,7,4,auto,0.5,solved,754,88,95,410,6,1420,1503,388",      // a pace below 1
        "2025-03-04 09:05,7,4,auto,1,67,solved,754,88,95,410,6,1420,1503,388",     // a decimal comma
        "2025-03-04 09:05,7,4,auto,1.67,won,754,88,95,410,6,1420,1503,388",        // no such result
        "2025-03-04 09:05,7,4,auto,1.67,solved,-754,88,95,410,6,1420,1503,388",    // a negative time
        "2025-03-04 09:05,7,4,auto,1.67,solved,754,8.8,95,410,6,1420,1503,388",    // moves not whole
        "2025-03-04 09:05,7,4,auto,1.67,solved,754,88,95,410,6,1420,,388",         // press times in part
        "2025-03-04 09:05,7,4,auto,1.67,solved,754,88,95,410,6,,,388",             // ... and the other way
    };
    const std::string good = GameLine("2025-03-03 10:00", 40, "1200,1250,300");
    int count = 0;
    std::string text = Header + good;
    for (const char* line : bad) {
        GamesRead alone = ReadGames(std::string(Header) + good + line + "\n" + good);
        EXPECT_EQ(alone.Skipped, 1) << line;
        EXPECT_EQ(alone.Games.size(), 2u) << line;
        text += std::string(line) + "\n";
        count++;
    }
    GamesRead all = ReadGames(text + "\n" + good);
    EXPECT_EQ(all.Skipped, count) << "a blank line is not a game, nor a bad one";
    EXPECT_EQ(all.Games.size(), 2u);
}

TEST(ReportGames, WindowsLineEndsAndGamesOutOfOrderAreRead) {
    GamesRead read = ReadGames("started,picture,grid,scan,pace,result,seconds,moves,presses,steps,undoing_moves,"
                               "press_ms_median,press_ms_mean,press_ms_sd\r\n"
                               "2025-04-02 10:00,1,4,auto,3,solved,60,10,10,10,0,900,950,100\r\n"
                               "2025-03-30 10:00,2,4,auto,3,solved,60,10,10,10,0,900,950,100\r\n");
    ASSERT_EQ(read.Games.size(), 2u);
    EXPECT_EQ(read.Skipped, 0);
    EXPECT_EQ(read.Games[0].Picture, 2) << "the games are shown oldest first";
}

// The press times taken together must be what one list of all the presses
// would give: a game of many moves counts for more than a game of a few.
TEST(ReportPressTimes, TakenTogetherTheyAreTheStatisticsOfAllThePresses) {
    const std::vector<std::vector<double>> presses = {
        {900, 1100, 1000, 1300, 1250, 980, 1020, 1500, 870, 1110, 1190, 1040},
        {2100, 1800, 2600, 1950},
        {1400, 1350, 1600, 1200, 1450, 1380, 1700},
    };
    std::vector<PlayedGame> games;
    std::vector<double> all;
    for (const std::vector<double>& times : presses) {
        double mean = std::accumulate(times.begin(), times.end(), 0.0) / times.size();
        double squares = 0;
        for (double t : times) squares += (t - mean) * (t - mean);
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        size_t half = sorted.size() / 2;
        double median = sorted.size() % 2 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
        games.push_back(Timed(static_cast<int>(times.size()), static_cast<int>(std::lround(median)),
                              static_cast<int>(std::lround(mean)),
                              static_cast<int>(std::lround(std::sqrt(squares / (times.size() - 1))))));
        all.insert(all.end(), times.begin(), times.end());
    }
    double mean = std::accumulate(all.begin(), all.end(), 0.0) / all.size();
    double squares = 0;
    for (double t : all) squares += (t - mean) * (t - mean);
    double sd = std::sqrt(squares / (all.size() - 1));

    PressSpread spread = RecentPressSpread(games);
    EXPECT_EQ(spread.Games, 3);
    // Each game's own figures are whole milliseconds: within a millisecond.
    EXPECT_NEAR(spread.MeanMs, mean, 1.0);
    EXPECT_NEAR(spread.SdMs, sd, 1.0);
    // The middle of the three games' medians (1075, 2025, 1400).
    EXPECT_DOUBLE_EQ(spread.MedianMs, 1400);
}

TEST(ReportPressTimes, OnlyTheLastTenGamesWithPressTimesCount) {
    std::string text = Header;
    // Two slow games long ago, then ten at a steady 1.2 s, then two with no press times.
    text += GameLine("2025-01-06 10:00", 50, "6000,6000,900");
    text += GameLine("2025-01-07 10:00", 50, "6000,6000,900");
    for (int day = 10; day < 20; day++) text += GameLine("2025-02-" + std::to_string(day) + " 10:00", 50, "1200,1200,150");
    text += GameLine("2025-03-01 10:00", 0, ",,");
    text += GameLine("2025-03-02 10:00", 0, ",,");
    GamesRead read = ReadGames(text);
    ASSERT_EQ(read.Games.size(), 14u);
    PressSpread spread = RecentPressSpread(read.Games);
    EXPECT_EQ(spread.Games, RecentTimedGames);
    ASSERT_EQ(spread.From.size(), 10u);
    EXPECT_EQ(spread.From.front()->Started, "2025-02-10 10:00");
    EXPECT_DOUBLE_EQ(spread.MeanMs, 1200);
    // 500 presses in ten games, each with its own mean and 0.15 s about it.
    EXPECT_NEAR(spread.SdMs, 150 * std::sqrt(490.0 / 499), 0.01);
    EXPECT_DOUBLE_EQ(SuggestedPace(spread), 1.5);  // 1.2 s + 2 x 0.15 s
}

// The pace is the mean and two standard deviations, rounded up to half
// seconds, and never below 1 or above 10 seconds.
TEST(ReportPressTimes, SuggestedPaceFollowsTheMeanAndTwoDeviations) {
    struct Case {
        std::vector<PlayedGame> games;
        double pace;
        const char* why;
    };
    const Case cases[] = {
        {{Timed(20, 1400, 1500, 500)}, 2.5, "exactly on a step stays there"},
        {{Timed(20, 1400, 1501, 500)}, 3.0, "a millisecond over goes up a step"},
        {{Timed(20, 1400, 1250, 380)}, 2.5, "2.01 s rounds up"},
        {{Timed(20, 300, 300, 100)}, 1.0, "the shortest pace is 1 s"},
        {{Timed(20, 8000, 9000, 1000)}, 10.0, "the longest pace is 10 s"},
        // Weighed by moves: mean 1.25 s, deviation 0.44 s, so 2.13 s. Each
        // game counted once would give 1.5 s and 0.51 s, so 3 s.
        {{Timed(30, 1000, 1000, 0), Timed(10, 2000, 2000, 0)}, 2.5, "a long game counts for more"},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(SuggestedPace(RecentPressSpread(c.games)), c.pace) << c.why;
    }
    EXPECT_EQ(SuggestedPace(RecentPressSpread({})), 0) << "no press times, no pace";
}

TEST(ReportPage, ANameIsShownAsWrittenAndCannotBecomeMarkUp) {
    PupilGames pupil;
    pupil.Name = "Tom & <b>\"Jo\"</b> Zoë";
    pupil.HasFolder = true;
    std::string page = ReportPage({pupil}, "/home/x/players", "2025-03-04 10:00");
    EXPECT_NE(page.find("<h2>Tom &amp; &lt;b&gt;&quot;Jo&quot;&lt;/b&gt; Zoë</h2>"), std::string::npos) << page;
    EXPECT_EQ(page.find("<b>\"Jo\""), std::string::npos);
    EXPECT_EQ(page.find("Tom & "), std::string::npos);
    EXPECT_EQ(HtmlEscaped("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
}

TEST(ReportPage, SaysWhenAndFromWhereAndWhatIsMissing) {
    PupilGames none;
    none.Name = "Amy";
    none.HasFolder = true;
    none.Read = ReadGames(std::string(Header) + "nonsense\nmore nonsense\n");
    PupilGames sam;
    sam.Name = "Sam";
    sam.HasFolder = true;
    sam.Read = ReadGames(std::string(Header) + GameLine("2025-03-03 10:00", 40, "1200,1250,300") +
                         GameLine("2025-03-10 10:00", 35, "1100,1150,250", "2.5", "given up"));
    std::string page = ReportPage({none, sam}, "/home/x/players", "2025-03-04 10:00");
    EXPECT_NE(page.find("Made on 2025-03-04 10:00 from the folder <code>/home/x/players</code>"), std::string::npos);
    EXPECT_NE(page.find("Amy has no games yet."), std::string::npos);
    EXPECT_NE(page.find("2 lines of games.csv could not be read"), std::string::npos);
    // Mean 1.2 s weighed by moves and a deviation of about 0.28 s: 1.77 s.
    EXPECT_NE(page.find("The press times suggest a pace of about 2 seconds; the paces used were 1.67 and 2.5."),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<td>12:34</td>"), std::string::npos) << "754 seconds";
    // One page for each pupil, each to print on A4 with nothing from elsewhere.
    EXPECT_NE(page.find("size: A4 portrait"), std::string::npos);
    EXPECT_NE(page.find(".pupil + .pupil { break-before: page;"), std::string::npos);
    for (const char* outside : {"<script", "<img", "<link", "url(", "@import", "src="}) {
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    }
}

// The report written from the command line, in the folders the tests keep
// apart from anyone's own games.
class ReportFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeTempFolder("report");
        const char* was = std::getenv("XDG_DATA_HOME");
        dataBefore = was ? was : "";
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        std::filesystem::create_directories(folder + "/data/scanslide/players/Sam");
        std::filesystem::create_directories(folder + "/data/scanslide/players/amy");
        std::ofstream(folder + "/data/scanslide/players/Sam/games.csv")
            << Header << GameLine("2025-03-03 10:00", 40, "1200,1250,300");
        Profile.Name = "";
    }
    void TearDown() override {
        Profile.Name = "";
        if (dataBefore.empty()) unsetenv("XDG_DATA_HOME");
        else setenv("XDG_DATA_HOME", dataBefore.c_str(), 1);
        std::filesystem::remove_all(folder);
    }
    std::string Page(const std::string& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string folder, dataBefore;
};

TEST_F(ReportFile, EveryPupilInOrderOfName) {
    std::string reply;
    ASSERT_EQ(WriteReport(folder + "/all.html", reply), 0) << reply;
    std::string page = Page(folder + "/all.html");
    size_t amy = page.find("<h2>amy</h2>"), sam = page.find("<h2>Sam</h2>");
    ASSERT_NE(amy, std::string::npos);
    ASSERT_NE(sam, std::string::npos);
    EXPECT_LT(amy, sam);
    EXPECT_NE(page.find(folder + "/data/scanslide/players</code>"), std::string::npos);
}

TEST_F(ReportFile, OnePupilWhenTheProfileNamesThem) {
    Profile.Name = "Sam";
    std::string reply;
    ASSERT_EQ(WriteReport(folder + "/sam.html", reply), 0) << reply;
    std::string page = Page(folder + "/sam.html");
    EXPECT_NE(page.find("<h2>Sam</h2>"), std::string::npos);
    EXPECT_EQ(page.find("<h2>amy</h2>"), std::string::npos);
    EXPECT_NE(page.find(">2025-03-03 10:00</td>"), std::string::npos);

    Profile.Name = "Noor";
    ASSERT_EQ(WriteReport(folder + "/noor.html", reply), 0) << reply;
    EXPECT_NE(Page(folder + "/noor.html").find("Noor has no folder of their own yet, and so no games."),
              std::string::npos);
}

}  // namespace
