// Running the whole program headless, from its first splash frame, and
// reading back what it presented, played and opened. Frame numbers are the
// harness's: the number of frames presented before the one meant.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "colour.h"
#include "frames.h"
#include "media_harness.h"

// The opening, when each splash is dismissed the moment it asks for a key:
// fade in 10, hold 1, prompt 1 | fade out 10 | fade in 10, alone 1, prompt 1 |
// fade out 10; then the title intro's 40 frames.
constexpr int FirstSplashWait = 12;   // frames presented when the first splash waits
constexpr int SecondSplashWait = 34;  // ... and the second
constexpr int SplashFrames = 44;
constexpr int IntroFrames = 40;
constexpr int FirstTitleFrame = SplashFrames + IntroFrames;

// The harness frame of title frame n of the first title screen.
constexpr int TitleFrame(int n) { return FirstTitleFrame + n; }

constexpr int WipeFrames = 21;

// Options is lit on the title screen in title frames 250 to 349 whenever the
// title starts afresh; a press in title frame OptionsPress takes it, and
// options frame j of the screen that follows is harness frame OptionsFrame(j).
constexpr int OptionsPress = 260;
constexpr int OptionsFrame(int j) { return TitleFrame(OptionsPress) + 1 + WipeFrames + j; }

// ---- A switch user's presses on the title and options screens ----
// Worked out as a switch user does, from the pace of the highlight and from
// the picture and grid size the title shows, for a title screen whose first
// frame (title frame 0, TitleCounter -300) is harness frame titleStart.
struct MenuPresses {
    std::vector<int> taps;  // harness frames of the taps of Space, in order
    int playPress = 0;      // the tap that takes play
};
// Options at title frame 260; there the picture, then the grid size, each
// fixed by its second press; back to the title, and play once it is lit.
MenuPresses ChooseInOptionsThenPlay(int titleStart, int pictureShown, int pictureWanted, int gridShown,
                                    int gridWanted);

// Thrown by a test's presentation hook to end a run once it has seen enough.
struct StopRun {};

enum class RunEnd { Exited, Exhausted, Stopped };

// harness::Start with the program living in `folder`. With drawOnly, only
// the frames it answers true for are drawn (harness::Options::drawOnly): a
// long run that looks at a few frames spends little on the others.
// With recordDraws, every draw call is kept (harness::DrawCalls).
void StartProgramIn(const std::string& folder, bool render = true, int maxFrames = 3000,
                    std::function<bool(int frame)> drawOnly = nullptr, bool recordDraws = false);
// A drawOnly for a test that looks at the frames from `first` on.
std::function<bool(int frame)> FramesFrom(int first);
// Presses a key in each splash wait. A key counts for a wait only when it
// comes after the frame the wait begins at: one due by then is forgotten.
void DismissSplashes();
// RunScanSlide until the program ends, the script runs dry or a hook stops it.
RunEnd RunProgram();

// Frames at which `sound` (its URL, e.g. "incbin::tick.ogg") had an event of
// that kind.
std::vector<int> SoundFrames(const std::string& sound,
                             harness::SoundEvent::Kind kind = harness::SoundEvent::Play);
// Frames of the menu ticks: tick plays whose channel was set to rate 1.2.
std::vector<int> MenuTickFrames();
// The files the game opened that start with `prefix`.
std::vector<std::string> OpenedFilesStartingWith(const std::string& prefix);

// ---- Frames as pixels ----
// Inside a presentation hook: the frame being presented, with the clock
// reading it was drawn at (presenting moves the clock on before the hooks run).
Capture CaptureFrame(int frame);
// Clears the whole display to black and lets `draw` draw one screen into it
// at the given clock, with the drawing state every screen expects.
Capture DrawnAt(uint32_t millis, const std::function<void()>& draw);
// Share of the pixels in [x0, x1) x [y0, y1) where a and b differ.
double DifferingShare(const Capture& a, const Capture& b, int x0, int y0, int x1, int y1);
bool SameArea(const Capture& a, const Capture& b, int x0, int y0, int x1, int y1);

// ---- Picture files ----
// A baseline JPEG of the given size; components 1 (grey), 3 (colour) or 4
// (CMYK, which the game cannot decode).
void WriteJpegPicture(const std::string& path, int width, int height, int components,
               const std::function<Rgb(int x, int y)>& colourAt);
// A fresh folder holding a copy of the repository's ten pictures in images/.
std::string FolderWithPictures(const std::string& hint);
std::string PicturePath(const std::string& folder, int number);  // folder/images/NN.jpg
bool Near(uint32_t pixel, Rgb colour, int tolerance);
