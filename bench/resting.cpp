#include "resting.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "media.h"
#include "paths.h"
#include "play.h"
#include "screens_seen.h"
#include "session.h"

namespace resting {

namespace {

namespace fs = std::filesystem;

// utime and stime of the whole process, every thread's, living or ended.
double ProcessCpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    if (close == std::string::npos) return NAN;
    std::vector<std::string> fields;
    std::string field;
    for (size_t i = close + 2; i <= text.size(); i++) {
        if (i == text.size() || text[i] == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += text[i];
        }
    }
    // Fields 14 and 15 of the line; the first after the name is field 3.
    if (fields.size() < 13) return NAN;
    double ticks = std::atof(fields[11].c_str()) + std::atof(fields[12].c_str());
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// Frames the program has presented, as it counts them in its present log.
long FramesShown(const std::string& log) {
    std::ifstream in(log);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last.empty() ? 0 : std::atol(last.c_str());
}

// A copy of the program with its ten pictures, in a fresh folder.
std::string CopyOfProgram(const std::string& program, const std::string& folder) {
    fs::path from(program);
    fs::copy_file(from, folder + "/" + from.filename().string());
    fs::copy(from.parent_path() / "images", folder + "/images");
    return folder + "/" + from.filename().string();
}

// A 4 x 4 game on the first picture kept with --resume one move from solved:
// the gap beside the bottom-right cell, and the arrow on the tile that goes
// there.
bool KeepNearlySolvedGame(const std::string& programFolder, const std::string& home) {
    uint64_t fingerprint = 0;
    if (!FileFingerprint((programFolder + "/images/01.jpg").c_str(), fingerprint)) return false;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fingerprint));
    std::string board;
    for (int cell = 0; cell < 16; cell++) {
        board += ' ';
        board += std::to_string(cell == 14 ? 15 : cell == 15 ? 14 : cell);
    }
    fs::create_directories(home + "/data/scanslide");
    std::ofstream file(home + "/data/scanslide/game");
    file << "ScanSlide kept game 1\npicture 0\nfingerprint " << hex << "\ngrid 0\nseconds 5\ndirection 2\nboard"
         << board << "\n";
    return bool(file);
}

bool ShowsBoard4(const Capture& frame) {
    return real::ShowsBoardOf(frame, 4);
}

// The whole picture, no gap, and not the title: the completion screen.
bool ShowsCompletion(const Capture& frame) {
    return real::BlackCells(frame, 4) == 0 && !real::ShowsTitle(frame) && !real::ShowsOptions(frame);
}

bool Reach(real::Session& session, const std::string& screen, const std::string& log) {
    if (!real::ReachTitle(session)) return false;
    if (screen == Title) return true;
    if (screen == Board4) return real::ReachBoard(session, 4);
    if (screen == Board10) return real::ReachBoard(session, 10);
    // PLAY on the kept game, then the one move that solves it, taken while
    // the arrow still points at it.
    if (!real::WaitForLitEntry(session, 0)) return false;
    real::PressSwitch(session);
    if (!real::WaitForScreen(session, ShowsBoard4)) return false;
    real::PressSwitch(session);
    long pressedAt = FramesShown(log);
    // The picture fades in for 100 frames; the prompt to go back comes at 200.
    bool after = real::WaitUntil([&] { return real::Ended(session.game) || FramesShown(log) > pressedAt + 260; });
    return after && !session.game.ended && real::ShowsNow(session, ShowsCompletion);
}

bool StillThere(real::Session& session, const std::string& screen) {
    if (real::Ended(session.game)) return false;
    if (screen == Title) return real::ShowsNow(session, real::ShowsTitle);
    if (screen == Board4) return real::ShowsNow(session, ShowsBoard4);
    if (screen == Board10) return real::ShowsNow(session, [](const Capture& f) { return real::ShowsBoardOf(f, 10); });
    return real::ShowsNow(session, ShowsCompletion);
}

}  // namespace

double CpuPerMinute(const std::string& program, const std::string& screen, int width, int height, double seconds,
                    std::string& trouble) {
    real::Session session;
    trouble = real::StartXServer(session.x, width, height);
    if (!trouble.empty()) return NAN;
    std::string folder = MakeTempFolder("bench-rest");
    std::string home = folder + "/home";
    fs::create_directories(home);
    std::string copy = CopyOfProgram(program, folder);
    real::Launch launch;
    launch.program = copy;
    launch.startIn = folder;
    launch.set = real::GameEnvironment(home);
    std::string log = folder + "/presented";
    launch.set.push_back("SCANSLIDE_PRESENT_LOG=" + log);
    if (screen == Board10) launch.args = {"--grid=10"};
    if (screen == Completion) {
        launch.args = {"--resume"};
        if (!KeepNearlySolvedGame(folder, home)) trouble = "no game could be kept";
    }
    double perMinute = NAN;
    if (trouble.empty()) trouble = real::StartGame(session, launch);
    if (trouble.empty() && !Reach(session, screen, log)) trouble = "the " + screen + " was not reached";
    if (trouble.empty()) {
        // A moment for the screen to settle (the board's last slide, a fade).
        std::this_thread::sleep_for(std::chrono::seconds(1));
        pid_t pid = session.game.pid;
        auto start = std::chrono::steady_clock::now();
        double cpuBefore = ProcessCpuSeconds(pid);
        // The span measured over, not a wait for anything.
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        double cpuAfter = ProcessCpuSeconds(pid);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!StillThere(session, screen)) trouble = "the " + screen + " did not stay";
        else perMinute = (cpuAfter - cpuBefore) / wall * 60;
    }
    real::KillProgram(session.game);
    real::StopXServer(session.x);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return perMinute;
}

}  // namespace resting
