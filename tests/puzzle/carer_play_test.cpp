// The board as a carer set it up: the arrow's pace in clock ticks, the scan
// restarted after a press, presses too soon after a release ignored, and
// the bold cues drawn on the board.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "carer_options.h"
#include "puzzle.h"
#include "puzzle_fixture.h"

namespace {

const int Space = 32;
const int Escape = 27;

class CarerPlay : public PuzzleTest {
protected:
    void TearDown() override {
        PuzzleTest::TearDown();
        UseCommandLine({});
    }
    int StartPlay() {
        StartClock();
        return harness::PresentedFrames();
    }
    // The rates each clock tick was set to, in order, from `from` on.
    std::vector<double> TickRates(int from) {
        std::vector<double> rates;
        for (const harness::SoundEvent& event : harness::SoundEvents()) {
            if (event.kind == harness::SoundEvent::Rate && event.frame >= from &&
                event.sound.find("tick.ogg") != std::string::npos)
                rates.push_back(event.rate);
        }
        return rates;
    }
    int Moves(int from) {
        int moves = 0;
        for (const harness::SoundEvent& event : harness::SoundEvents()) {
            if (event.kind == harness::SoundEvent::Play && event.frame >= from &&
                event.sound.find("move.ogg") != std::string::npos)
                moves++;
        }
        return moves;
    }
};

// Ticks that leave the arrow are set to 0.8; a tick that turns it is then
// set back to 1.0. The clock itself keeps counting real seconds.
std::vector<double> RatesTurningEvery(int ticksPerTurn, int ticks) {
    std::vector<double> rates;
    for (int tick = 1; tick <= ticks; tick++) {
        rates.push_back(0.8);
        if (tick % ticksPerTurn == 0) rates.push_back(1.0);
    }
    return rates;
}

// The arrow turns every SECONDS ticks, rounded; with the gap on the left
// edge (left closed), starting up, it shows up, right, down, up, ... and
// each direction is seen for that many ticks.
TEST_F(CarerPlay, ArrowTurnsEveryPaceTicks) {
    struct Row {
        const char* option;
        int ticksPerTurn;
    };
    const Row table[] = {{"--pace=3", 3}, {"--pace=1", 1}, {"--pace=2.5", 3}, {"--pace=1.5", 2}, {"--pace=4", 4}};
    for (const Row& row : table) {
        UseCommandLine({row.option});
        NewGame(0);
        Slide({0, 0, 0, 1});  // the gap at (0, 2)
        Game.Direction = 1;
        int start = StartPlay();
        const int ticks = 9;
        harness::TapAt(start + ticks * 61 + 30, Escape);
        std::vector<int> shown;
        onFrame = [&](int frame) {
            for (const harness::SoundEvent& event : harness::SoundEvents()) {
                if (event.kind == harness::SoundEvent::Play && event.frame == frame &&
                    event.sound.find("tick.ogg") != std::string::npos)
                    shown.push_back(Game.Direction);
            }
        };
        PlayLoop();
        onFrame = nullptr;
        std::vector<int> expected;
        const int turns[] = {1, 2, 3};  // left is closed, so up follows down
        for (int tick = 1; tick <= ticks; tick++) expected.push_back(turns[(tick / row.ticksPerTurn) % 3]);
        EXPECT_EQ(shown, expected) << row.option;
        EXPECT_EQ(TickRates(start), RatesTurningEvery(row.ticksPerTurn, ticks)) << row.option;
        EXPECT_EQ(Clock.TimeText, "00h 00m 09s") << row.option;
    }
}

// A move just before the arrow would turn: left alone the arrow turns at the
// next even tick, a few frames after the move; restarted, it stays a whole
// two seconds, and turns every second tick again from there.
TEST_F(CarerPlay, AfterAMoveTheArrowGetsAFullStepWhenRestarted) {
    for (bool restart : {false, true}) {
        UseCommandLine(restart ? std::vector<std::string>{"--restart-scan"} : std::vector<std::string>{});
        NewNearlySolvedGame();
        Game.Direction = 1;  // up, at the tile in (2, 2)
        int start = StartPlay();
        harness::TapAt(start + 110, Space, 1);  // the second tick comes about frame 122
        harness::TapAt(start + 6 * 61 + 20, Escape);
        PlayLoop();
        std::vector<double> expected = restart ? std::vector<double>{0.8, 0.8, 0.8, 0.8, 1.0, 0.8, 0.8, 1.0}
                                               : RatesTurningEvery(2, 6);
        EXPECT_EQ(TickRates(start), expected) << (restart ? "restarted" : "left alone");
        EXPECT_EQ(Moves(start), 1);
    }
}

// A double tap 10 frames apart is one move when presses within 300 ms of a
// release are ignored, and two without.
TEST_F(CarerPlay, DoubleTapIsOneMoveWhenRepeatsAreIgnored) {
    struct Row {
        std::vector<std::string> options;
        int moves;
    };
    const Row table[] = {{{}, 2}, {{"--ignore-repeat=300"}, 1}, {{"--ignore-repeat=100"}, 2}};
    for (const Row& row : table) {
        UseCommandLine(row.options);
        NewNearlySolvedGame();
        int start = StartPlay();
        harness::TapAt(start + 5, Space, 2);
        harness::TapAt(start + 5 + 2 + 10, Space, 2);
        harness::TapAt(start + 40, Escape);
        PlayLoop();
        EXPECT_EQ(Moves(start), row.moves) << row.options.size();
        EXPECT_EQ(Game.GapX, 3 - 1 - row.moves);
    }
}

// ---- Bold cues ----------------------------------------------------------------

bool Yellow(uint32_t pixel) {
    return Red(pixel) == 255 && std::abs(Green(pixel) - 230) <= 1 && Blue(pixel) == 0;
}

// WCAG's relative luminance and contrast ratio.
double Luminance(uint32_t pixel) {
    auto channel = [](int value) {
        double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(Red(pixel)) + 0.7152 * channel(Green(pixel)) + 0.0722 * channel(Blue(pixel));
}

double Contrast(uint32_t a, uint32_t b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The weakest contrast between the number of the tile in (column, row) and
// the pixels round it within `margin`: every pixel of the number against
// every pixel beside it that is neither number nor its shadow.
double NumberContrast(const Capture& shot, int column, int row, int margin) {
    int tile = Game.Board[column][row];
    std::string text = std::to_string(tile + 1);
    int cx = column * Game.TileWidth + Game.TileWidth / 2, cy = row * Game.TileHeight + Game.TileHeight / 2;
    int left = cx - StringWidth(text.c_str());
    std::vector<char> number = TextMask(text, left, cy - 14);
    std::vector<char> shadow = TextMask(text, left + 2, cy - 12);
    double darkestNumber = 1, lightestAround = 0;
    uint32_t numberPixel = 0, aroundPixel = 0;
    for (int y = cy - 14 - margin; y < cy + 18 + margin; y++) {
        for (int x = left - margin; x < 2 * cx - left + margin; x++) {
            uint32_t pixel = shot.At(x, y);
            size_t i = y * 640 + x;
            if (number[i]) {
                if (Luminance(pixel) <= darkestNumber) darkestNumber = Luminance(pixel), numberPixel = pixel;
            } else if (!shadow[i]) {
                if (Luminance(pixel) >= lightestAround) lightestAround = Luminance(pixel), aroundPixel = pixel;
            }
        }
    }
    return Contrast(numberPixel, aroundPixel);
}

// Everything drawn per cell for bold cues, on a 4 x 4 board with the gap at
// (2, 3) and the tile from there in (3, 3), away from home; the arrow points
// left at the tile in (1, 3).
TEST_F(CarerPlay, BoldCuesOutlineTheTileToMoveMarkHomeTilesAndBadgeNumbers) {
    for (bool bold : {false, true}) {
        harness::Options options;
        options.recordDraws = true;
        Restart(options);
        if (bold) UseCommandLine({"--bold-cues"});
        NewNearlySolvedGame();
        int start = StartPlay();
        CaptureFrames({start + 1});
        harness::TapAt(start + 3, Escape);
        PlayLoop();
        ASSERT_TRUE(shots.count(start + 1));
        const Capture& shot = shots[start + 1];
        std::string what = bold ? "bold" : "plain";

        // The outline of the cell (1, 3), x 160 to 320, y 360 to 480: bands
        // of 5 black, 10 yellow, 5 black pixels from its edge inwards.
        EXPECT_EQ(shot.At(162, 420) == 0, bold) << what;
        EXPECT_EQ(Yellow(shot.At(170, 420)), bold) << what;
        EXPECT_EQ(shot.At(177, 420) == 0, bold) << what;
        EXPECT_EQ(Yellow(shot.At(240, 370)), bold) << what;
        EXPECT_EQ(Yellow(shot.At(240, 470)), bold) << what;
        EXPECT_EQ(Yellow(shot.At(170, 470)), bold) << what;  // the arrow covers the right edge
        EXPECT_FALSE(Yellow(shot.At(10, 420))) << what << ": only the tile that would move";

        // The arrow: opaque with bold cues, 100 pixels high (five sixths of
        // the tile) instead of half the tile's 120.
        int arrows = 0;
        for (const harness::DrawCall& call : harness::DrawCalls()) {
            if (call.frame != start + 1 || call.source.find("arrow-") == std::string::npos) continue;
            arrows++;
            EXPECT_EQ(call.alpha, bold ? 1.0 : 0.5) << what;
            EXPECT_DOUBLE_EQ(call.scaleX, bold ? 100.0 / 120 : 0.5) << what;
        }
        EXPECT_EQ(arrows, 1) << what;

        // The tick: a black square of 30 x 30 with green strokes, 20 pixels
        // in from the tile's top-left corner, just inside where the outline
        // runs, on home tiles only; the outlined tile in (1, 3) is home too.
        auto greenInCorner = [&](int column, int row) {
            int count = 0;
            for (int y = 20; y < 50; y++) {
                for (int x = 20; x < 50; x++) {
                    uint32_t pixel = shot.At(column * 160 + x, row * 120 + y);
                    count += pixel == 0x00FF00;
                }
            }
            return count;
        };
        EXPECT_EQ(shot.At(21, 21) == 0, bold) << what;
        EXPECT_EQ(greenInCorner(0, 0) > 40, bold) << what;
        EXPECT_EQ(greenInCorner(1, 2) > 40, bold) << what;
        EXPECT_EQ(greenInCorner(1, 3) > 40, bold) << what << ": inside the outline";
        EXPECT_EQ(greenInCorner(3, 3), 0) << what << ": the tile in (3, 3) is away from home";

        // The numbers on their badges: red away from home and green at home
        // both read at 4.5 to 1 or better against everything round them.
        if (bold) {
            EXPECT_GE(NumberContrast(shot, 3, 3, 2), 4.5) << "red";
            EXPECT_GE(NumberContrast(shot, 0, 0, 2), 4.5) << "green";
            EXPECT_GE(NumberContrast(shot, 3, 0, 2), 4.5) << "green on the reddest part of the picture";
        } else {
            // On the picture itself the red number sits on a reddish part.
            EXPECT_LT(NumberContrast(shot, 3, 3, 2), 4.5) << "red without a badge";
        }
    }
}

// With --accept a touch let go before its time is nothing at all, and a
// press counts from the moment it has been held that long: 200 ms is 12
// frames at 60 a second.
TEST_F(CarerPlay, AcceptIgnoresTouchesShorterThanItsTime) {
    struct Row {
        const char* option;
        int held;  // frames the switch is down
        bool moves;
    };
    const Row table[] = {
        {"--accept=0", 1, true},     {"--accept=0", 6, true},      // every press, as without the option
        {"--accept=200", 6, false},  {"--accept=200", 11, false},  // 100 and 183 ms: touches
        {"--accept=200", 13, true},  {"--accept=200", 18, true},   // held past 200 ms: a press, then let go
        {"--accept=1000", 50, false},
    };
    for (const Row& row : table) {
        UseCommandLine({row.option});
        NewNearlySolvedGame();
        int start = StartPlay();
        int down = start + 5;
        harness::TapAt(down, Space, row.held);
        harness::TapAt(down + row.held + 30, Escape);
        int movesBefore = Moves(0);
        PlayLoop();
        std::string what = std::string(row.option) + ", held " + std::to_string(row.held);
        EXPECT_EQ(Moves(0) - movesBefore, row.moves ? 1 : 0) << what;
        EXPECT_EQ(Game.GapX, row.moves ? 1 : 2) << what;
    }
}

// At 10 x 10 the bold cues' badges leave the photo to be seen: each covers
// at most a fifth of its tile, its digits stay at least 10 pixels high, and
// the numbers read at 4.5 to 1 or better against everything on the badge.
TEST_F(CarerPlay, BoldBadgesAt10x10CoverLittleOfTheTileAndReadWell) {
    harness::Options options;
    options.recordDraws = true;
    Restart(options);
    UseCommandLine({"--bold-cues"});
    NewGame(3);
    Slide({0, 0, 0, 1, 1, 1, 2, 2});  // tiles away from home, and most at home
    int start = StartPlay();
    CaptureFrames({start + 1});
    harness::TapAt(start + 3, Escape);
    PlayLoop();
    ASSERT_TRUE(shots.count(start + 1));
    const Capture& shot = shots[start + 1];
    const double tileArea = double(Game.TileWidth) * Game.TileHeight;

    // Every badge drawn for this board: black, opaque, centred on its tile.
    struct Badge {
        double x, y, w, h;
    };
    std::map<int, Badge> badgeOfCell;
    std::map<int, harness::DrawCall> numberOfCell;
    for (const harness::DrawCall& call : harness::DrawCalls()) {
        int column = int(call.x + call.w / 2) / Game.TileWidth, row = int(call.y + call.h / 2) / Game.TileHeight;
        if (call.kind == harness::DrawCall::Rect && call.r == 0 && call.g == 0 && call.b == 0 && call.alpha == 1 &&
            std::abs(call.x + call.w / 2 - (column * Game.TileWidth + Game.TileWidth / 2)) <= 2 &&
            std::abs(call.y + call.h / 2 - (row * Game.TileHeight + Game.TileHeight / 2)) <= 2)
            badgeOfCell[column + row * 10] = {call.x, call.y, call.w, call.h};
        bool numberColour = (call.r == 255 && call.g == 0) || (call.r == 0 && call.g == 255);
        if (call.kind == harness::DrawCall::Text && numberColour && call.alpha == 1) {
            int cell = int(call.x) / Game.TileWidth + int(call.y + 8) / Game.TileHeight * 10;
            numberOfCell[cell] = call;
        }
    }
    // The gap's cell held a tile before the last slides.
    badgeOfCell.erase(Game.GapX + Game.GapY * 10);
    numberOfCell.erase(Game.GapX + Game.GapY * 10);
    ASSERT_EQ(badgeOfCell.size(), 99u) << "a badge on every tile";
    ASSERT_EQ(numberOfCell.size(), 99u);
    double largest = 0;
    for (const auto& [cell, badge] : badgeOfCell) largest = std::max(largest, badge.w * badge.h / tileArea);
    EXPECT_LE(largest, 0.20);
    for (const auto& [cell, number] : numberOfCell) EXPECT_GE(16 * number.scaleY, 10) << "cell " << cell;

    // Contrast, by the pixels, on a tile at home (green) and two away (red),
    // "100" the widest number among them.
    int checked = 0;
    for (int cell = 0; cell < 100; cell++) {
        if (!numberOfCell.count(cell)) continue;
        const harness::DrawCall& number = numberOfCell[cell];
        bool home = number.g == 255;
        if (!(cell == 0 || (!home && checked < 3) || number.source == "100")) continue;
        checked++;
        std::string text = number.source;
        double scale = number.scaleX;
        Capture mask = ShootDrawing([&] {
            SetDrawColor(255, 255, 255);
            SetDrawScale(scale, scale);
            DrawString(text.c_str(), number.x, number.y);
            SetDrawScale(1, 1);
        });
        const Badge& badge = badgeOfCell[cell];
        double darkestNumber = 1, lightestAround = 0;
        uint32_t numberPixel = 0, aroundPixel = 0;
        for (int y = int(badge.y); y < int(badge.y + badge.h); y++) {
            for (int x = int(badge.x); x < int(badge.x + badge.w); x++) {
                double luminance = Luminance(shot.At(x, y));
                if (mask.At(x, y) == 0xFFFFFF) {
                    if (luminance <= darkestNumber) darkestNumber = luminance, numberPixel = shot.At(x, y);
                } else if (luminance >= lightestAround) {
                    lightestAround = luminance, aroundPixel = shot.At(x, y);
                }
            }
        }
        EXPECT_GE(Contrast(numberPixel, aroundPixel), 4.5) << "cell " << cell << (home ? " green" : " red");
    }
    EXPECT_GE(checked, 3);
}

// A rectangle of the screen, and what the tests below ask of it.
struct Area {
    double x0, y0, x1, y1;  // x0 <= x < x1, y0 <= y < y1
    bool Meets(const Area& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Within(const Area& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
    Area Join(const Area& o) const {
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
};

Area CellArea(int column, int row) {
    return {double(column * Game.TileWidth), double(row * Game.TileHeight), double((column + 1) * Game.TileWidth),
            double((row + 1) * Game.TileHeight)};
}

// Pixels of `area` that differ between two frames.
int Differing(const Capture& a, const Capture& b, const Area& area) {
    int count = 0;
    for (int y = int(area.y0); y < int(std::ceil(area.y1)); y++) {
        for (int x = int(area.x0); x < int(std::ceil(area.x1)); x++) count += a.At(x, y) != b.At(x, y);
    }
    return count;
}

// On every grid a carer may offer, for each way round the gap that has a
// tile: the first frame of play against the board alone. With bold cues the
// arrow and the outline leave the number of the tile that would move as the
// board shows it, and its tick where it is home; the arrow, no more than
// 120 pixels high, crosses the edge from that tile to the gap; and the gap
// is striped yellow on black, a pattern no photo has, across every row and
// column, most of it in view round the arrow. Without them the arrow is
// half a tile, centred on the edge, and the gap solid black, as ever.
TEST_F(CarerPlay, BoldCuesFitEveryGrid) {
    struct Row {
        int grid, tileWidth, tileHeight;
    };
    const Row table[] = {{2, 320, 240}, {3, 213, 160}, {4, 160, 120}, {5, 128, 96},
                         {6, 106, 80},  {8, 80, 60},   {10, 64, 48}};
    static const int StepX[4] = {-1, 0, 1, 0}, StepY[4] = {0, -1, 0, 1};
    for (bool bold : {true, false}) {
        std::vector<std::string> commandLine = {"--grids=2,3,4,5,6,8,10"};
        if (bold) commandLine.push_back("--bold-cues");
        UseCommandLine(commandLine);
        harness::Options options;
        options.recordDraws = true;
        Restart(options);
        for (int difficulty = 0; difficulty < 7; difficulty++) {
            const Row& row = table[difficulty];
            for (int direction = DirectionLeft; direction <= DirectionDown; direction++) {
                // The gap one step up and left of its corner, with tiles at
                // home round it and the one that left (1, 0 on 2 x 2) away.
                NewGame(difficulty);
                if (row.grid == 2) {
                    Slide({DirectionLeft});
                } else {
                    Slide({DirectionUp, DirectionLeft});
                }
                int column = Game.GapX + StepX[direction], tileRow = Game.GapY + StepY[direction];
                if (column < 0 || column >= row.grid || tileRow < 0 || tileRow >= row.grid) continue;
                std::string what = std::string(bold ? "bold " : "plain ") + std::to_string(row.grid) + " x " +
                                   std::to_string(row.grid) + ", direction " + std::to_string(direction);
                ASSERT_EQ(Game.TileWidth, row.tileWidth) << what;
                ASSERT_EQ(Game.TileHeight, row.tileHeight) << what;
                Game.Direction = direction;
                ForgetDrawnBoard();
                size_t firstCall = harness::DrawCalls().size();
                int start = StartPlay();
                CaptureFrames({start + 1});
                harness::TapAt(start + 3, Escape);
                PlayLoop();
                ASSERT_TRUE(shots.count(start + 1)) << what;
                const Capture& shot = shots[start + 1];
                Capture board = ShootDrawing(DrawBoard);
                const Area tile = CellArea(column, tileRow), gapCell = CellArea(Game.GapX, Game.GapY);
                // Where the tiles are an odd number of pixels wide (3 x 3:
                // 213), the frame of the tile to the right of the gap, drawn
                // by its centre, tints the gap's last column: the gap is
                // looked at inside that.
                const Area gap = {gapCell.x0, gapCell.y0, gapCell.x1 - 1, gapCell.y1 - 1};
                const double centreX = (tile.x0 + tile.x1) / 2, centreY = (tile.y0 + tile.y1) / 2;

                // What play drew in the tile's cell (all of the board, once,
                // in its first frame): the number and its shadow, the badge
                // round them, and the tick's square; and the arrow in the
                // frame captured.
                bool haveNumber = false, haveMark = false;
                Area number{}, mark{}, arrow{};
                int arrows = 0;
                const std::vector<harness::DrawCall>& calls = harness::DrawCalls();
                for (size_t k = firstCall; k < calls.size(); k++) {
                    const harness::DrawCall& call = calls[k];
                    if (call.kind == harness::DrawCall::Image && call.source.find("arrow-") != std::string::npos) {
                        if (call.frame != start + 1) continue;
                        double side = harness::DrawnImages()[call.image].frameWidth * call.scaleX;
                        arrow = {call.x - side / 2, call.y - side / 2, call.x + side / 2, call.y + side / 2};
                        arrows++;
                        continue;
                    }
                    Area drawn{call.x, call.y, call.x + call.w, call.y + call.h};
                    if (call.kind == harness::DrawCall::Text) {
                        drawn.x1 = call.x + 8 * call.source.size() * call.scaleX;
                        drawn.y1 = call.y + 16 * call.scaleY;
                    } else if (call.kind != harness::DrawCall::Rect || call.r || call.g || call.b || call.alpha != 1) {
                        continue;
                    }
                    if (!drawn.Within(tile)) continue;
                    bool centred = std::abs((drawn.x0 + drawn.x1) / 2 - centreX) <= 4 &&
                                   std::abs((drawn.y0 + drawn.y1) / 2 - centreY) <= 4;
                    if (call.kind == harness::DrawCall::Text || centred) {
                        number = haveNumber ? number.Join(drawn) : drawn;
                        haveNumber = true;
                    } else if (call.w == row.tileHeight / 4 && call.h == row.tileHeight / 4) {
                        mark = drawn;
                        haveMark = true;
                    }
                }
                ASSERT_TRUE(haveNumber) << what;
                ASSERT_EQ(arrows, 1) << what;
                bool home = Game.Board[column][tileRow] == column + tileRow * row.grid;

                if (!bold) {
                    EXPECT_DOUBLE_EQ(arrow.x1 - arrow.x0, row.tileHeight / 2.0) << what;
                    EXPECT_DOUBLE_EQ((arrow.x0 + arrow.x1) / 2, direction == DirectionLeft    ? gapCell.x0
                                                                : direction == DirectionRight ? gapCell.x1
                                                                : gapCell.x0 + row.tileWidth / 2)
                        << what;
                    EXPECT_EQ(Differing(board, Capture{0, std::vector<uint32_t>(640 * 480, 0)}, gap), 0)
                        << what << ": a black gap";
                    EXPECT_FALSE(haveMark) << what;
                    continue;
                }

                EXPECT_EQ(Differing(shot, board, number), 0) << what << ": the number";
                EXPECT_FALSE(arrow.Meets(number)) << what;
                EXPECT_EQ(haveMark, home) << what;
                if (home) {
                    EXPECT_EQ(Differing(shot, board, mark), 0) << what << ": the tick";
                    int green = 0;
                    for (int y = int(mark.y0); y < int(mark.y1); y++) {
                        for (int x = int(mark.x0); x < int(mark.x1); x++) green += shot.At(x, y) == 0x00FF00;
                    }
                    EXPECT_GE(green, row.tileHeight / 4) << what << ": the tick's strokes";
                }
                // Beside the number: across the edge, on the tile and the gap only.
                double side = arrow.x1 - arrow.x0;
                EXPECT_GE(side, 0.8 * std::min(row.tileHeight, 120)) << what;
                EXPECT_LE(side, 120) << what;
                EXPECT_TRUE(arrow.Meets(tile) && arrow.Meets(gapCell)) << what;
                EXPECT_TRUE(arrow.Within(tile.Join(gapCell))) << what;

                // The gap's stripes, on the board alone and round the arrow.
                int yellow = 0, black = 0, fewestChanges = 1 << 30;
                for (int y = int(gap.y0); y < int(gap.y1); y++) {
                    int changes = 0;
                    for (int x = int(gap.x0); x < int(gap.x1); x++) {
                        yellow += Yellow(board.At(x, y));
                        black += board.At(x, y) == 0;
                        if (x > gap.x0) changes += board.At(x, y) != board.At(x - 1, y);
                    }
                    fewestChanges = std::min(fewestChanges, changes);
                }
                for (int x = int(gap.x0); x < int(gap.x1); x++) {
                    int changes = 0;
                    for (int y = int(gap.y0) + 1; y < int(gap.y1); y++) changes += board.At(x, y) != board.At(x, y - 1);
                    fewestChanges = std::min(fewestChanges, changes);
                }
                const int cellPixels = int((gap.x1 - gap.x0) * (gap.y1 - gap.y0));
                EXPECT_EQ(yellow + black, cellPixels) << what;
                EXPECT_GE(yellow, cellPixels * 2 / 5) << what;
                EXPECT_GE(black, cellPixels * 2 / 5) << what;
                EXPECT_GE(fewestChanges, 4) << what << ": stripes across every row and column";
                EXPECT_LE(Differing(shot, board, gap), cellPixels / 2) << what << ": the gap round the arrow";
            }
        }
    }
}

// The home mark belongs to the tile, so it comes and goes as tiles slide:
// the tile slid back home (which solves the board) has its tick the next
// time the board is drawn.
TEST_F(CarerPlay, HomeMarkFollowsTheTileThatSlidHome) {
    UseCommandLine({"--bold-cues"});
    NewNearlySolvedGame();
    Game.Direction = 2;  // right: the tile in (3, 3) slides back home
    int start = StartPlay();
    int down = start + 3;
    harness::TapAt(down, Space, 1);
    harness::TapAt(down + 4, Escape);
    CaptureFrames({down - 1});
    PlayLoop();
    ASSERT_EQ(Game.GameResult, 1);
    ASSERT_TRUE(shots.count(down - 1));
    Capture after = ShootDrawing(DrawBoard);
    auto greenInCorner = [&](const Capture& shot, int column, int row) {
        int count = 0;
        for (int y = 20; y < 50; y++) {
            for (int x = 20; x < 50; x++) count += shot.At(column * 160 + x, row * 120 + y) == 0x00FF00;
        }
        return count;
    };
    EXPECT_EQ(greenInCorner(shots[down - 1], 2, 3), 0) << "the gap";
    EXPECT_EQ(greenInCorner(shots[down - 1], 3, 3), 0) << "away";
    EXPECT_GT(greenInCorner(after, 2, 3), 40) << "back home";
    EXPECT_EQ(greenInCorner(after, 3, 3), 0) << "now the gap";
}

// How long a press may last and still move, and how long a hold gives the
// game up, as the carer set them: the quit panel shows from the first hold
// frame past a press, a hold past the give-up time ends the game with the
// switch still down, and with giving up off only Escape ends it.
TEST_F(CarerPlay, HoldTimingsFollowTheCarersSettings) {
    struct Row {
        std::vector<std::string> options;
        int held;        // hold frames
        bool moves;
        int firstPanel;  // hold frame the panel first shows in; 0 never
        int givesUpAt;   // hold frame after which the game is given up; 0 never
    };
    const Row table[] = {
        {{}, 48, false, 22, 0},
        {{"--long-press=1"}, 48, true, 0, 0},       // 0.8 s is a move when a second is allowed
        {{"--long-press=1"}, 60, true, 0, 0},
        {{"--long-press=1"}, 62, false, 62, 0},
        {{"--long-press=0.2"}, 13, false, 0, 0},    // too long for a move, too short for the panel
        {{"--long-press=0.2"}, 12, true, 0, 0},
        {{"--give-up-hold=1.7"}, 150, false, 22, 103},  // the game's own, said aloud
        {{"--give-up-hold=3"}, 200, false, 22, 181},
        {{"--give-up-hold=3"}, 170, false, 22, 0},
        {{"--give-up-hold=off"}, 600, true, 0, 0},  // ten seconds held: the press moved, nothing given up
        {{"--give-up-hold=off"}, 5, true, 0, 0},
    };
    Capture panel = ShootDrawing([] { DrawImageFrame(ConfirmQuitImage, 320, 240, 0); });
    for (const Row& row : table) {
        UseCommandLine(row.options);
        NewNearlySolvedGame();
        int start = StartPlay();
        int down = start + 5;
        harness::KeyDownAt(down, Space);
        harness::KeyUpAt(down + row.held, Space);
        int escapeAt = down + row.held + 3;
        if (!row.givesUpAt) harness::TapAt(escapeAt, Escape);
        std::string what = (row.options.empty() ? std::string("no option") : row.options[0]) + ", held " +
                           std::to_string(row.held);

        // Hold frame j is presented as frame down + j - 1.
        int firstPanel = 0;
        onFrame = [&](int frame) {
            int j = frame - down + 1;
            if (j < 1 || j > row.held || firstPanel) return;
            if (harness::Pixel(574, 240) == panel.At(574, 240) && harness::Pixel(575, 250) == panel.At(575, 250))
                firstPanel = j;
        };
        int movesBefore = Moves(0);
        PlayLoop();
        onFrame = nullptr;

        EXPECT_EQ(Game.GameResult, 2) << what;
        EXPECT_EQ(Moves(0) - movesBefore, row.moves ? 1 : 0) << what;
        EXPECT_EQ(firstPanel, row.firstPanel) << what;
        if (row.givesUpAt) {
            EXPECT_EQ(harness::PresentedFrames(), down + row.givesUpAt + 1) << what;
            EXPECT_EQ(KeyHeld(Space), 1) << what;
            // Let the switch go before the next row begins.
            while (harness::PresentedFrames() <= down + row.held) PresentFrame(-1);
        } else {
            EXPECT_EQ(harness::PresentedFrames(), escapeAt) << what;
        }
    }
}

}  // namespace
