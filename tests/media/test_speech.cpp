// Words said by the system's voice while the game runs (a pupil's name): a
// sound like any other, starting with the words, as loud as the recorded
// clip it is said beside, measured on what the mixer puts out.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness_fixture.h"
#include "media.h"
#include "media_harness.h"
#include "loudness.h"
#include "paths.h"

namespace {

// The sound alone through the mixer at 44100 Hz, to its end.
std::vector<int16_t> Heard(Sound sound) {
    PlaySoundOn(sound, 0);
    std::vector<int16_t> out;
    int16_t block[2 * 1024];
    while (harness::ActiveChannels() > 0 && out.size() < 44100 * 2 * 10) {
        harness::MixInto(block, 1024);
        out.insert(out.end(), block, block + 2 * 1024);
    }
    return out;
}

Sound Whole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    RegisterResource(path.c_str(), bytes.data(), bytes.size());
    return LoadSoundFile(("incbin::" + path).c_str(), 0);
}

class SpokenWords : public StartedHarnessTest {};

TEST_F(SpokenWords, ANameIsSaidAsLoudAsTheClipBesideIt) {
    struct Case {
        const char* name;
        std::string clip;
        bool asLoud;  // false: the clip is louder than the voice can be without clipping
    } cases[] = {
        {"Zoë", SourcePath("assets/voice-someone-else.ogg"), true},
        {"Sam", SourcePath("assets/voice-play.ogg"), true},
        // A steady tone at 0.6 of full scale: the voice goes as near as it
        // can without clipping.
        {"Łucja", SourcePath("tests/data/tone-44100-mono.ogg"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sound clip = Whole(c.clip);
        ASSERT_NE(clip, nullptr);
        Sound said = SynthesizeSpeech(c.name, "en-gb", clip);
        ASSERT_NE(said, nullptr);
        EXPECT_EQ(harness::SoundChannels(said), 1);
        double seconds = double(harness::SoundFrames(said)) / harness::SoundSampleRate(said);
        EXPECT_GT(seconds, 0.15);
        EXPECT_LT(seconds, 2.0);
        std::vector<int16_t> heard = Heard(said);
        // The words start at once: the silence before them is cut.
        size_t first = 0;
        while (first < heard.size() && std::abs(int(heard[first])) <= 327) first++;
        EXPECT_LT(first / 2, 44100u / 50) << "the first loud sample comes after " << first / 2 << " frames";
        double clipDb = LoudLevelDb(Heard(clip)), saidDb = LoudLevelDb(heard);
        if (c.asLoud) {
            EXPECT_NEAR(saidDb, clipDb, 1.0);
        } else {
            EXPECT_LT(saidDb, clipDb);
            EXPECT_GT(*std::max_element(heard.begin(), heard.end()), 30000);
        }
    }
}

TEST_F(SpokenWords, NothingToSayGivesNoSound) {
    EXPECT_EQ(SynthesizeSpeech("", "en-gb", nullptr), nullptr);
    EXPECT_EQ(SynthesizeSpeech(nullptr, "en-gb", nullptr), nullptr);
    // Without a clip to follow, the voice's own loudness.
    Sound said = SynthesizeSpeech("Ben", "en-gb", nullptr);
    ASSERT_NE(said, nullptr);
    EXPECT_LT(LoudLevelDb(Heard(said)), 0);
}

}  // namespace
