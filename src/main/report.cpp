// The report (--report): each pupil's games.csv read back and shown as one
// page that a therapist can read on screen or print on A4. Everything is
// made here as text: the charts are inline SVG, the look inline CSS, so the
// file can be mailed or kept and still shows the same years later.
#include "report.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "media.h"
#include "profile.h"
#include "puzzle.h"

// Turns lines of comma-separated text into checked records, and those records into one HTML string
// that is written in a single call. WriteReport drives it: it picks the pupils, PupilFrom loads
// each file through ReadGames, ReportPage joins the sections, and the result goes to
// WritePlayerFile. ReadGames leaves the games sorted by start time, and the charts, the summary
// and RecentPressSpread depend on that order. PupilSection returns early for a pupil without
// games, so the code after it may call front() and back(). Text fields are checked against fixed
// forms as they are read, which is why they go into the markup unescaped in places, while names
// and the folder pass through HtmlEscaped.
const char* const DefaultReportFile = "scanslide-report.html";

namespace {

// Compared with a file's first line as a whole, so a changed or reordered column here makes that
// line count as unreadable. The order is also the order of the indexes f[0] to f[13] in ReadGame.
const char* const GamesHeader =
    "started,picture,grid,scan,pace,result,seconds,moves,presses,steps,undoing_moves,press_ms_median,"
    "press_ms_mean,press_ms_sd";
constexpr int GamesFields = 14;

// ---- Reading games.csv ----

std::vector<std::string> Fields(const std::string& line) {
    // Splits at each comma and gives quotes no special meaning. Empty fields are kept: "a,,b"
    // gives three, "a," gives two and an empty line gives one, so the count can be held against
    // GamesFields.
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

bool AllDigits(const std::string& text) {
    // Nine digits at most keeps the number within a 32-bit int, so the std::stoi calls that follow
    // cannot throw. Signs, spaces and the empty string are refused as well.
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ReadWhole(const std::string& text, int low, int high, int& value) {
    // With text that is not all digits, `value` is left untouched; with a number out of range it
    // is set although the answer is false. Callers use it after true alone.
    if (!AllDigits(text)) return false;
    value = std::stoi(text);
    return value >= low && value <= high;
}

// Days from 1970-01-01 to a date of the Gregorian calendar.
long DaysFromCivil(int year, int month, int day) {
    // Counts the year from March, so that a leap day falls at the year's end and January and
    // February belong to the year before. 1970-01-01 becomes day 306 of year 1969, in era 4: 4 *
    // 146097 + 135080 - 719468 = 0.
    year -= month <= 2;
    long era = (year >= 0 ? year : year - 399) / 400;
    long yearOfEra = year - era * 400;
    // From March on, the month lengths repeat every five months with 153 days (31, 30, 31, 30,
    // 31), and the whole-number division yields the days before each month. January counts as
    // month 10: (153 * 10 + 2) / 5 = 306.
    long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(long days, int& year, int& month, int& day) {
    // Undoes DaysFromCivil step by step, and both must keep the same offset and March-based year.
    // Day 0 gives era 4, day 135080 of it, year 369 and day 306, which come back as 1 January
    // 1970.
    days += 719468;
    long era = (days >= 0 ? days : days - 146096) / 146097;
    long dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365: one in each 1460 days, less those the
    // century years lack, and with the last day of the 400 years held inside the final year.
    long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    long shifted = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

// "YYYY-MM-DD HH:MM", a real date and time of day.
bool ReadStarted(const std::string& text, double& day) {
    // The length is tested first, so the fixed positions indexed here and cut out below all exist.
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':') return false;
    int year, month, date, hour, minute;
    if (!ReadWhole(text.substr(0, 4), 1970, 9999, year) || !ReadWhole(text.substr(5, 2), 1, 12, month) ||
        !ReadWhole(text.substr(8, 2), 1, 31, date) || !ReadWhole(text.substr(11, 2), 0, 23, hour) ||
        !ReadWhole(text.substr(14, 2), 0, 59, minute))
        return false;
    // DaysFromCivil runs on into the next month for a day that the month lacks, so converting back
    // exposes it: 31 April returns as 1 May, and 1 is not 31.
    long days = DaysFromCivil(year, month, date);
    int y, m, d;
    CivilFromDays(days, y, m, d);
    if (d != date) return false;  // 31 April, 29 February of a common year
    // The time of day becomes the fraction, so 18:00 is 1080 / 1440 = 0.75 of a day and two games
    // on one date stand apart on the chart.
    day = days + (hour * 60 + minute) / 1440.0;
    return true;
}

// A pace as the game writes it: "3", "1.67".
bool ReadPace(const std::string& text, double& pace) {
    // Parsed by hand so that the decimal point is a point in every locale. Without a point, npos
    // makes `whole` the entire text.
    size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    if (!AllDigits(whole) || (point != std::string::npos && (!AllDigits(fraction) || fraction.size() > 3)))
        return false;
    // The fraction is divided by ten to the number of its digits, which keeps leading zeros
    // meaningful: "1.05" is 1 + 5 / 100, "1.5" is 1 + 5 / 10. A bare "2." has already been
    // refused.
    pace = std::stoi(whole) + (fraction.empty() ? 0 : std::stoi(fraction) / std::pow(10.0, fraction.size()));
    return pace >= 1 && pace <= 10;
}

// Compares exactly, case and spaces included.
bool OneOf(const std::string& text, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* word) { return text == word; });
}

// One of the grids the game has, whether offered when the report is made
// or not: a pupil's record keeps the games of every list they were offered.
bool IsGridSize(const std::string& text) {
    // Compares as text, which also refuses a padded number: "03" passes ReadWhole as 3 but equals
    // no grid's own spelling.
    return std::any_of(GridSizes, GridSizes + GridSizeCount,
                       [&](int tiles) { return text == std::to_string(tiles); });
}

bool ReadGame(const std::string& line, PlayedGame& game) {
    // A line must have the exact number of fields, or the indexes below would run past the end or
    // read the wrong column. `game` may be partly filled when the answer is false, so the caller
    // has to drop it.
    std::vector<std::string> f = Fields(line);
    if (f.size() != GamesFields) return false;
    game.Started = f[0];
    game.Scan = f[3];
    game.Result = f[5];
    // Low enough that the sum of two such values, as PressChart makes of mean and standard
    // deviation, still fits an int.
    const int Most = 100000000;
    if (!ReadStarted(f[0], game.Day) || !ReadWhole(f[1], 1, 10, game.Picture) ||
        !ReadWhole(f[2], 2, 10, game.Grid) || !IsGridSize(f[2]) ||
        !OneOf(game.Scan, {"auto", "step", "two-switch"}) || !ReadPace(f[4], game.Pace) ||
        !OneOf(game.Result, {"solved", "given up", "kept"}) || !ReadWhole(f[6], 0, Most, game.Seconds) ||
        !ReadWhole(f[7], 0, Most, game.Moves) || !ReadWhole(f[8], 0, Most, game.Presses) ||
        !ReadWhole(f[9], 0, Most, game.Steps) || !ReadWhole(f[10], 0, Most, game.UndoingMoves))
        return false;
    // The press times are all there or, for a game with no move by a press, none of them.
    game.Timed = !f[11].empty();
    game.PressMedianMs = game.PressMeanMs = game.PressSdMs = 0;
    // An empty median promises that the mean and the deviation are empty too; a line with some of
    // the three missing is refused as a whole.
    if (!game.Timed) return f[12].empty() && f[13].empty();
    return ReadWhole(f[11], 0, Most, game.PressMedianMs) && ReadWhole(f[12], 0, Most, game.PressMeanMs) &&
           ReadWhole(f[13], 0, Most, game.PressSdMs);
}

// ---- Numbers as the page shows them, the same in every locale ----

std::string Fixed(double value, int places) {
    // Works on a whole number of the smallest unit, so no locale can put in a comma. 2.05 to two
    // places is 205, giving "2" and "5", and the padding makes that "2.05".
    long scale = 1;
    for (int k = 0; k < places; k++) scale *= 10;
    long scaled = std::lround(std::fabs(value) * scale);
    // The sign is dropped when the value rounds to nothing: -0.04 to one place reads "0.0", not
    // "-0.0".
    std::string text = (value < 0 && scaled != 0 ? "-" : "") + std::to_string(scaled / scale);
    if (places > 0) {
        std::string fraction = std::to_string(scaled % scale);
        text += "." + std::string(places - fraction.size(), '0') + fraction;
    }
    return text;
}

// A pace as the carer writes it: "3", "2.5", "1.67".
std::string PaceShown(double seconds) {
    // Two places ensure there is a point to stop at when the zeros are stripped: 10 goes from
    // "10.00" to "10." to "10", never to "1".
    std::string text = Fixed(seconds, 2);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

// Minutes are not carried into hours: 125 seconds read "2:05" and 3725 read "62:05".
std::string Clock(int seconds) {
    std::string rest = std::to_string(seconds % 60);
    return std::to_string(seconds / 60) + ":" + (rest.size() < 2 ? "0" : "") + rest;
}

const char* const MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};

// "3 March 2025", or "3 Mar" on a chart's axis.
std::string DateShown(double day, bool shortly) {
    int year, month, date;
    // Floor drops the time of day, so a game at 23:59 still shows its own date.
    CivilFromDays(static_cast<long>(std::floor(day)), year, month, date);
    std::string name = MonthNames[month - 1];
    if (shortly) return std::to_string(date) + " " + name.substr(0, 3);
    return std::to_string(date) + " " + name + " " + std::to_string(year);
}

// Any count but 1 takes the plural, 0 included: "0 games".
std::string Plural(int count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// ---- Charts: inline SVG, 18 cm wide, which is an A4 page within its margins ----

constexpr double ChartWidth = 680, ChartHeight = 230;
// The margins hold what is written outside the plot: value labels on the left, the unit and legend
// above, dates and the caption below. They leave a plot of 608 by 164 units.
constexpr double PlotLeft = 58, PlotRight = 14, PlotTop = 26, PlotBottom = 40;

// Maps values to SVG units. SVG counts y downwards, so Y subtracts from the bottom edge: with y0
// at 0, zero lies at 190 and y1 at 26. Both ranges must have some width, or the division is by
// zero; the charts see to that when they build the axes.
struct Axes {
    double x0, x1, y0, y1;
    double X(double x) const { return PlotLeft + (x - x0) / (x1 - x0) * (ChartWidth - PlotLeft - PlotRight); }
    double Y(double y) const {
        return ChartHeight - PlotBottom - (y - y0) / (y1 - y0) * (ChartHeight - PlotTop - PlotBottom);
    }
};

// A tenth of a unit is fine enough for drawing, and going through Fixed keeps the decimal point
// that SVG needs.
std::string N(double value) {
    return Fixed(value, 1);
}

// A step of 1, 2 or 5 times a power of ten that divides 0..most into at most
// five parts.
double NiceStep(double most) {
    // For 23 the fifth part is 4.6 and the power 1, so the step is 5 and the axis has five parts
    // up to 25. The tiny minimum keeps log10 away from zero when every value is 0.
    double rough = std::max(most, 1e-9) / 5;
    double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double times : {1.0, 2.0, 5.0, 10.0}) {
        if (times * power >= rough) return times * power;
    }
    // Reached when rounding in log10 leaves ten times the power just short of `rough`.
    return 10 * power;
}

// The viewBox carries the drawing units and the height follows from the 18 cm width, 18 * 230 /
// 680 = 6.09 cm, so the chart keeps its proportions.
std::string ChartStart(const std::string& label) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" viewBox=\"0 0 " + N(ChartWidth) + " " +
           N(ChartHeight) + "\" width=\"18cm\" height=\"" + Fixed(18 * ChartHeight / ChartWidth, 2) +
           "cm\" role=\"img\" aria-label=\"" + HtmlEscaped(label) + "\" font-family=\"sans-serif\" font-size=\"11\">\n";
}

// The value axis from 0 with its grid lines, labelled every step; `unit`
// stands above it.
std::string ValueAxis(const Axes& axes, double step, const std::string& unit, int places) {
    std::string svg;
    // Adding a step such as 0.1 again and again gathers rounding error; the thousandth of a step
    // allowed here keeps the topmost line from being lost. The first y is exactly 0, which is how
    // the base line gets its darker colour.
    for (double y = 0; y <= axes.y1 + step / 1000; y += step) {
        svg += "<line x1=\"" + N(PlotLeft) + "\" x2=\"" + N(ChartWidth - PlotRight) + "\" y1=\"" + N(axes.Y(y)) +
               "\" y2=\"" + N(axes.Y(y)) + "\" stroke=\"" + (y == 0 ? "#444" : "#ddd") + "\"/>";
        svg += "<text x=\"" + N(PlotLeft - 6) + "\" y=\"" + N(axes.Y(y) + 4) + "\" text-anchor=\"end\">" +
               Fixed(y, places) + "</text>\n";
    }
    svg += "<text x=\"" + N(PlotLeft - 6) + "\" y=\"" + N(PlotTop - 12) + "\" text-anchor=\"end\">" + unit +
           "</text>\n";
    return svg;
}

// A solved game is a dot; one given up a hollow ring, one kept to carry on a
// hollow square: told apart in black and white too. `title` is what a
// pointer over it shows on screen.
std::string Mark(const std::string& result, double x, double y, const std::string& title) {
    // `shape` has to begin with the element's name and a space, because the closing tag is cut
    // from it below. ReadGame admits three results, so the last branch is "kept".
    std::string shape;
    if (result == "solved") {
        shape = "circle cx=\"" + N(x) + "\" cy=\"" + N(y) + "\" r=\"4\" fill=\"#1d5fa6\"";
    } else if (result == "given up") {
        shape = "circle cx=\"" + N(x) + "\" cy=\"" + N(y) +
                "\" r=\"4\" fill=\"#fff\" stroke=\"#b3261e\" stroke-width=\"1.6\"";
    } else {
        shape = "rect x=\"" + N(x - 3.6) + "\" y=\"" + N(y - 3.6) +
                "\" width=\"7.2\" height=\"7.2\" fill=\"#fff\" stroke=\"#555\" stroke-width=\"1.6\"";
    }
    // The legend passes no title and gets a self-closed element; a chart's mark needs an open one
    // to hold its title, which is escaped here and so must arrive as plain text.
    if (title.empty()) return "<" + shape + "/>";
    return "<" + shape + "><title>" + HtmlEscaped(title) + "</title></" + shape.substr(0, shape.find(' ')) + ">\n";
}

std::string Legend() {
    std::string svg = "<g class=\"legend\">";
    // Three entries, 84 units apart, start at 416, 500 and 584 and end before the plot's right
    // edge.
    double x = ChartWidth - PlotRight - 250;
    for (const char* result : {"solved", "given up", "kept"}) {
        svg += Mark(result, x, PlotTop - 12, "");
        svg += "<text x=\"" + N(x + 8) + "\" y=\"" + N(PlotTop - 8) + "\">" + result + "</text>";
        x += 84;
    }
    return svg + "</g>\n";
}

// Each game at the day it was played, its value upwards; the weeks marked
// at their Mondays.
std::string OverTheWeeks(const std::vector<PlayedGame>& games, double (*value)(const PlayedGame&),
                         const std::string& unit, const std::string& label, std::string (*says)(const PlayedGame&)) {
    // Needs at least one game, and the oldest first. The extra day gives a game played on the last
    // evening its place inside the plot.
    double first = std::floor(games.front().Day), last = std::floor(games.back().Day) + 1;
    // A pupil with a single day of games still gets an axis a week wide, which always holds a
    // Monday to mark.
    if (last - first < 7) last = first + 7;
    double most = 0;
    for (const PlayedGame& game : games) most = std::max(most, value(game));
    double step = NiceStep(most);
    // The top is the first whole step at or above the largest value: 23 with step 5 ends at 25.
    // When all values are 0 it is one step, so the axis keeps a height.
    Axes axes{first, last, 0, std::max(step, std::ceil(most / step) * step)};
    std::string svg = ChartStart(label) + ValueAxis(axes, step, unit, step < 1 ? 1 : 0);
    // Weeks begin on Mondays (1970-01-01 was a Thursday); at most about ten marked.
    int weeks = std::max(1, static_cast<int>(std::ceil((last - first) / 7 / 10)));
    // Day 4 was the first Monday, and (4 + 3) % 7 is 0. Days are never negative here, as
    // ReadStarted takes no year before 1970.
    long monday = static_cast<long>(first);
    while ((monday + 3) % 7 != 0) monday++;
    // The spacing grows with the span so that the dates do not run together: 100 days give 100 / 7
    // / 10 = 1.4, rounded up to a mark every second Monday.
    for (long day = monday; day <= last; day += 7L * weeks) {
        double x = axes.X(day);
        svg += "<line x1=\"" + N(x) + "\" x2=\"" + N(x) + "\" y1=\"" + N(axes.Y(0)) + "\" y2=\"" + N(axes.Y(0) + 5) +
               "\" stroke=\"#444\"/><text x=\"" + N(x) + "\" y=\"" + N(axes.Y(0) + 18) + "\" text-anchor=\"middle\">" +
               DateShown(day, true) + "</text>\n";
    }
    svg += "<text x=\"" + N(ChartWidth - PlotRight) + "\" y=\"" + N(ChartHeight - 4) +
           "\" text-anchor=\"end\">date played (marks at Mondays)</text>\n";
    svg += Legend();
    // SVG paints in the order written, so the marks come last to lie over the grid lines.
    for (const PlayedGame& game : games)
        svg += Mark(game.Result, axes.X(game.Day), axes.Y(value(game)), game.Started + ": " + says(game) + ", " + game.Result);
    return svg + "</svg>\n";
}

// MinutesOf and MovesOf are handed to OverTheWeeks to place a mark, TimeSaid and MovesSaid to word
// its title; each pair must speak of the same field.
double MinutesOf(const PlayedGame& game) {
    return game.Seconds / 60.0;
}
double MovesOf(const PlayedGame& game) {
    return game.Moves;
}
std::string TimeSaid(const PlayedGame& game) {
    return Clock(game.Seconds);
}
std::string MovesSaid(const PlayedGame& game) {
    return Plural(game.Moves, "move", "moves");
}

// The recent games' press times side by side: a bar from the mean less one
// standard deviation to the mean plus one, a dot at the mean, a dash at the
// median; the pace suggested as a dashed line across.
std::string PressChart(const PressSpread& spread, double pace) {
    // Starts from the suggested pace so that its dashed line stays inside the plot even when all
    // the presses were quicker.
    double most = pace * 1000;
    for (const PlayedGame* game : spread.From)
        most = std::max({most, double(game->PressMeanMs + game->PressSdMs), double(game->PressMedianMs)});
    double step = NiceStep(most / 1000);
    int count = static_cast<int>(spread.From.size());
    // Game k stands at k, with half a place free at either side, so a single game sits in the
    // middle. An empty spread would give an axis without width; PressTimes returns before that.
    Axes axes{-0.5, count - 0.5, 0, std::max(step, std::ceil(most / 1000 / step) * step)};
    std::string svg = ChartStart("Press times of the last " + Plural(count, "game", "games")) +
                      ValueAxis(axes, step, "seconds", step < 1 ? 1 : 0);
    for (int k = 0; k < count; k++) {
        const PlayedGame& game = *spread.From[k];
        double x = axes.X(k), mean = game.PressMeanMs / 1000.0, sd = game.PressSdMs / 1000.0;
        // Built as markup, since HtmlEscaped would spoil the plus-minus entity. `Started` can go
        // in as it is: ReadStarted let through digits, dashes, a space and a colon.
        std::string title = "<title>" + game.Started + ": median " + Fixed(game.PressMedianMs / 1000.0, 2) +
                            " s, mean " + Fixed(mean, 2) + " s &#177; " + Fixed(sd, 2) + " s</title>";
        // A deviation larger than the mean would take the bar below the axis, so it stops at 0:
        // mean 0.4 s and deviation 0.6 s draw from 0 to 1.0.
        svg += "<g>" + title + "<line x1=\"" + N(x) + "\" x2=\"" + N(x) + "\" y1=\"" + N(axes.Y(std::max(0.0, mean - sd))) +
               "\" y2=\"" + N(axes.Y(mean + sd)) + "\" stroke=\"#1d5fa6\" stroke-width=\"3\"/>";
        svg += "<circle cx=\"" + N(x) + "\" cy=\"" + N(axes.Y(mean)) + "\" r=\"4.5\" fill=\"#1d5fa6\"/>";
        svg += "<line x1=\"" + N(x - 10) + "\" x2=\"" + N(x + 10) + "\" y1=\"" + N(axes.Y(game.PressMedianMs / 1000.0)) +
               "\" y2=\"" + N(axes.Y(game.PressMedianMs / 1000.0)) + "\" stroke=\"#111\" stroke-width=\"2\"/></g>";
        svg += "<text x=\"" + N(x) + "\" y=\"" + N(axes.Y(0) + 18) + "\" text-anchor=\"middle\">" +
               DateShown(game.Day, true) + "</text>\n";
    }
    double y = axes.Y(pace);
    svg += "<line x1=\"" + N(PlotLeft) + "\" x2=\"" + N(ChartWidth - PlotRight) + "\" y1=\"" + N(y) + "\" y2=\"" +
           N(y) + "\" stroke=\"#b3261e\" stroke-dasharray=\"6 4\" stroke-width=\"1.5\"/>";
    svg += "<text x=\"" + N(ChartWidth - PlotRight) + "\" y=\"" + N(y - 5) + "\" text-anchor=\"end\" fill=\"#b3261e\">"
           "pace suggested: " + PaceShown(pace) + " s</text>\n";
    svg += "<text x=\"" + N(ChartWidth - PlotRight) + "\" y=\"" + N(ChartHeight - 4) +
           "\" text-anchor=\"end\">bar: mean &#177; standard deviation; dot: mean; dash: median</text>\n";
    return svg + "</svg>\n";
}

// ---- The page ----

const char* const PageStyle = R"(
@page { size: A4 portrait; margin: 15mm; }
body { font-family: sans-serif; font-size: 11pt; line-height: 1.4; color: #111; max-width: 18cm; margin: 1cm auto; }
@media print { body { margin: 0; max-width: none; } }
h1 { font-size: 18pt; margin: 0 0 0.2em; }
h2 { font-size: 16pt; margin: 0.6em 0 0.2em; border-bottom: 2px solid #1d5fa6; }
h3 { font-size: 12pt; margin: 1em 0 0.2em; }
.made { color: #444; }
.pupil + .pupil { break-before: page; page-break-before: always; }
svg.chart { display: block; max-width: 100%; height: auto; break-inside: avoid; page-break-inside: avoid; }
.pace { font-size: 12pt; font-weight: bold; }
table.games { border-collapse: collapse; width: 100%; font-size: 9pt; }
table.games th, table.games td { padding: 2px 5px; border-bottom: 1px solid #ccc; text-align: right; }
table.games th { border-bottom: 1.5px solid #444; }
table.games .words { text-align: left; }
table.games thead { display: table-header-group; }
table.games tr { break-inside: avoid; page-break-inside: avoid; }
)";

// `text` is taken as finished HTML, as some callers pass tags and entities; names must be escaped
// before they come here.
std::string Paragraph(const std::string& text, const std::string& kind = "") {
    return (kind.empty() ? "<p>" : "<p class=\"" + kind + "\">") + text + "</p>\n";
}

std::string GamesSummary(const PupilGames& pupil) {
    const std::vector<PlayedGame>& games = pupil.Read.Games;
    int solved = 0, givenUp = 0, kept = 0;
    for (const PlayedGame& game : games) {
        // Each comparison adds 1 or 0, and as a game has one of these three results the counts add
        // up to the total.
        solved += game.Result == "solved";
        givenUp += game.Result == "given up";
        kept += game.Result == "kept";
    }
    return Paragraph(Plural(static_cast<int>(games.size()), "game", "games") + " from " +
                     DateShown(games.front().Day, false) + " to " + DateShown(games.back().Day, false) + ": " +
                     std::to_string(solved) + " solved, " + std::to_string(givenUp) + " given up, " +
                     std::to_string(kept) + " kept to carry on.");
}

// The pace the press times suggest and the one the pupil played at, said
// as the therapist would say it.
std::string PaceAdvice(const PressSpread& spread) {
    double pace = SuggestedPace(spread);
    std::vector<double> used;
    for (const PlayedGame* game : spread.From) {
        // Keeps each pace once, in the order first played. Comparing doubles exactly works because
        // equal text was read to equal values.
        if (std::find(used.begin(), used.end(), game->Pace) == used.end()) used.push_back(game->Pace);
    }
    std::string usedSaid;
    for (size_t k = 0; k < used.size(); k++) {
        // Commas between the paces and "and" before the last: "2, 2.5 and 3".
        if (k > 0) usedSaid += k + 1 == used.size() ? " and " : ", ";
        usedSaid += PaceShown(used[k]);
    }
    std::string text = "The press times suggest a pace of about " + PaceShown(pace) + " seconds; the " +
                       (used.size() == 1 ? "pace used was " : "paces used were ") + usedSaid + ".";
    // The same sum as in SuggestedPace, before its rounding and limits, and the two must stay
    // alike. A mean of 7000 ms and a deviation of 2000 ask for 11 seconds, while the pace given is
    // 10.
    double wanted = (spread.MeanMs + 2 * spread.SdMs) / 1000;
    if (wanted > 10) text += " That is the longest pace the game has; the press times alone would ask for " +
                             Fixed(wanted, 1) + " seconds.";
    return Paragraph(text, "pace");
}

std::string PressTimes(const PressSpread& spread) {
    std::string html = "<h3>Press times</h3>\n";
    // Guards everything below: front() and back() on an empty list, and the chart's axis.
    if (spread.Games == 0)
        return html + Paragraph("None of these games had a move by a press, so there are no press times, "
                                "and no pace to suggest from them.");
    html += Paragraph("Over the last " + Plural(spread.Games, "game", "games") + " with press times (" +
                      DateShown(spread.From.front()->Day, false) + " to " + DateShown(spread.From.back()->Day, false) +
                      "): median <b>" + Fixed(spread.MedianMs / 1000, 2) + "&nbsp;s</b>, mean <b>" +
                      Fixed(spread.MeanMs / 1000, 2) + "&nbsp;s &#177; " + Fixed(spread.SdMs / 1000, 2) +
                      "&nbsp;s</b> (one standard deviation).");
    html += PressChart(spread, SuggestedPace(spread));
    html += PaceAdvice(spread);
    // These words describe the arithmetic of SuggestedPace, so a change to its step or limits has
    // to be made here too.
    html += Paragraph("A pace as long as the mean press time and two standard deviations leaves time for nearly "
                      "every press (the &#8220;.65 rule&#8221;: Simpson, Koester and LoPresti, RESNA 2006). It is "
                      "rounded up to the game's steps of half a second, from 1 to 10 seconds.",
                      "why");
    return html;
}

// Nothing is escaped, because the text columns hold a checked date or one of the fixed words
// ReadGame accepts.
std::string GamesTable(const std::vector<PlayedGame>& games) {
    std::string html =
        "<table class=\"games\">\n<thead><tr><th class=\"words\">Date</th><th>Picture</th><th>Grid</th>"
        "<th class=\"words\">Style</th><th>Pace</th><th class=\"words\">Result</th><th>Time</th><th>Moves</th>"
        "<th>Presses</th></tr></thead>\n<tbody>\n";
    for (const PlayedGame& game : games) {
        std::string grid = std::to_string(game.Grid);
        html += "<tr><td class=\"words\">" + game.Started + "</td><td>" + std::to_string(game.Picture) +
                "</td><td>" + grid + " &#215; " + grid + "</td><td class=\"words\">" + game.Scan + "</td><td>" +
                PaceShown(game.Pace) + "</td><td class=\"words\">" + game.Result + "</td><td>" +
                Clock(game.Seconds) + "</td><td>" + std::to_string(game.Moves) + "</td><td>" +
                std::to_string(game.Presses) + "</td></tr>\n";
    }
    return html + "</tbody>\n</table>\n";
}

std::string PupilSection(const PupilGames& pupil) {
    std::string name = HtmlEscaped(pupil.Name);
    std::string html = "<section class=\"pupil\">\n<h2>" + name + "</h2>\n";
    // Said before the test for no games, so a file in which no line could be read does not pass
    // for an empty one without a word.
    if (pupil.Read.Skipped > 0)
        html += Paragraph(Plural(pupil.Read.Skipped, "line", "lines") + " of games.csv could not be read and " +
                              (pupil.Read.Skipped == 1 ? "is" : "are") + " left out.",
                          "skipped");
    const std::vector<PlayedGame>& games = pupil.Read.Games;
    // The summary and both charts take the first and last game without asking, so an empty list
    // has to leave here.
    if (games.empty()) {
        html += Paragraph(pupil.HasFolder ? name + " has no games yet."
                                          : name + " has no folder of their own yet, and so no games.",
                          "no-games");
        return html + "</section>\n";
    }
    html += GamesSummary(pupil);
    html += "<h3>Time per game</h3>\n" + OverTheWeeks(games, MinutesOf, "minutes", "Minutes per game", TimeSaid);
    html += "<h3>Moves per game</h3>\n" + OverTheWeeks(games, MovesOf, "moves", "Moves per game", MovesSaid);
    // The spread points into `games`, which belongs to `pupil` and so outlives the call.
    html += PressTimes(RecentPressSpread(games));
    html += "<h3>The games</h3>\n" + GamesTable(games);
    return html + "</section>\n";
}

// Names in the order a reader looks them up: letters the same whatever
// their case, then byte by byte.
bool ComesFirst(const std::string& a, const std::string& b) {
    // Folds A to Z alone and leaves other bytes, such as those of accented letters in UTF-8, as
    // they are, so the order does not hang on the locale.
    auto lower = [](std::string text) {
        for (char& c : text) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        return text;
    };
    std::string la = lower(a), lb = lower(b);
    // The second comparison settles names that differ in case alone, "Anna" before "anna", so that
    // two different names never count as equal in the sort.
    return la != lb ? la < lb : a < b;
}

PupilGames PupilFrom(const std::string& players, const std::string& name, bool hasFolder) {
    PupilGames pupil;
    pupil.Name = name;
    pupil.HasFolder = hasFolder;
    std::string text;
    // A file that cannot be read adds no games and is not reported as an error; the pupil still
    // gets a section.
    if (hasFolder && ReadPlayerFile(players + "/" + name + "/games.csv", text)) pupil.Read = ReadGames(text);
    return pupil;
}

}  // namespace

GamesRead ReadGames(const std::string& text) {
    GamesRead read;
    size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        // The last line may lack its newline: `end` becomes the text's size, `start` goes one past
        // it, and the loop stops.
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Lines saved with Windows endings still carry the carriage return, which would otherwise
        // spoil the header's comparison and the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A byte order mark, which some editors put at the start of a file, has to go before the
        // header is compared, or that line would count as skipped.
        if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        bool header = first && line == GamesHeader;
        first = false;
        if (header || line.empty()) continue;
        // A new zeroed record for each line, so nothing from a refused line reaches the next.
        PlayedGame game{};
        if (ReadGame(line, game)) read.Games.push_back(game);
        else read.Skipped++;
    }
    // The fixed width of "YYYY-MM-DD HH:MM" makes text order the order of time. The sort is
    // stable, so games begun in the same minute stay as they stood in the file.
    std::stable_sort(read.Games.begin(), read.Games.end(),
                     [](const PlayedGame& a, const PlayedGame& b) { return a.Started < b.Started; });
    return read;
}

// Each game gives its own median, mean and standard deviation; taken
// together as if all their presses were one list, a game of many moves
// counts for more than one of a few.
PressSpread RecentPressSpread(const std::vector<PlayedGame>& games) {
    PressSpread spread;
    // Walks back from the newest game, and games without press times are passed over without using
    // up a place among the recent ones.
    for (auto game = games.rbegin(); game != games.rend() && spread.Games < RecentTimedGames; ++game) {
        if (!game->Timed) continue;
        // Inserting at the front turns the backward walk into oldest first. The pointers lead into
        // the caller's vector, which must neither change nor go away while the spread is in use.
        spread.From.insert(spread.From.begin(), &*game);
        spread.Games++;
    }
    if (spread.Games == 0) return spread;
    double presses = 0, sum = 0;
    std::vector<double> medians;
    for (const PlayedGame* game : spread.From) {
        // The number of moves stands for the number of presses behind the game's mean. At least 1
        // keeps the total above zero for a timed game that records no moves.
        double n = std::max(1, game->Moves);
        presses += n;
        sum += n * game->PressMeanMs;
        medians.push_back(game->PressMedianMs);
    }
    // Weighted by moves: 10 moves at a mean of 1000 ms and 30 at 2000 give 70000 / 40 = 1750 ms.
    spread.MeanMs = sum / presses;
    double squares = 0;
    for (const PlayedGame* game : spread.From) {
        double n = std::max(1, game->Moves), apart = game->PressMeanMs - spread.MeanMs;
        // Adds the spread inside each game to the distance of its mean from the common one. With
        // deviations of 100 and 200 ms in that example the sum is 8750000, and divided by 39 its
        // root is about 474 ms.
        squares += (n - 1) * game->PressSdMs * game->PressSdMs + n * apart * apart;
    }
    // A single press leaves nothing to divide by, so the one game's own figure is used.
    spread.SdMs = presses > 1 ? std::sqrt(squares / (presses - 1)) : spread.From.front()->PressSdMs;
    std::sort(medians.begin(), medians.end());
    size_t half = medians.size() / 2;
    // The middle one of the games' medians, each counting once whatever its moves; of an even
    // number, the mean of the middle two, so 800, 1000, 1200 and 1400 give 1100.
    spread.MedianMs = medians.size() % 2 ? medians[half] : (medians[half - 1] + medians[half]) / 2;
    return spread;
}

double SuggestedPace(const PressSpread& spread) {
    // 0 lies outside the game's range and stands for no suggestion.
    if (spread.Games == 0) return 0;
    // In half seconds, rounded up; a hair's breadth over a step is that step.
    double halves = std::ceil((spread.MeanMs + 2 * spread.SdMs) / 500 - 1e-6);
    // Back from half seconds to seconds, then held to the range ReadPace accepts: 1750 + 2 * 474 =
    // 2698 ms is 5.4 halves, rounded up to 6, a pace of 3 seconds.
    return std::clamp(halves / 2, 1.0, 10.0);
}

// Goes through the text once, so the ampersands it writes are not escaped again; calling it twice
// on a text would do that. With both kinds of quote replaced, the result fits inside an attribute
// as well as between tags.
std::string HtmlEscaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// One pupil in the list puts that name in the heading, whether chosen by a profile or the only one
// in the folder.
std::string ReportPage(const std::vector<PupilGames>& pupils, const std::string& folder, const std::string& madeAt) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>ScanSlide: the pupils' games</title>\n<style>" +
                       std::string(PageStyle) + "</style>\n</head>\n<body>\n<header>\n<h1>ScanSlide: " +
                       (pupils.size() == 1 ? HtmlEscaped(pupils.front().Name) + "'s games" : "the pupils' games") +
                       "</h1>\n" +
                       Paragraph("Made on " + madeAt + " from the folder <code>" + HtmlEscaped(folder) + "</code>.",
                                 "made") +
                       "</header>\n";
    if (pupils.empty()) html += Paragraph("No pupil has a folder there yet.", "no-pupils");
    for (const PupilGames& pupil : pupils) html += PupilSection(pupil);
    return html + "</body>\n</html>\n";
}

int WriteReport(const std::string& file, std::string& reply) {
    std::string players = PupilsFolder();
    std::vector<std::string> names = players.empty() ? std::vector<std::string>() : NamesInFolder(players, true);
    std::vector<PupilGames> pupils;
    std::string from = players;
    // With a profile chosen the report is on that pupil alone, who is listed even without a folder
    // so that the page can say so.
    if (!Profile.Name.empty()) {
        bool hasFolder = std::find(names.begin(), names.end(), Profile.Name) != names.end();
        pupils.push_back(PupilFrom(players, Profile.Name, hasFolder));
        from = ProfileFolder();
    } else {
        // A folder whose name could not be a pupil's was not made by the game.
        names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& n) { return !IsPlainPlayerName(n); }),
                    names.end());
        std::sort(names.begin(), names.end(), ComesFirst);
        for (const std::string& name : names) pupils.push_back(PupilFrom(players, name, true));
    }
    // An empty file name fails before the page is made. Otherwise the whole page is built in
    // memory first, and a failed write ends in the same reply and status 1.
    if (file.empty() || !WritePlayerFile(file, ReportPage(pupils, from.empty() ? "(none on this system)" : from, LocalDateTime()))) {
        reply = "scanslide: cannot write the report to " + file + "\n";
        return 1;
    }
    reply = "Wrote the report on " + Plural(static_cast<int>(pupils.size()), "pupil", "pupils") + " to " + file + "\n";
    return 0;
}
