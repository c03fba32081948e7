// Start-up against folders of pictures: what is opened and in which order,
// which pictures are refused and how, and what the thumbnails show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "front_script.h"
#include "media_harness.h"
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

// ---- Pictures that are refused ----

enum class Damage { Missing, Empty, Truncated, NotAPicture, FourComponents, TooNarrow, TooShort, Small };

struct Refusal {
    const char* name;
    int number;
    Damage damage;
    const char* message;
};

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
    case Damage::FourComponents:
        WriteJpegPicture(path, 640, 480, 4, grey);
        break;
    case Damage::TooNarrow:
        WriteJpegPicture(path, 639, 480, 3, grey);
        break;
    case Damage::TooShort:
        WriteJpegPicture(path, 640, 479, 3, grey);
        break;
    case Damage::Small:
        WriteJpegPicture(path, 320, 240, 3, grey);
        break;
    }
}

class RefusedPicture : public StartUp, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedPicture, EndsTheProgramWithItsMessageAfterTheWholeSplash) {
    const Refusal& refusal = GetParam();
    Spoil(PicturePath(folder, refusal.number), refusal.damage);
    bool presentedAfterMessage = false;
    StartProgramIn(folder, false);
    harness::OnPresent([&](int) { presentedAfterMessage |= !harness::Messages().empty(); });
    DismissSplashes();
    harness::KeyDownAt(TitleFrame(1), 27);  // would end a game that went on

    ASSERT_EQ(RunProgram(), RunEnd::Exited);

    EXPECT_EQ(harness::Messages(), std::vector<std::string>{refusal.message});
    EXPECT_FALSE(presentedAfterMessage);
    EXPECT_EQ(harness::PresentedFrames(), SplashFrames) << "the splash is shown in full, then nothing";
    std::vector<std::string> tried(AllTenPictures.begin(), AllTenPictures.begin() + refusal.number);
    EXPECT_EQ(OpenedFilesStartingWith("images"), tried) << "no later picture may be tried";
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, RefusedPicture,
    ::testing::Values(Refusal{"Missing5", 5, Damage::Missing, "images\\05.jpg is missing."},
                      Refusal{"Empty5", 5, Damage::Empty, "images\\05.jpg is missing."},
                      Refusal{"Truncated5", 5, Damage::Truncated, "images\\05.jpg is missing."},
                      Refusal{"Text5", 5, Damage::NotAPicture, "images\\05.jpg is missing."},
                      Refusal{"Cmyk5", 5, Damage::FourComponents, "images\\05.jpg is missing."},
                      Refusal{"Narrow5", 5, Damage::TooNarrow, "images\\05.jpg is missing."},
                      Refusal{"Short5", 5, Damage::TooShort, "images\\05.jpg is missing."},
                      Refusal{"Missing1", 1, Damage::Missing, "images\\01.jpg is missing."},
                      Refusal{"Small9", 9, Damage::Small, "images\\09.jpg is missing."},
                      Refusal{"Missing10", 10, Damage::Missing, "images\\10.jpg is missing."}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// ---- Pictures that are accepted, as their thumbnails show them ----

struct Accepted {
    const char* name;
    int width, height, components;
};

class AcceptedPicture : public StartUp, public ::testing::WithParamInterface<Accepted> {};

// Four coloured quarters: a thumbnail of the whole picture shows all four in
// its quarters, whatever the picture's size; a cropped one would not.
const Rgb Quarters[4] = {{220, 30, 30}, {30, 200, 60}, {40, 60, 210}, {230, 220, 40}};

TEST_P(AcceptedPicture, IsSqueezedWholeIntoTheTitlePreview) {
    const Accepted& picture = GetParam();
    auto quarters = [&](int x, int y) {
        return Quarters[(x >= picture.width / 2 ? 1 : 0) + (y >= picture.height / 2 ? 2 : 0)];
    };
    // Every picture alike, so the preview shows it whichever is drawn first.
    for (int number = 1; number <= 10; number++) {
        WriteJpegPicture(PicturePath(folder, number), picture.width, picture.height, picture.components,
                  quarters);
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
    // centre on x 400 and 520, y 245 and 335.
    const int centreX[2] = {400, 520}, centreY[2] = {245, 335};
    for (int q = 0; q < 4; q++) {
        Rgb expected = Quarters[q];
        if (picture.components == 1) {
            int grey = (expected.r + expected.g + expected.b) / 3;
            expected = {grey, grey, grey};
        }
        uint32_t seen = preview.At(centreX[q % 2], centreY[q / 2]);
        EXPECT_TRUE(Near(seen, expected, 16))
            << "quarter " << q << " shows " << std::hex << seen;
    }
}

INSTANTIATE_TEST_SUITE_P(StartUp, AcceptedPicture,
                         ::testing::Values(Accepted{"Grey640x480", 640, 480, 1},
                                           Accepted{"Colour1024x768", 1024, 768, 3},
                                           Accepted{"Wide1600x480", 1600, 480, 3}),
                         [](const ::testing::TestParamInfo<Accepted>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
