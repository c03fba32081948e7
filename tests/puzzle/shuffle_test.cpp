// The shuffle: a random walk of the gap shown every tenth slide while the
// shuffle noise loops, and the direction play begins with.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "carer_options.h"
#include "puzzle.h"
#include "puzzle_fixture.h"

namespace {

using ShuffleTest = PuzzleTest;

const int Space = 32;
const int Escape = 27;

struct Seen {
    int gapX, gapY;
    int parity;  // of the board as a permutation of its cells
    bool gapWhereSaid;
    bool gapDrawnBlack;
};

int PermutationParity() {
    int n = Game.GridSize;
    std::vector<int> cells(n * n);
    for (int y = 0; y < n; y++) {
        for (int x = 0; x < n; x++) cells[y * n + x] = Game.Board[x][y];
    }
    std::vector<char> visited(cells.size(), 0);
    int parity = 0;
    for (size_t start = 0; start < cells.size(); start++) {
        int length = 0;
        for (size_t i = start; !visited[i]; i = cells[i]) {
            visited[i] = 1;
            length++;
        }
        if (length > 0) parity ^= (length - 1) & 1;
    }
    return parity;
}

Seen Look(bool rendered) {
    Seen seen{};
    for (int x = 0; x < Game.GridSize; x++) {
        for (int y = 0; y < Game.GridSize; y++) {
            if (Game.Board[x][y] == Game.TileCount - 1) {
                seen.gapX = x;
                seen.gapY = y;
            }
        }
    }
    seen.parity = PermutationParity();
    seen.gapWhereSaid = Game.GapX == seen.gapX && Game.GapY == seen.gapY;
    seen.gapDrawnBlack = !rendered || harness::Pixel(seen.gapX * Game.TileWidth + Game.TileWidth / 2,
                                                     seen.gapY * Game.TileHeight + Game.TileHeight / 4) == 0;
    return seen;
}

void ExpectPermutation(const std::string& what) {
    std::vector<int> count(Game.TileCount, 0);
    for (const std::vector<int>& column : Game.Board) {
        for (int value : column) {
            ASSERT_TRUE(value >= 0 && value < Game.TileCount) << what;
            count[value]++;
        }
    }
    for (int value = 0; value < Game.TileCount; value++) ASSERT_EQ(count[value], 1) << what << ": " << value;
}

// Every slide swaps two cells and moves the gap one step, so after k slides
// the board's parity is k's and the gap is at most k steps from its corner,
// an even or odd number of steps with k. Shown after slides 1, 11, 21, ...
// and once more after the last, each frame must agree with its slide count.
TEST_F(ShuffleTest, WalkIsShownEveryTenthSlideWhileTheNoiseLoops) {
    struct Row {
        int difficulty, slides, frames;
    };
    const Row table[] = {{0, 160, 17}, {1, 250, 26}, {2, 640, 65}, {3, 1000, 101}};
    for (const Row& row : table) {
        NewGame(row.difficulty);
        int start = harness::PresentedFrames();
        size_t soundsBefore = harness::SoundEvents().size();
        std::vector<Seen> shown;
        onFrame = [&](int) { shown.push_back(Look(true)); };
        ShuffleGame();
        onFrame = nullptr;
        std::string what = "n " + std::to_string(Game.GridSize);

        ASSERT_EQ(harness::PresentedFrames() - start, row.frames) << what;
        ASSERT_EQ(static_cast<int>(shown.size()), row.frames) << what;
        int n = Game.GridSize, previousSlides = 0, previousX = n - 1, previousY = n - 1;
        for (int i = 0; i < row.frames; i++) {
            int slides = i < row.frames - 1 ? 10 * i + 1 : row.slides;
            const Seen& seen = shown[i];
            std::string at = what + ", frame " + std::to_string(i);
            EXPECT_EQ(seen.parity, slides % 2) << at;
            int fromCorner = (n - 1 - seen.gapX) + (n - 1 - seen.gapY);
            EXPECT_LE(fromCorner, slides) << at;
            EXPECT_EQ(fromCorner % 2, slides % 2) << at;
            int step = std::abs(seen.gapX - previousX) + std::abs(seen.gapY - previousY);
            EXPECT_LE(step, slides - previousSlides) << at;
            EXPECT_EQ(step % 2, (slides - previousSlides) % 2) << at;
            EXPECT_TRUE(seen.gapWhereSaid) << at;
            EXPECT_TRUE(seen.gapDrawnBlack) << at;
            previousSlides = slides;
            previousX = seen.gapX;
            previousY = seen.gapY;
        }

        // The noise starts before the first frame and stops right after the last.
        std::vector<harness::SoundEvent> shuffleSounds;
        const std::vector<harness::SoundEvent>& events = harness::SoundEvents();
        for (size_t i = soundsBefore; i < events.size(); i++) {
            if (events[i].sound.find("shuffle.ogg") != std::string::npos) shuffleSounds.push_back(events[i]);
        }
        ASSERT_EQ(shuffleSounds.size(), 2u) << what;
        EXPECT_EQ(shuffleSounds[0].kind, harness::SoundEvent::Play) << what;
        EXPECT_EQ(shuffleSounds[0].frame, start) << what;
        EXPECT_EQ(shuffleSounds[1].kind, harness::SoundEvent::Stop) << what;
        EXPECT_EQ(shuffleSounds[1].frame, start + row.frames) << what;
        EXPECT_EQ(shuffleSounds[1].channel, shuffleSounds[0].channel) << what;

        ExpectPermutation(what);
        EXPECT_EQ(Game.Board[Game.GapX][Game.GapY], Game.TileCount - 1) << what;
    }
}

// Whatever the walk, the board is every tile once with the gap where GapX,
// GapY say, it can be solved (its parity matches the gap's distance from
// the corner), and play begins pointing left, or up in column 0, or right
// in the top-left corner.
TEST_F(ShuffleTest, EveryShuffledBoardIsSolvableWithTheGapInPlace) {
    harness::Options options;
    options.render = false;
    Restart(options);
    for (int difficulty = 0; difficulty < 4; difficulty++) {
        for (int seed = 1; seed <= 15; seed++) {
            NewGame(difficulty);
            SeedRandom(seed * 7919);
            ShuffleGame();
            std::string what = "n " + std::to_string(Game.GridSize) + ", seed " + std::to_string(seed);
            ExpectPermutation(what);
            EXPECT_EQ(Game.Board[Game.GapX][Game.GapY], Game.TileCount - 1) << what;
            int fromCorner = (Game.GridSize - 1 - Game.GapX) + (Game.GridSize - 1 - Game.GapY);
            EXPECT_EQ(PermutationParity(), fromCorner % 2) << what;
            int first = Game.GapX > 0 ? 0 : (Game.GapY > 0 ? 1 : 2);
            EXPECT_EQ(Game.Direction, first) << what;
        }
    }
}

// Keys pressed while the board shuffles are neither read nor dropped: the
// first frame of play sees them.
TEST_F(ShuffleTest, KeysPressedDuringTheShuffleCountInTheFirstPlayFrame) {
    struct Row {
        int key;
        int endsAfter;  // play frames presented when the loop ends
        bool moves;
    };
    const Row table[] = {{Space, 4, true}, {Escape, 1, false}};
    for (const Row& row : table) {
        NewGame(0);
        int start = harness::PresentedFrames();
        harness::TapAt(start + 5, row.key, 1);
        ShuffleGame();
        StartClock();
        int play = harness::PresentedFrames();
        if (row.key == Space) harness::TapAt(play + 4, Escape);
        size_t soundsBefore = harness::SoundEvents().size();
        PlayLoop();
        std::vector<int> moves;
        const std::vector<harness::SoundEvent>& events = harness::SoundEvents();
        for (size_t i = soundsBefore; i < events.size(); i++) {
            if (events[i].kind == harness::SoundEvent::Play && events[i].sound.find("move.ogg") != std::string::npos)
                moves.push_back(events[i].frame);
        }
        // The press is seen in the first play frame; its one hold frame ends
        // with Space already up, and the move follows.
        EXPECT_EQ(moves, row.moves ? std::vector<int>{play + 1} : std::vector<int>{}) << row.key;
        EXPECT_EQ(harness::PresentedFrames() - play, row.endsAfter) << row.key;
        EXPECT_EQ(Game.GameResult, 2) << row.key;
    }
}

// The carer's shuffle (--shuffle) on the small grids a carer may offer:
// the game started with them so that their artwork is loaded.
class CarersShuffle : public PuzzleTest {
protected:
    void SetUp() override {
        UseCommandLine({"--grids=2,3,4"});
        harness::Options options;
        options.render = false;
        Restart(options);
    }
    void TearDown() override {
        PuzzleTest::TearDown();
        UseCommandLine({});
    }
    // A new game at this grid, shuffled from the same draws of the game's
    // own random numbers with --shuffle=slides.
    void ShuffleAnew(int difficulty, int seed, int slides) {
        UseCommandLine({"--grids=2,3,4", "--shuffle=" + std::to_string(slides)});
        NewGame(difficulty);
        SeedRandom(seed);
        ShuffleGame();
    }
};

// With the same random numbers, a walk of k + 1 slides is the walk of k
// slides and one more, so shuffling with 1, 2, 3 ... slides traces the whole
// walk: every step goes to a neighbouring cell, and none goes back to the
// cell the one before came from. The game's own walk goes back about one
// step in four, and on 2 x 2 would come back to the corner in two.
TEST_F(CarersShuffle, TheWalkNeverUndoesTheSlideBefore) {
    for (int difficulty = 0; difficulty < 3; difficulty++) {
        for (int seed : {3, 1234, 99991}) {
            std::vector<std::pair<int, int>> path;  // the gap's cells, from the corner on
            for (int slides = 1; slides <= 40; slides++) {
                ShuffleAnew(difficulty, seed, slides);
                if (path.empty()) path.push_back({Game.GridSize - 1, Game.GridSize - 1});
                path.push_back({Game.GapX, Game.GapY});
            }
            std::string what = "n " + std::to_string(Game.GridSize) + ", seed " + std::to_string(seed);
            for (size_t k = 1; k < path.size(); k++) {
                std::string at = what + ", slide " + std::to_string(k);
                int step = std::abs(path[k].first - path[k - 1].first) + std::abs(path[k].second - path[k - 1].second);
                EXPECT_EQ(step, 1) << at;
                if (k >= 2) {
                    EXPECT_NE(path[k], path[k - 2]) << at << ": went back the way it came";
                }
            }
        }
    }
}

// The tiles a slide count can have sent away: one slide moves one tile off
// its home, two slides that do not undo each other move two, and however
// many slides, the picture is solved in no more moves than were made.
int TilesAway() {
    int away = 0;
    for (int x = 0; x < Game.GridSize; x++) {
        for (int y = 0; y < Game.GridSize; y++) {
            int tile = Game.Board[x][y];
            if (tile != Game.TileCount - 1 && tile != x + y * Game.GridSize) away++;
        }
    }
    return away;
}

// Whether the board comes back to the picture within `moves` slides (a
// search that never goes back the way it came).
bool SolvedWithin(int moves, int undoing) {
    if (IsSolved()) return true;
    if (moves == 0) return false;
    for (int direction = DirectionLeft; direction <= DirectionDown; direction++) {
        if (direction == undoing) continue;
        Game.Direction = direction;
        ApplyEdgeRule();
        if (Game.Direction != direction) continue;
        SlideIntoGap();
        bool solved = SolvedWithin(moves - 1, (direction + 2) % 4);
        Game.Direction = (direction + 2) % 4;
        SlideIntoGap();
        if (solved) return true;
    }
    return false;
}

TEST_F(CarersShuffle, SlidesLeaveThePictureNoMoreThanThatManyMovesFromWhole) {
    struct Row {
        int difficulty, slides;
        int tilesAway;  // -1: any
    };
    const Row table[] = {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {1, 2, 2}, {2, 2, 2}, {1, 10, -1}, {2, 10, -1}, {0, 7, -1}};
    for (const Row& row : table) {
        for (int seed = 1; seed <= 12; seed++) {
            ShuffleAnew(row.difficulty, seed * 7919, row.slides);
            std::string what = "n " + std::to_string(Game.GridSize) + ", " + std::to_string(row.slides) +
                               " slides, seed " + std::to_string(seed);
            ExpectPermutation(what);
            EXPECT_EQ(Game.Board[Game.GapX][Game.GapY], Game.TileCount - 1) << what;
            int fromCorner = (Game.GridSize - 1 - Game.GapX) + (Game.GridSize - 1 - Game.GapY);
            EXPECT_EQ(fromCorner % 2, row.slides % 2) << what;
            if (row.tilesAway >= 0) {
                EXPECT_EQ(TilesAway(), row.tilesAway) << what;
            }
            int first = Game.GapX > 0 ? 0 : (Game.GapY > 0 ? 1 : 2);
            EXPECT_EQ(Game.Direction, first) << what;
            std::vector<std::vector<int>> shuffled = Game.Board;
            int gapX = Game.GapX, gapY = Game.GapY;
            EXPECT_TRUE(SolvedWithin(row.slides, -1)) << what;
            EXPECT_EQ(Game.Board, shuffled) << what;
            Game.GapX = gapX;
            Game.GapY = gapY;
        }
    }
}

// The walk is shown as the game's own is, after slides 1, 11, 21 ... and
// once more at the end, while the shuffle noise loops.
TEST_F(CarersShuffle, TheWalkIsShownEveryTenthSlideWhileTheNoiseLoops) {
    struct Row {
        int slides, frames;
    };
    const Row table[] = {{1, 2}, {10, 2}, {11, 3}, {25, 4}, {1000, 101}};
    for (const Row& row : table) {
        UseCommandLine({"--grids=2,3,4", "--shuffle=" + std::to_string(row.slides)});
        NewGame(1);
        int start = harness::PresentedFrames();
        size_t soundsBefore = harness::SoundEvents().size();
        ShuffleGame();
        EXPECT_EQ(harness::PresentedFrames() - start, row.frames) << row.slides;
        std::vector<int> noise;
        const std::vector<harness::SoundEvent>& events = harness::SoundEvents();
        for (size_t i = soundsBefore; i < events.size(); i++) {
            if (events[i].sound.find("shuffle.ogg") != std::string::npos) noise.push_back(events[i].frame);
        }
        EXPECT_EQ(noise, (std::vector<int>{start, start + row.frames})) << row.slides;
    }
}

}  // namespace
