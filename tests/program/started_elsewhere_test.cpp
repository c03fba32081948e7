// The real program started from another folder than its own: Escape, as a
// carer would press it, passes both splash screens, the title shows, and
// Escape there ends the program by itself with status 0. That it reaches the
// title at all shows it found images/ beside itself.
#include <gtest/gtest.h>

#include <filesystem>

#include "real_fixture.h"

namespace {

using namespace real;

class StartedElsewhere : public RealProgram {};

TEST_F(StartedElsewhere, FindsItsPicturesAndEndsOnEscape) {
    ASSERT_TRUE(std::filesystem::is_directory(std::filesystem::path(ProgramPath()).parent_path() / "images"))
        << "no images/ beside " << ProgramPath();
    ASSERT_NO_FATAL_FAILURE(StartX());
    ASSERT_NO_FATAL_FAILURE(StartGame(ProgramPath(), {}, {}, Folder("elsewhere")));
    ASSERT_TRUE(ReachTitle(session, "Escape")) << "the title did not come";
    KeepLook("title");
    ASSERT_TRUE(EscapeUntilEnd(session)) << "still running after Escape on the title";
    EXPECT_EQ(session.game.status, 0);
}

}  // namespace
