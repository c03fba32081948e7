// What a screen at rest costs the real program: the program started on an X
// server of its own of the given size, brought to the screen by a player's
// switch (through XTest, as the real program's tests play it), then left
// alone while its CPU time is read.
#pragma once

#include <string>

namespace resting {

// The screens measured, by the names the table gives them.
constexpr const char* Title = "title";
constexpr const char* Board4 = "board 4x4";
constexpr const char* Board10 = "board 10x10";
constexpr const char* Completion = "completion";

// The program's CPU seconds, all its threads, per minute of wall time over
// `seconds` on `screen`; NaN, with `trouble` saying why, when the screen was
// not reached or left.
double CpuPerMinute(const std::string& program, const std::string& screen, int width, int height, double seconds,
                    std::string& trouble);

}  // namespace resting
