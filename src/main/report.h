// The report for a pupil's therapist or teacher (--report): one page that
// shows how each pupil's games went over the weeks, how quickly they press,
// and what pace those presses suggest. It is made from the games.csv in each
// pupil's folder and needs nothing else to be read or printed: no script, no
// font or image from elsewhere.
#pragma once

#include <string>
#include <vector>

// One game, as a line of games.csv keeps it.
struct PlayedGame {
    std::string Started;  // "YYYY-MM-DD HH:MM", local time
    double Day;           // days since 1970-01-01, the time of day as the fraction: where the charts put it
    int Picture;          // 1..10
    int Grid;             // tiles a side
    std::string Scan;     // auto, step, two-switch
    double Pace;          // seconds a menu step lasted
    std::string Result;   // solved, given up, kept
    int Seconds;          // real time played
    int Moves, Presses, Steps, UndoingMoves;
    bool Timed;  // the game had moves by a press, and so the press times below
    int PressMedianMs, PressMeanMs, PressSdMs;
};

// What a games.csv held: its games oldest first, and how many of its lines
// could not be read (the report says so rather than guess at them).
struct GamesRead {
    std::vector<PlayedGame> Games;
    int Skipped = 0;
};
GamesRead ReadGames(const std::string& text);

// The press times of the pupil's recent games taken together: the last
// RecentTimedGames games that have press times, each weighing as many
// presses as it had moves.
constexpr int RecentTimedGames = 10;
struct PressSpread {
    int Games = 0;  // 0: no game had press times
    double MedianMs = 0;  // the middle of those games' own medians
    double MeanMs = 0, SdMs = 0;
    std::vector<const PlayedGame*> From;  // the games it was made from, oldest first
};
PressSpread RecentPressSpread(const std::vector<PlayedGame>& games);

// The pace those press times suggest, in seconds: a step long enough for
// nearly every press, the mean press time and two standard deviations,
// rounded up to the pace's own steps of half a second from 1 to 10.
// 0 when there are no press times.
double SuggestedPace(const PressSpread& spread);

// `text` safe inside HTML, as an element's text or an attribute's value.
std::string HtmlEscaped(const std::string& text);

// A pupil in the report: their name, whether they have a folder at all,
// and their games.
struct PupilGames {
    std::string Name;
    bool HasFolder = false;
    GamesRead Read;
};
// The whole page. `folder` is where the pupils' folders were read from,
// `madeAt` when ("YYYY-MM-DD HH:MM").
std::string ReportPage(const std::vector<PupilGames>& pupils, const std::string& folder, const std::string& madeAt);

// The report file written when --report names none, in the current folder.
extern const char* const DefaultReportFile;
// Writes the report on Profile.Name's games, or on every pupil with a folder
// when there is no name, to `file`, whole or not at all. Returns the exit
// status, 0 or 1, with the line to show in `reply`.
int WriteReport(const std::string& file, std::string& reply);
