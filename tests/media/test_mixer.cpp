// Ogg Vorbis decoding and the mixer, driven frame by frame through
// harness::MixInto as the audio device would drive it. A sound from the
// program's resources is decoded whole; one from a file is read while it
// plays. Both must play alike, so the mixer's cases run on both.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "harness_fixture.h"
#include "media.h"
#include "media_harness.h"
#include "long_ogg.h"
#include "sound_internal.h"
#include "memory.h"
#include "paths.h"

namespace {

using Samples = std::vector<int16_t>;

// Made by tests/data/make-fixtures.sh: sines at 0.6 of full scale.
const std::string Mono44100 = SourcePath("tests/data/tone-44100-mono.ogg");      // 0.25 s
const std::string Stereo22050 = SourcePath("tests/data/tone-22050-stereo.ogg");  // 0.2 s
const std::string ThreeChannels = SourcePath("tests/data/tone-44100-3ch.ogg");
const std::string Mono8000 = SourcePath("tests/data/tone-8000-mono.ogg");  // 2 s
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

enum class Held { Whole, Streamed };

// Named in test listings, and in the cases' names, by how the sound is held
// rather than by its bytes.
void PrintTo(Held held, std::ostream* out) {
    *out << (held == Held::Whole ? "DecodedWhole" : "StreamedFromFile");
}

// The URL a fixture file is loaded by: the file itself, or the same bytes
// registered as a resource of the program.
std::string UrlOf(const std::string& path, Held held) {
    return held == Held::Streamed ? path : "incbin::" + path;
}

Sound Load(const std::string& path, int flags, Held held) {
    if (held == Held::Whole) {
        std::vector<uint8_t> bytes = ReadAll(path);
        RegisterResource(path.c_str(), bytes.data(), bytes.size());  // copied
    }
    return LoadSoundFile(UrlOf(path, held).c_str(), flags);
}

class Mixer : public HarnessTest, public ::testing::WithParamInterface<Held> {
protected:
    void SetUp() override {
        harness::Start();
        mono = Load(Mono44100, 0);
        stereo = Load(Stereo22050, 0);
        ASSERT_NE(mono, nullptr);
        ASSERT_NE(stereo, nullptr);
    }

    Sound Load(const std::string& path, int flags) { return ::Load(path, flags, GetParam()); }
    std::string UrlOf(const std::string& path) { return ::UrlOf(path, GetParam()); }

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

INSTANTIATE_TEST_SUITE_P(Sounds, Mixer, ::testing::Values(Held::Whole, Held::Streamed),
                         ::testing::PrintToStringParamName());

TEST_P(Mixer, DecodesMonoAndStereoAtTheirOwnRates) {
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

TEST_P(Mixer, BadSoundDataGivesNull) {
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
    const std::string folder = MakeTempFolder("bad-sounds");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string url = "incbin::" + std::string(c.what);
        if (GetParam() == Held::Whole) {
            RegisterResource(c.what, c.bytes.data(), c.bytes.size());
        } else {
            url = folder + "/" + c.what + ".ogg";
            std::ofstream(url, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                       std::streamsize(c.bytes.size()));
        }
        EXPECT_EQ(LoadSoundFile(url.c_str(), 0), nullptr);
    }
    std::filesystem::remove_all(folder);
    EXPECT_EQ(LoadSoundFile("no/such/music.ogg", 3), nullptr);
}

// Whatever the fuzz programs found a fault with loads as a sound that plays,
// with a length that makes sense, or not at all.
TEST_P(Mixer, FuzzFindingsLoadAsSoundsThatPlayOrNotAtAll) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FuzzFindings)) {
        SCOPED_TRACE(entry.path().filename().string());
        files++;
        Sound sound = Load(entry.path().string(), 1);
        if (!sound) continue;
        EXPECT_GT(harness::SoundFrames(sound), 0);
        EXPECT_GT(harness::SoundSampleRate(sound), 0);
        const int channels = harness::SoundChannels(sound);
        EXPECT_TRUE(channels == 1 || channels == 2) << channels;
        Channel channel = PlaySoundOn(sound, 0);
        EXPECT_NE(channel, Channel(0));
        Mix(20000);
        StopPlayback(channel);
    }
    EXPECT_GE(files, 2);
}

TEST_P(Mixer, RateSetsHowLongASoundLasts) {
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

TEST_P(Mixer, OneChannelPlaysTheSoundItselfAndInterpolatesBetweenSamples) {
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

TEST_P(Mixer, MixingSaturatesInsteadOfWrapping) {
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

// A sound's volume scales every sample it adds to the mix, rounded as the
// mixer rounds; 1 is the sound itself and 0 silence. It holds on every
// channel of the sound, also one already playing, and leaves other sounds
// alone. Outside 0..1 it is clamped, and what is not a number is ignored.
TEST_P(Mixer, VolumeScalesWhatASoundAddsToTheMix) {
    const int frames = harness::SoundFrames(mono);
    const Samples alone = Alone(mono, frames);
    const Samples stereoAlone = Alone(stereo, 4000);
    struct Case {
        double set;
        double heard;
    } cases[] = {{0.5, 0.5}, {0, 0}, {1, 1}, {0.25, 0.25}, {2, 1}, {-1, 0},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};  // the last: still 0 from before
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.set);
        SetSoundVolume(mono, c.set);
        Samples out = Alone(mono, frames);
        for (int i = 0; i < 2 * frames; ++i)
            ASSERT_EQ(out[i], static_cast<int16_t>(std::lrint(alone[i] * c.heard))) << "sample " << i;
    }
    // Half way through, the playing channel turns to half volume; the other
    // sound beside it keeps its own.
    SetSoundVolume(mono, 1);
    PlaySoundOn(mono, 0);
    PlaySoundOn(stereo, 0);
    Samples first = Mix(2000);
    SetSoundVolume(mono, 0.5);
    Samples then = Mix(2000);
    for (int i = 0; i < 4000; ++i) {
        // Both at full loudness saturate where they meet at their peaks.
        ASSERT_EQ(first[i], std::clamp(alone[i] + stereoAlone[i], -32768, 32767)) << "sample " << i;
        ASSERT_EQ(then[i], std::clamp(int(std::lrint(alone[4000 + i] * 0.5)) + stereoAlone[4000 + i], -32768, 32767))
            << "sample " << 4000 + i;
    }
    SetSoundVolume(nullptr, 0.5);  // no sound: nothing to do
}

TEST_P(Mixer, LoopingSoundPlaysSeamlesslyUntilStopped) {
    // Bit value 1 loops; the other bit of the music's 3 changes nothing.
    Sound looping = Load(Mono44100, 3);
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

TEST_P(Mixer, StopEndsASoundAtOnceEvenALoopingOne) {
    Sound looping = Load(Mono44100, 1);
    Channel loop = PlaySoundOn(looping, 0);
    Channel once = PlaySoundOn(mono, 0);
    Mix(100);
    StopPlayback(loop);
    StopPlayback(once);
    EXPECT_EQ(harness::ActiveChannels(), 0);
    Samples after = Mix(256);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](int16_t v) { return v == 0; }));
}

TEST_P(Mixer, StaleHandleNeverTouchesALaterSound) {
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

TEST_P(Mixer, FullMixerReplacesTheOldestOneShotAndSparesLoops) {
    Sound looping = Load(Mono44100, 1);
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

TEST_P(Mixer, OddArgumentsChangeNothingHarmful) {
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

TEST_P(Mixer, RecordsPlayRateAndStopWithTheSoundsUrl) {
    Channel tick = PlaySoundOn(mono, 0);
    SetPlaybackRate(tick, 1.2);
    Sound looping = Load(Stereo22050, 1);
    Channel shuffle = PlaySoundOn(looping, 0);
    StopPlayback(shuffle);
    FramesUntilSilent(1000000);
    StopPlayback(tick);  // already ended: still named after its sound

    const auto& events = harness::SoundEvents();
    ASSERT_EQ(events.size(), 5u);
    struct Expected {
        harness::SoundEvent::Kind kind;
        std::string sound;
        Channel channel;
    } expected[] = {
        {harness::SoundEvent::Play, UrlOf(Mono44100), tick},
        {harness::SoundEvent::Rate, UrlOf(Mono44100), tick},
        {harness::SoundEvent::Play, UrlOf(Stereo22050), shuffle},
        {harness::SoundEvent::Stop, UrlOf(Stereo22050), shuffle},
        {harness::SoundEvent::Stop, UrlOf(Mono44100), tick},
    };
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].kind, expected[i].kind);
        EXPECT_EQ(events[i].sound, expected[i].sound);
        EXPECT_EQ(events[i].channel, expected[i].channel);
    }
    EXPECT_DOUBLE_EQ(events[1].rate, 1.2);
}

TEST_P(Mixer, ResetStopsEverythingAndOldHandlesStayStale) {
    Sound looping = Load(Mono44100, 1);
    Channel before = PlaySoundOn(looping, 0);
    harness::Stop();
    harness::Start();
    EXPECT_EQ(harness::ActiveChannels(), 0);
    EXPECT_TRUE(harness::SoundEvents().empty());

    Sound again = Load(Mono44100, 1);
    Channel after = PlaySoundOn(again, 0);
    EXPECT_NE(after, before);
    StopPlayback(before);
    EXPECT_EQ(harness::ActiveChannels(), 1);
    mono = stereo = nullptr;  // freed by the reset
}

// ---- Sounds read from their files while they play ----------------------------

class StreamedSound : public ::testing::Test {
protected:
    void SetUp() override { harness::Start(); }
    void TearDown() override {
        harness::Stop();
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    std::string folder;
};

// One channel of the sound at `rate` for `frames` output frames, then
// stopped. Pulled in uneven pieces, the audio device's blocks are never
// aligned with the stream's.
Samples PlayFor(Sound sound, double rate, int frames, bool unevenPulls) {
    Channel channel = PlaySoundOn(sound, 0);
    SetPlaybackRate(channel, rate);
    Samples out(size_t(frames) * 2, 12345);
    static const int pulls[] = {1, 7, 300, 1024, 4999, 2, 735};
    for (int at = 0, k = 0; at < frames; k++) {
        int n = unevenPulls ? std::min(pulls[k % 7], frames - at) : frames - at;
        harness::MixInto(out.data() + 2 * size_t(at), n);
        at += n;
    }
    StopPlayback(channel);
    return out;
}

TEST_F(StreamedSound, LoopsSampleForSampleAsTheSoundDecodedWhole) {
    struct Case {
        const std::string& path;
        double rate;
        bool exact;  // every output frame falls on a frame of the sound or halfway between two
    } cases[] = {
        {Mono44100, 1.0, true},
        {Stereo22050, 1.0, true},
        // The seams fall between frames: the fraction carries across.
        {Mono44100, 0.8, false},
        {Mono8000, 1.0, false},
        {Stereo22050, 1.7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " at rate " << c.rate);
        Sound whole = Load(c.path, 1, Held::Whole);
        Sound streamed = Load(c.path, 1, Held::Streamed);
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(streamed, nullptr);
        const int length = harness::SoundFrames(whole);
        // Known from the file's last page, without decoding it.
        EXPECT_EQ(harness::SoundFrames(streamed), length);
        const double perPass = length * 44100.0 / harness::SoundSampleRate(whole) / c.rate;
        // At least three seams, and the ring of decoded frames wrapped
        // around more than once.
        const int frames = int(std::max(3.5 * perPass, 150000.0));
        Samples reference = PlayFor(whole, c.rate, frames, false);
        Samples out = PlayFor(streamed, c.rate, frames, true);
        ASSERT_GT(*std::max_element(reference.begin(), reference.end()), 16000);
        for (size_t i = 0; i < out.size(); ++i) {
            int off = std::abs(out[i] - reference[i]);
            if (c.exact ? off != 0 : off > 1) {
                FAIL() << "output frame " << i / 2 << " (pass " << int(double(i / 2) / perPass) << "): " << out[i]
                       << " where decoded whole it is " << reference[i];
            }
        }
        // The sample after the last is the first, on every pass.
        if (c.exact) {
            const size_t pass = size_t(std::lrint(perPass)) * 2;
            for (size_t i = pass; i < out.size(); ++i) ASSERT_EQ(out[i], out[i - pass]) << "sample " << i;
        }
        EXPECT_EQ(harness::ActiveChannels(), 0);
    }
}

// The hour from a two-second tone repeated page by page: decoded whole it
// would hold 57.6 MB.
TEST_F(StreamedSound, AnHourOfMusicPlaysThroughAndLoopsInTheMemoryOfASecond) {
    folder = MakeTempFolder("hour-of-music");
    const std::string path = folder + "/music.ogg";
    ASSERT_GE(WriteRepeatedOgg(Mono8000, 3600, path), 3600LL * 8000);
    const double hour = 3600.0 * 44100 / 64;  // output frames at the highest rate
    const size_t heapBefore = HeapInUse();
    size_t heapMost = heapBefore;
    Samples block(2 * 44100);
    // Every second of output sounds, up to the end of the hour and, looping,
    // on past it; the seconds are counted as they are pulled.
    auto playFor = [&](Sound sound, double limit) {
        SetPlaybackRate(PlaySoundOn(sound, 0), 64);
        double frames = 0;
        while (harness::ActiveChannels() > 0 && frames < limit) {
            harness::MixInto(block.data(), 44100);
            frames += 44100;
            heapMost = std::max(heapMost, HeapInUse());
            if (harness::ActiveChannels() == 0) break;  // its last second may end part way
            int loudest = 0;
            for (int16_t v : block) loudest = std::max(loudest, std::abs(int(v)));
            if (loudest < 10000) {
                ADD_FAILURE() << "silent at output second " << frames / 44100;
                return frames;
            }
        }
        return frames;
    };

    Sound once = LoadSoundFile(path.c_str(), 0);
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(harness::SoundFrames(once), 3600 * 8000);
    EXPECT_EQ(harness::SoundSampleRate(once), 8000);
    double played = playFor(once, 1.5 * hour);
    EXPECT_EQ(harness::ActiveChannels(), 0) << "played on past the end";
    EXPECT_GE(played, hour) << "ended before the hour";

    Sound looping = LoadSoundFile(path.c_str(), 3);
    ASSERT_NE(looping, nullptr);
    EXPECT_GE(playFor(looping, 1.25 * hour), 1.25 * hour);
    EXPECT_EQ(harness::ActiveChannels(), 1) << "the loop ended";
    EXPECT_LT(heapMost - heapBefore, size_t(2) << 20) << "bytes more on the heap while it played";
}

// Outside the harness, with the audio thread mixing at the same time (the
// dummy driver) and the feeder reading the streamed sounds, or with no device
// at all: sound calls behave the same.
TEST(AudioDevice, SoundCallsWorkWithOrWithoutADevice) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        media::OpenAudio();
        Sound streamed = Load(Mono44100, 1, Held::Streamed);
        Sound whole = Load(Mono44100, 1, Held::Whole);
        ASSERT_NE(streamed, nullptr);
        ASSERT_NE(whole, nullptr);
        Channel music = PlaySoundOn(streamed, 0);
        ASSERT_NE(music, Channel(0));
        for (int i = 0; i < 2000; ++i) {
            // Now and then a streamed one, dropped while the feeder may be filling it.
            Channel effect = PlaySoundOn(i % 8 == 0 ? streamed : whole, 0);
            SetPlaybackRate(effect, 0.5 + i % 3);
            StopPlayback(effect);
        }
        EXPECT_EQ(harness::ActiveChannels(), 1);
        StopPlayback(music);
        EXPECT_EQ(harness::ActiveChannels(), 0);
        harness::FreshSound();  // closes the device, then frees the sound
    }
    if (before) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

// A streamed sound many times longer than what is decoded ahead of it plays
// to its end on the audio thread: the feeder keeps it fed.
TEST(AudioDevice, AStreamedSoundPlaysToItsEndOnTheAudioThread) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string folder = MakeTempFolder("streamed-on-device");
    const std::string path = folder + "/long.ogg";
    ASSERT_GT(WriteRepeatedOgg(Mono8000, 40, path), 0);  // 40 s, 320000 frames
    media::OpenAudio();
    Sound sound = LoadSoundFile(path.c_str(), 0);
    ASSERT_NE(sound, nullptr);
    // Eight times as fast: about five seconds where the device keeps time.
    SetPlaybackRate(PlaySoundOn(sound, 0), 8);
    // Waits for the end itself, however slow the machine; a stream left
    // unfed would stand still and never end.
    for (int waited = 0; harness::ActiveChannels() > 0 && waited < 120000; waited += 20) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(harness::ActiveChannels(), 0) << "still playing after two minutes";
    harness::FreshSound();
    std::filesystem::remove_all(folder);
    if (before) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

}  // namespace
