// The real program with an hour of music beside it, and the same without
// music: with it the game reaches the title as ever, keeps the music file
// open while it plays it (read as it plays, not loaded whole), and its peak
// resident memory stays within 40 MB of the run without music. Decoded
// whole, the hour would take 635 MB. A music file that cannot be played is
// named on standard error with why, and the game plays on without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "long_ogg.h"
#include "paths.h"
#include "real_fixture.h"

namespace {

using namespace real;
namespace fs = std::filesystem;

class LongMusic : public RealProgram {
protected:
    struct UpToTheTitle {
        long peakKb = 0;
        bool musicOpen = false;
    };

    // Escape dismisses each splash once its prompt is shown and ends the
    // program on the title. What holds on the title: the peak of its
    // resident memory so far and whether it holds the music open.
    UpToTheTitle PlayToTheTitle(const std::string& music) {
        UpToTheTitle seen;
        std::string program = ProgramCopy();
        std::string folder = fs::path(program).parent_path();
        if (!music.empty()) fs::create_symlink(music, folder + "/music.ogg");
        StopXServer(session.x);
        StartX(640, 480);
        StartGame(program, {}, {}, folder);
        if (HasFatalFailure()) return seen;
        EXPECT_TRUE(ReachTitle(session, "Escape")) << "the title did not come";
        seen.peakKb = PeakResidentKb(session.game);
        seen.musicOpen = !music.empty() && HoldsOpen(session.game, music);
        EXPECT_TRUE(EscapeUntilEnd(session)) << "Escape on the title did not end it";
        EXPECT_EQ(session.game.status, 0);
        EXPECT_GT(seen.peakKb, 0) << "its memory could not be read";
        return seen;
    }
};

TEST_F(LongMusic, AnHourIsReadAsItPlaysWithinFortyMegabytes) {
    // An hour of the game's own music (80 s of 44100 Hz stereo), its pages
    // repeated.
    std::string hour = Folder("hour") + "/hour.ogg";
    ASSERT_GT(WriteRepeatedOgg(SourcePath("music/music.ogg"), 3600, hour), 0) << "could not make an hour of music";

    UpToTheTitle silent = PlayToTheTitle("");
    ASSERT_FALSE(HasFailure()) << "without music";
    UpToTheTitle withHour = PlayToTheTitle(hour);
    ASSERT_FALSE(HasFailure()) << "with an hour of music";
    std::cout << "peak resident up to the title: " << silent.peakKb / 1024 << " MB without music, "
              << withHour.peakKb / 1024 << " MB with an hour of it\n";
    EXPECT_TRUE(withHour.musicOpen) << "the music file was not open on the title: it was not read as it plays";
    EXPECT_LE(withHour.peakKb - silent.peakKb, 40 * 1024)
        << "an hour of music took " << (withHour.peakKb - silent.peakKb) / 1024 << " MB more than none";
}

struct BadMusic {
    const char* name;
    std::string bytes;   // what music.ogg holds, or
    const char* copyOf;  // the file of the source tree it is a copy of
    const char* why;    // what the line on standard error must say of it
};

void PrintTo(const BadMusic& music, std::ostream* out) {
    *out << music.name;
}

class UnplayableMusic : public RealProgram, public ::testing::WithParamInterface<BadMusic> {};

TEST_P(UnplayableMusic, IsNamedWithWhyAndTheGamePlaysOn) {
    const BadMusic& music = GetParam();
    std::string program = ProgramCopy();
    std::string folder = fs::path(program).parent_path();
    if (music.copyOf) {
        fs::copy_file(SourcePath(music.copyOf), folder + "/music.ogg");
    } else {
        std::ofstream file(folder + "/music.ogg", std::ios::binary);
        file << music.bytes;
    }
    ASSERT_NO_FATAL_FAILURE(StartX(640, 480));
    ASSERT_NO_FATAL_FAILURE(StartGame(program, {}, {}, folder));
    ASSERT_TRUE(ReachTitle(session, "Escape")) << "the title did not come";
    std::string line = std::string("ScanSlide: music.ogg ") + music.why + "; the game plays without it.";
    EXPECT_TRUE(WaitUntil([&] { return SaidLine(session.game, line); })) << "standard error: " << Errors(session.game);
    EXPECT_TRUE(EscapeUntilEnd(session)) << "Escape on the title did not end it";
    EXPECT_EQ(session.game.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, UnplayableMusic, ::testing::Values(
    BadMusic{"garbage", std::string(6000, '\xA5'), nullptr,
             "is not an Ogg stream, or is cut short (its last page is missing)"},
    BadMusic{"empty", "", nullptr, "is not an Ogg stream, or is cut short (its last page is missing)"},
    BadMusic{"three_channels", "", "tests/data/tone-44100-3ch.ogg", "is not Ogg Vorbis sound of one or two channels"}),
    [](const ::testing::TestParamInfo<BadMusic>& info) { return std::string(info.param.name); });

}  // namespace
