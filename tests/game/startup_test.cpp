// Start-up against folders of pictures: what is opened and in which order,
// which pictures are refused and how, what the thumbnails show, and music
// that cannot be played.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures.h"
#include "front_script.h"
#include "media_harness.h"
#include "memory.h"
#include "paths.h"

namespace {

class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FolderWithPictures("startup");
        // The folder the tests are started from holds a full set of pictures,
        // so a game that looked for them there instead of beside the program
        // would miss every refusal below.
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(SourcePath(""));
    }
    void TearDown() override {
        harness::Stop();
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(folder);
    }

    // Runs the program to its second title frame, where Escape ends it (one
    // due by the first was pressed during the intro, which forgets it).
    RunEnd RunToTheTitle() {
        StartProgramIn(folder, false);
        DismissSplashes();
        harness::KeyDownAt(TitleFrame(1), 27);
        return RunProgram();
    }

    std::string folder;
    std::filesystem::path previousFolder;
};

// As opened: the game's "images\NN.jpg" with the backslash read as a folder
// separator.
const std::vector<std::string> AllTenPictures = {
    "images/01.jpg", "images/02.jpg", "images/03.jpg", "images/04.jpg", "images/05.jpg",
    "images/06.jpg", "images/07.jpg", "images/08.jpg", "images/09.jpg", "images/10.jpg"};

TEST_F(StartUp, OpensTheMusicThenTheTenPicturesOnlyAfterTheSplash) {
    std::vector<size_t> openedBeforeFrame;
    StartProgramIn(folder, false);
    harness::OnPresent([&](int) { openedBeforeFrame.push_back(harness::OpenedFiles().size()); });
    DismissSplashes();
    harness::KeyDownAt(TitleFrame(1), 27);

    ASSERT_EQ(RunProgram(), RunEnd::Exited);

    std::vector<std::string> expected = {"music.ogg"};
    expected.insert(expected.end(), AllTenPictures.begin(), AllTenPictures.end());
    EXPECT_EQ(harness::OpenedFiles(), expected);
    ASSERT_GE(openedBeforeFrame.size(), static_cast<size_t>(SplashFrames + 1));
    EXPECT_EQ(openedBeforeFrame[SplashFrames - 1], 0u) << "a file was opened during the splash";
    EXPECT_EQ(openedBeforeFrame[SplashFrames], expected.size()) << "loading not done by the intro";
    EXPECT_TRUE(harness::Messages().empty());
    EXPECT_EQ(harness::PresentedFrames(), TitleFrame(1));
}

TEST_F(StartUp, MusicBesideTheProgramStartsOnceRightAfterTheSplash) {
    std::filesystem::copy_file(SourcePath("tests/data/tone-44100-mono.ogg"), folder + "/music.ogg");

    ASSERT_EQ(RunToTheTitle(), RunEnd::Exited);

    EXPECT_EQ(SoundFrames("music.ogg"), std::vector<int>{SplashFrames});
    EXPECT_TRUE(SoundFrames("music.ogg", harness::SoundEvent::Stop).empty());
    EXPECT_TRUE(harness::Messages().empty());
}

TEST_F(StartUp, WithoutMusicThereIsNoMusicAndNoMessage) {
    ASSERT_EQ(RunToTheTitle(), RunEnd::Exited);

    EXPECT_TRUE(SoundFrames("music.ogg").empty());
    EXPECT_TRUE(harness::Messages().empty());
    EXPECT_EQ(harness::PresentedFrames(), TitleFrame(1));
}

// The ten pictures are decoded at start-up only to make their thumbnails:
// what the program holds at the title does not depend on their size.
TEST_F(StartUp, KeepsNothingOfThePicturesButTheirThumbnails) {
    auto heapAtTitle = [&](int width, int height) {
        for (int number = 1; number <= 10; number++) {
            WriteJpegPicture(PicturePath(folder, number), width, height, 3,
                             [](int x, int y) { return Rgb{x % 256, y % 256, 128}; });
        }
        size_t heap = 0;
        StartProgramIn(folder, false);
        harness::OnPresent([&](int frame) {
            if (frame == TitleFrame(0)) heap = HeapInUse();
        });
        DismissSplashes();
        harness::KeyDownAt(TitleFrame(1), 27);
        EXPECT_EQ(RunProgram(), RunEnd::Exited);
        EXPECT_TRUE(harness::Messages().empty());
        harness::Stop();
        return heap;
    };
    const size_t small = heapAtTitle(640, 480);
    const size_t large = heapAtTitle(1600, 1200);
    // Kept, the larger ones would hold 10 x (1600 x 1200 - 640 x 480) x 3
    // bytes more: some 48 megabytes.
    EXPECT_LT(large, small + (4u << 20)) << "the title holds " << (large - small) / 1024
                                         << " kilobytes more with larger pictures";
}

// ---- Files spoilt in every way a user's copy can be ----

using fixtures::Bytes;

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Takes read permission away. Where that does not stop this user (root reads
// everything), there is no unreadable file to test with and the test says so.
void MakeUnreadable(const std::string& path) {
    std::filesystem::permissions(path, std::filesystem::perms::none);
    if (std::ifstream(path).is_open()) {
        GTEST_SKIP() << "running as a user whom permission bits do not stop from reading (root): "
                        "a file without read permission cannot be made here";
    }
}

// Every marker segment between the start marker and the first scan wiped:
// the tables and the frame header a decoder needs are gone.
Bytes WithJpegHeadersWiped(Bytes jpeg) {
    for (size_t i = 2; i + 1 < jpeg.size(); i++) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) {
            std::fill(jpeg.begin() + 2, jpeg.begin() + i, 0);
            return jpeg;
        }
    }
    throw std::runtime_error("no SOS marker");
}

// One byte flipped in the middle of the compressed pixel data: the
// chunk's checksum no longer matches.
Bytes WithPngDataFlipped(Bytes png) {
    png[png.size() / 2] ^= 0x5A;
    return png;
}

// An Ogg stream holding another codec's packets (Opus): the container is
// right, the contents are not Vorbis.
Bytes OggOfAnotherCodec() {
    Bytes ogg;
    uint32_t sequence = 0;
    auto page = [&](uint8_t flags, uint64_t granule, const std::string& body) {
        size_t start = ogg.size();
        ogg.insert(ogg.end(), {'O', 'g', 'g', 'S', 0, flags});
        for (int i = 0; i < 8; i++) ogg.push_back(uint8_t(granule >> (8 * i)));
        for (uint32_t field : {0x5353u, sequence++, 0u}) {  // serial number, page number, checksum
            for (int i = 0; i < 4; i++) ogg.push_back(uint8_t(field >> (8 * i)));
        }
        ogg.push_back(1);  // one segment, shorter than 255 bytes
        ogg.push_back(uint8_t(body.size()));
        ogg.insert(ogg.end(), body.begin(), body.end());
        // The Ogg checksum: CRC-32 with polynomial 0x04C11DB7, not reflected.
        uint32_t crc = 0;
        for (size_t i = start; i < ogg.size(); i++) {
            crc ^= uint32_t(ogg[i]) << 24;
            for (int bit = 0; bit < 8; bit++) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
        for (int i = 0; i < 4; i++) ogg[start + 22 + i] = uint8_t(crc >> (8 * i));
    };
    page(2, 0, std::string("OpusHead\x01\x01\x38\x01\x44\xAC\x00\x00\x00\x00\x00", 19));
    page(0, 0, std::string("OpusTags\x05\x00\x00\x00other\x00\x00\x00\x00", 21));
    page(4, 960, std::string(120, '\x7F'));
    return ogg;
}

// ---- Pictures that are refused ----

enum class Damage {
    Missing, Empty, Truncated, NotAPicture, JpegHeadersWiped, PngDataCorrupt,
    HugeJpegHeader, HugePngHeader, TooNarrow, TooShort, Tiny, Folder, Pipe, Unreadable
};

struct Refusal {
    const char* name;
    int number;
    Damage damage;
    const char* message;
    const char* why;  // how the line on standard error after the path begins
};

// Named in test listings by its name rather than by its bytes.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

void Spoil(const std::string& path, Damage damage) {
    auto grey = [](int x, int y) { return Rgb{(x * 7) % 256, (y * 3) % 256, 90}; };
    switch (damage) {
    case Damage::Missing:
        std::filesystem::remove(path);
        break;
    case Damage::Empty:
        std::ofstream(path, std::ios::trunc);
        break;
    case Damage::Truncated:
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 3);
        break;
    case Damage::NotAPicture:
        std::ofstream(path, std::ios::trunc) << "not a picture at all\n";
        break;
    case Damage::JpegHeadersWiped:
        fixtures::WriteFile(path, WithJpegHeadersWiped(ReadBytes(path)));
        break;
    case Damage::PngDataCorrupt:
        fixtures::WriteFile(path, WithPngDataFlipped(fixtures::PngBytes(640, 480, 3,
                                                                        fixtures::Solid(640, 480, 3, {90, 140, 40}))));
        break;
    // Just under the least a picture may be: its 4:3 middle is 319 x 239.25.
    case Damage::TooNarrow:
        WriteJpegPicture(path, 319, 240, 3, grey);
        break;
    case Damage::TooShort:
        WriteJpegPicture(path, 320, 239, 3, grey);
        break;
    case Damage::Tiny:
        WriteJpegPicture(path, 16, 12, 3, grey);
        break;
    case Damage::HugeJpegHeader:
        // 65000 x 65000 pixels would take 12 gigabytes to decode.
        fixtures::WriteFile(path, fixtures::JpegWithSize(ReadBytes(path), 65000, 65000));
        break;
    case Damage::HugePngHeader:
        fixtures::WriteFile(
            path,
            fixtures::PngWithSize(fixtures::PngBytes(8, 8, 3, fixtures::Solid(8, 8, 3, {1, 2, 3})), 100000, 100000));
        break;
    case Damage::Folder:
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
        break;
    case Damage::Pipe:
        // Opening a named pipe for reading waits for a writer that never comes.
        std::filesystem::remove(path);
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        break;
    case Damage::Unreadable:
        MakeUnreadable(path);
        break;
    }
}

class RefusedPicture : public StartUp, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedPicture, EndsTheProgramWithItsMessageAfterTheWholeSplash) {
    const Refusal& refusal = GetParam();
    Spoil(PicturePath(folder, refusal.number), refusal.damage);
    if (IsSkipped() || HasFatalFailure()) return;
    bool presentedAfterMessage = false;
    StartProgramIn(folder, false);
    harness::OnPresent([&](int) { presentedAfterMessage |= !harness::Messages().empty(); });
    DismissSplashes();
    harness::KeyDownAt(TitleFrame(1), 27);  // would end a game that went on

    testing::internal::CaptureStderr();
    RunEnd end = RunProgram();
    std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(end, RunEnd::Exited);

    // The message names the file on its first line and says why on the
    // second, where a carer who never sees a terminal looks; standard error
    // says why as well. A file that is simply not there gets the first line
    // alone.
    ASSERT_EQ(harness::Messages().size(), 1u);
    const std::string& message = harness::Messages()[0];
    std::string path = std::string(refusal.message).substr(0, 13);
    if (*refusal.why == 0) {
        EXPECT_EQ(message, refusal.message);
    } else {
        size_t lineBreak = message.find('\n');
        ASSERT_NE(lineBreak, std::string::npos) << message;
        EXPECT_EQ(message.substr(0, lineBreak), refusal.message);
        std::string reason = message.substr(lineBreak + 1);
        EXPECT_EQ(reason.rfind(std::string("The file ") + refusal.why, 0), 0u) << reason;
        EXPECT_EQ(reason.back(), '.') << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
        EXPECT_NE(said.find("ScanSlide: " + path + " " + refusal.why), std::string::npos) << said;
    }
    EXPECT_FALSE(presentedAfterMessage);
    EXPECT_EQ(harness::PresentedFrames(), SplashFrames) << "the splash is shown in full, then nothing";
    std::vector<std::string> tried(AllTenPictures.begin(), AllTenPictures.begin() + refusal.number);
    EXPECT_EQ(OpenedFilesStartingWith("images"), tried) << "no later picture may be tried";
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, RefusedPicture,
    ::testing::Values(Refusal{"Missing5", 5, Damage::Missing, "images\\05.jpg is missing.", ""},
                      Refusal{"Empty5", 5, Damage::Empty, "images\\05.jpg is missing.", "is not a PNG or JPEG"},
                      Refusal{"Truncated5", 5, Damage::Truncated, "images\\05.jpg is missing.", "is damaged"},
                      Refusal{"Text5", 5, Damage::NotAPicture, "images\\05.jpg is missing.", "is not a PNG or JPEG"},
                      Refusal{"JpegHeadersWiped5", 5, Damage::JpegHeadersWiped, "images\\05.jpg is missing.",
                              "is not a PNG or JPEG"},
                      Refusal{"PngDataCorrupt5", 5, Damage::PngDataCorrupt, "images\\05.jpg is missing.", "is damaged"},
                      Refusal{"HugeJpegHeader5", 5, Damage::HugeJpegHeader, "images\\05.jpg is missing.", "is damaged"},
                      Refusal{"HugePngHeader5", 5, Damage::HugePngHeader, "images\\05.jpg is missing.", "is damaged"},
                      Refusal{"Folder5", 5, Damage::Folder, "images\\05.jpg is missing.", "cannot be opened"},
                      Refusal{"Pipe5", 5, Damage::Pipe, "images\\05.jpg is missing.", "cannot be opened"},
                      Refusal{"Unreadable5", 5, Damage::Unreadable, "images\\05.jpg is missing.", "cannot be opened"},
                      Refusal{"Narrow5", 5, Damage::TooNarrow, "images\\05.jpg is missing.",
                              "is too small: 319 x 240 pixels"},
                      Refusal{"Short5", 5, Damage::TooShort, "images\\05.jpg is missing.",
                              "is too small: 320 x 239 pixels"},
                      Refusal{"Missing1", 1, Damage::Missing, "images\\01.jpg is missing.", ""},
                      Refusal{"Tiny9", 9, Damage::Tiny, "images\\09.jpg is missing.", "is too small: 16 x 12 pixels"},
                      Refusal{"Missing10", 10, Damage::Missing, "images\\10.jpg is missing.", ""}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// ---- Pictures that are accepted, as their thumbnails show them ----

struct Accepted {
    const char* name;
    int width, height, components;
    bool png = false;  // a PNG under the .jpg name: read by its content
};

// Named in test listings by its name rather than by its bytes.
void PrintTo(const Accepted& picture, std::ostream* out) { *out << picture.name; }

class AcceptedPicture : public StartUp, public ::testing::WithParamInterface<Accepted> {};

// Four coloured quarters about the picture's middle, and a grey margin
// outside its 4:3 middle part: the preview shows the four in its quarters,
// whatever the picture's size and shape, and none of the margin; a picture
// squeezed whole or cut from a corner would show the margin or one colour.
const Rgb Quarters[4] = {{220, 30, 30}, {30, 200, 60}, {40, 60, 210}, {230, 220, 40}};

TEST_P(AcceptedPicture, IsFittedAboutItsMiddleIntoTheTitlePreview) {
    const Accepted& picture = GetParam();
    const double middleWidth = std::min<double>(picture.width, picture.height * 4.0 / 3);
    const double middleHeight = middleWidth * 3 / 4;
    auto quarters = [&](int x, int y) {
        if (std::abs(x + 0.5 - picture.width / 2.0) > middleWidth / 2 ||
            std::abs(y + 0.5 - picture.height / 2.0) > middleHeight / 2)
            return Rgb{128, 128, 128};
        return Quarters[(x >= picture.width / 2 ? 1 : 0) + (y >= picture.height / 2 ? 2 : 0)];
    };
    // Every picture alike, so the preview shows it whichever is drawn first.
    for (int number = 1; number <= 10; number++) {
        if (picture.png) {
            Bytes rgb;
            for (int y = 0; y < picture.height; y++) {
                for (int x = 0; x < picture.width; x++) {
                    Rgb c = quarters(x, y);
                    rgb.insert(rgb.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)});
                }
            }
            fixtures::WritePng(PicturePath(folder, number), picture.width, picture.height, 3, rgb);
        } else {
            WriteJpegPicture(PicturePath(folder, number), picture.width, picture.height, picture.components,
                             quarters);
        }
    }
    const int previewShown = 260;  // the preview is at full alpha from title frame 200
    Capture preview;
    StartProgramIn(folder);
    harness::OnPresent([&](int frame) {
        if (frame == TitleFrame(previewShown)) preview = CaptureFrame(frame);
    });
    DismissSplashes();
    harness::KeyDownAt(TitleFrame(previewShown + 1), 27);

    ASSERT_EQ(RunProgram(), RunEnd::Exited);
    EXPECT_TRUE(harness::Messages().empty());
    ASSERT_FALSE(preview.pixels.empty());

    // The 160 x 120 thumbnail at scale 1.5 about (460, 290): its quarters
    // centre on x 400 and 520, y 245 and 335, and reach 4 pixels within its
    // edges (its frame is 2 of the thumbnail's pixels wide).
    const int centreX[2] = {400, 520}, centreY[2] = {245, 335};
    const int nearEdgeX[2] = {345, 575}, nearEdgeY[2] = {206, 374};
    for (int q = 0; q < 4; q++) {
        Rgb expected = Quarters[q];
        if (picture.components == 1) {
            int grey = (expected.r + expected.g + expected.b) / 3;
            expected = {grey, grey, grey};
        }
        for (auto [x, y] : {std::pair{centreX[q % 2], centreY[q / 2]}, std::pair{nearEdgeX[q % 2], centreY[q / 2]},
                            std::pair{centreX[q % 2], nearEdgeY[q / 2]}}) {
            uint32_t seen = preview.At(x, y);
            EXPECT_TRUE(Near(seen, expected, 16)) << "quarter " << q << " at " << x << ", " << y << " shows "
                                                  << std::hex << seen;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(StartUp, AcceptedPicture,
                         ::testing::Values(Accepted{"Grey640x480", 640, 480, 1},
                                           Accepted{"Colour1024x768", 1024, 768, 3},
                                           Accepted{"Wide1600x480", 1600, 480, 3},
                                           Accepted{"Panorama1600x400", 1600, 400, 3},
                                           Accepted{"Tall600x1000", 600, 1000, 3},
                                           Accepted{"Smallest320x240", 320, 240, 3},
                                           Accepted{"Narrow639x480", 639, 480, 3},
                                           Accepted{"PngNamedJpg640x480", 640, 480, 3, true},
                                           Accepted{"Cmyk800x600", 800, 600, 4}),
                         [](const ::testing::TestParamInfo<Accepted>& info) {
                             return std::string(info.param.name);
                         });

// ---- Music that cannot be played ----

enum class BadMusic {
    Garbage, Empty, CutInHalf, CutBeforeItsLastPage, NotVorbis, ThreeChannels, Folder, Pipe, Unreadable
};

struct MusicCase {
    const char* name;
    BadMusic damage;
};

// Named in test listings by its name rather than by its bytes.
void PrintTo(const MusicCase& music, std::ostream* out) { *out << music.name; }

// A sound of several pages, as music is: the game's own shuffle noise.
const std::string SomeVorbis = SourcePath("assets/shuffle.ogg");

void WriteBadMusic(const std::string& path, BadMusic damage) {
    Bytes good = ReadBytes(SomeVorbis);
    switch (damage) {
    case BadMusic::Garbage:
        fixtures::WriteFile(path, Bytes(6000, 0xA5));
        break;
    case BadMusic::Empty:
        fixtures::WriteFile(path, {});
        break;
    case BadMusic::CutInHalf:
        fixtures::WriteFile(path, Bytes(good.begin(), good.begin() + good.size() / 2));
        break;
    case BadMusic::CutBeforeItsLastPage: {
        // Every page whole, only the last one (which ends the stream) gone.
        size_t cut = good.size() - 4;
        while (cut > 0 && std::memcmp(good.data() + cut, "OggS", 4) != 0) cut--;
        ASSERT_GT(cut, good.size() / 2) << "the fixture's last page is its only one";
        fixtures::WriteFile(path, Bytes(good.begin(), good.begin() + cut));
        break;
    }
    case BadMusic::NotVorbis:
        fixtures::WriteFile(path, OggOfAnotherCodec());
        break;
    case BadMusic::ThreeChannels:
        std::filesystem::copy_file(SourcePath("tests/data/tone-44100-3ch.ogg"), path);
        break;
    case BadMusic::Folder:
        std::filesystem::create_directory(path);
        break;
    case BadMusic::Pipe:
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        break;
    case BadMusic::Unreadable:
        fixtures::WriteFile(path, good);
        MakeUnreadable(path);
        break;
    }
}

class UnplayableMusic : public StartUp, public ::testing::WithParamInterface<MusicCase> {};

// No message and no music: the title comes as it would without the file, and
// the menu ticks there as ever.
TEST_P(UnplayableMusic, IsSilentlyLeftOutAndTheGameGoesOn) {
    WriteBadMusic(folder + "/music.ogg", GetParam().damage);
    if (IsSkipped() || HasFatalFailure()) return;
    const int firstTick = 249;
    StartProgramIn(folder, false);
    DismissSplashes();
    harness::KeyDownAt(TitleFrame(firstTick + 1), 27);

    ASSERT_EQ(RunProgram(), RunEnd::Exited);

    EXPECT_TRUE(harness::Messages().empty());
    EXPECT_EQ(OpenedFilesStartingWith("music"), std::vector<std::string>{"music.ogg"});
    EXPECT_TRUE(SoundFrames("music.ogg").empty()) << "the music played";
    EXPECT_EQ(MenuTickFrames(), std::vector<int>{TitleFrame(firstTick)});
    EXPECT_EQ(harness::PresentedFrames(), TitleFrame(firstTick + 1));
}

INSTANTIATE_TEST_SUITE_P(StartUp, UnplayableMusic,
                         ::testing::Values(MusicCase{"Garbage", BadMusic::Garbage},
                                           MusicCase{"Empty", BadMusic::Empty},
                                           MusicCase{"CutInHalf", BadMusic::CutInHalf},
                                           MusicCase{"CutBeforeItsLastPage", BadMusic::CutBeforeItsLastPage},
                                           MusicCase{"NotVorbis", BadMusic::NotVorbis},
                                           MusicCase{"ThreeChannels", BadMusic::ThreeChannels},
                                           MusicCase{"Folder", BadMusic::Folder},
                                           MusicCase{"Pipe", BadMusic::Pipe},
                                           MusicCase{"Unreadable", BadMusic::Unreadable}),
                         [](const ::testing::TestParamInfo<MusicCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
