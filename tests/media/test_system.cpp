// Chance, messages, the program's end and its folder, under the harness.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness_fixture.h"
#include "media.h"
#include "media_harness.h"
#include "paths.h"

namespace {

class System : public StartedHarnessTest {};

TEST_F(System, RandomIntCoversItsWholeRangeEvenly) {
    SeedRandom(1);
    std::map<int, int> seen;
    const int draws = 60000;
    for (int i = 0; i < draws; i++) seen[RandomInt(-2, 3)]++;
    ASSERT_EQ(seen.size(), 6u);  // -2 .. 3, both ends included, nothing else
    EXPECT_EQ(seen.begin()->first, -2);
    EXPECT_EQ(seen.rbegin()->first, 3);
    for (auto [value, count] : seen) EXPECT_NEAR(count, draws / 6, 500) << value;
}

TEST_F(System, RandomIntEdgeRanges) {
    SeedRandom(7);
    for (int i = 0; i < 100; i++) {
        EXPECT_EQ(RandomInt(9, 9), 9);
        int swapped = RandomInt(5, 1);
        EXPECT_TRUE(swapped >= 1 && swapped <= 5);
    }
}

TEST_F(System, SameSeedSameSequenceOtherSeedOther) {
    auto sequence = [](int32_t seed) {
        SeedRandom(seed);
        std::vector<int> out;
        for (int i = 0; i < 20; i++) out.push_back(RandomInt(0, 9));
        return out;
    };
    EXPECT_EQ(sequence(42), sequence(42));
    EXPECT_NE(sequence(42), sequence(43));
    EXPECT_EQ(sequence(-5), sequence(-5));  // the clock's readings may look negative
}

TEST_F(System, MessagesAreRecordedAndReturnAtOnce) {
    ShowMessage("images\\05.jpg is missing.", 1);
    ShowMessage("second", 0);
    EXPECT_EQ(harness::Messages(), (std::vector<std::string>{"images\\05.jpg is missing.", "second"}));
}

TEST_F(System, ExitProgramEndsTheRunObservably) {
    EXPECT_THROW(ExitProgram(), harness::ProgramExited);
}

TEST(ProgramFolder, EntersTheGivenFolderAndStopReturns) {
    std::filesystem::path before = std::filesystem::current_path();
    std::string folder = MakeTempFolder("program");
    harness::Options options;
    options.programFolder = folder;
    harness::Start(options);
    UseProgramFolder();
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder));
    harness::Stop();
    EXPECT_EQ(std::filesystem::current_path(), before);
    std::filesystem::remove_all(folder);

    harness::Start();  // no folder given: stays where it is
    UseProgramFolder();
    EXPECT_EQ(std::filesystem::current_path(), before);
    harness::Stop();
}

// An installed program (prefix/games/scanslide) keeps its pictures in the
// data folder found from its own folder; wherever the pictures sit beside the
// program, as in the build folder or a copy, that folder is used as before.
TEST(ProgramFolder, InstalledDataFolderOnlyWhenNoPicturesBesideTheProgram) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        bool picturesBesideProgram;
        bool dataFolder;
        bool picturesInDataFolder;
        bool entersDataFolder;
    };
    const Case cases[] = {
        {"installed tree", false, true, true, true},
        {"pictures beside the program win", true, true, true, false},
        {"a data folder without pictures", false, true, false, false},
        {"no data folder at all", false, false, false, false},
    };
    const fs::path before = fs::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh prefix each time, somewhere new: the tree may have moved.
        const fs::path prefix = MakeTempFolder("prefix");
        const fs::path program = prefix / "games";
        const fs::path data = (program / SCANSLIDE_DATA_FROM_PROGRAM).lexically_normal();
        ASSERT_EQ(data.string().rfind(prefix.string() + "/", 0), 0u) << data << " lies outside the prefix";
        fs::create_directories(program);
        if (c.picturesBesideProgram) fs::create_directories(program / "images");
        if (c.dataFolder) fs::create_directories(data);
        if (c.picturesInDataFolder) fs::create_directories(data / "images");

        harness::Options options;
        options.programFolder = program.string();
        harness::Start(options);
        UseProgramFolder();
        EXPECT_TRUE(fs::equivalent(fs::current_path(), c.entersDataFolder ? data : program))
            << "entered " << fs::current_path();
        harness::Stop();
        EXPECT_EQ(fs::current_path(), before);
        fs::remove_all(prefix);
    }
}

}  // namespace
