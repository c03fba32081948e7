// The benchmark behind `make bench`: what every screen of the game costs per
// frame on the real renderer, how long start-up, loading and a game's set-up
// take, how much memory a session needs and whether it grows, and how evenly
// frames are paced. It prints one table.
//
// The frames are the game's own: its screens run with the headless harness's
// scripted keys and virtual clock, but drawn on the real window by the real
// renderer and shown at once, neither paced nor waiting for the retrace
// (harness::Options::realDisplay). Each figure is the time from one frame to
// the next, drawing and presenting included, in wall time and in CPU time of
// the whole process (the renderer's threads too). Each screen's median is
// also given as a ratio to its floor: bare SDL drawing the same pixels
// (floor_frame.cpp), timed in the same run. Start-up is timed on the real
// program from outside; pacing on the real display with the real pacer.
//
// bench/run.sh runs it under its own Xvfb. The parts run as child processes
// of this program (see Usage below), so that each starts from a fresh
// process where that matters.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "drawing_state.h"
#include "fresh_game.h"
#include "game.h"
#include "long_ogg.h"
#include "media.h"
#include "media_harness.h"
#include "memory.h"
#include "paths.h"
#include "player.h"
#include "puzzle.h"
#include "resting.h"
#include "screens.h"

namespace {

const char* Usage =
    "usage: scanslide_bench            the whole benchmark, one table\n"
    "       scanslide_bench --screens  only its screens and their floors, at 640 x 480 and larger\n"
    "       scanslide_bench --frames   cost per frame of every screen\n"
    "       scanslide_bench --frames-large [--scale-each-draw]  the same for the screens measured on larger\n"
    "                                  displays, with fewer frames; or as the game drew before its frame texture\n"
    "       scanslide_bench --record <folder>  the same screens headless, each one's draws written to a file\n"
    "                                  for floor_frame to replay\n"
    "       scanslide_bench --loading  one start-up up to the first title frame\n"
    "       scanslide_bench --session  a whole scripted session, for its peak memory\n"
    "       scanslide_bench --session-music  the same with an hour of music beside the program\n"
    "       scanslide_bench --growth   many games, for the growth of memory\n"
    "       scanslide_bench --pacing   frames paced by PresentFrame(-1)\n"
    "       scanslide_bench --photos   only the start-up with the player's own photos\n"
    "       scanslide_bench --rest     only the screens at rest: the real program's CPU time beside its floors\n"
    "       scanslide_bench --resting <program> <screen> <width> <height> <seconds>  one of those\n"
    "Environment: SCANSLIDE_BENCH_SHOTS=<folder> keeps one frame of each screen as a PNG;\n"
    "SCANSLIDE_BENCH_PACING_MINUTES=<m> paces for that long instead of 600 frames;\n"
    "SCANSLIDE_BENCH_REST_SECONDS=<s> measures each screen at rest that long (20);\n"
    "SCANSLIDE_BENCH_PROGRAM=<file> is the program measured at rest (the build's own).\n";

const double FrameGoalMs = 4.0;     // a quarter of a 60 Hz frame
const double FrameMs = 1000.0 / 60;

double NowMs(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
double WallMs() { return NowMs(CLOCK_MONOTONIC); }
double CpuMs() { return NowMs(CLOCK_PROCESS_CPUTIME_ID); }

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    return v[size_t(q * double(v.size() - 1) + 0.5)];
}

// ---- Rows of the table, as the parts report them --------------------------
// A row travels from a child to the parent as one tab-separated line.
struct Row {
    std::string what;
    int n = 0;
    double wall[3] = {NAN, NAN, NAN};  // median, p10, p90
    double cpu[3] = {NAN, NAN, NAN};
    std::string goal;  // filled in by the parent
    int met = -1;      // -1: no goal
    // A screen's medians over those of its floor, and which floor that is.
    double overFloor[2] = {NAN, NAN};  // wall, cpu
    std::string floor;
};

Row RowOf(const std::string& what, const std::vector<double>& wall, const std::vector<double>& cpu) {
    Row row;
    row.what = what;
    row.n = int(wall.size());
    const double q[3] = {0.5, 0.1, 0.9};
    for (int i = 0; i < 3; i++) {
        row.wall[i] = Quantile(wall, q[i]);
        row.cpu[i] = Quantile(cpu, q[i]);
    }
    return row;
}

Row ValueRow(const std::string& what, double value) {
    Row row;
    row.what = what;
    row.n = 1;
    row.wall[0] = value;
    return row;
}

void Emit(const Row& row) {
    std::printf("ROW\t%s\t%d", row.what.c_str(), row.n);
    for (double v : row.wall) std::printf("\t%.6g", v);
    for (double v : row.cpu) std::printf("\t%.6g", v);
    std::printf("\n");
    std::fflush(stdout);
}

bool Parse(const std::string& line, Row& row) {
    if (line.rfind("ROW\t", 0) != 0) return false;
    std::vector<std::string> fields;
    std::stringstream in(line.substr(4));
    std::string field;
    while (std::getline(in, field, '\t')) fields.push_back(field);
    if (fields.size() != 8) return false;
    row.what = fields[0];
    row.n = std::atoi(fields[1].c_str());
    for (int i = 0; i < 3; i++) {
        row.wall[i] = std::strtod(fields[2 + i].c_str(), nullptr);
        row.cpu[i] = std::strtod(fields[5 + i].c_str(), nullptr);
    }
    return true;
}

// ---- The game's frames, timed ----------------------------------------------
struct StopRun {};

struct Samples {
    std::vector<double> wall, cpu;
};
std::map<std::string, Samples> Measured;
std::vector<std::string> MeasuredOrder;

double MarkWall = 0, MarkCpu = 0;
int CurrentFrame = 0;  // the harness's number of the frame being timed
// --record: the frames of each row, to write out their draws.
bool Recording = false;
std::map<std::string, std::vector<int>> FramesOf;
// --frames-large: only the rows measured on larger displays, and fewer frames.
// As the game drew before its frame texture, a frame there costs several
// times as much: fewer still.
bool LargeScreen = false, EachDrawScaled = false;
int Frames(int n) {
    return LargeScreen ? n / (EachDrawScaled ? 6 : 3) : n;
}
const char* const LargeRows[] = {"title screen", "wipe title -> options", "play frame 10x10",
                                 "completion fade 10x10"};
// Told about every presented frame: its harness number and its cost.
std::function<void(int frame, double wall, double cpu)> Sink;
std::string ShotsFolder;

// The next frame is timed from now: what happened since the last frame
// (a game's set-up, say) is not part of it.
void Restart() {
    MarkWall = WallMs();
    MarkCpu = CpuMs();
}

void Add(const std::string& what, double wall, double cpu) {
    auto found = Measured.find(what);
    if (found == Measured.end()) {
        MeasuredOrder.push_back(what);
        found = Measured.emplace(what, Samples()).first;
    }
    found->second.wall.push_back(wall);
    found->second.cpu.push_back(cpu);
    if (Recording) FramesOf[what].push_back(CurrentFrame);
    // A few frames of each screen, to look at; the reading back is not timed.
    size_t count = found->second.wall.size();
    if (!ShotsFolder.empty() && (count == 20 || count == 150 || count == 333)) {
        std::string name;
        for (char c : what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
        harness::SaveFrame(ShotsFolder + "/" + name + "-" + std::to_string(count) + ".png");
    }
}

size_t Count(const std::string& what) {
    auto found = Measured.find(what);
    return found == Measured.end() ? 0 : found->second.wall.size();
}

void OnFrame(int frame) {
    double wall = WallMs() - MarkWall, cpu = CpuMs() - MarkCpu;
    CurrentFrame = frame;
    if (Sink) Sink(frame, wall, cpu);
    Restart();
}

// What every screen expects to find when it starts, after a run was cut short
// in the middle of a frame.
void FreshDrawingState() {
    ResetDrawingState();
    ClearScreen();
    ClearKeys();
}

void RunCut(const std::function<void()>& run) {
    try {
        run();
    } catch (const StopRun&) {
    } catch (const harness::ProgramExited&) {
    }
    Sink = nullptr;
    FreshDrawingState();
}

int Now() {
    return harness::PresentedFrames();
}

void StartHarness(bool scaleEachDraw = false) {
    harness::Options options;
    options.realDisplay = !Recording;
    // Recorded, the frames are only traced: nothing need be drawn.
    options.render = !Recording;
    options.recordDraws = Recording;
    options.scaleEachDraw = scaleEachDraw;
    options.programFolder = SourcePath("");
    options.maxFrames = 100000000;
    options.startMillis = 1000;
    harness::Start(options);
    FreshGame();
    harness::OnPresent(OnFrame);
}

// Both splash screens dismissed the moment they ask for a key (Enter, which
// means nothing anywhere else).
void ScriptSplashKeys() {
    harness::TapAt(40, 13);
    harness::TapAt(41, 13);
}

// `name` gets the first `count` frames after `skip` frames of the run.
std::function<void(int, double, double)> Collect(const std::string& name, int count, int skip = 0) {
    auto seen = std::make_shared<int>(0);
    return [=](int, double wall, double cpu) {
        if (++*seen <= skip) return;
        Add(name, wall, cpu);
        if (*seen - skip >= count) throw StopRun{};
    };
}

void MeasureTitle() {
    TitleIntro();
    // From title frame 300 on, the logo, the three entries and the preview
    // are all in place.
    Restart();
    Sink = Collect("title screen", Frames(600), 300);
    RunCut(TitleScreen);
    if (LargeScreen) return;

    // The held quit entry: the panel and its bar over the title screen,
    // until the bar is full and the program would end.
    for (int hold = 0; hold < 5; hold++) {
        Front.TitleCounter = 400;  // quit is lit
        harness::KeyDownAt(Now(), 32);
        auto first = std::make_shared<bool>(true);
        Restart();
        Sink = [first](int, double wall, double cpu) {
            if (*first) {
                *first = false;  // the title frame that takes the press
                return;
            }
            Add("title quit panel, held", wall, cpu);
        };
        RunCut(TitleScreen);
        harness::KeyUpAt(Now(), 32);
        ClearKeys();
    }
}

void MeasureOptions() {
    if (LargeScreen) {
        Restart();
        Sink = [](int, double wall, double cpu) { Add("wipe title -> options", wall, cpu); };
        for (int k = 0; k < Frames(20); k++) WipeTitleToOptions();
        Sink = nullptr;
        FreshDrawingState();
        return;
    }
    Restart();
    Sink = Collect("options screen", 600, 21);  // after the wipe into it
    RunCut(OptionsScreen);

    Restart();
    Sink = [](int, double wall, double cpu) { Add("wipe title -> options", wall, cpu); };
    for (int k = 0; k < 20; k++) WipeTitleToOptions();
    Sink = [](int, double wall, double cpu) { Add("wipe options -> title", wall, cpu); };
    for (int k = 0; k < 20; k++) WipeOptionsToTitle();
    Sink = nullptr;
    FreshDrawingState();
}

// Space taken on the play entry, then the set-up and the wipe down to the
// board, as the outer loop runs them.
void MeasureSetUpAndWipe(int difficulty, int games) {
    Chosen.Difficulty = difficulty;
    std::string size = std::to_string(Settings.Grids[difficulty]) + "x" + std::to_string(Settings.Grids[difficulty]);
    for (int game = 0; game < games; game++) {
        Chosen.PictureIndex = game % 10;
        Front.TitleCounter = 0;  // play is lit
        harness::TapAt(Now() + 2, 32);
        double takenWall = 0, takenCpu = 0;
        Restart();
        Sink = [&](int, double, double) {
            takenWall = WallMs();
            takenCpu = CpuMs();
        };
        TitleScreen();
        double wall = WallMs(), cpu = CpuMs();
        SetUpGame();
        Add("set-up alone: both decodes, uploads", WallMs() - wall, CpuMs() - cpu);
        auto step = std::make_shared<int>(0);
        Restart();
        Sink = [=](int, double wall, double cpu) {
            if ((*step)++ == 0) {
                Add("set-up: Space taken -> first wipe frame", WallMs() - takenWall, CpuMs() - takenCpu);
                Add("wipe title -> game " + size + ", first frame", wall, cpu);
            }
            Add("wipe title -> game " + size, wall, cpu);
        };
        WipeTitleToGame();
        Sink = nullptr;
    }
    FreshDrawingState();
}

void MeasureBoard(int difficulty) {
    Chosen.Difficulty = difficulty;
    std::string size = std::to_string(Settings.Grids[difficulty]) + "x" + std::to_string(Settings.Grids[difficulty]);

    // Every shuffle frame shows a board that changed since the last.
    for (int game = 0; !LargeScreen && Count("shuffle frame " + size) < 400; game++) {
        Chosen.PictureIndex = game % 10;
        SetUpGame();
        WipeTitleToGame();
        Restart();
        Sink = [size](int, double wall, double cpu) { Add("shuffle frame " + size, wall, cpu); };
        ShuffleGame();
        Sink = nullptr;
    }

    // Play: a short press every 20 frames (each a move: the board changes),
    // then four long holds that show the quit panel and are let go before
    // the bar is full, and a last one that gives the game up.
    Chosen.PictureIndex = 3;
    SetUpGame();
    WipeTitleToGame();
    ShuffleGame();
    StartClock();
    const int base = Now() + 1, playFrames = Frames(600), holdGap = 130;
    for (int tap = 20; tap < playFrames - 10; tap += 20) harness::TapAt(base + tap, 32);
    const int holds = base + playFrames + 20;
    if (LargeScreen) {
        harness::TapAt(holds, 27);  // no holds measured there: the game ends at once
    } else {
        for (int hold = 0; hold < 4; hold++) harness::TapAt(holds + hold * holdGap, 32, 100);
        harness::TapAt(holds + 4 * holdGap, 32, 110);
    }
    auto lastHold = std::make_shared<int>(0);
    Restart();
    Sink = [=](int frame, double wall, double cpu) {
        if (frame < holds) {
            Add("play frame " + size, wall, cpu);
            return;
        }
        // A hold frame adds 5 to the counter; the panel shows once it is past 100.
        bool holdFrame = Scan.HoldCounter == *lastHold + 5;
        *lastHold = Scan.HoldCounter;
        if (holdFrame && Scan.HoldCounter > 105) Add("hold frame with quit panel " + size, wall, cpu);
    };
    PlayLoop();
    Sink = nullptr;
    FreshDrawingState();
}

// The board left alone: no press, only the arrow turning. Its frames are
// what the floors of a resting board replay (--resting).
void MeasureRestingBoard(int difficulty) {
    Chosen.Difficulty = difficulty;
    std::string size = std::to_string(GridSizes[difficulty]) + "x" + std::to_string(GridSizes[difficulty]);
    Chosen.PictureIndex = 2;
    SetUpGame();
    WipeTitleToGame();
    ShuffleGame();
    StartClock();
    const int end = Now() + 1 + Frames(600);
    harness::TapAt(end, 27);
    Restart();
    Sink = [=](int frame, double wall, double cpu) {
        if (frame < end) Add("resting board " + size, wall, cpu);
    };
    PlayLoop();
    Sink = nullptr;
    FreshDrawingState();
}

void MeasureCompletion(int difficulty) {
    Chosen.Difficulty = difficulty;
    std::string size = std::to_string(Settings.Grids[difficulty]) + "x" + std::to_string(Settings.Grids[difficulty]);
    for (int game = 0; game < (LargeScreen ? 2 : 4); game++) {
        Chosen.PictureIndex = game % 10;
        SetUpGame();
        WipeTitleToGame();
        Clock.TimeText = "00h 12m 34s";
        auto frames = std::make_shared<int>(0);
        Restart();
        Sink = [=](int, double wall, double cpu) {
            int c = (*frames)++;
            if (c < 100) {
                Add("completion fade " + size, wall, cpu);
            } else {
                Add("completion after the fade", wall, cpu);
                // One game's still screen, for the floor of the screen at
                // rest: after the first frame, which still clears at the
                // fade's last alpha, every frame is the same.
                if (game == 0 && Recording && c > 100) Add("completion at rest", wall, cpu);
            }
            if (c == (LargeScreen ? 99 : 199)) throw StopRun{};
        };
        RunCut(CompletionScreen);
    }
}

// A file name for a row.
std::string FileNameOf(const std::string& what) {
    std::string name;
    for (char c : what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    return name;
}

// Each row's frames as the game drew them, one file a row, in the form
// floor_frame replays: the images drawn, with their sizes and how they are
// sampled, then frame after frame the draw calls with the drawing state each
// was made with.
void WriteRecordings(const std::string& folder) {
    std::filesystem::create_directories(folder);
    const std::vector<harness::DrawCall>& calls = harness::DrawCalls();
    std::map<int, std::pair<size_t, size_t>> callsOf;  // frame -> [first, last) in calls
    for (size_t i = 0; i < calls.size(); i++) {
        auto found = callsOf.find(calls[i].frame);
        if (found == callsOf.end()) callsOf[calls[i].frame] = {i, i + 1};
        else found->second.second = i + 1;
    }
    for (const std::string& what : MeasuredOrder) {
        const std::vector<int>& frames = FramesOf[what];
        if (frames.empty() || what.rfind("set-up", 0) == 0) continue;
        FILE* file = std::fopen((folder + "/" + FileNameOf(what) + ".replay").c_str(), "w");
        if (!file) throw std::runtime_error("cannot write in " + folder);
        // The images these frames draw, numbered afresh for the file.
        const std::vector<harness::ImageLayout>& images = harness::DrawnImages();
        std::map<int, int> ids;
        for (int frame : frames) {
            auto range = callsOf.find(frame);
            if (range == callsOf.end()) continue;
            for (size_t i = range->second.first; i < range->second.second; i++) {
                int image = calls[i].image;
                if (image < 0 || ids.count(image)) continue;
                int id = int(ids.size());
                ids[image] = id;
                const harness::ImageLayout& layout = images[size_t(image)];
                int rows =
                    (layout.firstCell + layout.frames + layout.cellsPerRow - 1) / std::max(layout.cellsPerRow, 1);
                int width = layout.textureWidth ? layout.textureWidth : layout.cellsPerRow * layout.frameWidth;
                int height = layout.textureHeight ? layout.textureHeight : rows * layout.frameHeight;
                std::fprintf(file, "image %d %d %d %d %d %d %d %.17g %.17g %d %d\n", id, width, height,
                             layout.frameWidth, layout.frameHeight, layout.cellsPerRow, layout.firstCell,
                             layout.handleX, layout.handleY, int(layout.filtered), int(layout.opaque));
            }
        }
        for (int frame : frames) {
            std::fprintf(file, "frame %d\n", frame);
            auto range = callsOf.find(frame);
            if (range == callsOf.end()) continue;
            for (size_t i = range->second.first; i < range->second.second; i++) {
                const harness::DrawCall& call = calls[i];
                char kind = "IRTC"[call.kind];
                int id = call.image >= 0 ? ids[call.image] : -1;
                std::string text;
                if (call.kind == harness::DrawCall::Text) text = call.source;
                if (call.kind == harness::DrawCall::Image && call.image < 0) {
                    // A layer shown is told by its source, "layer N".
                    if (call.source.rfind("layer ", 0) != 0) continue;
                    kind = 'L';
                    id = std::atoi(call.source.c_str() + 6);
                }
                std::fprintf(file,
                             "%c %d %d %d %.17g %.17g %.17g %.17g %d %d %d %.17g %d %.17g %.17g %.17g %.17g %.17g %d "
                             "%d %d %d|%s\n",
                             kind, call.target, id, call.imageFrame, call.x, call.y, call.w, call.h, call.r, call.g,
                             call.b, call.alpha, call.blend, call.scaleX, call.scaleY, call.rotation, call.originX,
                             call.originY, call.clipX, call.clipY, call.clipW, call.clipH, text.c_str());
            }
        }
        std::fclose(file);
    }
}

// --frames, --frames-large and --record: the same screens, run the same way.
int RunFrames(bool scaleEachDraw, const std::string& recordIn) {
    if (const char* folder = std::getenv("SCANSLIDE_BENCH_SHOTS")) {
        ShotsFolder = folder;
        std::filesystem::create_directories(ShotsFolder);
    }
    Recording = !recordIn.empty();
    EachDrawScaled = scaleEachDraw;
    StartHarness(scaleEachDraw);
    ScriptSplashKeys();
    StartUp();
    FreshDrawingState();
    MeasureTitle();
    MeasureOptions();
    if (!LargeScreen) {
        MeasureSetUpAndWipe(3, 30);
        MeasureBoard(0);
    }
    MeasureBoard(3);
    MeasureCompletion(3);
    if (!LargeScreen) {
        MeasureRestingBoard(0);
        MeasureRestingBoard(3);
    }
    if (Recording) {
        WriteRecordings(recordIn);
    } else {
        for (const std::string& what : MeasuredOrder) {
            bool wanted = !LargeScreen;
            for (const char* row : LargeRows) wanted = wanted || what == row;
            if (wanted) Emit(RowOf(what, Measured[what].wall, Measured[what].cpu));
        }
    }
    harness::Stop();
    return 0;
}

// ---- One start-up, in a process of its own ----------------------------------
// The second splash waits for its key after frame 33; its fade-out is frames
// 34 to 43, and frame 44 is the first of the title intro.
int RunLoading() {
    StartHarness();
    ScriptSplashKeys();
    std::map<int, std::pair<double, double>> at;  // frame -> wall, cpu when it was drawn
    Sink = [&](int frame, double, double) {
        at[frame] = {WallMs(), CpuMs()};
        if (frame == 44) throw StopRun{};
    };
    RunCut([] {
        StartUp();
        TitleIntro();  // cut at its first frame
    });
    if (!at.count(33) || !at.count(43) || !at.count(44)) {
        std::fprintf(stderr, "scanslide_bench: the splash frames were not where expected\n");
        return 1;
    }
    Emit(RowOf("splash dismissed -> first title frame", {at[44].first - at[33].first},
               {at[44].second - at[33].second}));
    Emit(RowOf("loading: last splash frame -> first title frame", {at[44].first - at[43].first},
               {at[44].second - at[43].second}));
    harness::Stop();
    return 0;
}

// ---- Memory ------------------------------------------------------------------
double ResidentMb() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakResidentMb() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Presses Space in the frame after `when` first holds, then moves on to the
// next step; `since` is the frame the previous step pressed in.
struct Step {
    std::function<bool(int frame, int since)> when;
    bool hold = false;  // held down for good: the quit that ends the session
};

// The folder the session's program runs in: the source tree, which has the
// pictures and no music; or, with music, a folder of its own holding the
// pictures and an hour of the game's own music, its pages repeated.
std::string SessionFolder(bool music) {
    if (!music) return SourcePath("");
    std::string folder = MakeTempFolder("bench-music");
    if (symlink(SourcePath("images").c_str(), (folder + "/images").c_str()) != 0 ||
        WriteRepeatedOgg(SourcePath("music/music.ogg"), 3600, folder + "/music.ogg") == 0) {
        throw std::runtime_error("cannot make an hour of music in " + folder);
    }
    return folder;
}

// A whole session as a switch user would have it: both splashes, the options
// to choose another picture, a game at 4 x 4 solved by the test player, its
// completion screen, the title again and a held quit. With or without an
// hour of music; either way the mixer is pulled as the audio device would
// pull it, a 60th of a second of sound at every frame, so the music plays
// through the session as it would.
int RunSession(bool music) {
    const std::string folder = SessionFolder(music);
    harness::Options options;
    options.realDisplay = true;
    options.programFolder = folder;
    options.maxFrames = 100000000;
    options.startMillis = 1000;
    harness::Start(options);
    FreshGame();
    harness::OnPresent(OnFrame);
    harness::OnPresent([](int) {
        static int16_t sound[2 * 735];
        harness::MixInto(sound, 735);
    });
    ScriptSplashKeys();
    auto steps = std::make_shared<std::vector<Step>>(std::vector<Step>{
        {[](int, int) { return Front.TitleChoice == 1; }},                              // options
        {[](int f, int since) { return f > since + 30 && Front.OptionsChoice == 0; }},  // the picture row
        {[](int f, int since) { return f > since + 140; }},                             // the next picture
        {[](int f, int since) { return f > since + 5 && Front.OptionsChoice == 2; }},   // back
        {[](int f, int since) { return f > since + 30 && Front.TitleChoice == 0; }},    // play
        {[](int f, int) {
             return Player().gamesEnded == 1 && f > Player().lastEndFrame + 300 && Front.TitleChoice == 2;
         },
         true},  // quit
    });
    auto since = std::make_shared<int>(0);
    harness::OnPresent([=](int frame) {
        if (frame < 44 || steps->empty() || !steps->front().when(frame, *since)) return;
        if (steps->front().hold) {
            harness::KeyDownAt(frame + 1, 32);
        } else {
            harness::TapAt(frame + 1, 32);
        }
        *since = frame;
        steps->erase(steps->begin());
    });
    PlayerJoins();
    bool ended = false;
    try {
        RunScanSlide();
    } catch (const harness::ProgramExited&) {
        ended = true;
    }
    bool musicPlayed = false;
    for (const harness::SoundEvent& event : harness::SoundEvents()) {
        musicPlayed = musicPlayed || (event.kind == harness::SoundEvent::Play && event.sound == "music.ogg");
    }
    if (!ended || Player().gamesSolved != 1 || musicPlayed != music) {
        std::fprintf(stderr, "scanslide_bench: the session did not go as scripted (%s%s)\n",
                     Player().trouble.c_str(), musicPlayed != music ? " the music" : "");
        return 1;
    }
    if (music) {
        Emit(ValueRow("peak resident, session, hour of music (MB)", PeakResidentMb()));
    } else {
        Emit(ValueRow("peak resident, session, no music (MB)", PeakResidentMb()));
        Emit(ValueRow("frames in that session", harness::PresentedFrames()));
    }
    harness::Stop();
    if (music) std::filesystem::remove_all(folder);
    return 0;
}

double LiveHeapMb() {
    return double(HeapInUse()) / (1024.0 * 1024.0);
}

// Games one after another at every grid size and picture, each given up
// right after its shuffle, as the outer loop runs them. A leak grows the live
// heap, the bytes allocated and not yet freed, with every game. Resident
// memory is no measure of that: the allocator keeps freed room or gives it
// back as it sees fit, and that moved it by megabytes between two runs of the
// same program. The games go round all four grid sizes and ten pictures every
// 20 games, so the heap is compared between ends of games at the same point
// of the round, holding the same tiles; the harness's own records of sounds
// and files grow by a few hundred bytes a game and are counted in.
int RunGrowth() {
    const int round = 20, warmUp = 2 * round, rounds = 12;
    const int games = warmUp + rounds * round;
    StartHarness();
    ScriptSplashKeys();
    StartUp();
    std::vector<double> live;
    double residentFirst = 0;
    for (int game = 0; game < games; game++) {
        Chosen.Difficulty = game % 4;
        Chosen.PictureIndex = (game * 7) % 10;
        SetUpGame();
        WipeTitleToGame();
        ShuffleGame();
        StartClock();
        harness::TapAt(Now() + 3, 27);
        PlayLoop();
        if (game + 1 >= warmUp && (game + 1 - warmUp) % round == 0) {
            live.push_back(LiveHeapMb());
            if (live.size() == 1) residentFirst = ResidentMb();
        }
    }
    std::vector<double> perRound;
    for (size_t i = 1; i < live.size(); i++) perRound.push_back((live[i] - live[i - 1]) * 1024.0);
    const std::string span = std::to_string(rounds * round) + " games";
    Emit(ValueRow("live heap after " + std::to_string(warmUp) + " games (MB)", live.front()));
    Emit(ValueRow("live heap growth over the next " + span + " (MB)", live.back() - live.front()));
    Row spread = RowOf("  the same, each round of 20 games (KB)", perRound, {});
    Emit(spread);
    Emit(ValueRow("resident growth over those " + span + " (MB) **", ResidentMb() - residentFirst));
    harness::Stop();
    return 0;
}

// ---- Pacing on the real display ---------------------------------------------
int RunPacing() {
    double minutes = 0;
    if (const char* value = std::getenv("SCANSLIDE_BENCH_PACING_MINUTES")) minutes = std::atof(value);
    const int frames = minutes > 0 ? int(minutes * 3600) : 600;
    OpenDisplay(640, 480, 32, 60, 0);
    SetBlendMode(3);
    std::vector<double> at;
    at.reserve(frames + 1);
    // The first frames are shown late, however well they are paced: the
    // renderer makes its shaders and the font's textures as they are first
    // used. Two seconds of frames first, so the run is timed as it goes on.
    const int warmUp = 120;
    for (int n = -warmUp; n <= frames; n++) {
        SetDrawScale(2, 2);
        DrawString(std::to_string(n).c_str(), 40, 40);
        SetDrawScale(1, 1);
        PresentFrame(-1);
        if (n >= 0) at.push_back(WallMs());
        ClearScreen();
    }
    std::vector<double> intervals;
    for (size_t i = 1; i < at.size(); i++) intervals.push_back(at[i] - at[i - 1]);
    Emit(ValueRow("600 frames at PresentFrame(-1) (ms)", at[600] - at[0]));
    Row jitter = ValueRow("frame interval p50, then p1 and p99 (ms)", Quantile(intervals, 0.5));
    jitter.n = int(intervals.size());
    jitter.wall[1] = Quantile(intervals, 0.01);
    jitter.wall[2] = Quantile(intervals, 0.99);
    Emit(jitter);
    int late = 0;
    for (double interval : intervals) late += interval > 17.5;
    Emit(ValueRow("intervals over 17.5 ms", late));
    if (frames > 600) {
        // Every second of the run, one after another: how far any 60 frames
        // strayed from a second, and where the whole run ended against the clock.
        double worst = 0;
        for (size_t i = 60; i < at.size(); i += 60) worst = std::max(worst, std::fabs(at[i] - at[i - 60] - 1000));
        Emit(ValueRow("worst second of the long run, off by (ms)", worst));
        Emit(ValueRow("long run: " + std::to_string(frames) + " frames, off by (ms)",
                      at.back() - at.front() - frames * FrameMs));
    }
    ExitProgram();
}

// ---- The parent: runs the parts and prints the table ----------------------------
std::string Self;
std::string Here;  // the folder holding this program and the others of bench/

std::vector<Row> RunChild(const std::string& arguments, const std::string& under = "") {
    std::vector<Row> rows;
    std::string command = under + "'" + Self + "' " + arguments;
    FILE* child = popen(command.c_str(), "r");
    if (!child) throw std::runtime_error("cannot run " + command);
    char line[4096];
    while (std::fgets(line, sizeof line, child)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        Row row;
        if (Parse(text, row)) rows.push_back(row);
    }
    if (pclose(child) != 0) std::fprintf(stderr, "scanslide_bench: %s failed\n", arguments.c_str());
    return rows;
}

// Asks a measured program to end, as a user's kill would, and gives it five
// seconds before ending it outright; either way it is reaped.
void EndChild(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    for (int tries = 0; tries < 100 && waitpid(pid, &status, WNOHANG) == 0; tries++) usleep(50000);
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
}

// Starts a program with the first-frame descriptor set and returns how long
// it took from just before the start to its first presented frame, in ms;
// the program is then told to end.
double TimeToFirstFrame(const std::vector<std::string>& argv, bool probe) {
    int pipes[2];
    if (pipe(pipes) != 0) return NAN;
    double start = WallMs();
    pid_t pid = fork();
    if (pid == 0) {
        close(pipes[0]);
        setenv("SCANSLIDE_FIRST_FRAME_FD", std::to_string(pipes[1]).c_str(), 1);
        if (probe) setenv("LD_PRELOAD", (Here + "/libfirst_frame_probe.so").c_str(), 1);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, 1);
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(pipes[1]);
    double result = NAN;
    pollfd wait = {pipes[0], POLLIN, 0};
    if (poll(&wait, 1, 20000) == 1) {
        char text[64] = {};
        if (read(pipes[0], text, sizeof text - 1) > 0) result = std::atoll(text) / 1e6 - start;
    }
    close(pipes[0]);
    EndChild(pid);
    return result;
}

// ---- Floors: bare SDL doing each screen's own draws ----------------------------
// floor_frame replays the draws the game made for each screen's measured
// frames (recorded headless by --record, the same script and clock), with
// plain SDL calls: the screen's cost is read as its ratio to its floor, the
// cost of the game's own layer over SDL doing the same thing. Both move with
// the load of a shared machine, their ratio much less. The floors are
// measured before and after the screens, and both runs count, so that they
// straddle them.
struct FloorSamples {
    std::vector<double> wall, cpu;
};

// The command that runs a program under an X server of that size, or on the
// benchmark's own 640 x 480 one.
std::string Under(int width, int height) {
    if (width == 640 && height == 480) return "";
    return "xvfb-run -a -s '-screen 0 " + std::to_string(width) + "x" + std::to_string(height) +
           "x24 -noreset' ";
}

std::string SizeName(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// One floor_frame run; the first frames, which settle the driver, are left out.
void MeasureFloor(const std::string& arguments, int width, int height, FloorSamples& kept, std::string& rendererName,
                  int frames = 330) {
    std::string command = Under(width, height) + "'" + Here + "/floor_frame' " + std::to_string(frames) + " " + arguments;
    FILE* child = popen(command.c_str(), "r");
    std::vector<double> wall, cpu;
    char line[512];
    while (child && std::fgets(line, sizeof line, child)) {
        if (line[0] == '#') {
            std::string name = line + 1;
            while (!name.empty() && (name.back() == '\n' || name.front() == ' ')) {
                if (name.back() == '\n') name.pop_back();
                else name.erase(0, 1);
            }
            if (width == 640) rendererName = name;
            continue;
        }
        double w, c;
        if (std::sscanf(line, "%lf %lf", &w, &c) == 2) {
            wall.push_back(w);
            cpu.push_back(c);
        }
    }
    if (!child || pclose(child) != 0) std::fprintf(stderr, "scanslide_bench: floor %s failed\n", arguments.c_str());
    if (wall.size() > 30) {
        kept.wall.insert(kept.wall.end(), wall.begin() + 30, wall.end());
        kept.cpu.insert(kept.cpu.end(), cpu.begin() + 30, cpu.end());
    }
}

// Where a larger display's floors keep the copy of a frame texture with one
// pixel drawn on it: no row of the game is named so.
const std::string DotFloor = "\1dot";

// The floors of the given rows, by row name, and the empty frame's under "";
// on a larger display also the one-pixel frame's, under DotFloor.
void MeasureFloors(const std::vector<std::string>& rows, const std::string& recordings, int width, int height,
                   std::map<std::string, FloorSamples>& samples, std::string& rendererName) {
    std::string scaled = width == 640 && height == 480 ? "" : " scaled";
    MeasureFloor("empty" + scaled, width, height, samples[""], rendererName);
    if (!scaled.empty()) MeasureFloor("dot" + scaled, width, height, samples[DotFloor], rendererName);
    for (const std::string& what : rows) {
        std::string file = recordings + "/" + FileNameOf(what) + ".replay";
        if (!std::filesystem::exists(file)) continue;
        // At 640 x 480 every frame the screen was measured in; on the larger
        // displays as many as the screens are measured in there.
        MeasureFloor("replay '" + file + "'" + scaled, width, height, samples[what], rendererName,
                     scaled.empty() ? 0 : 30 + 200);
    }
}

std::string Fixed(double value, int decimals = 2) {
    if (std::isnan(value)) return "";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void PrintRow(const Row& row) {
    // A single value that is a whole number is a count: frames, late intervals.
    bool count = row.n <= 1 && row.wall[0] == std::floor(row.wall[0]);
    std::printf("  %-46s %5s  %8s %7s %7s  %8s %7s %7s  %5s %5s %-8s  %-20s %s\n", row.what.c_str(),
                row.n > 1 ? std::to_string(row.n).c_str() : "", Fixed(row.wall[0], count ? 0 : 2).c_str(),
                Fixed(row.wall[1]).c_str(), Fixed(row.wall[2]).c_str(), Fixed(row.cpu[0]).c_str(),
                Fixed(row.cpu[1]).c_str(), Fixed(row.cpu[2]).c_str(), Fixed(row.overFloor[0]).c_str(),
                Fixed(row.overFloor[1]).c_str(), row.floor.c_str(), row.goal.c_str(),
                row.met < 0 ? "" : row.met ? "met" : "MISSED");
}

void Section(const char* title) {
    std::printf("%s\n", title);
}

void PrintMemory(std::vector<Row>& session, std::vector<Row>& sessionMusic, std::vector<Row>& growth) {
    Section("Memory");
    double silent = NAN;
    for (Row& row : session) {
        if (row.what.rfind("peak", 0) == 0) silent = row.wall[0];
        PrintRow(row);
    }
    for (Row& row : sessionMusic) {
        row.goal = "<= no music + 40 MB";
        row.met = !std::isnan(silent) && row.wall[0] <= silent + 40;
        PrintRow(row);
    }
    for (Row& row : growth) {
        if (row.what.rfind("live heap growth", 0) == 0) {
            row.goal = "none (< 0.25 MB)";
            row.met = std::fabs(row.wall[0]) < 0.25;
        }
        PrintRow(row);
    }
}

// ---- Start-up with the player's own photographs -----------------------------
// The real program in a folder of its own with ten pictures in images/, from
// the process's start to its first title frame, with a player who presses a
// key the moment each splash asks for one (the probe presses it). The ten
// pictures are read between the second splash's fade-out, ten frames after
// that press, and the first title frame. Also the most memory the process
// ever held resident, read at that frame.
struct StartUpSample {
    double ms = NAN, peakMb = NAN;
};

double PeakOf(pid_t pid) {
    FILE* status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!status) return NAN;
    char line[256];
    double kb = NAN;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atof(line + 6);
    }
    std::fclose(status);
    return kb / 1024;
}

StartUpSample TimeToTitle(const std::string& program) {
    StartUpSample sample;
    int pipes[2];
    if (pipe(pipes) != 0) return sample;
    double start = WallMs();
    pid_t pid = fork();
    if (pid == 0) {
        close(pipes[0]);
        setenv("SCANSLIDE_KEYS", "2", 1);
        setenv("SCANSLIDE_PRESENTS_AFTER", "11", 1);
        setenv("SCANSLIDE_AFTER_KEYS_FD", std::to_string(pipes[1]).c_str(), 1);
        setenv("LD_PRELOAD", (Here + "/libfirst_frame_probe.so").c_str(), 1);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipes[1]);
    pollfd wait = {pipes[0], POLLIN, 0};
    if (poll(&wait, 1, 120000) == 1) {
        char text[64] = {};
        if (read(pipes[0], text, sizeof text - 1) > 0) {
            sample.ms = std::atoll(text) / 1e6 - start;
            sample.peakMb = PeakOf(pid);
        }
    }
    close(pipes[0]);
    EndChild(pid);
    return sample;
}

// A copy of the program in a fresh folder with ten pictures: the stock ones,
// or photographs of the given size made once by make_photo and kept beside
// the benchmark for later runs.
std::string ProgramWithPictures(const std::string& folder, int width, int height) {
    namespace fs = std::filesystem;
    fs::create_directories(folder + "/images");
    fs::copy_file(Here + "/../scanslide", folder + "/scanslide", fs::copy_options::overwrite_existing);
    for (int number = 1; number <= 10; number++) {
        char name[32];
        std::snprintf(name, sizeof name, "%02d.jpg", number);
        std::string target = folder + "/images/" + name;
        if (width == 0) {
            fs::copy_file(Here + "/../images/" + name, target, fs::copy_options::overwrite_existing);
            continue;
        }
        std::string kept = Here + "/photo-fixtures/" + std::to_string(width) + "x" + std::to_string(height);
        fs::create_directories(kept);
        std::string photo = kept + "/" + name;
        if (!fs::exists(photo)) {
            std::string maker = Here + "/make_photo";
            if (!fs::exists(maker)) maker = Here + "/../tests/make_photo";  // built by the tests
            std::string command = "'" + maker + "' '" + photo + ".part' " + std::to_string(width) + " " +
                                  std::to_string(height) + " " + std::to_string(number);
            if (std::system(command.c_str()) != 0) throw std::runtime_error("make_photo failed: " + command);
            fs::rename(photo + ".part", photo);
        }
        fs::create_symlink(photo, target);
    }
    return folder + "/scanslide";
}

struct PhotoSet {
    std::string what;
    int width, height;
    std::vector<double> ms, peakMb;
};

// The sets take turns, so that a busy moment of the machine falls on
// all of them alike.
std::vector<PhotoSet> MeasurePhotoStartUp() {
    std::vector<PhotoSet> sets = {{"stock pictures (640 x 480)", 0, 0, {}, {}},
                                  {"ten 12-megapixel photos (4000 x 3000)", 4000, 3000, {}, {}},
                                  {"ten 48-megapixel photos (8000 x 6000)", 8000, 6000, {}, {}},
                                  {"ten 108-megapixel photos (12000 x 9000)", 12000, 9000, {}, {}}};
    std::string root = MakeTempFolder("bench-photos");
    std::vector<std::string> programs;
    for (size_t i = 0; i < sets.size(); i++) {
        programs.push_back(ProgramWithPictures(root + "/set" + std::to_string(i), sets[i].width, sets[i].height));
    }
    for (int run = 0; run < 7; run++) {
        for (size_t i = 0; i < sets.size(); i++) {
            StartUpSample sample = TimeToTitle(programs[i]);
            if (std::isnan(sample.ms)) continue;
            sets[i].ms.push_back(sample.ms);
            sets[i].peakMb.push_back(sample.peakMb);
        }
    }
    std::filesystem::remove_all(root);
    return sets;
}

void PrintPhotoStartUp(std::vector<PhotoSet>& sets) {
    Section("Start-up with the player's own photos: process start -> first title frame, keys pressed at once");
    const double stockMs = Quantile(sets[0].ms, 0.5), stockPeak = Quantile(sets[0].peakMb, 0.5);
    for (PhotoSet& set : sets) {
        Row time = RowOf(set.what + " (ms)", set.ms, {});
        Row peak = RowOf("  peak resident at the title (MB)", set.peakMb, {});
        if (set.width > 0) {
            time.goal = "<= 2 x stock = " + Fixed(2 * stockMs, 0);
            time.met = time.wall[0] <= 2 * stockMs;
            peak.goal = "<= stock + 64 = " + Fixed(stockPeak + 64, 0);
            peak.met = peak.wall[0] <= stockPeak + 64;
        }
        PrintRow(time);
        PrintRow(peak);
    }
}

// ---- Screens at rest: the real program, paced, beside bare SDL ----------------
// A pupil spends most of a game looking at a board that does not change but
// for the arrow's turn, and the completion screen stands still until a key.
// The real program is brought to each screen by a player's switch and left
// there, paced at 60 frames a second as it is for the pupil, and its CPU
// time (every thread's, the renderer's too) is read over a span of wall
// time. Its floor is bare SDL showing the same frames, recorded headless,
// at the same pace, each drawn and presented only when it differs from the
// one on the screen, with a sound device mixing a tick each second. The
// title's background turns in every frame, so its floor draws every frame.
const char* const RestingScreens[] = {resting::Board4, resting::Board10, resting::Completion, resting::Title};

std::string RecordingOfRest(const std::string& screen) {
    if (screen == resting::Board4) return "resting board 4x4";
    if (screen == resting::Board10) return "resting board 10x10";
    if (screen == resting::Completion) return "completion at rest";
    return "title screen";
}

double RestSeconds() {
    const char* value = std::getenv("SCANSLIDE_BENCH_REST_SECONDS");
    double seconds = value ? std::atof(value) : 0;
    return seconds > 0 ? seconds : 20;
}

std::string RestedProgram() {
    const char* program = std::getenv("SCANSLIDE_BENCH_PROGRAM");
    return program && *program ? program : Here + "/../scanslide";
}

int RunResting(int argc, char** argv) {
    if (argc < 7) {
        std::fputs(Usage, stderr);
        return 2;
    }
    std::string trouble;
    double perMinute = resting::CpuPerMinute(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]),
                                             std::atof(argv[6]), trouble);
    if (!trouble.empty()) {
        std::fprintf(stderr, "scanslide_bench: at rest: %s\n", trouble.c_str());
        return 1;
    }
    Emit(ValueRow(argv[3], perMinute));
    return 0;
}

double RestingFloor(const std::string& file, int width, int height, double seconds) {
    std::string scaled = width == 640 && height == 480 ? "" : " scaled";
    std::string command = Under(width, height) + "'" + Here + "/floor_frame' " + Fixed(seconds, 0) + " resting '" +
                          file + "'" + scaled;
    FILE* child = popen(command.c_str(), "r");
    double perMinute = NAN;
    char line[512];
    while (child && std::fgets(line, sizeof line, child)) std::sscanf(line, "cpu_per_minute %lf", &perMinute);
    if (!child || pclose(child) != 0) std::fprintf(stderr, "scanslide_bench: resting floor %s failed\n", file.c_str());
    return perMinute;
}

void MeasureAndPrintResting(const std::string& recordings) {
    const double seconds = RestSeconds();
    const std::string program = RestedProgram();
    struct Size {
        int width, height;
    };
    std::vector<Row> rows;
    for (Size size : {Size{640, 480}, Size{1920, 1080}}) {
        std::string sizeName = SizeName(size.width, size.height);
        for (const char* screen : RestingScreens) {
            std::vector<Row> game = RunChild("--resting '" + program + "' '" + screen + "' " +
                                             std::to_string(size.width) + " " + std::to_string(size.height) + " " +
                                             Fixed(seconds, 0));
            std::string file = recordings + "/" + FileNameOf(RecordingOfRest(screen)) + ".replay";
            double floor = RestingFloor(file, size.width, size.height, seconds);
            Row floorRow = ValueRow("floor: " + std::string(screen) + ", " + sizeName, floor);
            Row row = game.empty() ? ValueRow(std::string(screen) + ", " + sizeName + ": not measured", NAN)
                                   : ValueRow(std::string(screen) + ", " + sizeName, game[0].wall[0]);
            row.overFloor[1] = row.wall[0] / floor;
            row.floor = "at rest";
            // The title's background turns in every frame: it costs what
            // drawing every frame costs, and has no goal here.
            if (std::string(screen) != resting::Title) {
                row.goal = "<= 2 x floor";
                row.met = row.overFloor[1] <= 2;
            }
            rows.push_back(floorRow);
            rows.push_back(row);
        }
    }
    Section(("Screens at rest, the real program paced at 60 frames a second: CPU seconds (every thread) per "
             "minute of wall time, over " + Fixed(seconds, 0) + " s each").c_str());
    for (const Row& row : rows) PrintRow(row);
}

int RunRestOnly() {
    const std::string recordings = MakeTempFolder("bench-replays");
    RunChild("--record '" + recordings + "'");
    MeasureAndPrintResting(recordings);
    std::filesystem::remove_all(recordings);
    return 0;
}

// The screens at 640 x 480 and on the larger displays, each beside its
// floors; with `everything`, the start-up, memory and pacing parts as well.
int RunAll(bool everything) {
    std::string rendererName;
    const std::string recordings = MakeTempFolder("bench-replays");
    RunChild("--record '" + recordings + "'");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(recordings)) names.push_back(entry.path().stem());

    // Every row's floor at 640 x 480, by its file name.
    std::map<std::string, FloorSamples> floorSamples;
    auto measureFloors = [&](const std::vector<Row>& rows) {
        std::vector<std::string> wanted;
        for (const Row& row : rows) wanted.push_back(row.what);
        MeasureFloors(wanted, recordings, 640, 480, floorSamples, rendererName);
    };
    std::vector<Row> frames = RunChild("--frames");
    measureFloors(frames);
    std::vector<Row> framesAgain = RunChild("--frames");
    measureFloors(frames);
    // The screens measured twice, around the floors: both runs pooled by
    // their medians, so that the floors and the screens share the machine's
    // load alike.
    for (size_t i = 0; i < frames.size() && i < framesAgain.size(); i++) {
        if (frames[i].what != framesAgain[i].what) continue;
        for (int q = 0; q < 3; q++) {
            frames[i].wall[q] = (frames[i].wall[q] + framesAgain[i].wall[q]) / 2;
            frames[i].cpu[q] = (frames[i].cpu[q] + framesAgain[i].cpu[q]) / 2;
        }
        frames[i].n += framesAgain[i].n;
    }

    // The larger displays: the game drawing on its frame texture, the game
    // scaling every draw to the display as it did before, and the floors:
    // bare SDL replaying each screen's draws on a 640 x 480 texture scaled
    // once to the display, and the scaled copy of a black frame alone.
    struct Large {
        int width, height;
        std::vector<Row> frames, before;
        std::map<std::string, FloorSamples> floors;
    };
    std::vector<Large> larges = {{1920, 1080, {}, {}, {}}, {3840, 2160, {}, {}, {}}};
    // SCANSLIDE_BENCH_LARGE=1920x1080 measures only that one.
    if (const char* only = std::getenv("SCANSLIDE_BENCH_LARGE")) {
        int width = 0, height = 0;
        if (std::sscanf(only, "%dx%d", &width, &height) == 2) larges = {{width, height, {}, {}, {}}};
    }
    std::vector<std::string> largeRows(std::begin(LargeRows), std::end(LargeRows));
    std::string ignored;
    for (Large& large : larges) {
        MeasureFloors(largeRows, recordings, large.width, large.height, large.floors, ignored);
        large.frames = RunChild("--frames-large", Under(large.width, large.height));
        large.before = RunChild("--frames-large --scale-each-draw", Under(large.width, large.height));
        MeasureFloors(largeRows, recordings, large.width, large.height, large.floors, ignored);
    }

    std::printf("\nScanSlide benchmark: %s, the game's own code, pacing off unless stated.\n",
                rendererName.empty() ? "renderer unknown" : rendererName.c_str());
    std::printf("Times in ms: median, 10th and 90th percentile of wall time and of the process's CPU time.\n\n");
    std::printf("x floor: each screen's wall and CPU medians over those of its floor: bare SDL replaying the very\n"
                "draws the game made for that screen's frames, measured between two runs of the screens. On a\n"
                "busy machine the CPU ratio is the steadier.\n\n");
    std::printf("  %-46s %5s  %8s %7s %7s  %8s %7s %7s  %5s %5s %-8s  %-20s %s\n", "", "n", "wall p50", "p10",
                "p90", "cpu p50", "p10", "p90", "wall", "cpu", "x floor", "goal", "");

    Section("Floors at 640 x 480: bare SDL replaying each screen's draws");
    Row empty = RowOf("floor: empty frame", floorSamples[""].wall, floorSamples[""].cpu);
    PrintRow(empty);
    std::map<std::string, Row> floors;
    for (const Row& row : frames) {
        auto found = floorSamples.find(row.what);
        if (found == floorSamples.end()) continue;
        Row floor = RowOf("floor: " + row.what, found->second.wall, found->second.cpu);
        floors[row.what] = floor;
        PrintRow(floor);
    }

    Section("Frames at 640 x 480, drawn and presented");
    std::map<std::string, Row> at640;
    for (Row& row : frames) {
        if (row.what.rfind("set-up", 0) == 0) continue;
        row.goal = "wall p50 <= 4 ms";
        row.met = row.wall[0] <= FrameGoalMs;
        auto floor = floors.find(row.what);
        if (floor != floors.end()) {
            row.overFloor[0] = row.wall[0] / floor->second.wall[0];
            row.overFloor[1] = row.cpu[0] / floor->second.cpu[0];
            row.floor = "replay";
            row.goal = "cpu <= 1.15 x floor";
            row.met = row.overFloor[1] <= 1.15;
        }
        at640[row.what] = row;
        PrintRow(row);
    }

    for (Large& large : larges) {
        std::string size = SizeName(large.width, large.height);
        Section(("On a " + size + " display: a 640 x 480 frame scaled to it").c_str());
        Row copy = RowOf("floor: black frame, one scaled copy", large.floors[""].wall, large.floors[""].cpu);
        PrintRow(copy);
        Row dotCopy = RowOf("floor: one pixel drawn, one scaled copy", large.floors[DotFloor].wall,
                            large.floors[DotFloor].cpu);
        PrintRow(dotCopy);
        for (const std::string& what : largeRows) {
            auto floorSamplesOf = large.floors.find(what);
            Row floor;
            if (floorSamplesOf != large.floors.end()) {
                floor = RowOf("floor: " + what, floorSamplesOf->second.wall, floorSamplesOf->second.cpu);
                PrintRow(floor);
            }
            for (Row& row : large.frames) {
                if (row.what != what) continue;
                row.overFloor[0] = row.wall[0] / floor.wall[0];
                row.overFloor[1] = row.cpu[0] / floor.cpu[0];
                row.floor = "replay";
                auto small = at640.find(what);
                if (small != at640.end()) {
                    double bound = 1.15 * small->second.cpu[0] + copy.cpu[0];
                    row.goal = "cpu <= 1.15x640+copy=" + Fixed(bound, 1);
                    row.met = row.cpu[0] <= bound;
                }
                PrintRow(row);
                if (small != at640.end()) {
                    // llvmpipe scales a frame texture that was drawn on at a
                    // cost the black frame does not show, bare SDL alike.
                    Row drawn;
                    drawn.what = "    the same, with the drawn frame's copy";
                    double bound = 1.15 * small->second.cpu[0] + dotCopy.cpu[0];
                    drawn.goal = "cpu <= 1.15x640+copy=" + Fixed(bound, 1);
                    drawn.met = row.cpu[0] <= bound;
                    PrintRow(drawn);
                }
            }
            for (Row& row : large.before) {
                if (row.what != what) continue;
                row.what = "  " + what + ", each draw scaled (before)";
                row.overFloor[0] = row.wall[0] / floor.wall[0];
                row.overFloor[1] = row.cpu[0] / floor.cpu[0];
                row.floor = "replay";
                PrintRow(row);
            }
        }
    }
    if (!everything) {
        std::filesystem::remove_all(recordings);
        return 0;
    }
    std::printf("\n");
    MeasureAndPrintResting(recordings);
    std::filesystem::remove_all(recordings);
    std::printf("\n");

    std::vector<double> floorFirst, gameFirst;
    for (int run = 0; run < 10; run++) {
        floorFirst.push_back(TimeToFirstFrame({Here + "/floor_frame", "0"}, false));
        gameFirst.push_back(TimeToFirstFrame({Here + "/../scanslide"}, true));
    }
    std::vector<double> dismissWall, dismissCpu, loadWall, loadCpu;
    for (int run = 0; run < 10; run++) {
        for (const Row& row : RunChild("--loading")) {
            if (row.what.rfind("splash", 0) == 0) {
                dismissWall.push_back(row.wall[0]);
                dismissCpu.push_back(row.cpu[0]);
            } else {
                loadWall.push_back(row.wall[0]);
                loadCpu.push_back(row.cpu[0]);
            }
        }
    }
    std::vector<PhotoSet> photoSets = MeasurePhotoStartUp();
    std::vector<Row> session = RunChild("--session");
    std::vector<Row> sessionMusic = RunChild("--session-music");
    std::vector<Row> growth = RunChild("--growth");
    std::vector<Row> pacing = RunChild("--pacing");

    Section("Start-up");
    Row floorStart = RowOf("floor: process start -> first frame", floorFirst, {});
    PrintRow(floorStart);
    Row gameStart = RowOf("scanslide: process start -> first splash frame", gameFirst, {});
    gameStart.goal = "<= 1.5 x floor = " + Fixed(1.5 * floorStart.wall[0], 1);
    gameStart.met = gameStart.wall[0] <= 1.5 * floorStart.wall[0];
    PrintRow(gameStart);
    PrintRow(RowOf("splash dismissed -> first title frame *", dismissWall, dismissCpu));
    Row loading = RowOf("loading: last splash frame -> first title frame", loadWall, loadCpu);
    loading.goal = "<= 100 ms";
    loading.met = loading.wall[0] <= 100;
    PrintRow(loading);

    PrintPhotoStartUp(photoSets);

    Section("Game set-up at 10 x 10");
    for (Row& row : frames) {
        if (row.what.rfind("set-up", 0) != 0) continue;
        if (row.what.find("first wipe frame") != std::string::npos) {
            row.goal = "<= 16 ms";
            row.met = row.wall[0] <= 16;
        }
        PrintRow(row);
    }

    PrintMemory(session, sessionMusic, growth);

    Section("Pacing on the real display, PresentFrame(-1)");
    for (Row& row : pacing) {
        if (row.what.rfind("600 frames", 0) == 0) {
            row.goal = "10000 +- 16.7";
            row.met = std::fabs(row.wall[0] - 10000) <= FrameMs;
        }
        // The jitter row carries p1 and p99 where the others have p10 and p90.
        PrintRow(row);
    }
    std::printf("\n* with the harness's clock the fade-out is not paced: at 60 frames a second it adds 10 frames\n"
                "  and 10 pauses of 10 ms, about 270 ms, to this figure.\n");
    std::printf("** resident memory moves with what the allocator keeps, not only with what the game holds; the\n"
                "   live heap above is the measure of growth.\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Self = "/proc/self/exe";
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) {
        path[length] = 0;
        Self = path;
        Here = Self.substr(0, Self.rfind('/'));
    }
    std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode.empty()) return RunAll(true);
        if (mode == "--screens") return RunAll(false);
        if (mode == "--frames") return RunFrames(false, "");
        if (mode == "--frames-large") {
            LargeScreen = true;
            return RunFrames(argc > 2 && std::string(argv[2]) == "--scale-each-draw", "");
        }
        if (mode == "--record" && argc > 2) return RunFrames(false, argv[2]);
        if (mode == "--loading") return RunLoading();
        if (mode == "--session") return RunSession(false);
        if (mode == "--session-music") return RunSession(true);
        if (mode == "--growth") return RunGrowth();
        if (mode == "--pacing") return RunPacing();
        if (mode == "--rest") return RunRestOnly();
        if (mode == "--resting") return RunResting(argc, argv);
        if (mode == "--photos") {
            std::vector<PhotoSet> sets = MeasurePhotoStartUp();
            PrintPhotoStartUp(sets);
            return 0;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "scanslide_bench: %s\n", error.what());
        return 1;
    }
    std::fputs(Usage, stderr);
    return 2;
}
