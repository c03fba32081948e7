// The game's screens told apart in a frame read off the real screen (see
// FrameOf), by what stays still on each: the splash screens by their
// artwork, the title by where its logo stands, the options by their tinted
// background, the board by its one black cell, the message by its lone line
// of text. How the pictures move is left alone: a busy machine makes that
// unreliable, and a frame caught mid-fade matches none of them.
#pragma once

#include <string>

#include "frames.h"

namespace real {

// The whole splash, as its artwork has it, above the line where the prompt
// comes and goes.
bool ShowsFirstSplash(const Capture& frame);
bool ShowsSecondSplash(const Capture& frame);
// Either splash with its prompt under it: a key counts from now on.
bool ShowsSplashPrompt(const Capture& frame);
// The title: the logo in place at the top left, reaching the left edge and
// ending well before the right one. The first splash has the logo centred
// (nothing at the left, tiles at the right), the second only text, and the
// message no logo at all.
bool ShowsTitle(const Capture& frame);
// Which of the title's entries is lit, in full white where the others are
// faint: 0 play, 1 options, 2 quit; -1 when none is, or no title shows.
int LitTitleEntry(const Capture& frame);
// The options: between the two rows of pictures and the grid sizes runs a
// band of background tinted green and blue, without any red.
bool ShowsOptions(const Capture& frame);
// Cells of an n x n board whose middle is black: the gap. A photograph's
// tiles are never that dark, and a fade to black darkens all of them at once.
int BlackCells(const Capture& frame, int n);
// A board of the first grid, 4 x 4: its one gap, and a tile's number in the
// middle of every other cell.
bool ShowsBoard(const Capture& frame);
// The same for an n x n board (--grid, or a kept game of another grid).
bool ShowsBoardOf(const Capture& frame, int n);
// Its gap's cell (column + n * row), or -1 where no n x n board shows.
int GapCell(const Capture& frame, int n = 4);
// Halfway through the wipe from the title the board's lower rows already show
// its gap: the board has settled when two frames a moment apart show it with
// the gap in the same cell and differ in under a tenth of their pixels (the
// wipe moves the title 24 pixels a frame, the shuffle moves the gap).
bool SettledBoard(const Capture& before, const Capture& after, int n = 4);
// The message shown on the game's own screen: white text about the middle,
// all black above and below it.
bool ShowsMessage(const Capture& frame);

// What the frame shows, in words, for a failed test's report: the screens
// it passes for, the lit entry and the board's gap, or that it is none.
std::string Describe(const Capture& frame);

// Share (0 to 1) of the pixels in [x0, x1) x [y0, y1) where a and b differ
// by more than `tolerance` in some channel.
double ShareDiffering(const Capture& a, const Capture& b, int tolerance, int x0 = 0, int y0 = 0,
                      int x1 = FrameWidth, int y1 = FrameHeight);
// Root mean square difference (0 to 1) of the channels over the area.
double Rmse(const Capture& a, const Capture& b, int x0, int y0, int x1, int y1);

// The title's preview (the chosen picture, 1.5 times 160 x 120 about (460,
// 290)) set against each of the ten pictures in `imagesFolder`: the number
// (1 to 10) of the closest, if it is close and much closer than any other,
// else 0. `closeness` says how close each came.
int PreviewPicture(const Capture& frame, const std::string& imagesFolder, std::string& closeness);

}  // namespace real
