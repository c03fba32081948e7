// The board and the completion screen spoken (--speak): the arrow's
// direction on the frame it turns, the voice before it stopped there; and
// "Solved!" with the time taken, word after word, once the banner is down.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "carer_options.h"
#include "puzzle.h"
#include "puzzle_fixture.h"
#include "screens.h"

namespace {

const int Space = 32;
const int Escape = 27;

class SpokenPlay : public PuzzleTest {
protected:
    void SetUp() override {
        // The voices are loaded at start-up only when the game speaks.
        UseCommandLine({"--speak"});
        PuzzleTest::SetUp();
    }
    void TearDown() override {
        PuzzleTest::TearDown();
        UseCommandLine({});
    }
    std::vector<std::pair<int, std::string>> VoicesPlayed(int from) {
        std::vector<std::pair<int, std::string>> played;
        for (const harness::SoundEvent& event : harness::SoundEvents()) {
            if (event.kind == harness::SoundEvent::Play && event.frame >= from &&
                event.sound.find("voice-") != std::string::npos)
                played.push_back({event.frame, event.sound.substr(event.sound.find("voice-") + 6)});
        }
        return played;
    }
    std::vector<int> Frames(harness::SoundEvent::Kind kind, const std::string& sound, int from) {
        std::vector<int> frames;
        for (const harness::SoundEvent& event : harness::SoundEvents()) {
            if (event.kind == kind && event.frame >= from && event.sound.find(sound) != std::string::npos &&
                (kind != harness::SoundEvent::Rate || event.rate == 1.0))
                frames.push_back(event.frame);
        }
        return frames;
    }
};

// At the game's own pace, the gap on the left edge: up is said as play
// begins, then right, down, up ... each on the frame of the tick that turns
// the arrow, and each cuts the one before short.
TEST_F(SpokenPlay, TheArrowsDirectionIsSaidAsItTurns) {
    NewGame(0);
    Slide({0, 0, 0, 1});  // the gap at (0, 2)
    Game.Direction = DirectionUp;
    StartClock();
    int start = harness::PresentedFrames();
    harness::TapAt(start + 7 * 61, Escape);
    PlayLoop();
    std::vector<int> turns = Frames(harness::SoundEvent::Rate, "tick.ogg", start);
    ASSERT_EQ(turns.size(), 3u);
    std::vector<std::pair<int, std::string>> expected = {
        {start, "up.ogg"}, {turns[0], "right.ogg"}, {turns[1], "down.ogg"}, {turns[2], "up.ogg"}};
    EXPECT_EQ(VoicesPlayed(start), expected);
    std::vector<int> stops = Frames(harness::SoundEvent::Stop, "voice-", start);
    for (int turn : turns) EXPECT_NE(std::find(stops.begin(), stops.end(), turn), stops.end()) << turn;
}

// The loaded voice of a clip's name: "solved", "number-40", "minutes".
Sound VoiceNamed(const std::string& name) {
    if (name == "solved") return SolvedVoice;
    if (name.rfind("number-", 0) == 0) {
        int n = std::stoi(name.substr(7));
        return n < 20 ? NumberVoices[n] : TensVoices[n / 10];
    }
    const char* units[6] = {"hour", "hours", "minute", "minutes", "second", "seconds"};
    for (int k = 0; k < 6; k++)
        if (name == units[k]) return UnitVoices[k];
    return nullptr;
}

// The time taken said in words from the number words and the tens, a part
// that is nothing left out, one word when it is one: each word starts once
// the one before has played.
TEST_F(SpokenPlay, SolvedAndTheTimeAreSaidWordAfterWord) {
    struct Row {
        int seconds;
        std::vector<std::string> words;
    };
    const Row table[] = {
        {45, {"solved", "number-40", "number-5", "seconds"}},
        {3725, {"solved", "number-1", "hour", "number-2", "minutes", "number-5", "seconds"}},
        {60, {"solved", "number-1", "minute"}},
        {1219, {"solved", "number-20", "minutes", "number-19", "seconds"}},
    };
    for (const Row& row : table) {
        NewGame(0);
        Clock.PlayedSeconds = row.seconds;
        MakeTimeText();
        int start = harness::PresentedFrames();
        harness::TapAt(start + 700, Space);
        CompletionScreen();
        std::vector<std::pair<int, std::string>> played = VoicesPlayed(start);
        ASSERT_EQ(played.size(), row.words.size()) << row.seconds;
        // Once the banner is down, 100 frames in.
        EXPECT_EQ(played[0].first, start + 100) << row.seconds;
        for (size_t k = 0; k < row.words.size(); k++) {
            EXPECT_EQ(played[k].second, row.words[k] + ".ogg") << row.seconds << " word " << k;
            if (k == 0) continue;
            // Not before the word before has played (frames of 1/60 s),
            // and within two frames after.
            double frames = SoundMillis(VoiceNamed(row.words[k - 1])) * 60.0 / 1000.0;
            int gap = played[k].first - played[k - 1].first;
            EXPECT_GE(gap, int(frames)) << row.seconds << " word " << k;
            EXPECT_LE(gap, int(frames) + 2) << row.seconds << " word " << k;
        }
    }
}

}  // namespace
