// The player's own files as the system holds them: a file written whole
// never through a link nor into another file's second name, whatever was
// left beside it; a line added only to the file itself; a file set aside
// never over one set aside before; a file that cannot be read named with
// why; and a folder held by one program at a time.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media.h"
#include "paths.h"
#include "platform/platform.h"
#include "system_internal.h"

namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWhole(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Permissions do not stop the superuser, who runs these tests on some machines.
bool PermissionsHold() {
    return geteuid() != 0;
}

class PlayerFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeTempFolder("player-files");
        target = folder + "/game";
        other = folder + "/notes.txt";
    }
    void TearDown() override {
        media::LetGoOfPlayerFolder();
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder, ignored);
    }
    // The names in the folder apart from `target` and `other`.
    std::vector<std::string> Others() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            if (name != "game" && name != "notes.txt") names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Every name in the folder with what it is: a link and where it leads, or
    // a file and what it holds.
    std::vector<std::string> Listing() const {
        std::vector<std::string> lines;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::string line = entry.path().filename().string();
            if (entry.is_symlink()) line += " -> " + fs::read_symlink(entry.path()).string();
            else if (entry.is_regular_file()) line += ": " + ReadWhole(entry.path().string());
            else line += " (something else)";
            lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }

public:
    // The folder, the player's file in it, and another file of someone's.
    std::string folder, target, other;
};

// What was at the file's place before, and what a whole write leaves: the
// new bytes at the place, in a regular file of its own, the other file as
// it was, and nothing left beside them but what was there already.
TEST_F(PlayerFiles, AWholeWriteReplacesTheNameAloneAndLeavesNothingBeside) {
    const std::string bytes = "ScanSlide kept game 1\npicture 3\n";
    const std::string notes = "the carer's notes\n";
    struct Row {
        const char* what;
        std::function<void(PlayerFiles&)> before;
        std::vector<std::string> besides;  // what is beside them afterwards
    };
    const Row table[] = {
        {"nothing there", [](PlayerFiles&) {}, {}},
        {"an older file", [](PlayerFiles& t) { WriteWhole(t.target, "older\n"); }, {}},
        {"a link to another file", [](PlayerFiles& t) { fs::create_symlink(t.other, t.target); }, {}},
        {"a second name of another file (a hard link)",
         [](PlayerFiles& t) { fs::create_hard_link(t.other, t.target); },
         {}},
        {"links where a new file would be written, left by an older game or someone else",
         [](PlayerFiles& t) {
             fs::create_symlink(t.other, t.target + ".new");
             fs::create_hard_link(t.other, t.target + ".tmp");
             for (int count = 1; count <= 100; count++) {
                 fs::create_symlink(t.other,
                                    t.target + "." + std::to_string(getpid()) + "." + std::to_string(count) + ".new");
             }
         },
         {}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteWhole(other, notes);
        row.before(*this);
        std::vector<std::string> besides = Others();
        std::string why;
        EXPECT_TRUE(platform::WriteWholeFile(target, bytes, true, &why)) << why;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        EXPECT_EQ(ReadWhole(target), bytes);
        EXPECT_EQ(ReadWhole(other), notes) << "the write went into another file";
        EXPECT_EQ(Others(), besides) << "a file of the write's own was left behind, or one there was taken";
    }
}

// Only where nothing is yet: something there, even a link to nowhere, is
// left as it is, and so is the file it leads to.
TEST_F(PlayerFiles, AWholeWriteOnlyWhereNothingIsLeavesWhateverIsThere) {
    struct Row {
        const char* what;
        std::function<void(PlayerFiles&)> before;
        bool written;
    };
    const Row table[] = {
        {"nothing there", [](PlayerFiles&) {}, true},
        {"a file", [](PlayerFiles& t) { WriteWhole(t.target, "first\n"); }, false},
        {"a link to another file", [](PlayerFiles& t) { fs::create_symlink(t.other, t.target); }, false},
        {"a link to nowhere", [](PlayerFiles& t) { fs::create_symlink(t.folder + "/nowhere", t.target); }, false},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteWhole(other, "notes\n");
        row.before(*this);
        std::vector<std::string> before = Listing();
        EXPECT_EQ(platform::WriteWholeFile(target, "second\n", false), row.written);
        if (row.written) {
            EXPECT_EQ(ReadWhole(target), "second\n");
        } else {
            EXPECT_EQ(Listing(), before) << "something there changed, or the write left a file";
            EXPECT_FALSE(fs::exists(folder + "/nowhere"));
        }
        EXPECT_EQ(ReadWhole(other), "notes\n");
    }
}

// What permissions forbid is refused with the system's reason, and what
// was there stays as it was.
TEST_F(PlayerFiles, WhatPermissionsForbidIsRefusedWithWhy) {
    if (!PermissionsHold()) GTEST_SKIP() << "running as the superuser, whom permissions do not stop";
    WriteWhole(target, "older\n");
    fs::permissions(target, fs::perms::none);
    std::string text, why;
    EXPECT_FALSE(ReadPlayerFile(target, text, &why));
    EXPECT_EQ(why, "permission denied");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    why.clear();
    EXPECT_FALSE(platform::WriteWholeFile(target, "newer\n", true, &why));
    EXPECT_EQ(why, "permission denied");
    EXPECT_EQ(ReadWhole(target), "older\n");
    why.clear();
    EXPECT_FALSE(WritePlayerFile(target, "newer\n", true, &why));
    EXPECT_EQ(why, "permission denied");
}

// A line is added to the file itself or not at all: never through a link,
// into a second name of another file, or where no file is.
TEST_F(PlayerFiles, ALineIsAddedOnlyToARegularFileOfItsOwn) {
    const std::string record = "started,picture\n";
    struct Row {
        const char* what;
        std::function<void(PlayerFiles&)> before;
        std::string after;  // the file at the place afterwards; "-" none
        const char* why;    // in the reason given, "" when added
    };
    const Row table[] = {
        {"a record", [&](PlayerFiles& t) { WriteWhole(t.target, record); }, record + "line\n", ""},
        {"nothing there", [](PlayerFiles&) {}, "-", "no such file"},
        {"a link to another file", [](PlayerFiles& t) { fs::create_symlink(t.other, t.target); }, "notes\n",
         "a link to another file"},
        {"a second name of another file (a hard link)",
         [](PlayerFiles& t) { fs::create_hard_link(t.other, t.target); }, "notes\n", "hard link"},
        {"a folder", [](PlayerFiles& t) { fs::create_directories(t.target); }, "-", "it is a folder"},
        {"a named pipe nobody reads", [](PlayerFiles& t) { mkfifo(t.target.c_str(), 0644); }, "-",
         "it is not a regular file"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteWhole(other, "notes\n");
        row.before(*this);
        std::string why;
        bool added = AddToPlayerFile(target, "line\n", &why);
        EXPECT_EQ(added, *row.why == 0 && row.after != "-") << why;
        if (!added) {
            EXPECT_NE(why.find(row.why), std::string::npos) << why;
        }
        if (row.after != "-") {
            EXPECT_EQ(ReadWhole(target), row.after);
        }
        EXPECT_EQ(ReadWhole(other), "notes\n") << "the line went into another file";
    }
}

// Set aside as game.bad, and after that as game.bad.1, game.bad.2: never
// over an earlier one. A link is set aside as a link, and a folder is left
// where it is.
TEST_F(PlayerFiles, EachFileSetAsideTakesTheNextFreeNumber) {
    WriteWhole(other, "notes\n");
    for (int k = 0; k < 4; k++) {
        WriteWhole(target, "game " + std::to_string(k) + "\n");
        std::string aside = SetPlayerFileAside(target);
        EXPECT_EQ(aside, target + ".bad" + (k == 0 ? "" : "." + std::to_string(k)));
        EXPECT_FALSE(fs::exists(target));
    }
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(ReadWhole(target + ".bad" + (k == 0 ? "" : "." + std::to_string(k))),
                  "game " + std::to_string(k) + "\n");
    }
    // A gap in the numbers is filled, and nothing after it is touched.
    fs::remove(target + ".bad.1");
    WriteWhole(target, "game 4\n");
    EXPECT_EQ(SetPlayerFileAside(target), target + ".bad.1");
    EXPECT_EQ(ReadWhole(target + ".bad.2"), "game 2\n");

    fs::create_symlink(other, target);
    EXPECT_EQ(SetPlayerFileAside(target), target + ".bad.4");
    EXPECT_TRUE(fs::is_symlink(target + ".bad.4"));
    EXPECT_EQ(ReadWhole(other), "notes\n");

    fs::create_directories(target + "/inside");
    std::string why;
    EXPECT_EQ(SetPlayerFileAside(target, &why), "");
    EXPECT_EQ(why, "a folder is never moved");
    EXPECT_TRUE(fs::is_directory(target + "/inside"));
    EXPECT_FALSE(fs::exists(target + ".bad.5"));
}

// What is at the place of a player's file and cannot be read, with why.
TEST_F(PlayerFiles, AFileThatIsThereButCannotBeReadIsNamedWithWhy) {
    struct Row {
        const char* what;
        std::function<void(PlayerFiles&)> make;
        const char* why;  // the reason given
    };
    const Row table[] = {
        {"a folder", [](PlayerFiles& t) { fs::create_directories(t.target); }, "it is a folder"},
        {"a named pipe", [](PlayerFiles& t) { mkfifo(t.target.c_str(), 0644); }, "it is not a regular file"},
        {"over 1 MiB", [](PlayerFiles& t) { WriteWhole(t.target, std::string((1 << 20) + 1, 'x')); },
         "it is larger than 1 MiB"},
        {"a link that leads back to itself", [](PlayerFiles& t) { fs::create_symlink(t.target, t.target); },
         "too many levels of symbolic links"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        row.make(*this);
        std::string text, why;
        EXPECT_FALSE(ReadPlayerFile(target, text, &why));
        EXPECT_EQ(why, row.why);
        EXPECT_TRUE(PlayerFileThere(target));
    }
    std::string text, why = "not yet said";
    EXPECT_FALSE(ReadPlayerFile(target + "-none", text, &why));
    EXPECT_EQ(why, "") << "nothing there is no trouble to name";
    WriteWhole(target + "-ok", std::string(1 << 20, 'x'));
    EXPECT_TRUE(ReadPlayerFile(target + "-ok", text, &why)) << "1 MiB itself is read";
}

// The folder's lock: held by one holder at a time, even two in one program
// (a second open of the file is a second holder to the system), let go of
// with the holder, never passed on to a program started by the game, and
// never taken through a link.
TEST_F(PlayerFiles, AFolderIsHeldByOneHolderAtATime) {
    std::string why;
    EXPECT_EQ(HoldPlayerFolder(folder, &why), 1) << why;
    EXPECT_EQ(HoldPlayerFolder(folder), 1) << "the holder asking again";
    int fd = static_cast<int>(media::PlayerFiles.lock);
    ASSERT_GE(fd, 0);
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "a program the game starts would hold the lock too";

    bool busy = false;
    EXPECT_LT(platform::HoldLock(folder + "/lock", busy), 0);
    EXPECT_TRUE(busy);

    media::LetGoOfPlayerFolder();
    long long other = platform::HoldLock(folder + "/lock", busy, &why);
    EXPECT_GE(other, 0) << why;
    EXPECT_EQ(HoldPlayerFolder(folder), 0) << "held by another";
    platform::LetGoOfLock(other);
    EXPECT_EQ(HoldPlayerFolder(folder, &why), 1) << why;
    media::LetGoOfPlayerFolder();

    // A new folder is made for its lock.
    EXPECT_EQ(HoldPlayerFolder(folder + "/players/Sam", &why), 1) << why;
    EXPECT_TRUE(fs::is_regular_file(folder + "/players/Sam/lock"));
    media::LetGoOfPlayerFolder();

    std::string linked = folder + "/linked";
    fs::create_directories(linked);
    fs::create_symlink(folder + "/elsewhere", linked + "/lock");
    EXPECT_EQ(HoldPlayerFolder(linked), -1);
    EXPECT_LT(platform::HoldLock(linked + "/lock", busy), 0);
    EXPECT_FALSE(busy) << "a link is no other holder";
    EXPECT_FALSE(fs::exists(folder + "/elsewhere")) << "the lock was made through a link";
}

}  // namespace
