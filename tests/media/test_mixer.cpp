// Ogg Vorbis decoding and the mixer, driven frame by frame through
// harness::MixInto as the audio device would drive it.
#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness_fixture.h"
#include "media.h"
#include "media_harness.h"
#include "media_internal.h"
#include "paths.h"

namespace {

using Samples = std::vector<int16_t>;

// Made by tests/data/make-fixtures.sh: sines at 0.6 of full scale.
const std::string Mono44100 = SourcePath("tests/data/tone-44100-mono.ogg");      // 0.25 s
const std::string Stereo22050 = SourcePath("tests/data/tone-22050-stereo.ogg");  // 0.2 s
const std::string ThreeChannels = SourcePath("tests/data/tone-44100-3ch.ogg");
// The game's shuffle noise: audio over four pages, then the last.
const std::string SeveralPages = SourcePath("assets/shuffle.ogg");
// Inputs the fuzz programs found a fault with, kept so that it stays fixed.
const std::string FuzzFindings = SourcePath("tests/fuzz/regressions/sound/");

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

Samples Mix(int frames) {
    Samples out(size_t(frames) * 2, 12345);  // never a value the mixer leaves by accident
    harness::MixInto(out.data(), frames);
    return out;
}

// Output frames until the mixer has no channel left, pulled one at a time.
int FramesUntilSilent(int limit) {
    int frames = 0;
    int16_t pair[2];
    while (harness::ActiveChannels() > 0 && frames < limit) {
        harness::MixInto(pair, 1);
        ++frames;
    }
    return frames;
}

class Mixer : public HarnessTest {
protected:
    void SetUp() override {
        harness::Start();
        mono = LoadSoundFile(Mono44100.c_str(), 0);
        stereo = LoadSoundFile(Stereo22050.c_str(), 0);
        ASSERT_NE(mono, nullptr);
        ASSERT_NE(stereo, nullptr);
    }

    // What one channel of the sound sounds like at rate 1, as the reference
    // for everything that mixes more.
    Samples Alone(Sound sound, int frames) {
        PlaySoundOn(sound, 0);
        Samples out = Mix(frames);
        for (int i = 0; i < 8; ++i) Mix(4096);  // let it finish
        EXPECT_EQ(harness::ActiveChannels(), 0);
        return out;
    }

    Sound mono = nullptr;
    Sound stereo = nullptr;
};

TEST_F(Mixer, DecodesMonoAndStereoAtTheirOwnRates) {
    EXPECT_EQ(harness::SoundChannels(mono), 1);
    EXPECT_EQ(harness::SoundSampleRate(mono), 44100);
    EXPECT_EQ(harness::SoundFrames(mono), 11025);
    EXPECT_EQ(harness::SoundChannels(stereo), 2);
    EXPECT_EQ(harness::SoundSampleRate(stereo), 22050);
    EXPECT_EQ(harness::SoundFrames(stereo), 4410);
}

size_t LastPageStart(const std::vector<uint8_t>& ogg) {
    size_t at = ogg.size() - 4;
    while (at > 0 && std::memcmp(ogg.data() + at, "OggS", 4) != 0) at--;
    return at;
}

TEST_F(Mixer, BadSoundDataGivesNull) {
    std::vector<uint8_t> good = ReadAll(Mono44100);
    ASSERT_GT(good.size(), 1000u);
    std::vector<uint8_t> pages = ReadAll(SeveralPages);
    ASSERT_GT(LastPageStart(pages), pages.size() / 2) << "the fixture has audio before its last page";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"garbage", std::vector<uint8_t>(4000, 0x5A)},
        {"Ogg capture pattern only", {'O', 'g', 'g', 'S'}},
        {"cut inside the headers", std::vector<uint8_t>(good.begin(), good.begin() + 60)},
        // The fixture holds all its audio in one last page.
        {"cut inside the audio", std::vector<uint8_t>(good.begin(), good.end() - 200)},
        {"a PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13}},
        {"three channels", ReadAll(ThreeChannels)},
        // Whole pages, but not the one that ends the stream: it was cut short.
        {"cut before its last page", std::vector<uint8_t>(pages.begin(), pages.begin() + LastPageStart(pages))},
        // The start of a second stream inside the last page's data; seeking
        // to find the links once leaked memory here.
        {"stream hidden in its last page", ReadAll(FuzzFindings + "stream-hidden-in-last-page.ogg")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegisterResource(c.what, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(LoadSoundFile((std::string("incbin::") + c.what).c_str(), 0), nullptr);
    }
    EXPECT_EQ(LoadSoundFile("no/such/music.ogg", 3), nullptr);
}

TEST_F(Mixer, RateSetsHowLongASoundLasts) {
    struct Case {
        Sound sound;
        double rate;
    } cases[] = {
        {mono, 1.0}, {mono, 1.2}, {mono, 0.8}, {stereo, 1.0}, {stereo, 1.2},
    };
    for (const Case& c : cases) {
        Sound sound = c.sound;
        SCOPED_TRACE(testing::Message() << harness::SoundSampleRate(sound) << " Hz at rate " << c.rate);
        // The channel is dropped at once: the sound must play to its end anyway.
        SetPlaybackRate(PlaySoundOn(sound, 0), c.rate);
        double expected = harness::SoundFrames(sound) * 44100.0 / harness::SoundSampleRate(sound) / c.rate;
        EXPECT_NEAR(FramesUntilSilent(1000000), expected, 1.0);
    }
}

TEST_F(Mixer, OneChannelPlaysTheSoundItselfAndInterpolatesBetweenSamples) {
    const int frames = harness::SoundFrames(mono);
    Samples alone = Alone(mono, frames);
    bool loud = false;
    for (int i = 0; i < frames; ++i) {
        ASSERT_EQ(alone[2 * i], alone[2 * i + 1]) << "mono goes to both sides, frame " << i;
        loud = loud || std::abs(alone[2 * i]) > 16000;
    }
    ASSERT_TRUE(loud);

    // At half rate every other output frame lies halfway between two samples.
    SetPlaybackRate(PlaySoundOn(mono, 0), 0.5);
    Samples slow = Mix(2 * frames - 2);
    for (int k = 0; k + 1 < frames; ++k) {
        ASSERT_EQ(slow[4 * k], alone[2 * k]) << "frame " << 2 * k;
        ASSERT_NEAR(slow[4 * k + 2], (alone[2 * k] + alone[2 * k + 2]) / 2.0, 0.5) << "frame " << 2 * k + 1;
    }

    // A 22050 Hz sound at rate 1 does the same, and keeps its two sides apart.
    Samples stereoOut = Alone(stereo, 200);
    int different = 0;
    for (int i = 0; i < 200; ++i) different += stereoOut[2 * i] != stereoOut[2 * i + 1];
    EXPECT_GT(different, 100);
}

TEST_F(Mixer, MixingSaturatesInsteadOfWrapping) {
    const int frames = harness::SoundFrames(mono);
    Samples alone = Alone(mono, frames);
    for (int i = 0; i < 4; ++i) PlaySoundOn(mono, 0);
    Samples four = Mix(frames);
    int clippedHigh = 0, clippedLow = 0;
    for (size_t i = 0; i < four.size(); ++i) {
        int sum = 4 * alone[i];
        int expected = std::clamp(sum, -32768, 32767);
        ASSERT_EQ(four[i], expected) << "sample " << i;
        clippedHigh += sum > 32767;
        clippedLow += sum < -32768;
    }
    EXPECT_GT(clippedHigh, 0);
    EXPECT_GT(clippedLow, 0);
}

TEST_F(Mixer, LoopingSoundPlaysSeamlesslyUntilStopped) {
    // Bit value 1 loops; the other bit of the music's 3 changes nothing.
    Sound looping = LoadSoundFile(Mono44100.c_str(), 3);
    ASSERT_NE(looping, nullptr);
    const int frames = harness::SoundFrames(looping);
    Samples alone = Alone(mono, frames);
    // At 0.8 the passes do not start on whole samples: the fraction must
    // carry over the seam, and the last sample must blend into the first.
    const double rate = 0.8;
    SetPlaybackRate(PlaySoundOn(looping, 0), rate);
    const int length = int(3 * frames / rate);
    Samples out = Mix(length);
    for (int j = 0; j < length; ++j) {
        double position = std::fmod(j * rate, frames);
        int at = int(position);
        double a = alone[2 * at], b = alone[2 * ((at + 1) % frames)];
        ASSERT_NEAR(out[2 * j], a + (b - a) * (position - at), 1.0) << "frame " << j;
    }
    EXPECT_EQ(harness::ActiveChannels(), 1);
}

TEST_F(Mixer, StopEndsASoundAtOnceEvenALoopingOne) {
    Sound looping = LoadSoundFile(Mono44100.c_str(), 1);
    Channel loop = PlaySoundOn(looping, 0);
    Channel once = PlaySoundOn(mono, 0);
    Mix(100);
    StopPlayback(loop);
    StopPlayback(once);
    EXPECT_EQ(harness::ActiveChannels(), 0);
    Samples after = Mix(256);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](int16_t v) { return v == 0; }));
}

TEST_F(Mixer, StaleHandleNeverTouchesALaterSound) {
    Channel first = PlaySoundOn(stereo, 0);
    FramesUntilSilent(1000000);  // ended: its slot is free for reuse
    // Fill every slot, the old one included.
    std::vector<Channel> later;
    for (int i = 0; i < 100; ++i) later.push_back(PlaySoundOn(mono, 0));
    const int busy = harness::ActiveChannels();
    ASSERT_GT(busy, 1);
    EXPECT_EQ(std::count(later.begin(), later.end(), first), 0);

    StopPlayback(first);
    SetPlaybackRate(first, 3.0);
    EXPECT_EQ(harness::ActiveChannels(), busy);
    // Every live channel still runs at rate 1: all of them end together, one
    // sound length from now.
    EXPECT_NEAR(FramesUntilSilent(1000000), harness::SoundFrames(mono), 1.0);
}

TEST_F(Mixer, FullMixerReplacesTheOldestOneShotAndSparesLoops) {
    Sound looping = LoadSoundFile(Mono44100.c_str(), 1);
    Channel music = PlaySoundOn(looping, 0);
    std::vector<Channel> effects;
    for (int i = 0; i < 100; ++i) effects.push_back(PlaySoundOn(mono, 0));
    const int busy = harness::ActiveChannels();
    // The first effects gave their slots to later ones: stopping them is a no-op.
    StopPlayback(effects.front());
    EXPECT_EQ(harness::ActiveChannels(), busy);
    // The newest and the music still play.
    StopPlayback(effects.back());
    EXPECT_EQ(harness::ActiveChannels(), busy - 1);
    StopPlayback(music);
    EXPECT_EQ(harness::ActiveChannels(), busy - 2);
}

TEST_F(Mixer, OddArgumentsChangeNothingHarmful) {
    EXPECT_EQ(PlaySoundOn(nullptr, 0), Channel(0));
    StopPlayback(0);
    SetPlaybackRate(0, 2.0);
    StopPlayback(0xFFFFFFFFu);
    EXPECT_EQ(harness::ActiveChannels(), 0);

    const double frames = harness::SoundFrames(mono);
    struct Case {
        double rate;
        double expectedFrames;  // until the sound has ended
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), frames},  // ignored
        {std::numeric_limits<double>::infinity(), frames},   // ignored
        {1e12, frames / 64},                                  // capped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        SetPlaybackRate(PlaySoundOn(mono, 0), c.rate);
        EXPECT_NEAR(FramesUntilSilent(1000000), c.expectedFrames, 1.0);
    }
    // A rate of zero or below holds the sound where it is, silent or not,
    // without ever reading outside it.
    Channel held = PlaySoundOn(mono, 0);
    SetPlaybackRate(held, -3.0);
    Mix(50000);
    EXPECT_EQ(harness::ActiveChannels(), 1);
    SetPlaybackRate(held, 1.0);
    EXPECT_NEAR(FramesUntilSilent(1000000), frames, 1.0);
}

TEST_F(Mixer, RecordsPlayRateAndStopWithTheSoundsUrl) {
    Channel tick = PlaySoundOn(mono, 0);
    SetPlaybackRate(tick, 1.2);
    Sound looping = LoadSoundFile(Stereo22050.c_str(), 1);
    Channel shuffle = PlaySoundOn(looping, 0);
    StopPlayback(shuffle);
    FramesUntilSilent(1000000);
    StopPlayback(tick);  // already ended: still named after its sound

    const auto& events = harness::SoundEvents();
    ASSERT_EQ(events.size(), 5u);
    struct Expected {
        harness::SoundEvent::Kind kind;
        const std::string& sound;
        Channel channel;
    } expected[] = {
        {harness::SoundEvent::Play, Mono44100, tick},
        {harness::SoundEvent::Rate, Mono44100, tick},
        {harness::SoundEvent::Play, Stereo22050, shuffle},
        {harness::SoundEvent::Stop, Stereo22050, shuffle},
        {harness::SoundEvent::Stop, Mono44100, tick},
    };
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].kind, expected[i].kind);
        EXPECT_EQ(events[i].sound, expected[i].sound);
        EXPECT_EQ(events[i].channel, expected[i].channel);
    }
    EXPECT_DOUBLE_EQ(events[1].rate, 1.2);
}

TEST_F(Mixer, ResetStopsEverythingAndOldHandlesStayStale) {
    Sound looping = LoadSoundFile(Mono44100.c_str(), 1);
    Channel before = PlaySoundOn(looping, 0);
    harness::Stop();
    harness::Start();
    EXPECT_EQ(harness::ActiveChannels(), 0);
    EXPECT_TRUE(harness::SoundEvents().empty());

    Sound again = LoadSoundFile(Mono44100.c_str(), 1);
    Channel after = PlaySoundOn(again, 0);
    EXPECT_NE(after, before);
    StopPlayback(before);
    EXPECT_EQ(harness::ActiveChannels(), 1);
    mono = stereo = nullptr;  // freed by the reset
}

// Outside the harness, with the audio thread mixing at the same time (the
// dummy driver), or with no device at all: sound calls behave the same.
TEST(AudioDevice, SoundCallsWorkWithOrWithoutADevice) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        media::OpenAudio();
        Sound looping = LoadSoundFile(Mono44100.c_str(), 1);
        ASSERT_NE(looping, nullptr);
        Channel music = PlaySoundOn(looping, 0);
        ASSERT_NE(music, Channel(0));
        for (int i = 0; i < 2000; ++i) {
            Channel effect = PlaySoundOn(looping, 0);
            SetPlaybackRate(effect, 0.5 + i % 3);
            StopPlayback(effect);
        }
        EXPECT_EQ(harness::ActiveChannels(), 1);
        StopPlayback(music);
        EXPECT_EQ(harness::ActiveChannels(), 0);
        media::ResetSound();  // closes the device, then frees the sound
    }
    if (before) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

}  // namespace
