// The spoken items (--speak): each item is said on the frame it lights, and
// the voice before it is stopped on that frame; without the option nothing
// is said.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "carer_options.h"
#include "front_script.h"
#include "media_harness.h"
#include "paths.h"
#include "screens.h"

namespace {

using Said = std::vector<std::pair<int, std::string>>;

constexpr int Space = 32, Escape = 27, Return = 13;

class Speaking : public CarerOptionsTest {};

// (frame, clip name) of every voice played, and the frames at which a voice
// was stopped.
std::vector<std::pair<int, std::string>> VoicesPlayed() {
    std::vector<std::pair<int, std::string>> played;
    for (const harness::SoundEvent& event : harness::SoundEvents()) {
        if (event.kind == harness::SoundEvent::Play && event.sound.find("voice-") != std::string::npos)
            played.push_back({event.frame, event.sound.substr(event.sound.find("voice-") + 6)});
    }
    return played;
}

std::vector<int> VoiceStops() {
    std::vector<int> frames;
    for (const harness::SoundEvent& event : harness::SoundEvents()) {
        if (event.kind == harness::SoundEvent::Stop && event.sound.find("voice-") != std::string::npos)
            frames.push_back(event.frame);
    }
    return frames;
}

// The title at the game's own pace: PLAY as it first lights (title frame
// 51), OPTIONS at 250, QUIT at 350, PLAY again at 450; taken at 460,
// OPTIONS opens on its picture row, and the rows follow a step apart.
TEST_F(Speaking, TheTitleAndOptionsSayEachItemAsItLights) {
    const int take = TitleFrame(260);
    const int options = take + 1 + WipeFrames;
    StartProgramIn(SourcePath(""), false, options + 400);
    UseCommandLine({"--speak", "--picture=3"});
    DismissSplashes();
    harness::TapAt(take, Space);
    harness::TapAt(options + 250, Escape);
    harness::TapAt(options + 250 + WipeFrames + 3, Escape);
    ASSERT_EQ(RunProgram(), RunEnd::Exited);

    // How to play is said as the second splash waits, and the title's
    // first item only once the splash has gone.
    std::vector<std::pair<int, std::string>> expected = {
        {SecondSplashWait, "how-to-play-auto.ogg"},
        {TitleFrame(51), "play.ogg"},      {TitleFrame(250), "options.ogg"},
        {options, "picture-row.ogg"},      {options + 100, "grid-row.ogg"},
        {options + 200, "back.ogg"},
    };
    // Back on the title, the entry lit there is said again.
    std::vector<std::pair<int, std::string>> played = VoicesPlayed();
    ASSERT_GE(played.size(), expected.size() + 1);
    EXPECT_EQ(Said(played.begin(), played.begin() + 6), expected);
    EXPECT_EQ(played[6].second, "options.ogg");
    // Each voice is cut short on the frame the next item lights.
    std::vector<int> stops = VoiceStops();
    for (size_t k = 2; k < 6; k++)
        EXPECT_NE(std::find(stops.begin(), stops.end(), expected[k].first), stops.end()) << expected[k].second;
}

// Without --speak nothing is said, and no voice is even loaded.
TEST_F(Speaking, WithoutTheOptionNothingIsSaid) {
    StartProgramIn(SourcePath(""), false, TitleFrame(600));
    UseCommandLine({});
    DismissSplashes();
    harness::KeyDownAt(TitleFrame(500), Escape);
    ASSERT_EQ(RunProgram(), RunEnd::Exited);
    EXPECT_TRUE(VoicesPlayed().empty());
}

// Stepped with two switches: a row's values are said at each step, the
// picture by its number and the grid as "N by N".
TEST_F(Speaking, SteppedValuesAreSaidAtEachStep) {
    const int take = TitleFrame(200);
    const int options = take + 1 + WipeFrames;
    StartProgramIn(SourcePath(""), false, options + 400);
    UseCommandLine({"--speak", "--scan=two-switch", "--picture=9", "--grid=8"});
    DismissSplashes();
    harness::TapAt(TitleFrame(100), Return);  // OPTIONS
    harness::TapAt(take, Space);
    harness::TapAt(options + 20, Space);   // the picture row
    harness::TapAt(options + 40, Return);  // 9 -> 10
    harness::TapAt(options + 60, Return);  // 10 -> 1
    harness::TapAt(options + 80, Space);   // fixed: the grid row lights
    harness::TapAt(options + 120, Space);
    harness::TapAt(options + 140, Return); // 8 -> 10
    harness::TapAt(options + 160, Space);
    harness::TapAt(options + 300, Escape);
    harness::TapAt(options + 300 + WipeFrames + 3, Escape);
    ASSERT_EQ(RunProgram(), RunEnd::Exited);

    std::vector<std::pair<int, std::string>> played = VoicesPlayed();
    std::vector<std::pair<int, std::string>> expected = {
        {SecondSplashWait, "how-to-play-two-switch.ogg"},
        {TitleFrame(51), "play.ogg"},      {TitleFrame(100), "options.ogg"}, {options, "picture-row.ogg"},
        // A row's values begin the frame after the press that takes it, and
        // the row after it the frame after the press that fixes a value.
        {options + 21, "picture-9.ogg"},   {options + 40, "picture-10.ogg"}, {options + 60, "picture-1.ogg"},
        {options + 81, "grid-row.ogg"},    {options + 121, "grid-8.ogg"},    {options + 140, "grid-10.ogg"},
        {options + 161, "back.ogg"},
    };
    ASSERT_GE(played.size(), expected.size());
    EXPECT_EQ(Said(played.begin(), played.begin() + expected.size()), expected);
}

}  // namespace
