// The carer's volumes, from the command line to what the mixer writes: the
// music at --music-volume, every other sound (the voice of --speak too) at
// --effects-volume, and a game started without them exactly as loud as the
// sounds themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "carer_options.h"
#include "front_script.h"
#include "media_harness.h"
#include "paths.h"
#include "screens.h"

namespace {

using Samples = std::vector<int16_t>;

class Volumes : public CarerOptionsTest {
protected:
    void SetUp() override {
        folder = FolderWithPictures("volumes");
        // Mono at 44100 Hz: at rate 1 each output sample is one of its own.
        std::filesystem::copy_file(SourcePath("tests/data/tone-44100-mono.ogg"), folder + "/music.ogg");
    }
    void TearDown() override {
        CarerOptionsTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    std::string folder;
};

// What one run played: every sound's start with its volume, and what the
// mixer writes for the music alone. Headless, nothing mixes unless asked,
// so the music is still at its start when the run ends.
struct Heard {
    std::vector<harness::SoundEvent> plays;
    Samples music;
};

Heard RunToTheFirstTick(const std::string& folder, const std::vector<std::string>& options) {
    StartProgramIn(folder, false, TitleFrame(260));
    UseCommandLine(options);
    DismissSplashes();
    harness::TapAt(TitleFrame(255), 27);  // the first tick is at title frame 249
    EXPECT_EQ(RunProgram(), RunEnd::Exited);
    Heard heard;
    Channel music = 0;
    for (const harness::SoundEvent& event : harness::SoundEvents()) {
        if (event.kind != harness::SoundEvent::Play) continue;
        heard.plays.push_back(event);
        if (event.sound == "music.ogg") music = event.channel;
    }
    EXPECT_NE(music, Channel(0));
    // Every other sound stopped, the music alone.
    for (const harness::SoundEvent& play : heard.plays) {
        if (play.channel != music) StopPlayback(play.channel);
    }
    heard.music.assign(4000 * 2, 12345);  // never a value the mixer leaves by accident
    harness::MixInto(heard.music.data(), 4000);
    harness::Stop();
    return heard;
}

bool AllSilent(const Samples& samples) {
    for (int16_t sample : samples) {
        if (sample != 0) return false;
    }
    return true;
}

TEST_F(Volumes, MusicAndEffectsPlayAtTheCarersVolumes) {
    const Heard full = RunToTheFirstTick(folder, {"--speak"});
    ASSERT_FALSE(AllSilent(full.music));
    struct Row {
        std::vector<std::string> options;
        double music, effects;
    };
    const Row table[] = {
        {{"--speak", "--music-volume=100", "--effects-volume=100"}, 1, 1},
        {{"--speak", "--music-volume=50", "--effects-volume=0"}, 0.5, 0},
        {{"--speak", "--music-volume=0", "--effects-volume=50"}, 0, 0.5},
        {{"--speak", "--effects-volume=25"}, 1, 0.25},
    };
    for (const Row& row : table) {
        std::string what = ::testing::PrintToString(row.options);
        Heard heard = RunToTheFirstTick(folder, row.options);
        int voices = 0;
        for (const harness::SoundEvent& play : heard.plays) {
            bool isMusic = play.sound == "music.ogg";
            voices += play.sound.find("voice-") != std::string::npos;
            EXPECT_DOUBLE_EQ(play.volume, isMusic ? row.music : row.effects) << what << ": " << play.sound;
        }
        EXPECT_GT(voices, 0) << what << ": the title's entries were said";
        int ticks = 0;
        for (const harness::SoundEvent& play : heard.plays) ticks += play.sound == "incbin::tick.ogg";
        EXPECT_EQ(ticks, 1) << what;
        ASSERT_EQ(heard.music.size(), full.music.size());
        // The music plays at its own rate: each sample the mixer writes is
        // one of the sound's own, scaled.
        for (size_t i = 0; i < full.music.size(); i++) {
            ASSERT_EQ(heard.music[i], static_cast<int16_t>(std::lrint(full.music[i] * row.music))) << what << " " << i;
        }
        if (row.music == 0) {
            EXPECT_TRUE(AllSilent(heard.music)) << what;
        }
    }
    // Without the options every sound plays as loud as it is.
    for (const harness::SoundEvent& play : full.plays) {
        EXPECT_DOUBLE_EQ(play.volume, 1) << play.sound;
    }
}

}  // namespace
