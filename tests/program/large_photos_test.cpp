// The real program with ten large photographs in images/ (JPEGs of a
// camera's 48 megapixels, a phone's 108, a panorama 17000 pixels wide),
// against the same program with the stock pictures: with taps alone it must
// go through both splashes and the title into a game that stands still
// between moves, with a picture on its board, go back to the title on Escape
// and end with status 0; and at its peak it may hold at most 64 MB more
// memory than with the stock pictures (the most the kernel ever had resident
// for it, VmHWM, read just before it ends). A signal while they load ends
// the program there.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "paths.h"
#include "real_fixture.h"

namespace {

using namespace real;
namespace fs = std::filesystem;

// Ten different photographs of width x height, made once and kept beside
// the program: each takes a second or a few. Another test making them at
// the same time writes its own files and renames them into place.
std::string Photographs(int width = 8000, int height = 6000) {
    std::string folder = BuildPath("photo-fixtures/" + std::to_string(width) + "x" + std::to_string(height));
    fs::create_directories(folder);
    for (int number = 1; number <= 10; number++) {
        char name[32];
        std::snprintf(name, sizeof name, "/%02d.jpg", number);
        std::string photo = folder + name;
        if (fs::exists(photo) && fs::file_size(photo) > 0) continue;
        std::string partial = photo + "." + std::to_string(getpid());
        Run maker;
        Launch launch;
        launch.program = BuiltTool("make_photo");
        launch.args = {partial, std::to_string(width), std::to_string(height), std::to_string(number)};
        EXPECT_EQ(StartProgram(maker, launch), "");
        EXPECT_TRUE(WaitForEnd(maker)) << "make_photo did not end";
        EXPECT_EQ(maker.status, 0) << Errors(maker);
        fs::rename(partial, photo);
    }
    return folder;
}

class LargePhotos : public RealProgram {
protected:
    // A whole game with these pictures: its peak resident memory in kB.
    long PlayAGame(const std::string& pictures, bool linked) {
        std::string program = ProgramCopy();
        fs::path images = fs::path(program).parent_path() / "images";
        for (const auto& picture : fs::directory_iterator(images)) {
            if (picture.path().extension() == ".jpg") fs::remove(picture.path());
        }
        for (const auto& picture : fs::directory_iterator(pictures)) {
            if (picture.path().extension() != ".jpg") continue;
            if (linked) fs::create_symlink(picture.path(), images / picture.path().filename());
            else fs::copy_file(picture.path(), images / picture.path().filename());
        }
        StopXServer(session.x);
        StartX();
        StartGame(program, {}, {}, fs::path(program).parent_path());
        if (HasFatalFailure()) return 0;
        // Both splashes, the loading of the ten pictures, the title and into
        // a game with a tile moved, with taps alone.
        EXPECT_TRUE(PassSplashes(session)) << "the splash screens did not show and go";
        EXPECT_TRUE(ReachBoard(session)) << "no game was reached";
        EXPECT_TRUE(MoveATile(session)) << "no tile moved";
        EXPECT_TRUE(ScreenKeepsStill(session)) << "the screen kept moving where the board should stand still";
        EXPECT_GE(Brightest(session.look, 0, 0, session.look.width, session.look.height), 64)
            << "the board is dark: no picture on it";
        KeepLook(std::string(linked ? "photos" : "stock") + "-board");
        Tap(session.x, "Escape");
        EXPECT_TRUE(WaitForScreen(session, ShowsTitle)) << "Escape did not go back to the title";
        EXPECT_TRUE(ScreenTurns(session)) << "the title does not turn";
        long peak = PeakResidentKb(session.game);
        EXPECT_TRUE(EscapeUntilEnd(session)) << "Escape on the title did not end it";
        EXPECT_EQ(session.game.status, 0);
        EXPECT_GT(peak, 0) << "no peak memory read";
        if (HasFailure()) std::cout << Errors(session.game);
        return peak;
    }
};

struct PhotoSize {
    int width, height;
    const char* name;
};

void PrintTo(const PhotoSize& size, std::ostream* out) {
    *out << size.name;
}

class LargePhotosOfSize : public LargePhotos, public ::testing::WithParamInterface<PhotoSize> {};

TEST_P(LargePhotosOfSize, PlayWithinALittleMoreMemoryThanTheStockPictures) {
    const PhotoSize& size = GetParam();
    std::string photos = Photographs(size.width, size.height);
    ASSERT_FALSE(HasFailure()) << "the photographs could not be made";
    long stock = PlayAGame(fs::path(ProgramPath()).parent_path() / "images", false);
    ASSERT_FALSE(HasFailure()) << "with the stock pictures";
    long large = PlayAGame(photos, true);
    ASSERT_FALSE(HasFailure()) << "with the ten photographs";
    long extraMb = (large - stock) / 1024;
    std::cout << "peak resident: " << stock / 1024 << " MB with the stock pictures, " << large / 1024
              << " MB with ten " << size.width << " x " << size.height << " photographs\n";
#ifdef SCANSLIDE_ADDRESS_CHECKED
    // The address checker keeps freed blocks aside for a while to catch late
    // uses, so there the peak tells of the checker more than of the game.
    std::cout << "(" << extraMb << " MB more, not judged under the address checker)\n";
#else
    EXPECT_LE(large, stock + 64 * 1024) << "the photographs took " << extraMb << " MB more (at most 64)";
#endif
}

// A camera's 48 megapixels; a phone's high-resolution mode, 108 megapixels
// (once refused as too large to decode); a panorama wider than the sides
// once allowed.
INSTANTIATE_TEST_SUITE_P(Sizes, LargePhotosOfSize, ::testing::Values(
    PhotoSize{8000, 6000, "camera_48_megapixels"},
    PhotoSize{12000, 9000, "phone_108_megapixels"},
    PhotoSize{17000, 3000, "panorama_17000_wide"}),
    [](const ::testing::TestParamInfo<PhotoSize>& info) { return std::string(info.param.name); });

// A signal while large photographs load is answered there, between two of
// them, not once all are loaded: with the tenth picture missing, an end
// that waited for the loading to finish would first report it missing
// (and end with the failure's status).
TEST_F(LargePhotos, ASignalWhileTheyLoadEndsTheProgramThere) {
    std::string photos = Photographs(12000, 9000);
    ASSERT_FALSE(HasFailure()) << "the photographs could not be made";
    std::string program = ProgramCopy();
    fs::path images = fs::path(program).parent_path() / "images";
    for (int number = 1; number <= 10; number++) {
        char name[32];
        std::snprintf(name, sizeof name, "%02d.jpg", number);
        fs::remove(images / name);
        if (number < 10) fs::create_symlink(fs::path(photos) / name, images / name);
    }
    ASSERT_NO_FATAL_FAILURE(StartX());
    ASSERT_NO_FATAL_FAILURE(StartGame(program, {}, {}, images.parent_path()));
    ASSERT_TRUE(PassSplashes(session)) << "the splash screens did not show and go";
    kill(session.game.pid, SIGTERM);
    ASSERT_TRUE(WaitForEnd(session.game)) << "still running after the signal";
    EXPECT_EQ(session.game.status, 0) << "not the clean end a signal asks for";
    EXPECT_FALSE(SaidLine(session.game, MissingLine("10.jpg"))) << "it loaded on after the signal";
}

}  // namespace
