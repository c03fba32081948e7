/*
 * Gives a test its own X server, program and temporary folders, and clears them away however the
 * test ends. A test calls StartX first, then StartGame, which launches the program in the session
 * and adds the home folder made in SetUp to its environment. The folders from Folder and
 * ProgramCopy gather in one list, which TearDown empties from the disk after any report of a
 * failure.
 */
#include "real_fixture.h"

#include <filesystem>
#include <iostream>

#include "paths.h"

namespace real {

namespace {

// The running test's name, fit for a file name.
std::string TestName() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    for (char& c : name) {
        // Parameterised tests have slashes in their names, which a path would take for folders:
        // "All/Board-Fits/0" becomes "All-Board-Fits-0".
        if (c == '/') c = '-';
    }
    return name;
}

}  // namespace

void RealProgram::SetUp() {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    home = Folder("home");
}

void RealProgram::TearDown() {
    if (HasFailure()) {
        if (session.game.pid > 0) {
            std::cout << "---- the program's standard error:\n" << Errors(session.game)
                      << "---- its standard output:\n" << Output(session.game) << "----\n";
        }
        if (!session.look.pixels.empty()) {
            std::cout << "the last look at the screen showed " << Describe(FrameOf(session.look)) << "\n";
        }
        KeepLook("last");
    }
    // The program goes before its server, and the folders go last, when it can no longer write to
    // them.
    KillProgram(session.game);
    StopXServer(session.x);
    for (const std::string& folder : made) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

void RealProgram::StartX(int width, int height, int depth) {
    ASSERT_EQ(StartXServer(session.x, width, height, depth), "") << "no X server";
}

void RealProgram::StartGame(const std::string& program, const std::vector<std::string>& args,
                            const std::vector<std::string>& env, const std::string& startIn) {
    Launch launch;
    launch.program = program;
    launch.args = args;
    launch.startIn = startIn;
    launch.set = GameEnvironment(home);
    // Added after the game's own values, so the test's value wins where both set a name.
    launch.set.insert(launch.set.end(), env.begin(), env.end());
    launch.unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
    // Without real:: the name would find this member, which hides the free function.
    ASSERT_EQ(real::StartGame(session, launch), "");
}

std::string RealProgram::Folder(const std::string& hint) {
    made.push_back(MakeTempFolder(hint));
    return made.back();
}

std::string RealProgram::ProgramCopy(const std::string& leaveOut, bool music) {
    std::string program = CopyOfProgram(leaveOut, music);
    made.push_back(std::filesystem::path(program).parent_path());
    return program;
}

void RealProgram::KeepLook(const std::string& name) {
    KeepShot(session.look, TestName() + "-" + name);
}

}  // namespace real
