// Contact sheets: every screen of the game as the game itself draws it, saved
// as PNG pictures, so that the artwork can be judged in place.
//
//     build/tests/contact_sheets [folder, default shots]
//
// Why real frames: the pictures are the frames the game presents, drawn by
// its own routines (the splash, the title and options loops, the shuffle,
// the play loop, the completion screen) under the test harness, headless,
// with the ten pictures of images/. A copy of the drawing rules made for
// looking at the artwork would drift from the game with every change to a
// position, a scale or a blend, and then show an artist something no player
// ever sees; the game's own frames cannot.
//
// The whole series is shot twice: as the game looks by default, and with the
// bold cues a carer can turn on (those pictures are named bold-*.png).
// Beside the single screens, sheet-*.png put four screens side by side, and
// sheet-boards-4x4.png and sheet-boards-10x10.png show all ten pictures as
// half-solved boards at the coarsest and the finest grid.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "front_script.h"
#include "game.h"
#include "media_harness.h"
#include "paths.h"
#include "screens.h"

namespace {

const int Space = 32;
const int Escape = 27;
// Room for every frame both series present, with plenty to spare; a script
// gone wrong ends at this many instead of running for ever.
const int MostFrames = 20000;

// ---- Where the pictures go, and what has been shot ----

std::string Folder;  // absolute: the game enters its own folder while it runs
std::string Look;    // "" or "bold-", before every name of the series being shot
int Written = 0;

// A frame to be shot: its name, whether it also gets a file of its own or
// only goes into a sheet, and what the game's state must say at that frame
// for the picture to show what its name promises.
struct Shot {
    std::string name;
    bool ownFile;
    std::function<bool()> shows;
};
std::map<int, Shot> Due;               // by the harness's frame number
std::map<std::string, Capture> Taken;  // by name, for the sheets

void WritePng(const std::string& name, int width, int height, const std::vector<uint8_t>& rgb) {
    std::string path = Folder + "/" + name + ".png";
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr);
    std::string why = image.message;
    png_image_free(&image);
    if (!ok || !std::filesystem::exists(path)) throw std::runtime_error("cannot write " + path + ": " + why);
    Written++;
}

void WriteFrame(const std::string& name, const Capture& frame) {
    std::vector<uint8_t> rgb;
    rgb.reserve(frame.pixels.size() * 3);
    for (uint32_t pixel : frame.pixels) {
        rgb.insert(rgb.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)});
    }
    WritePng(name, FrameWidth, FrameHeight, rgb);
}

// The presentation hook: the frame being presented, if one is due now.
void TakeDueShot(int frame) {
    auto due = Due.find(frame);
    if (due == Due.end()) return;
    Shot shot = due->second;
    Due.erase(due);
    if (shot.shows && !shot.shows()) {
        throw std::runtime_error(shot.name + ": frame " + std::to_string(frame) +
                                 " does not show what the name says; the game's pace has changed");
    }
    Taken[shot.name] = ReadBackBuffer();
    if (shot.ownFile) WriteFrame(shot.name, Taken[shot.name]);
}

void ShootAt(int frame, const std::string& name, std::function<bool()> shows = nullptr) {
    Due[frame] = Shot{Look + name, true, std::move(shows)};
}

void KeepAt(int frame, const std::string& name, std::function<bool()> shows = nullptr) {
    Due[frame] = Shot{Look + name, false, std::move(shows)};
}

// After each screen's routine: every frame asked of it was presented.
void RequireAllShot(const char* screen) {
    if (!Due.empty()) throw std::runtime_error(std::string(screen) + " ended before " + Due.begin()->second.name);
}

// ---- The screens, as the program runs them ----

// The program starts on the repository's own pictures. Each splash is shot
// on the frame that shows its prompt, the last before it waits for a key.
void StartTheGame() {
    StartProgramIn(SourcePath(""), true, MostFrames);
    harness::OnPresent(TakeDueShot);
    ShootAt(FirstSplashWait - 1, "splash-1");
    ShootAt(SecondSplashWait - 1, "splash-2");
    DismissSplashes();
    StartUp();
    RequireAllShot("the splash");
}

// Title frame n is drawn with the counter at -300 + 2n. Every entry is in
// place from frame 450, and then play, options and quit are lit 100 frames
// each in turn. Held on quit, the switch fills the red bar 5 pixels a frame
// from the frame after the press; let go in time, the title carries on.
void ShootTitle() {
    const int first = harness::PresentedFrames() + IntroFrames;  // title frame 0
    ShootAt(first + 500, "title-play", [] { return Front.TitleChoice == 0; });
    ShootAt(first + 600, "title-options", [] { return Front.TitleChoice == 1; });
    ShootAt(first + 700, "title-quit", [] { return Front.TitleChoice == 2; });
    const int quitPress = first + 710;  // counter 1120
    harness::TapAt(quitPress, Space, 80);
    ShootAt(quitPress + 1 + 60, "title-confirm-quit", [] { return Front.TitleChoice == 2 && Scan.HoldCounter == 300; });
    // Let go after 80 frames, the title carries on from the counter it left
    // plus 2, 1122, and lights play again from 1200 to 1399: a press in
    // between leaves the title, as it would for a game.
    const int titleAgain = quitPress + 80;
    harness::TapAt(titleAgain + 60, Space);  // counter 1242
    TitleIntro();
    TitleScreen();
    RequireAllShot("the title screen");
}

// After the wipe in, the options counter counts the frames: the picture row,
// the grid-size row and the row back are lit 100 frames each. A press on the
// picture or grid-size row lights that row's values in turn, the chosen one
// first for a quarter of a step, then the next for a whole step; a second
// press fixes the one lit, and the rows go on from counter 1.
void ShootOptions() {
    const int first = harness::PresentedFrames() + WipeFrames;  // counter 0
    auto row = [](int lit) { return [lit] { return Front.OptionsChoice == lit && Front.CyclingRow == -1; }; };
    ShootAt(first + 50, "options-pictures", row(0));
    ShootAt(first + 150, "options-grid", row(1));
    ShootAt(first + 250, "options-back", row(2));

    // The picture row is lit again from counter 300.
    const int chosenPicture = Chosen.PictureIndex;
    const int picturesCycle = first + 310 + 1;  // the first cycling frame, after the press
    harness::TapAt(picturesCycle - 1, Space);
    ShootAt(picturesCycle + 60, "options-pictures-cycling",
            [=] { return Front.CyclingRow == 0 && Chosen.PictureIndex == (chosenPicture + 1) % 10; });
    harness::TapAt(picturesCycle + 61, Space);

    // Counter 1 comes the frame after the last cycling one.
    const int rowsAgain = picturesCycle + 60;  // where counter 0 would be
    const int chosenGrid = Chosen.Difficulty, grids = static_cast<int>(Settings.Grids.size());
    const int gridCycle = rowsAgain + 110 + 1;
    harness::TapAt(gridCycle - 1, Space);
    ShootAt(gridCycle + 60, "options-grid-cycling",
            [=] { return Front.CyclingRow == 1 && Chosen.Difficulty == (chosenGrid + 1) % grids; });
    harness::TapAt(gridCycle + 61, Space);
    harness::TapAt(gridCycle + 70, Escape);
    OptionsScreen();
    RequireAllShot("the options screen");
}

// A game's board after a walk of the gap long enough to send about half the
// tiles away from home, as ShuffleBoard walks it, then the play loop with
// the arrow pointing `direction` (or on round, where that leaves the board).
void SetUpPartShuffledBoard(int difficulty, int picture, int direction) {
    Chosen.Difficulty = difficulty;
    Chosen.PictureIndex = picture;
    SetUpGame();
    ShuffleBoard(Game.TileCount * 3 / 2);
    Game.Direction = direction;
    ApplyEdgeRule();
    StartClock();
}

std::string GridName(int difficulty) {
    int n = Settings.Grids[difficulty];
    return std::to_string(n) + "x" + std::to_string(n);
}

// The first frame of play: the shuffled board with its arrow. On the 4x4
// board the switch is then held for a second, long enough for the quit
// panel's bar to come, and let go of before it is full: the game carries on.
void ShootBoard(int difficulty, int picture) {
    SetUpPartShuffledBoard(difficulty, picture, difficulty);
    const int first = harness::PresentedFrames();
    ShootAt(first, "board-" + GridName(difficulty), [] { return IsSolved() == 0; });
    int escape = first + 1;
    if (difficulty == 0) {
        const int hold = first + 3;
        harness::TapAt(hold, Space, 60);
        // The bar is 250 pixels across 50 frames into the hold.
        ShootAt(hold + 50, "board-quit", [] { return Scan.HoldCounter > Settings.ShortPressLimit && !HoldGivesUpGame(); });
        escape = hold + 70;
    }
    harness::TapAt(escape, Escape);
    PlayLoop();
    RequireAllShot("the play loop");
}

// The name one picture's half-solved board is kept under.
std::string TenBoardsName(int difficulty, int picture) {
    std::string number = (picture + 1 < 10 ? "0" : "") + std::to_string(picture + 1);
    return "boards-" + GridName(difficulty) + "-" + number;
}

// One picture's half-solved board, kept for the sheet of all ten.
void KeepBoard(int difficulty, int picture) {
    SetUpPartShuffledBoard(difficulty, picture, picture % 4);
    const int first = harness::PresentedFrames();
    KeepAt(first, TenBoardsName(difficulty, picture), [] { return IsSolved() == 0; });
    harness::TapAt(first + 1, Escape);
    PlayLoop();
    RequireAllShot("the play loop");
}

// The winning move of a game of a few minutes: the gap one cell left of its
// home, the arrow on the tile to its right, and a press. The completion
// screen's counter then counts its frames: the picture fades in over the
// board for 100, and the prompt comes after 200.
void ShootCompletion() {
    Chosen.Difficulty = 0;
    Chosen.PictureIndex = 6;
    SetUpGame();
    Game.Direction = DirectionLeft;
    SlideIntoGap();
    Game.Direction = DirectionRight;
    StartClock();
    Clock.Seconds = 3 * 60 + 25;
    MakeTimeText();
    int first = harness::PresentedFrames();
    harness::TapAt(first + 2, Space);
    PlayLoop();
    if (Game.GameResult != 1) throw std::runtime_error("the winning move did not solve the board");

    first = harness::PresentedFrames();  // completion counter 0
    ShootAt(first + 50, "complete-fading", [] { return Front.CompletionCounter == 50; });
    ShootAt(first + 150, "complete", [] { return Front.CompletionCounter == 150; });
    ShootAt(first + 250, "complete-prompt", [] { return Front.CompletionCounter == 250; });
    harness::TapAt(first + 260, Space);
    CompletionScreen();
    RequireAllShot("the completion screen");
}

// ---- Sheets ----

// A frame's pixel at (x, y) of its place on a sheet: its own, or at half
// size the mean of the four it stands for.
uint32_t SheetPixel(const Capture& frame, int x, int y, bool half) {
    if (!half) return frame.At(x, y);
    uint32_t pixel = 0;
    for (int shift : {16, 8, 0}) {
        int sum = 0;
        for (int dy = 0; dy < 2; dy++) {
            for (int dx = 0; dx < 2; dx++) sum += (frame.At(2 * x + dx, 2 * y + dy) >> shift) & 255;
        }
        pixel |= uint32_t((sum + 2) / 4) << shift;
    }
    return pixel;
}

// Frames side by side, `columns` to a row, on grey with a 6-pixel gap
// between them; at half size when many share a sheet.
void WriteSheet(const std::string& name, const std::vector<std::string>& shots, int columns, bool half) {
    const int gap = 6, grey = 90;
    const int w = half ? FrameWidth / 2 : FrameWidth, h = half ? FrameHeight / 2 : FrameHeight;
    const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
    const int width = columns * w + (columns - 1) * gap, height = rows * h + (rows - 1) * gap;
    std::vector<uint8_t> rgb(size_t(width) * height * 3, grey);
    for (size_t i = 0; i < shots.size(); i++) {
        auto taken = Taken.find(Look + shots[i]);
        if (taken == Taken.end()) throw std::runtime_error(name + ": no frame " + Look + shots[i]);
        const int left = int(i) % columns * (w + gap), top = int(i) / columns * (h + gap);
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                uint32_t pixel = SheetPixel(taken->second, x, y, half);
                uint8_t* out = &rgb[(size_t(top + y) * width + left + x) * 3];
                out[0] = uint8_t(pixel >> 16);
                out[1] = uint8_t(pixel >> 8);
                out[2] = uint8_t(pixel);
            }
        }
    }
    WritePng(Look + name, width, height, rgb);
}

void WriteSheets() {
    WriteSheet("sheet-splash", {"splash-1", "splash-2"}, 2, false);
    WriteSheet("sheet-title", {"title-play", "title-options", "title-quit", "title-confirm-quit"}, 2, false);
    WriteSheet("sheet-options",
               {"options-pictures", "options-grid", "options-pictures-cycling", "options-grid-cycling"}, 2, false);
    WriteSheet("sheet-board", {"board-4x4", "board-5x5", "board-8x8", "board-10x10"}, 2, false);
    WriteSheet("sheet-complete", {"complete-fading", "complete", "complete-prompt", "board-quit"}, 2, false);
    // Each picture must read as itself at 4x4 and keep every tile telling at
    // 10x10: five to a row, as the options screen shows them.
    for (int difficulty : {0, 3}) {
        std::vector<std::string> boards;
        for (int picture = 0; picture < 10; picture++) boards.push_back(TenBoardsName(difficulty, picture));
        WriteSheet("sheet-boards-" + GridName(difficulty), boards, 5, true);
    }
}

// The whole series, from the first splash to the completion screen.
void ShootSeries(const std::string& look) {
    Look = look;
    Taken.clear();
    StartTheGame();
    ShootTitle();
    ShootOptions();
    // Each grid size on a picture of its own.
    const int pictures[4] = {0, 3, 1, 4};
    for (int difficulty = 0; difficulty < 4; difficulty++) ShootBoard(difficulty, pictures[difficulty]);
    for (int difficulty : {0, 3}) {
        for (int picture = 0; picture < 10; picture++) KeepBoard(difficulty, picture);
    }
    ShootCompletion();
    WriteSheets();
    harness::Stop();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        Folder = std::filesystem::absolute(argc > 1 ? argv[1] : "shots").string();
        std::filesystem::create_directories(Folder);
        ShootSeries("");
        Settings.BoldCues = true;
        ShootSeries("bold-");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "contact_sheets: %s\n", error.what());
        return 1;
    } catch (const harness::ScriptExhausted& exhausted) {
        std::fprintf(stderr, "contact_sheets: the game waited or ran on: %s\n", exhausted.why.c_str());
        return 1;
    } catch (const harness::ProgramExited& exited) {
        std::fprintf(stderr, "contact_sheets: the game ended itself, status %d\n", exited.status);
        return 1;
    }
    std::printf("wrote %d pictures to %s\n", Written, Folder.c_str());
    return 0;
}
