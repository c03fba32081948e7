// Resource URLs and file paths: what opens, what does not, and what is
// recorded as tried.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness_fixture.h"
#include "media.h"
#include "media_harness.h"
#include "system_internal.h"
#include "paths.h"

namespace {

// The result holds just the characters, with no terminating zero, so "once" gives 4 bytes and can
// be compared directly with what ReadUrl returns.
std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

void WriteFile(const std::string& path, const std::string& content) {
    // The stream is a temporary that closes at the end of this statement, so the content is
    // complete on disk before the caller goes on.
    std::ofstream(path, std::ios::binary) << content;
}

class Resources : public StartedHarnessTest {};

TEST_F(Resources, SchemeIgnoresCaseButNameMustMatchExactly) {
    const auto arrow = Bytes("arrow bytes");
    const auto frame = Bytes("frame bytes");
    // Both contents are 11 bytes long, so only comparing the bytes, not the size, shows that the
    // right resource came back.
    RegisterResource("arrow-8x8.png", arrow.data(), arrow.size());
    RegisterResource("frame-8x8.png", frame.data(), frame.size());

    struct Case {
        const char* url;
        const std::vector<uint8_t>* expected;  // null: must not open
    } cases[] = {
        {"incbin::arrow-8x8.png", &arrow},
        {"Incbin::arrow-8x8.png", &arrow},
        {"INCBIN::frame-8x8.png", &frame},
        {"iNcBiN::frame-8x8.png", &frame},
        {"incbin::Arrow-8x8.png", nullptr},
        {"incbin::arrow-8x8.PNG", nullptr},
        {"incbin::arrow-8x8", nullptr},
        {"incbin:: arrow-8x8.png", nullptr},
        {"incbin::", nullptr},
        {"incbinx::arrow-8x8.png", nullptr},
        {"zip::arrow-8x8.png", nullptr},
        {"::arrow-8x8.png", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::vector<uint8_t> got;
        // A wrong result ends the whole test here, so the cases after it do not run; the trace
        // above names the URL that failed.
        ASSERT_EQ(media::ReadUrl(c.url, got), c.expected != nullptr);
        if (c.expected) {
            EXPECT_EQ(got, *c.expected);
        }
    }
    // None of these is a file path, so no file was tried.
    EXPECT_TRUE(harness::OpenedFiles().empty());
}

TEST_F(Resources, RegisteredBytesCannotBeChangedFromOutside) {
    auto original = Bytes("embedded");
    auto buffer = original;
    RegisterResource("tick.ogg", buffer.data(), buffer.size());
    // The size stays at 8, so this writes over the storage that was registered. Had only the
    // pointer been kept, the first read would give "xxxxxxxx" instead of "embedded".
    buffer.assign(buffer.size(), 'x');  // the registering code reuses its buffer

    std::vector<uint8_t> first;
    ASSERT_TRUE(media::ReadUrl("incbin::tick.ogg", first));
    EXPECT_EQ(first, original);
    first[0] = 'X';  // a reader scribbles on what it got
    std::vector<uint8_t> second;
    ASSERT_TRUE(media::ReadUrl("incbin::tick.ogg", second));
    EXPECT_EQ(second, original);
}

TEST_F(Resources, ResetForgetsResourcesAndTheyCanBeRegisteredAgain) {
    const auto bytes = Bytes("once");
    RegisterResource("title.png", bytes.data(), bytes.size());
    // The fixture has already started the harness, so it has to be stopped before a second start.
    // The same name is then looked up before it is registered again, which shows that the restart
    // dropped it.
    harness::Stop();
    harness::Start();
    std::vector<uint8_t> got;
    EXPECT_FALSE(media::ReadUrl("incbin::title.png", got));
    RegisterResource("title.png", bytes.data(), bytes.size());
    ASSERT_TRUE(media::ReadUrl("incbin::title.png", got));
    EXPECT_EQ(got, bytes);
}

TEST_F(Resources, EmptyResourceOpensWithNoBytes) {
    RegisterResource("empty.png", nullptr, 0);
    // Starting with 5 old bytes proves that a successful read of nothing clears the output; an
    // empty vector would pass even if it were never touched.
    std::vector<uint8_t> got = Bytes("stale");
    ASSERT_TRUE(media::ReadUrl("incbin::empty.png", got));
    EXPECT_TRUE(got.empty());
}

class Files : public Resources {
protected:
    void SetUp() override {
        // The base fixture goes first, and TearDown undoes the steps in reverse: the folder is
        // removed, then the base is torn down.
        Resources::SetUp();
        folder = MakeTempFolder("files");
        std::filesystem::create_directories(folder + "/images/sub");
        WriteFile(folder + "/images/01.jpg", "picture one");
        WriteFile(folder + "/images/sub/02.jpg", "picture two");
        WriteFile(folder + "/empty.jpg", "");
        // Sparse: claims 300 MiB without using the disk.
        int fd = open((folder + "/huge.jpg").c_str(), O_CREAT | O_WRONLY, 0644);
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown, so
        // the folder is removed all the same.
        ASSERT_GE(fd, 0);
        // 300 << 20 is 314,572,800 bytes. The file exists and is readable, so its size is what
        // sets it apart from the files that must open.
        ASSERT_EQ(ftruncate(fd, off_t(300) << 20), 0);
        close(fd);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        Resources::TearDown();
    }
    std::string folder;
};

TEST_F(Files, PathsOpenWithEitherSeparatorAndEveryTryIsRecorded) {
    struct Case {
        std::string url;
        std::string recorded;  // what the layer actually tried to open
        bool opens;
        std::string content;
    } cases[] = {
        {folder + "/images/01.jpg", folder + "/images/01.jpg", true, "picture one"},
        {folder + "\\images\\01.jpg", folder + "/images/01.jpg", true, "picture one"},
        {folder + "/images\\sub\\02.jpg", folder + "/images/sub/02.jpg", true, "picture two"},
        {folder + "/empty.jpg", folder + "/empty.jpg", true, ""},
        {folder + "/images", folder + "/images", false, ""},
        {folder + "\\images\\", folder + "/images/", false, ""},
        {folder + "/images/03.jpg", folder + "/images/03.jpg", false, ""},
        {folder + "/images/01.jpg/x", folder + "/images/01.jpg/x", false, ""},
        {folder + "/huge.jpg", folder + "/huge.jpg", false, ""},
        {"", "", false, ""},
    };
    // One entry per case, in call order, failures and the empty URL included. Repeats count too:
    // the first two cases differ only in their separators, so images/01.jpg must appear twice in a
    // row.
    std::vector<std::string> expectedRecord;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::vector<uint8_t> got;
        ASSERT_EQ(media::ReadUrl(c.url.c_str(), got), c.opens);
        if (c.opens) {
            EXPECT_EQ(got, Bytes(c.content));
        }
        expectedRecord.push_back(c.recorded);
    }
    EXPECT_EQ(harness::OpenedFiles(), expectedRecord);
}

TEST_F(Files, RelativePathsFollowTheWorkingFolder) {
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    std::vector<uint8_t> got;
    bool opened = media::ReadUrl("images\\01.jpg", got);
    // The working folder belongs to the whole process, so it is put back before any assertion can
    // leave the test; otherwise later tests would start inside a folder that TearDown deletes.
    std::filesystem::current_path(previous);
    ASSERT_TRUE(opened);
    EXPECT_EQ(got, Bytes("picture one"));
    // The path is recorded as relative, with only its separator changed and no working folder put
    // in front.
    EXPECT_EQ(harness::OpenedFiles(), std::vector<std::string>{"images/01.jpg"});
}

// Null needs its own test because the table of file cases holds std::string, which cannot
// represent it; the empty URL is covered there.
TEST_F(Resources, NullUrlOpensNothing) {
    std::vector<uint8_t> got;
    EXPECT_FALSE(media::ReadUrl(nullptr, got));
    EXPECT_EQ(LoadPicture(nullptr), nullptr);
    EXPECT_EQ(LoadSoundFile(nullptr, 0), nullptr);
}

}  // namespace
