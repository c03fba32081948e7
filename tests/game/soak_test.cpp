// Long play: the whole program run headless through many games at every grid
// size and with every picture, each chosen in the options and solved by the
// switch-only player, with the counters and the clock taken past their wraps
// and caps on the way. Memory must not grow from game to game (a sanitizer
// build also finds any leak when the run ends).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "front_script.h"
#include "media_harness.h"
#include "memory.h"
#include "paths.h"
#include "player.h"
#include "puzzle.h"
#include "screens.h"

namespace {

const int Space = 32, Escape = 27;

struct PlannedGame {
    int picture;  // PictureIndex
    int grid;     // Difficulty
    // The title left running until its counter has wrapped (6000 back to
    // 600), and play taken when it is lit again; no options, so the picture
    // and grid size stay those of the game before.
    bool afterTitleWrap = false;
    // Played across the wrap of the 32-bit millisecond clock.
    bool acrossClockWrap = false;
    // Frames from the start of the completion screen to the press that
    // leaves it; past 1000 its counter has stopped.
    int leaveCompletionAt = 240;
};

// Every grid size four times, in changing order, and every picture, each
// chosen in the options; then the title's wrap, a 4 x 4 game over the clock's
// wrap and a completion screen left open past its counter's cap.
std::vector<PlannedGame> PlannedGames() {
    std::vector<PlannedGame> games;
    for (int round = 0; round < 4; round++) {
        for (int k = 0; k < 4; k++) games.push_back({(round * 4 + k) % 10, (k + round) % 4});
    }
    games.push_back({games.back().picture, games.back().grid, true});
    games.push_back({8, 0, false, true});
    games.push_back({9, 1, false, false, 1500});
    return games;
}
const std::vector<PlannedGame> Games = PlannedGames();

// The highlight lights play in title frames 3151 to 3250 (just wrapped) and
// every 300 frames after; this press comes one round later, so that the
// title has ticked across the wrap and past the longer stretch of play.
constexpr int PlayAfterTitleWrap = 3460;

// What one title screen and the game it started showed, gathered while the
// run goes on. Counts only: this is kept in memory while it is measured.
struct Seen {
    int titleStart = -1;
    int playPress = -1;
    size_t heapAtTitle = 0;
    int titleTicks = 0, titleGaps100 = 0, titleGaps101 = 0, lastTitleTick = -1;
    int shuffleStart = -1, shuffleStop = -1, completionStart = -1;
    int picture = -1, grid = -1;
    int clockTicks = 0, lastClockTick = -1, shortestTickGap = 1 << 30, longestTickGap = 0;
    uint32_t millisAtPlay = 0, millisAtEnd = 0;
    int secondsAtEnd = 0;
    bool solved = false;
    int replans = 0;
    std::string trouble;
};

TEST(Soak, ManyGamesAtEveryGridSizeWithoutGrowthAcrossEveryWrap) {
    const std::string folder = FolderWithPictures("soak");
    harness::Options options;
    options.programFolder = folder;
    options.render = false;  // nothing here looks at pixels
    options.maxFrames = 20000000;
    options.startMillis = 1000;
    harness::Start(options);
    DismissSplashes();

    std::vector<Seen> seen;
    seen.reserve(Games.size() + 1);
    size_t soundsSeen = 0;

    harness::OnPresent([&](int frame) {
        if (Front.TitleCounter == -300) {
            // A new title screen. The game before it is over: what the
            // player made of it is kept, and the records it left are
            // dropped, so that only the program's own memory is compared.
            if (!seen.empty()) {
                seen.back().solved = Player().gamesSolved == 1;
                seen.back().replans = Player().replans;
                seen.back().trouble = Player().trouble;
            }
            harness::ClearRecords();
            soundsSeen = 0;
            PlayerJoins(false);
            seen.emplace_back();
            Seen& now = seen.back();
            now.titleStart = frame;
            now.heapAtTitle = HeapInUse();
            size_t game = seen.size() - 1;
            if (game == Games.size()) {
                harness::TapAt(frame + 1, Escape);
                return;
            }
            const PlannedGame& wanted = Games[game];
            if (wanted.afterTitleWrap) {
                now.playPress = frame + PlayAfterTitleWrap;
                harness::TapAt(now.playPress, Space);
            } else {
                MenuPresses presses =
                    ChooseInOptionsThenPlay(frame, Chosen.PictureIndex, wanted.picture, Chosen.Difficulty, wanted.grid);
                for (int tap : presses.taps) harness::TapAt(tap, Space);
                now.playPress = presses.playPress;
            }
        }
        if (seen.empty() || seen.size() > Games.size()) return;
        Seen& now = seen.back();
        const PlannedGame& game = Games[seen.size() - 1];
        const std::vector<harness::SoundEvent>& events = harness::SoundEvents();
        for (; soundsSeen < events.size(); soundsSeen++) {
            const harness::SoundEvent& event = events[soundsSeen];
            if (event.kind != harness::SoundEvent::Play) {
                if (event.sound == "incbin::shuffle.ogg" && event.kind == harness::SoundEvent::Stop) {
                    now.shuffleStop = event.frame;
                    now.millisAtPlay = static_cast<uint32_t>(Clock.LastTick);
                }
                continue;
            }
            if (event.sound == "incbin::tick.ogg" && now.shuffleStop >= 0 && now.completionStart < 0) {
                int gap = event.frame - (now.lastClockTick >= 0 ? now.lastClockTick : now.shuffleStop);
                now.shortestTickGap = std::min(now.shortestTickGap, gap);
                now.longestTickGap = std::max(now.longestTickGap, gap);
                now.clockTicks += 1;
                now.lastClockTick = event.frame;
            } else if (event.sound == "incbin::tick.ogg" && event.frame <= now.playPress) {
                if (now.lastTitleTick >= 0) {
                    now.titleGaps100 += event.frame - now.lastTitleTick == 100;
                    now.titleGaps101 += event.frame - now.lastTitleTick == 101;
                }
                now.titleTicks += 1;
                now.lastTitleTick = event.frame;
            } else if (event.sound == "incbin::shuffle.ogg") {
                now.shuffleStart = event.frame;
                now.picture = Chosen.PictureIndex;
                now.grid = Chosen.Difficulty;
                if (game.acrossClockWrap) {
                    // Play starts about two seconds before the wrap: the
                    // shuffle shows TileCount + 1 frames of 16 or 17 ms.
                    harness::SetVirtualMillis(uint32_t(0) - 2000u - uint32_t(Game.TileCount + 1) * 17u);
                }
            } else if (event.sound == "incbin::fanfare.ogg") {
                now.completionStart = event.frame;
                now.millisAtEnd = Millis();
                now.secondsAtEnd = Clock.Seconds;
                harness::TapAt(event.frame + game.leaveCompletionAt, Space);
            }
        }
    });

    RunEnd end = RunProgram();
    const int frames = harness::PresentedFrames();
    harness::Stop();
    std::filesystem::remove_all(folder);
    ASSERT_EQ(end, RunEnd::Exited);
    EXPECT_TRUE(harness::Messages().empty());
    ASSERT_EQ(seen.size(), Games.size() + 1);

    for (size_t g = 0; g < Games.size(); g++) {
        const PlannedGame& game = Games[g];
        const Seen& s = seen[g];
        std::string what = "game " + std::to_string(g);
        // Each press took play with the picture and grid size chosen, the
        // player solved the game, and the completion screen ended on its
        // press, straight back to the title intro.
        EXPECT_EQ(s.shuffleStart, s.playPress + 1 + WipeFrames) << what;
        EXPECT_EQ(s.picture, game.picture) << what;
        EXPECT_EQ(s.grid, game.grid) << what;
        EXPECT_TRUE(s.solved) << what << ": " << s.trouble;
        EXPECT_EQ(s.replans, 0) << what;
        ASSERT_GT(s.completionStart, s.shuffleStop) << what;
        EXPECT_EQ(seen[g + 1].titleStart, s.completionStart + game.leaveCompletionAt + IntroFrames) << what;

        // The clock ticked about once a second all through the game, never
        // stopping and never racing, and counted every tick.
        EXPECT_GT(s.clockTicks, 0) << what;
        EXPECT_GE(s.shortestTickGap, 60) << what;
        EXPECT_LE(s.longestTickGap, 62) << what;
        EXPECT_LE(s.completionStart - s.lastClockTick, 62) << what;
        EXPECT_EQ(s.secondsAtEnd, s.clockTicks) << what;
        if (game.acrossClockWrap) {
            EXPECT_GT(s.millisAtPlay, 0xFFFFF000u) << what << ": play began before the wrap";
            EXPECT_LT(s.millisAtEnd, 0x10000000u) << what << ": and ended after it";
        }
        // The title's highlight kept its pace where its counter wrapped: a
        // tick every 100 frames, and play lit one frame longer at the wrap.
        if (game.afterTitleWrap) {
            EXPECT_GT(s.titleTicks, 30) << what;
            EXPECT_EQ(s.titleGaps101, 1) << what;
            EXPECT_EQ(s.titleGaps100, s.titleTicks - 2) << what;
        }
    }

    // The same screen after game 2 and after the last: nothing piled up, not
    // even the two images of its picture that every game set-up makes.
    const long long grown =
        static_cast<long long>(seen.back().heapAtTitle) - static_cast<long long>(seen[2].heapAtTitle);
    std::cout << "[ soak     ] " << Games.size() << " games in " << frames << " frames (" << frames / 216000
              << " hours of play); heap in use at the title grew by " << grown << " bytes from game 2 to game "
              << Games.size() << "\n";
    EXPECT_LT(grown, 64 * 1024) << "memory grew over " << Games.size() - 2 << " games";
}

}  // namespace
