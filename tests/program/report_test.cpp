// The real program asked for the report, with no display at all: it writes
// the page and ends with status 0 without trying to open a window (which
// would fail here), and a file it cannot write is refused with one line and
// status 1, leaving nothing behind, not even half a page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "paths.h"
#include "play.h"
#include "session.h"

namespace {

using namespace real;

struct Answer {
    int status = -1;
    std::string out, err;
};

class Report : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeTempFolder("report-program");
        std::string players = folder + "/data/scanslide/players";
        std::filesystem::create_directories(players + "/Sam");
        std::filesystem::create_directories(players + "/Noor");
        std::ofstream(players + "/Sam/games.csv")
            << "started,picture,grid,scan,pace,result,seconds,moves,presses,steps,undoing_moves,press_ms_median,"
               "press_ms_mean,press_ms_sd\n"
               "2025-03-03 10:00,3,4,auto,1.67,solved,754,48,52,300,2,1200,1250,300\n";
        std::filesystem::create_directories(folder + "/here");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    Answer RunWith(const std::vector<std::string>& args) {
        real::Run run;
        Launch launch;
        launch.program = ProgramPath();
        launch.args = args;
        launch.startIn = folder + "/here";
        launch.set = {"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "XDG_DATA_HOME=" + folder + "/data",
                      "XDG_CONFIG_HOME=" + folder + "/config"};
        launch.unset = {"WAYLAND_DISPLAY"};
        Answer answer;
        EXPECT_EQ(StartProgram(run, launch), "");
        EXPECT_TRUE(WaitForEnd(run)) << "it did not end";
        KillProgram(run);
        answer.status = run.status;
        answer.out = Output(run);
        answer.err = Errors(run);
        return answer;
    }

    std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string folder;
};

TEST_F(Report, WrittenToTheCurrentFolderUnlessNamed) {
    Answer answer = RunWith({"--report"});
    EXPECT_EQ(answer.status, 0) << answer.err;
    EXPECT_EQ(answer.err, "");
    std::string page = Read(folder + "/here/scanslide-report.html");
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u) << "no page in the current folder";
    EXPECT_NE(page.find("<h2>Noor</h2>"), std::string::npos);
    EXPECT_NE(page.find("<h2>Sam</h2>"), std::string::npos);
    EXPECT_NE(page.find("</html>"), std::string::npos) << "the page is cut short";

    answer = RunWith({"--pace=3", "--report=" + folder + "/sam.html", "--player=Sam"});
    EXPECT_EQ(answer.status, 0) << answer.err;
    EXPECT_NE(answer.out.find(folder + "/sam.html"), std::string::npos) << answer.out;
    page = Read(folder + "/sam.html");
    EXPECT_NE(page.find("<h2>Sam</h2>"), std::string::npos);
    EXPECT_EQ(page.find("<h2>Noor</h2>"), std::string::npos) << "--player reports on that pupil alone";
    EXPECT_NE(page.find(">12:34</td>"), std::string::npos);
}

// Where the page cannot go: into a "folder" that is a file, or in the place
// of a folder. The disk is as it was, and a wrong option is refused as any is.
// What is on the disk: every file as it was, and the same folders (a page
// written aside and taken away again touches its folder's time).
std::vector<std::string> Left(const std::string& folder) {
    std::vector<std::string> lines = ListTree(folder);
    for (std::string& line : lines) {
        size_t kind = line.find(" folder changed ");
        if (kind != std::string::npos) line.erase(kind);
    }
    return lines;
}

TEST_F(Report, AFileThatCannotBeWrittenIsRefused) {
    std::ofstream(folder + "/here/notes.txt") << "keep me\n";
    std::filesystem::create_directories(folder + "/here/shelf/books");
    std::vector<std::string> before = Left(folder);
    for (const std::string& file : {folder + "/here/notes.txt/report.html", folder + "/here/shelf"}) {
        SCOPED_TRACE(file);
        Answer answer = RunWith({"--report=" + file});
        EXPECT_EQ(answer.status, 1);
        EXPECT_EQ(answer.err, "scanslide: cannot write the report to " + file + "\n");
        EXPECT_EQ(answer.out, "");
        EXPECT_EQ(Left(folder), before) << "something was left behind";
    }
    Answer answer = RunWith({"--report="});
    EXPECT_EQ(answer.status, 2);
    EXPECT_NE(answer.err.find("--report takes"), std::string::npos) << answer.err;
    answer = RunWith({"--report", "--pace=99"});
    EXPECT_EQ(answer.status, 2) << "a report is made only from a line the game takes";
    EXPECT_EQ(Left(folder), before);
}

}  // namespace
