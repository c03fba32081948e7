#include "player.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "media_harness.h"
#include "puzzle.h"

namespace {

const int Space = 32;

// The player's own picture of the rules. Directions are the ways the gap can
// move: 0 left, 1 up, 2 right, 3 down; cells are numbered y * n + x, which is
// also the number of the tile that belongs there.
int Neighbour(int cell, int direction, int n) {
    int x = cell % n, y = cell / n;
    if (direction == 0) x -= 1;
    if (direction == 1) y -= 1;
    if (direction == 2) x += 1;
    if (direction == 3) y += 1;
    if (x < 0 || y < 0 || x >= n || y >= n) return -1;
    return y * n + x;
}

// The arrow never points off the board: a blocked way is turned clockwise.
int ArrowAfter(int direction, int gapCell, int n) {
    int d = direction % 4;
    for (int turn = 0; turn < 4 && Neighbour(gapCell, d, n) < 0; turn++) d = (d + 1) % 4;
    return d;
}

// ---- The solver -------------------------------------------------------------
// Tiles are brought home in groups, each without disturbing the groups before
// it: the rows from the top down to the last two, each row's cells one by one
// except its last two, which go home together; then the last two rows column
// by column, each column's pair together; then the last 2 x 2 block.

std::vector<std::vector<int>> Groups(int n) {
    std::vector<std::vector<int>> groups;
    for (int row = 0; row < n - 2; row++) {
        for (int column = 0; column < n - 2; column++) groups.push_back({row * n + column});
        groups.push_back({row * n + n - 2, row * n + n - 1});
    }
    for (int column = 0; column < n - 2; column++)
        groups.push_back({(n - 2) * n + column, (n - 1) * n + column});
    groups.push_back({(n - 2) * n + n - 2, (n - 2) * n + n - 1, (n - 1) * n + n - 2});
    return groups;
}

// Time is what the player spends. A move costs a tap; a turn of the arrow
// costs a wait of two clock ticks. The search runs over the places of the
// group's tiles, the gap and the arrow, within the cells not yet settled, and
// finds the cheapest way home; the other loose tiles do not matter.
const int MoveCost = 1;
const int TurnCost = 40;

std::vector<int> PlanGroup(const std::vector<int>& cells, int n, const std::vector<char>& settled,
                           const std::vector<int>& group, int arrow) {
    int gapTile = n * n - 1;
    std::vector<int> regionOf(n * n, -1), cellOf;
    for (int cell = 0; cell < n * n; cell++) {
        if (settled[cell]) continue;
        regionOf[cell] = static_cast<int>(cellOf.size());
        cellOf.push_back(cell);
    }
    const int size = static_cast<int>(cellOf.size());
    const int k = static_cast<int>(group.size());

    std::vector<int> start(k + 1), home(k);
    for (int cell = 0; cell < n * n; cell++) {
        for (int i = 0; i < k; i++) {
            if (cells[cell] == group[i]) start[i] = regionOf[cell];
        }
        if (cells[cell] == gapTile) start[k] = regionOf[cell];
    }
    for (int i = 0; i < k; i++) home[i] = regionOf[group[i]];

    int64_t places = 1;
    for (int i = 0; i <= k; i++) places *= size;
    const int64_t total = places * 4;
    auto encode = [&](const std::vector<int>& at, int direction) {
        int64_t code = 0;
        for (int i = 0; i <= k; i++) code = code * size + at[i];
        return static_cast<int>(code * 4 + direction);
    };
    auto decode = [&](int code, std::vector<int>& at) {
        int direction = code % 4;
        int64_t rest = code / 4;
        for (int i = k; i >= 0; i--) {
            at[i] = static_cast<int>(rest % size);
            rest /= size;
        }
        return direction;
    };

    std::vector<int> cost(total, INT_MAX), from(total, -1);
    std::vector<int8_t> step(total, -1);  // the move made to get here, -1 for a turn
    std::vector<std::vector<int>> buckets(TurnCost + 1);
    int first = encode(start, arrow);
    cost[first] = 0;
    buckets[0].push_back(first);
    int64_t waiting = 1;
    std::vector<int> at(k + 1), next(k + 1);
    for (int now = 0; waiting > 0; now++) {
        std::vector<int>& bucket = buckets[now % (TurnCost + 1)];
        while (!bucket.empty()) {
            int code = bucket.back();
            bucket.pop_back();
            waiting--;
            if (cost[code] != now) continue;
            int direction = decode(code, at);
            bool arrived = true;
            for (int i = 0; i < k; i++) arrived = arrived && at[i] == home[i];
            if (arrived) {
                std::vector<int> moves;
                for (int c = code; c != first; c = from[c]) {
                    if (step[c] >= 0) moves.insert(moves.begin(), step[c]);
                }
                return moves;
            }
            auto reach = [&](const std::vector<int>& place, int d, int price, int8_t move) {
                int target = encode(place, d);
                if (now + price >= cost[target]) return;
                cost[target] = now + price;
                from[target] = code;
                step[target] = move;
                buckets[(now + price) % (TurnCost + 1)].push_back(target);
                waiting++;
            };
            int gapCell = cellOf[at[k]];
            // Wait for the arrow to turn on.
            reach(at, ArrowAfter(direction + 1, gapCell, n), TurnCost, -1);
            // Or tap, if the arrow points at a loose tile.
            int tileCell = Neighbour(gapCell, direction, n);
            if (tileCell >= 0 && regionOf[tileCell] >= 0) {
                next = at;
                int tile = regionOf[tileCell];
                for (int i = 0; i < k; i++) {
                    if (next[i] == tile) next[i] = at[k];
                }
                next[k] = tile;
                reach(next, ArrowAfter(direction, tileCell, n), MoveCost,
                      static_cast<int8_t>(direction));
            }
        }
    }
    return {};
}

// The moves that bring the next unsettled group home, or none when the board
// is solved (or cannot be).
std::vector<int> PlanNextGroup(const std::vector<int>& cells, int n, int arrow) {
    std::vector<char> settled(n * n, 0);
    for (const std::vector<int>& group : Groups(n)) {
        bool home = true;
        for (int tile : group) home = home && cells[tile] == tile;
        if (!home) return PlanGroup(cells, n, settled, group, arrow);
        for (int tile : group) settled[tile] = 1;
    }
    return {};
}

// ---- Playing ----------------------------------------------------------------

enum class Phase { Watching, Playing, Finishing, Done };

// The player's "step switch" when Space itself steps (--scan=step), and
// when holding Space moves the arrow (--scan=hold).
constexpr int SteppingWithSpace = -1;
constexpr int HoldingSpace = -2;
// ... and when the player clicks the tile itself (--point=tap).
constexpr int Pointing = -3;

struct PlayerState {
    Phase phase = Phase::Done;
    bool everyGame = false;  // joined for all games, or just the next one
    bool leaveCompletion = true;
    int stepCode = 0;        // the step switch's key with two switches; 0: one switch and the clock;
                             // SteppingWithSpace: one switch stepping
    int watchFrom = 0;       // a shuffle that ends at or after this frame starts a game
    size_t soundsSeen = 0;
    int busyUntil = 0;       // no decision before this frame: a tap is under way
    bool holding = false;    // held scanning: Space is down while the arrow goes round
    int leaveAt = -1;        // the frame of the tap that leaves the completion screen
    std::vector<int> moves;  // planned gap moves, and how far they got
    size_t nextMove = 0;
    std::vector<int> expected;  // the board as the player expects it now
    PlayerRecord record;
};

PlayerState State;
// Each PlayerJoins/PlayerPlaysNow adds a hook; only the latest one plays.
int Generation = 0;

std::vector<int> BoardCells(int n) {
    std::vector<int> cells(n * n);
    for (int y = 0; y < n; y++) {
        for (int x = 0; x < n; x++) cells[y * n + x] = Game.Board[x][y];
    }
    return cells;
}

std::vector<int> AfterMove(std::vector<int> cells, int n, int direction) {
    int gap = 0;
    while (cells[gap] != n * n - 1) gap++;
    int tile = Neighbour(gap, direction, n);
    cells[gap] = cells[tile];
    cells[tile] = n * n - 1;
    return cells;
}

bool ShuffleEndedSince(int frame) {
    const std::vector<harness::SoundEvent>& events = harness::SoundEvents();
    bool ended = false;
    for (; State.soundsSeen < events.size(); State.soundsSeen++) {
        const harness::SoundEvent& event = events[State.soundsSeen];
        if (event.kind == harness::SoundEvent::Stop && event.frame >= frame &&
            event.sound.find("shuffle.ogg") != std::string::npos)
            ended = true;
    }
    return ended;
}

// An even tick turns the arrow. A tap lands two frames later, so it is made
// only when no even tick can come first; otherwise the player waits for it.
bool ArrowStaysPut() {
    if ((Clock.Seconds + 1) % 2 != 0) return true;
    int32_t elapsed = static_cast<int32_t>(harness::VirtualMillis() - static_cast<uint32_t>(Clock.LastTick));
    return elapsed >= -1000 && elapsed + 80 <= 1000;
}

void EndGame(int frame) {
    State.record.gamesEnded += 1;
    if (Game.GameResult == 1) State.record.gamesSolved += 1;
    State.record.lastEndFrame = frame;
    State.moves.clear();
    State.nextMove = 0;
    // The completion screen forgets presses for 100 frames and honours one
    // made after that once it has shown 200; one tap in between is enough.
    if (Game.GameResult == 1 && State.leaveCompletion) {
        State.leaveAt = frame + 150;
        // A player who points clicks anywhere on the picture.
        if (State.stepCode == Pointing) harness::ClickAt(State.leaveAt, 320, 240, 1);
        else harness::TapAt(State.leaveAt, Space, 1);
    }
    State.phase = Phase::Finishing;
}

void Decide(int frame) {
    int n = Game.GridSize;
    std::vector<int> cells = BoardCells(n);
    if (State.nextMove >= State.moves.size() || cells != State.expected) {
        if (!State.expected.empty() && cells != State.expected) State.record.replans += 1;
        State.moves = PlanNextGroup(cells, n, Game.Direction);
        State.nextMove = 0;
        State.expected = cells;
        if (State.moves.empty()) {
            bool solved = true;
            for (int cell = 0; cell < n * n; cell++) solved = solved && cells[cell] == cell;
            if (!solved) {
                State.record.trouble = "no way to solve this board";
                State.phase = Phase::Done;
                return;
            }
            // Solved before the first move: only a move can end the game, so
            // out and back again.
            State.moves = {Game.Direction, (Game.Direction + 2) % 4};
        }
    }
    int wanted = State.moves[State.nextMove];
    if (State.stepCode == Pointing) {
        // The tile beside the gap the wanted way, clicked in its middle: it
        // moves in the frame the click arrives in.
        int gap = 0;
        while (cells[gap] != n * n - 1) gap++;
        int tile = Neighbour(gap, wanted, n);
        harness::ClickAt(frame + 1, (tile % n) * Game.TileWidth + Game.TileWidth / 2,
                         (tile / n) * Game.TileHeight + Game.TileHeight / 2, 1);
        State.record.pressFrames.push_back(frame + 1);
        State.record.taps += 1;
        State.expected = AfterMove(cells, n, wanted);
        State.nextMove += 1;
        State.busyUntil = frame + 3;
        return;
    }
    if (State.stepCode == HoldingSpace) {
        // Held scanning: a quick press takes the way lit; otherwise the
        // player holds Space while the arrow goes round, and lets go as soon
        // as it points the wanted way.
        if (!State.holding && Game.Direction == wanted) {
            harness::TapAt(frame + 1, Space, 1);
            State.record.pressFrames.push_back(frame + 1);
        } else if (!State.holding) {
            harness::KeyDownAt(frame + 1, Space);
            State.record.pressFrames.push_back(frame + 1);
            State.holding = true;
            State.busyUntil = frame + 2;
            return;
        } else if (Game.Direction != wanted) {
            return;
        } else {
            harness::KeyUpAt(frame + 1, Space);
            State.holding = false;
        }
        State.record.taps += 1;
        State.expected = AfterMove(cells, n, wanted);
        State.nextMove += 1;
        State.busyUntil = frame + 3;
        return;
    }
    if (State.stepCode == SteppingWithSpace) {
        // One switch stepping: a tap lights the next way round the gap (or,
        // just after a move, the same way again), and a pause with the
        // wanted way lit moves the tile.
        if (Game.Direction == wanted && Scan.PauseCounts) {
            State.expected = AfterMove(cells, n, wanted);
            State.nextMove += 1;
            State.record.taps += 1;
            State.busyUntil = frame + Settings.DwellFrames - Scan.PausedFrames + 2;
            return;
        }
        harness::TapAt(frame + 1, Space, 1);
        State.record.pressFrames.push_back(frame + 1);
        State.busyUntil = frame + 4;
        return;
    }
    if (State.stepCode != 0 && Game.Direction != wanted) {
        // The step shows from the frame the tap arrives in.
        harness::TapAt(frame + 1, State.stepCode, 1);
        State.record.pressFrames.push_back(frame + 1);
        State.busyUntil = frame + 2;
        return;
    }
    if (Game.Direction != wanted || (State.stepCode == 0 && !ArrowStaysPut())) return;
    harness::TapAt(frame + 1, Space, 1);
    State.record.pressFrames.push_back(frame + 1);
    State.record.taps += 1;
    State.expected = AfterMove(cells, n, wanted);
    State.nextMove += 1;
    // Down before the next play frame, up after one hold frame, the move in
    // the frame after: the board shows the result from frame + 2 on.
    State.busyUntil = frame + 3;
}

void Watch(int frame) {
    switch (State.phase) {
        case Phase::Done:
            return;
        case Phase::Watching:
            if (!ShuffleEndedSince(State.watchFrom)) return;
            State.phase = Phase::Playing;
            State.busyUntil = 0;
            State.expected.clear();
            State.moves.clear();
            [[fallthrough]];
        case Phase::Playing:
            if (State.record.firstPlayFrame < 0) State.record.firstPlayFrame = frame;
            if (Game.GameResult != 0) {
                EndGame(frame);
                return;
            }
            if (frame >= State.busyUntil) Decide(frame);
            return;
        case Phase::Finishing:
            if (State.leaveAt >= 0 && frame <= State.leaveAt) return;
            State.leaveAt = -1;
            if (!State.everyGame) {
                State.phase = Phase::Done;
                return;
            }
            State.phase = Phase::Watching;
            State.watchFrom = frame;
            return;
    }
}

void Begin(bool everyGame, bool leaveCompletion, Phase phase, int stepCode = 0) {
    State = PlayerState();
    State.stepCode = stepCode;
    State.everyGame = everyGame;
    State.leaveCompletion = leaveCompletion;
    State.phase = phase;
    State.watchFrom = harness::PresentedFrames();
    State.soundsSeen = harness::SoundEvents().size();
    int generation = ++Generation;
    harness::OnPresent([generation](int frame) {
        if (generation == Generation) Watch(frame);
    });
}

}  // namespace

void PlayerJoins(bool leaveCompletion) {
    Begin(true, leaveCompletion, Phase::Watching);
}

void PlayerPlaysNow(bool leaveCompletion) {
    Begin(false, leaveCompletion, Phase::Playing);
}

void PlayerJoinsHolding(bool leaveCompletion) {
    Begin(true, leaveCompletion, Phase::Watching, HoldingSpace);
}

void PlayerJoinsStepping(bool leaveCompletion) {
    Begin(true, leaveCompletion, Phase::Watching, SteppingWithSpace);
}

void PlayerJoinsPointing(bool leaveCompletion) {
    Begin(true, leaveCompletion, Phase::Watching, Pointing);
}

void PlayerJoinsWithTwoSwitches(int stepCode, bool leaveCompletion) {
    Begin(true, leaveCompletion, Phase::Watching, stepCode);
}

const PlayerRecord& Player() {
    return State.record;
}
