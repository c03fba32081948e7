// The fixture of the real program's tests: a session on an X server of the
// test's own, skipped where Xvfb is not installed. On failure the program's
// standard error and output are printed and the last look at the screen is
// kept (in SCANSLIDE_SHOTS, when set).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play.h"

namespace real {

class RealProgram : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the X server (use with ASSERT_NO_FATAL_FAILURE).
    void StartX(int width = 1024, int height = 768, int depth = 24);
    // Starts `program` on it from `startIn` (a fresh folder when empty), in
    // the game's environment with `env` added, and waits for its window.
    void StartGame(const std::string& program, const std::vector<std::string>& args = {},
                   const std::vector<std::string>& env = {}, const std::string& startIn = "");
    // Keeps the last look at the screen as TEST-NAME.png in SCANSLIDE_SHOTS.
    void KeepLook(const std::string& name);
    // A fresh folder, removed after the test.
    std::string Folder(const std::string& hint);
    // CopyOfProgram, its folder removed after the test.
    std::string ProgramCopy(const std::string& leaveOut = "", bool music = false);

    Session session;
    std::string home;  // the game's home, empty, removed after the test
    std::vector<std::string> made;  // folders to remove after the test
};

}  // namespace real
