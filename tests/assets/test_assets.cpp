// The game's own media, decoded by the game's own loaders: every embedded
// picture and sound against the sizes, frame layouts and transparency that the
// screens are laid out around, the ten puzzle pictures, their credits, and the
// optional music.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "embedded.h"
#include "harness_fixture.h"
#include "media.h"
#include "media_harness.h"
#include "loudness.h"
#include "paths.h"
#include "puzzle.h"

namespace {

// What the transparency of a picture must be.
enum class Ground {
    MaskedRgb,   // RGB; pure black may be used (masking makes it transparent)
    OpaqueRgb,   // RGB without a single pure-black pixel, so nothing is masked away
    OpaquePanel, // RGBA, every pixel fully opaque
    Lettering,   // RGBA, ink on a transparent ground in every frame
    TileFrame,   // RGBA, a border of at most 2 pixels, transparent inside
    Arrow,       // RGBA, one solid arrow pointing at the top edge
    TimePanel,   // RGBA, an opaque panel in a transparent margin
};

struct PictureCase {
    const char* name;
    int width, height;          // the whole picture
    int channels;               // 3 RGB, 4 RGBA
    int cellWidth, cellHeight;  // one frame
    int frames;                 // more than 1: loaded as a strip
    Ground ground;
};

struct SoundCase {
    const char* name;
    double seconds;
    bool loops;
};

// In the order the program registers them.
const PictureCase Pictures[] = {
    {"splash-screen.png", 640, 480, 3, 640, 480, 1, Ground::MaskedRgb},
    {"splash-screen-2.png", 640, 480, 3, 640, 480, 1, Ground::OpaqueRgb},
    {"press-a-key.png", 384, 32, 4, 384, 32, 1, Ground::Lettering},
    {"arrow-4x4.png", 120, 120, 4, 120, 120, 1, Ground::Arrow},
    {"arrow-5x5.png", 96, 96, 4, 96, 96, 1, Ground::Arrow},
    {"arrow-8x8.png", 60, 60, 4, 60, 60, 1, Ground::Arrow},
    {"arrow-10x10.png", 48, 48, 4, 48, 48, 1, Ground::Arrow},
    {"frame-4x4.png", 160, 120, 4, 160, 120, 1, Ground::TileFrame},
    {"frame-5x5.png", 128, 96, 4, 128, 96, 1, Ground::TileFrame},
    {"frame-8x8.png", 80, 60, 4, 80, 60, 1, Ground::TileFrame},
    {"frame-10x10.png", 64, 48, 4, 64, 48, 1, Ground::TileFrame},
    {"difficulty-levels.png", 512, 64, 4, 128, 64, 4, Ground::Lettering},
    {"title.png", 470, 257, 4, 470, 257, 1, Ground::Lettering},
    {"background.png", 512, 512, 3, 512, 512, 1, Ground::OpaqueRgb},
    {"confirm-quit.png", 512, 64, 4, 512, 64, 1, Ground::OpaquePanel},
    {"congratulations.png", 640, 174, 4, 640, 174, 1, Ground::Lettering},
    {"time-taken.png", 341, 129, 4, 341, 129, 1, Ground::TimePanel},
    {"title-options.png", 160, 96, 4, 160, 32, 3, Ground::Lettering},
    {"options-2.png", 640, 192, 4, 640, 64, 3, Ground::Lettering},
    {"press-the-switch.png", 384, 32, 4, 384, 32, 1, Ground::Lettering},
    {"arrow-2x2.png", 240, 240, 4, 240, 240, 1, Ground::Arrow},
    {"arrow-3x3.png", 160, 160, 4, 160, 160, 1, Ground::Arrow},
    {"arrow-6x6.png", 80, 80, 4, 80, 80, 1, Ground::Arrow},
    {"frame-2x2.png", 320, 240, 4, 320, 240, 1, Ground::TileFrame},
    {"frame-3x3.png", 213, 160, 4, 213, 160, 1, Ground::TileFrame},
    {"frame-6x6.png", 106, 80, 4, 106, 80, 1, Ground::TileFrame},
    {"difficulty-levels-2.png", 384, 64, 4, 128, 64, 3, Ground::Lettering},
    // "How to play" as each scanning style other than the game's own plays,
    // shown in place of splash-screen-2.png.
    {"splash-screen-2-step.png", 640, 480, 3, 640, 480, 1, Ground::OpaqueRgb},
    {"splash-screen-2-two-switch.png", 640, 480, 3, 640, 480, 1, Ground::OpaqueRgb},
    {"splash-screen-2-hold.png", 640, 480, 3, 640, 480, 1, Ground::OpaqueRgb},
};

const SoundCase Sounds[] = {
    {"tick.ogg", 0.195, false},
    {"fanfare.ogg", 1.266, false},
    {"move.ogg", 0.109, false},
    {"shuffle.ogg", 1.353, true},
};

// Areas of a picture that must stay fully transparent because of where the
// screens draw it, in the picture's own pixels (x0, y0 included; x1, y1 not).
struct ClearArea {
    const char* name;
    int x0, y0, x1, y1;
    const char* why;
};

const ClearArea ClearAreas[] = {
    // Drawn 120 pixels apart on the options screen, the 128-pixel cells
    // overlap by 8 pixels: the outer 8 columns of every cell stay empty.
    {"difficulty-levels.png", 0, 0, 8, 64, "4 x 4 label, left overlap"},
    {"difficulty-levels.png", 120, 0, 136, 64, "between the 4 x 4 and 5 x 5 labels"},
    {"difficulty-levels.png", 248, 0, 264, 64, "between the 5 x 5 and 8 x 8 labels"},
    {"difficulty-levels.png", 376, 0, 392, 64, "between the 8 x 8 and 10 x 10 labels"},
    {"difficulty-levels.png", 504, 0, 512, 64, "10 x 10 label, right overlap"},
    {"difficulty-levels-2.png", 0, 0, 8, 64, "2 x 2 label, left overlap"},
    {"difficulty-levels-2.png", 120, 0, 136, 64, "between the 2 x 2 and 3 x 3 labels"},
    {"difficulty-levels-2.png", 248, 0, 264, 64, "between the 3 x 3 and 6 x 6 labels"},
    {"difficulty-levels-2.png", 376, 0, 384, 64, "6 x 6 label, right overlap"},
    // The logo at (240, 140) spans x 5..475 and y 11.5..268.5; the preview
    // picture, 240 x 180 centred at (460, 290), hides screen x >= 340 and
    // y >= 200 of it.
    {"title.png", 335, 189, 470, 257, "under the preview picture"},
    // The banner at (320, 150) spans y 63..237; the time panel starts at
    // y 215.5 (banner row 152.5).
    {"congratulations.png", 0, 152, 640, 174, "over the time panel"},
};

// The time is written in white 16 x 32 letters with its top at screen y 280,
// centred on x 320: panel rows 64.5 to 96.5, and for texts of up to 12
// letters ("100h 00m 00s") panel columns 74.5 to 266.5.
constexpr int TimeBandTop = 64, TimeBandBottom = 97, TimeBandLeft = 74, TimeBandRight = 267;
// The label "Time taken" (or whatever it says) sits in rows 33 to 49.
constexpr int LabelTop = 33, LabelBottom = 49;

// ---------------------------------------------------------------------------

struct Pixels {
    int width = 0, height = 0, channels = 0;
    std::vector<uint8_t> bytes;

    const uint8_t* at(int x, int y) const { return &bytes[(static_cast<size_t>(y) * width + x) * channels]; }
    int alpha(int x, int y) const { return channels == 4 ? at(x, y)[3] : 255; }
    // Rec. 601 luma, 0..255.
    double luma(int x, int y) const {
        const uint8_t* p = at(x, y);
        if (channels < 3) return p[0];
        return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    }
    bool pureBlack(int x, int y) const {
        const uint8_t* p = at(x, y);
        return channels >= 3 && p[0] == 0 && p[1] == 0 && p[2] == 0;
    }
};

Pixels Decode(const std::string& url) {
    Pixels out;
    Picture picture = LoadPicture(url.c_str());
    if (!picture) return out;
    out.width = harness::PictureWidth(picture);
    out.height = harness::PictureHeight(picture);
    out.channels = harness::PictureChannels(picture);
    const uint8_t* p = harness::PicturePixels(picture);
    out.bytes.assign(p, p + static_cast<size_t>(out.width) * out.height * out.channels);
    return out;
}

std::string Url(const std::string& name) { return "incbin::" + name; }

std::vector<uint8_t> ResourceBytes(const std::string& name) {
    for (int i = 0; i < EmbeddedResourceCount; i++) {
        EmbeddedResource r = GetEmbeddedResource(i);
        if (name == r.name) return std::vector<uint8_t>(r.bytes, r.bytes + r.size);
    }
    return {};
}

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Widths of the rows of opaque pixels (alpha >= 128), from the top; rows
// without any are left out.
std::vector<int> OpaqueRowWidths(const Pixels& px, std::vector<double>* centres = nullptr) {
    std::vector<int> widths;
    for (int y = 0; y < px.height; y++) {
        int left = -1, right = -1;
        for (int x = 0; x < px.width; x++) {
            if (px.alpha(x, y) >= 128) {
                if (left < 0) left = x;
                right = x;
            }
        }
        if (left >= 0) {
            widths.push_back(right - left + 1);
            if (centres) centres->push_back((left + right + 1) / 2.0);
        }
    }
    return widths;
}

class Assets : public HarnessTest {
protected:
    void SetUp() override {
        harness::Start();
        OpenDisplay(640, 480, 32, 60, 0);
        for (int i = 0; i < EmbeddedResourceCount; i++) {
            EmbeddedResource r = GetEmbeddedResource(i);
            RegisterResource(r.name, r.bytes, r.size);
        }
        SetAutoMidHandle(1);
    }
};

// ---------------------------------------------------------------------------

// The spoken items of --speak: voice-NAME.ogg in assets/, by name.
std::vector<std::string> VoiceNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(SourcePath("assets"))) {
        std::string name = entry.path().filename().string();
        if (name.rfind("voice-", 0) == 0 && name.size() > 10 && name.substr(name.size() - 4) == ".ogg")
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Assets, TheProgramHoldsEveryFileInRegistrationOrder) {
    std::vector<std::string> expected;
    for (const PictureCase& p : Pictures) expected.push_back(p.name);
    for (const SoundCase& s : Sounds) expected.push_back(s.name);
    std::vector<std::string> voices = VoiceNames();
    // Every spoken item the game loads: the menus, rows, pictures, grids,
    // directions, the words of a time up to 99 hours, the list of who is
    // playing's "Someone else", and how to play in each scanning style.
    EXPECT_EQ(voices.size(), 3u + 3 + 10 + GridSizeCount + 4 + 1 + 6 + 20 + 8 + 1 + 4);
    expected.insert(expected.end(), voices.begin(), voices.end());
    ASSERT_EQ(EmbeddedResourceCount, static_cast<int>(expected.size()));
    for (int i = 0; i < EmbeddedResourceCount; i++) {
        EmbeddedResource r = GetEmbeddedResource(i);
        EXPECT_EQ(r.name, expected[i]) << "at " << i;
        EXPECT_GT(r.size, 0u) << r.name;
    }
}

TEST_F(Assets, EveryPictureIsAnEightBitPngWithoutInterlace) {
    for (const PictureCase& p : Pictures) {
        SCOPED_TRACE(p.name);
        std::vector<uint8_t> bytes = ResourceBytes(p.name);
        ASSERT_GE(bytes.size(), 33u);
        const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        ASSERT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
        ASSERT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
        EXPECT_EQ(BigEndian32(&bytes[16]), static_cast<uint32_t>(p.width));
        EXPECT_EQ(BigEndian32(&bytes[20]), static_cast<uint32_t>(p.height));
        EXPECT_EQ(bytes[24], 8) << "bits per channel";
        EXPECT_EQ(bytes[25], p.channels == 4 ? 6 : 2) << "colour type (2 RGB, 6 RGBA)";
        EXPECT_EQ(bytes[28], 0) << "interlace method";
    }
}

// Every grid the game has, as the puzzle counts them: a tile frame of
// exactly one tile, an arrow as tall as a tile, and its size said aloud.
TEST_F(Assets, EachGridHasItsArtworkAndVoiceAtItsTileSize) {
    std::vector<std::string> voices = VoiceNames();
    for (int tiles : GridSizes) {
        std::string n = std::to_string(tiles);
        SCOPED_TRACE(n + " x " + n);
        Pixels frame = Decode(Url("frame-" + n + "x" + n + ".png"));
        EXPECT_EQ(frame.width, 640 / tiles);
        EXPECT_EQ(frame.height, 480 / tiles);
        Pixels arrow = Decode(Url("arrow-" + n + "x" + n + ".png"));
        EXPECT_EQ(arrow.width, 480 / tiles);
        EXPECT_EQ(arrow.height, 480 / tiles);
        EXPECT_NE(std::find(voices.begin(), voices.end(), "voice-grid-" + n + ".ogg"), voices.end());
    }
}

TEST_F(Assets, EveryPictureDecodesToItsSizeAndChannels) {
    for (const PictureCase& p : Pictures) {
        SCOPED_TRACE(p.name);
        Pixels px = Decode(Url(p.name));
        EXPECT_EQ(px.width, p.width);
        EXPECT_EQ(px.height, p.height);
        EXPECT_EQ(px.channels, p.channels);
    }
}

TEST_F(Assets, EveryPictureLoadsAsAnImageOfItsFrames) {
    for (const PictureCase& p : Pictures) {
        SCOPED_TRACE(p.name);
        Image image = p.frames > 1
                          ? LoadImageStrip(Url(p.name).c_str(), p.cellWidth, p.cellHeight, 0, p.frames, -1)
                          : LoadImageFile(Url(p.name).c_str(), -1);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(harness::ImageWidth(image), p.cellWidth);
        EXPECT_EQ(harness::ImageHeight(image), p.cellHeight);
        EXPECT_EQ(harness::ImageFrames(image), p.frames);
        // The picture holds exactly that many cells, not more.
        EXPECT_EQ(LoadImageStrip(Url(p.name).c_str(), p.cellWidth, p.cellHeight, 0, p.frames + 1, -1), nullptr);
    }
}

TEST_F(Assets, EachPictureHasTheTransparencyItsScreenNeeds) {
    for (const PictureCase& p : Pictures) {
        SCOPED_TRACE(p.name);
        Pixels px = Decode(Url(p.name));
        ASSERT_EQ(px.width, p.width);
        ASSERT_EQ(px.height, p.height);
        switch (p.ground) {
        case Ground::MaskedRgb: {
            // Mostly picture: masking may make some black transparent, not most.
            long shown = 0;
            for (int y = 0; y < px.height; y++)
                for (int x = 0; x < px.width; x++) shown += !px.pureBlack(x, y);
            EXPECT_GT(shown, static_cast<long>(px.width) * px.height / 2);
            break;
        }
        case Ground::OpaqueRgb: {
            long black = 0;
            for (int y = 0; y < px.height; y++)
                for (int x = 0; x < px.width; x++) black += px.pureBlack(x, y);
            EXPECT_EQ(black, 0) << "pure-black pixels would be masked transparent";
            break;
        }
        case Ground::OpaquePanel: {
            long seeThrough = 0;
            for (int y = 0; y < px.height; y++)
                for (int x = 0; x < px.width; x++) seeThrough += px.alpha(x, y) != 255;
            EXPECT_EQ(seeThrough, 0);
            break;
        }
        case Ground::Lettering: {
            // Every frame carries ink, and its four edges are transparent so
            // nothing is cut off at the frame's border.
            const int across = p.width / p.cellWidth;
            for (int f = 0; f < p.frames; f++) {
                SCOPED_TRACE("frame " + std::to_string(f));
                const int fx = (f % across) * p.cellWidth, fy = (f / across) * p.cellHeight;
                long ink = 0, edge = 0;
                for (int y = 0; y < p.cellHeight; y++) {
                    for (int x = 0; x < p.cellWidth; x++) {
                        const int a = px.alpha(fx + x, fy + y);
                        ink += a == 255;
                        const bool onEdge = x == 0 || y == 0 || x == p.cellWidth - 1 || y == p.cellHeight - 1;
                        edge += onEdge && a != 0;
                    }
                }
                EXPECT_GT(ink, static_cast<long>(p.cellWidth) * p.cellHeight / 50);
                EXPECT_EQ(edge, 0);
            }
            break;
        }
        case Ground::TileFrame: {
            long inside = 0, missingBorder = 0;
            double borderLuma = 0;
            long borderCount = 0;
            for (int y = 0; y < px.height; y++) {
                for (int x = 0; x < px.width; x++) {
                    const bool outer = x == 0 || y == 0 || x == px.width - 1 || y == px.height - 1;
                    const bool within = x >= 2 && y >= 2 && x < px.width - 2 && y < px.height - 2;
                    if (within) inside += px.alpha(x, y) != 0;
                    if (outer) {
                        missingBorder += px.alpha(x, y) == 0;
                        borderLuma += px.luma(x, y);
                        borderCount++;
                    }
                }
            }
            EXPECT_EQ(inside, 0) << "pixels more than 2 pixels inside the edge must be fully transparent";
            EXPECT_EQ(missingBorder, 0) << "the outermost line is the visible border";
            // Light, so that it shows over dark pictures and takes the green
            // and red glow added over it.
            EXPECT_GE(borderLuma / borderCount, 128.0);
            break;
        }
        case Ground::Arrow: {
            std::vector<double> centres;
            std::vector<int> widths = OpaqueRowWidths(px, &centres);
            ASSERT_GE(widths.size(), static_cast<size_t>(px.height / 2)) << "a solid arrow fills most rows";
            const size_t widest = std::max_element(widths.begin(), widths.end()) - widths.begin();
            // From its widest row up to the tip the arrow only narrows...
            for (size_t i = widest; i > 0; i--) EXPECT_LE(widths[i - 1], widths[i]) << "row " << i - 1;
            // ...to a tip much narrower than the head,
            EXPECT_LT(widths.front() * 3, widths[widest]);
            // ...while the other end is the broad shaft (an arrow pointing
            // down would end in its tip).
            EXPECT_LT(widths.front(), widths.back());
            // The tip lies on the middle column, so turning about the centre
            // keeps it pointing straight.
            EXPECT_NEAR(centres.front(), px.width / 2.0, 1.5);
            break;
        }
        case Ground::TimePanel: {
            long margin = 0;
            for (int x = 0; x < px.width; x++) margin += px.alpha(x, 0) + px.alpha(x, px.height - 1);
            for (int y = 0; y < px.height; y++) margin += px.alpha(0, y) + px.alpha(px.width - 1, y);
            EXPECT_EQ(margin, 0) << "transparent margin round the panel";
            // Where the time is written: opaque and dark enough for white.
            double brightest = 0;
            long notOpaque = 0;
            for (int y = TimeBandTop; y <= TimeBandBottom; y++) {
                for (int x = TimeBandLeft; x <= TimeBandRight; x++) {
                    brightest = std::max(brightest, px.luma(x, y));
                    notOpaque += px.alpha(x, y) != 255;
                }
            }
            EXPECT_EQ(notOpaque, 0);
            EXPECT_LE(brightest, 80.0) << "no lettering or light colour under the white time";
            // The label is there, above the time.
            long light = 0;
            for (int y = LabelTop; y <= LabelBottom; y++)
                for (int x = TimeBandLeft; x <= TimeBandRight; x++) light += px.luma(x, y) >= 160;
            EXPECT_GT(light, 50);
            break;
        }
        }
    }
}

// "How to play" in each scanning style is the game's own page with other
// words: outside the insides of its four cards (80 pixels high from y 66,
// one every 86, between x 20 and 620, inside their 2-pixel edge) it is the
// same pixel for pixel, so that the title, the cards, the carers' note, the
// band under the prompt and the ground stay where the game's own has them.
TEST_F(Assets, EachStylesHowToPlayIsTheGameOwnPageWithItsOwnWords) {
    const Pixels own = Decode(Url("splash-screen-2.png"));
    ASSERT_EQ(own.width, 640);
    ASSERT_EQ(own.height, 480);
    auto insideACard = [](int x, int y) {
        for (int k = 0; k < 4; k++) {
            const int top = 66 + 86 * k;
            if (x >= 22 && x < 618 && y >= top + 2 && y < top + 78) return true;
        }
        return false;
    };
    for (const char* name : {"splash-screen-2-step.png", "splash-screen-2-two-switch.png", "splash-screen-2-hold.png"}) {
        SCOPED_TRACE(name);
        const Pixels px = Decode(Url(name));
        ASSERT_EQ(px.width, own.width);
        ASSERT_EQ(px.height, own.height);
        ASSERT_EQ(px.channels, own.channels);
        long outside = 0, inside = 0;
        for (int y = 0; y < px.height; y++) {
            for (int x = 0; x < px.width; x++) {
                const bool differs = !std::equal(px.at(x, y), px.at(x, y) + px.channels, own.at(x, y));
                (insideACard(x, y) ? inside : outside) += differs;
            }
        }
        EXPECT_EQ(outside, 0) << "pixels moved off the game's own page";
        // At least a card's worth of other words: a line of lettering is
        // thousands of pixels.
        EXPECT_GT(inside, 4000) << "the same words as the game's own";
    }
}

TEST_F(Assets, LetteringKeepsOutOfTheAreasOtherImagesCover) {
    for (const ClearArea& c : ClearAreas) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.why);
        Pixels px = Decode(Url(c.name));
        ASSERT_EQ(px.channels, 4);
        ASSERT_LE(c.x1, px.width);
        ASSERT_LE(c.y1, px.height);
        long ink = 0;
        for (int y = c.y0; y < c.y1; y++)
            for (int x = c.x0; x < c.x1; x++) ink += px.alpha(x, y) != 0;
        EXPECT_EQ(ink, 0);
    }
}

// ---------------------------------------------------------------------------

// The left channel of the mixer's output while the sound plays from its start.
std::vector<int> MixedSamples(Sound sound, int frames) {
    PlaySoundOn(sound, 0);
    std::vector<int16_t> stereo(static_cast<size_t>(frames) * 2);
    harness::MixInto(stereo.data(), frames);
    std::vector<int> left(frames);
    for (int i = 0; i < frames; i++) left[i] = stereo[2 * i];
    return left;
}

double Rms(const std::vector<int>& s, int from, int to) {
    double sum = 0;
    for (int i = from; i < to; i++) sum += double(s[i]) * s[i];
    return std::sqrt(sum / std::max(1, to - from));
}

// A looping sound runs from its last sample into its first without a jump or
// a dip: the step across the seam is no larger than the steps around it, and
// the sound is not faded out at its end or in at its start.
void ExpectSeamless(Sound looping, int length) {
    const int window = 441;  // 10 ms
    ASSERT_GT(length, 4 * window);
    std::vector<int> s = MixedSamples(looping, length + window);
    // The second pass is the first again.
    for (int i = 0; i < window; i++) ASSERT_EQ(s[length + i], s[i]) << "sample " << i;
    int around = 0;
    for (int i = length - window; i < length + window - 1; i++) {
        if (i == length - 1) continue;
        around = std::max(around, std::abs(s[i + 1] - s[i]));
    }
    EXPECT_LE(std::abs(s[length] - s[length - 1]), around) << "a click where the loop joins";
    const double whole = Rms(s, 0, length);
    ASSERT_GT(whole, 0);
    EXPECT_GE(Rms(s, 0, window), whole / 4) << "faded in";
    EXPECT_GE(Rms(s, length - window, length), whole / 4) << "faded out";
}

TEST_F(Assets, EverySoundIsMonoAt44100HzOfItsLength) {
    for (const SoundCase& c : Sounds) {
        SCOPED_TRACE(c.name);
        Sound sound = LoadSoundFile(Url(c.name).c_str(), c.loops ? 1 : 0);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(harness::SoundChannels(sound), 1);
        EXPECT_EQ(harness::SoundSampleRate(sound), 44100);
        EXPECT_NEAR(harness::SoundFrames(sound) / 44100.0, c.seconds, 0.003);
    }
}

TEST_F(Assets, TheShuffleLoopsWithoutAClick) {
    for (const SoundCase& c : Sounds) {
        if (!c.loops) continue;
        SCOPED_TRACE(c.name);
        Sound sound = LoadSoundFile(Url(c.name).c_str(), 1);
        ASSERT_NE(sound, nullptr);
        ExpectSeamless(sound, harness::SoundFrames(sound));
    }
}

TEST_F(Assets, TheSoundsThatPlayOnceEndInSilence) {
    for (const SoundCase& c : Sounds) {
        if (c.loops) continue;
        SCOPED_TRACE(c.name);
        Sound sound = LoadSoundFile(Url(c.name).c_str(), 0);
        ASSERT_NE(sound, nullptr);
        const int length = harness::SoundFrames(sound);
        std::vector<int> s = MixedSamples(sound, length);
        // A sound cut off while loud would end in a click.
        const double whole = Rms(s, 0, length);
        ASSERT_GT(whole, 100.0) << "audible";
        EXPECT_LT(Rms(s, length - 44, length), whole / 20) << "the last millisecond";
    }
}

// The whole sound as the mixer plays it at full volume, as stereo frames.
std::vector<int16_t> MixedStereo(Sound sound) {
    const int frames = harness::SoundFrames(sound);
    PlaySoundOn(sound, 0);
    std::vector<int16_t> stereo(static_cast<size_t>(frames) * 2);
    harness::MixInto(stereo.data(), frames);
    return stereo;
}

TEST(LoudLevel, MeasuresTheLoudPassagesInDecibelsBelowFullScale) {
    // Square waves, so that the RMS is the amplitude: full scale is 0 dBFS
    // and half of it -6.02 dBFS; a burst of a fifth of the time keeps its
    // level (the quiet rest is not averaged in), a click of one window does
    // not count as a loud passage, and one channel alone is 3 dB down.
    struct Case {
        const char* name;
        double amplitude;
        double loudSeconds;  // from the start; silence up to one second
        bool bothChannels;
        double expected;
    };
    const Case cases[] = {
        {"full scale", 1.0, 1.0, true, 0.0},   {"half", 0.5, 1.0, true, -6.02},
        {"burst", 0.5, 0.2, true, -6.02},      {"click", 1.0, 0.01, true, -100.0},
        {"left only", 1.0, 1.0, false, -3.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int16_t> stereo(44100 * 2, 0);
        const int loud = static_cast<int>(c.loudSeconds * 44100);
        for (int i = 0; i < loud; i++) {
            const int16_t v = static_cast<int16_t>(std::lround((i / 50 % 2 ? 1 : -1) * c.amplitude * 32767));
            stereo[2 * i] = v;
            stereo[2 * i + 1] = c.bothChannels ? v : 0;
        }
        if (c.expected < -90) {
            EXPECT_LT(LoudLevelDb(stereo), -60.0);
        } else {
            EXPECT_NEAR(LoudLevelDb(stereo), c.expected, 0.05);
        }
    }
}

TEST_F(Assets, TheCuesStandAboveTheMusic) {
    const std::string path = SourcePath("music/music.ogg");
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no music: nothing for the cues to stand out from";
    Sound music = LoadSoundFile(path.c_str(), 0);
    ASSERT_NE(music, nullptr);
    const double musicDb = LoudLevelDb(MixedStereo(music));
    std::printf("loud level of music.ogg: %.2f dBFS\n", musicDb);
    // The tick is the only sound of a scan step, the move sound the only
    // sign that a press moved a tile, the fanfare the end of a game: each
    // must be heard over the music. The shuffle sound only goes with the
    // shuffle, which the player watches.
    for (const SoundCase& c : Sounds) {
        SCOPED_TRACE(c.name);
        Sound sound = LoadSoundFile(Url(c.name).c_str(), 0);
        ASSERT_NE(sound, nullptr);
        const double db = LoudLevelDb(MixedStereo(sound));
        std::printf("loud level of %s: %.2f dBFS, %.2f dB above the music\n", c.name, db, db - musicDb);
        if (!c.loops) {
            EXPECT_GE(db - musicDb, 6.0) << c.name << " at " << db << " dBFS, music at " << musicDb;
        }
        // Loud, with room below full scale, so that a tick over the music
        // or a move over a tick does not clip in the mix.
        EXPECT_LE(db, -6.0);
        EXPECT_GE(db, -30.0) << "hardly audible";
    }
}

// Each spoken item is heard over the music as the tick is, has room below
// full scale, and is short enough to be said while its item is lit.
TEST_F(Assets, TheVoicesAreAsLoudAsTheTickAndShort) {
    Sound tick = LoadSoundFile(Url("tick.ogg").c_str(), 0);
    ASSERT_NE(tick, nullptr);
    const double tickDb = LoudLevelDb(MixedStereo(tick));
    double quietest = 1e9, longest = 0;
    for (const std::string& name : VoiceNames()) {
        SCOPED_TRACE(name);
        Sound voice = LoadSoundFile(Url(name.c_str()).c_str(), 0);
        ASSERT_NE(voice, nullptr);
        EXPECT_EQ(harness::SoundChannels(voice), 1);
        const double db = LoudLevelDb(MixedStereo(voice));
        const double seconds = SoundMillis(voice) / 1000.0;
        quietest = std::min(quietest, db - tickDb);
        longest = std::max(longest, seconds);
        EXPECT_GE(db, tickDb - 1.0) << name << " at " << db << " dBFS, the tick at " << tickDb;
        EXPECT_LE(db, -3.0);
        EXPECT_LE(seconds, 2.0);
    }
    std::printf("voices: the quietest %.2f dB from the tick, the longest %.2f s\n", quietest, longest);
}

// ---------------------------------------------------------------------------

std::string PicturePath(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "images/%02d.jpg", number);
    return SourcePath(name);
}

TEST_F(Assets, TheTenPicturesAreJpegsOfTheScreenSize) {
    int grey = 0;
    for (int number = 1; number <= 10; number++) {
        const std::string path = PicturePath(number);
        SCOPED_TRACE(path);
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file) << "missing";
        unsigned char magic[3] = {};
        file.read(reinterpret_cast<char*>(magic), 3);
        EXPECT_TRUE(magic[0] == 0xff && magic[1] == 0xd8 && magic[2] == 0xff) << "not a JPEG";
        Pixels px = Decode(path);
        EXPECT_EQ(px.width, 640);
        EXPECT_EQ(px.height, 480);
        EXPECT_TRUE(px.channels == 1 || px.channels == 3) << px.channels;
        grey += px.channels == 1;
    }
    EXPECT_GE(grey, 1) << "at least one greyscale picture";
}

// What makes a stock picture worth solving at the finest grid, 10 x 10 tiles
// of 64 x 48 pixels.
// A near-black pixel (luma below 32) looks like the empty gap of the board.
constexpr double NearBlackLuma = 32.0;
constexpr double MostNearBlack = 0.20;
// A tile whose luma varies less than this (standard deviation) is one flat
// shade, like any other tile of the same sky or wall.
constexpr double FlatTileSpread = 4.0;
constexpr int MostFlatTiles = 10;
// A colour picture whose channels differ by less than this on average (the
// mean of max - min over the pixels) looks grey.
constexpr double LeastColourfulness = 12.0;
constexpr int MostGrey = 2;

struct PictureLooks {
    double nearBlack = 0;     // share of the pixels
    double colourfulness = 0; // mean of max - min channel
    int flatTiles = 0;        // of the 100 tiles of the 10 x 10 cut
};

PictureLooks Look(const Pixels& px) {
    PictureLooks looks;
    long dark = 0;
    double spread = 0;
    for (int y = 0; y < px.height; y++) {
        for (int x = 0; x < px.width; x++) {
            dark += px.luma(x, y) < NearBlackLuma;
            if (px.channels >= 3) {
                const uint8_t* p = px.at(x, y);
                spread += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
            }
        }
    }
    const double count = static_cast<double>(px.width) * px.height;
    looks.nearBlack = dark / count;
    looks.colourfulness = spread / count;
    const int tileW = px.width / 10, tileH = px.height / 10;
    for (int row = 0; row < 10; row++) {
        for (int column = 0; column < 10; column++) {
            double sum = 0, squares = 0;
            for (int y = row * tileH; y < (row + 1) * tileH; y++) {
                for (int x = column * tileW; x < (column + 1) * tileW; x++) {
                    sum += px.luma(x, y);
                    squares += px.luma(x, y) * px.luma(x, y);
                }
            }
            const double n = static_cast<double>(tileW) * tileH;
            const double mean = sum / n;
            looks.flatTiles += std::sqrt(std::max(0.0, squares / n - mean * mean)) < FlatTileSpread;
        }
    }
    return looks;
}

TEST(PictureLooks, TellsDarkGreyAndFlatPicturesFromGoodOnes) {
    // Made-up pictures of 640 x 480: mostly night, a grey gradient, a single
    // colour and colourful noise.
    auto make = [](int channels, auto pixel) {
        Pixels px;
        px.width = 640;
        px.height = 480;
        px.channels = channels;
        px.bytes.resize(640 * 480 * channels);
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
                for (int c = 0; c < channels; c++) px.bytes[(y * 640 + x) * channels + c] = pixel(x, y, c);
        return px;
    };
    // Dark on its top quarter and below, a lit strip in between: 75 % near-black.
    PictureLooks night = Look(make(3, [](int x, int y, int c) { return y >= 120 && y < 240 ? 200 - c * 40 + x % 7 : 10; }));
    EXPECT_NEAR(night.nearBlack, 0.75, 0.001);
    PictureLooks gradient = Look(make(1, [](int x, int, int) { return x * 255 / 639; }));
    EXPECT_EQ(gradient.colourfulness, 0.0);
    EXPECT_EQ(gradient.flatTiles, 0) << "a tile across 26 shades is not flat";
    PictureLooks plain = Look(make(3, [](int, int, int c) { return 60 + 80 * c; }));
    EXPECT_EQ(plain.flatTiles, 100);
    EXPECT_NEAR(plain.colourfulness, 160.0, 0.001);
    PictureLooks noise = Look(make(3, [](int x, int y, int c) { return (x * 37 + y * 101 + c * 59) * 2654435761u >> 24; }));
    EXPECT_EQ(noise.flatTiles, 0);
    EXPECT_GT(noise.colourfulness, LeastColourfulness);
}

TEST_F(Assets, TheTenPicturesAreWorthSolving) {
    int grey = 0;
    for (int number = 1; number <= 10; number++) {
        const std::string path = PicturePath(number);
        SCOPED_TRACE(path);
        Pixels px = Decode(path);
        ASSERT_EQ(px.width, 640);
        ASSERT_EQ(px.height, 480);
        const PictureLooks looks = Look(px);
        const bool isGrey = px.channels == 1 || looks.colourfulness < LeastColourfulness;
        grey += isGrey;
        std::printf("%s: %.1f %% near-black, colourfulness %.1f%s, %d flat tiles of 100\n", path.c_str(),
                    looks.nearBlack * 100, looks.colourfulness, isGrey ? " (grey)" : "", looks.flatTiles);
        EXPECT_LE(looks.nearBlack, MostNearBlack) << "too dark: dark tiles look like the gap";
        EXPECT_LE(looks.flatTiles, MostFlatTiles) << "too many tiles of one flat shade at 10 x 10";
    }
    EXPECT_LE(grey, MostGrey) << "the stock pictures are meant to be colourful";
}

TEST_F(Assets, TheCreditsNameEveryPictureWithFreeTerms) {
    std::ifstream file(SourcePath("images/CREDITS.txt"));
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    // Paragraphs, separated by blank lines.
    std::vector<std::string> paragraphs(1);
    std::string line;
    while (std::getline(text, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            if (!paragraphs.back().empty()) paragraphs.emplace_back();
        } else {
            paragraphs.back() += line + "\n";
        }
    }
    for (int number = 1; number <= 10; number++) {
        char name[32];
        std::snprintf(name, sizeof name, "%02d.jpg", number);
        SCOPED_TRACE(name);
        auto entry = std::find_if(paragraphs.begin(), paragraphs.end(),
                                  [&](const std::string& p) { return p.find(name) != std::string::npos; });
        ASSERT_NE(entry, paragraphs.end()) << "not credited";
        std::string lower = *entry;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        // Terms that let the picture be passed on with the game.
        const size_t licence = lower.find("licence: ");
        ASSERT_NE(licence, std::string::npos) << "no licence given:\n" << *entry;
        const std::string terms = lower.substr(licence + 9, lower.find('\n', licence) - licence - 9);
        const char* free[] = {"public domain", "cc0", "cc-by-4.0", "cc-by-2.0", "cc-by-sa-3.0", "cc-by-sa-4.0",
                              "gpl-2+"};
        EXPECT_TRUE(std::any_of(std::begin(free), std::end(free),
                                [&](const char* f) { return terms.rfind(f, 0) == 0; }))
            << "no free terms given:\n" << *entry;
        EXPECT_NE(lower.find("by: "), std::string::npos) << "no credit to its maker";
        // Where it can be found again: a Debian package and the installed file.
        EXPECT_NE(lower.find("source: debian package "), std::string::npos) << "no package named";
        EXPECT_NE(lower.find(", file /usr/"), std::string::npos) << "no source file named";
    }
}

// ---------------------------------------------------------------------------

TEST_F(Assets, TheMusicIsACalmMinuteOrTwoThatLoopsWithoutAClick) {
    const std::string path = SourcePath("music/music.ogg");
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no music: the game runs without it";
    Sound music = LoadSoundFile(path.c_str(), 3);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(harness::SoundSampleRate(music), 44100);
    const int channels = harness::SoundChannels(music);
    EXPECT_TRUE(channels == 1 || channels == 2) << channels;
    const double seconds = harness::SoundFrames(music) / 44100.0;
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 120.0);
    // Read while it plays, so any length would do; the repository stays small.
    EXPECT_LT(std::filesystem::file_size(path), 1024u * 1024u);
    ExpectSeamless(music, harness::SoundFrames(music));
}

}  // namespace
