// The player's own files: settings, a game kept between runs, a record of
// games. Small text files, read whole and written so that no moment of a
// crash leaves half a file, never through a link and never into a file
// another program is writing; a folder held by one copy of the game at a
// time.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "media.h"
#include "platform/platform.h"
#include "system_internal.h"

namespace {

// Settings and a kept game are a few hundred bytes; anything far larger is
// not one of ours.
constexpr size_t MostPlayerFileBytes = size_t(1) << 20;

std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

bool MakeFolderFor(const std::string& path) {
    std::filesystem::path folder = PathOf(path).parent_path();
    if (folder.empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

// The system's words for a failure of the standard library's, begun in
// lower case to follow a colon.
std::string ErrorWords(const std::error_code& error) {
    std::string words = error ? error.message() : "it is still there";
    if (!words.empty() && words[0] >= 'A' && words[0] <= 'Z') words[0] = char(words[0] - 'A' + 'a');
    return words;
}

}  // namespace

std::string PlayerFolder(int kind, const char* program) {
    std::string folder = kind == MachineSettingsFolder ? platform::MachineFolder() : platform::UserFolder(kind == SettingsFolder);
    if (folder.empty() || !program || !*program) return "";
    folder = media::WithSlashes(folder);
    if (folder.back() != '/') folder += '/';
    return folder + program;
}

bool ReadPlayerFile(const std::string& path, std::string& text, std::string* why) {
    std::vector<uint8_t> bytes;
    if (!media::ReadWholeFile(path, MostPlayerFileBytes, bytes, why)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

bool WritePlayerFile(const std::string& path, const std::string& text, bool replacing, std::string* why) {
    if (path.empty()) {
        if (why) *why = "it has no name";
        return false;
    }
    if (!MakeFolderFor(path)) {
        if (why) *why = "its folder cannot be made";
        return false;
    }
    return platform::WriteWholeFile(path, text, replacing, why);
}

bool AddToPlayerFile(const std::string& path, const std::string& text, std::string* why) {
    if (path.empty()) {
        if (why) *why = "it has no name";
        return false;
    }
    return platform::AddToFile(path, text, why);
}

// Numbered after the first, so that a second file set aside never takes the
// place of the first: each is someone's game or record that may be wanted.
std::string SetPlayerFileAside(const std::string& path, std::string* why) {
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(PathOf(path), error))) {
        // Nothing the game writes is a folder: whoever put it there may
        // still want it where it is.
        if (why) *why = "a folder is never moved";
        return "";
    }
    for (int number = 0; number < 1000; number++) {
        std::string aside = path;
        aside.append(".bad");
        if (number > 0) aside.append(".").append(std::to_string(number));
        int moved = platform::RenameToFreeName(path, aside, why);
        if (moved == 1) return aside;
        if (moved < 0) return "";
    }
    if (why) *why = "a thousand set aside already";
    return "";
}

bool RemovePlayerFile(const std::string& path, std::string* why) {
    std::error_code error;
    std::filesystem::remove(PathOf(path), error);
    bool gone = !error && !std::filesystem::exists(std::filesystem::symlink_status(PathOf(path), error));
    if (!gone && why) *why = ErrorWords(error);
    return gone;
}

int HoldPlayerFolder(const std::string& folder, std::string* why) {
    if (folder.empty()) {
        if (why) *why = "it has no name";
        return -1;
    }
    if (media::PlayerFiles.lock >= 0 && media::PlayerFiles.lockedFolder == folder) return 1;
    std::string lock = folder + "/lock";
    if (!MakeFolderFor(lock)) {
        if (why) *why = "it cannot be made";
        return -1;
    }
    bool busy = false;
    std::string locking;
    long long held = platform::HoldLock(lock, busy, &locking);
    if (held < 0) {
        if (why) *why = lock + ": " + locking;
        return busy ? 0 : -1;
    }
    media::LetGoOfPlayerFolder();
    media::PlayerFiles.lock = held;
    media::PlayerFiles.lockedFolder = folder;
    return 1;
}

namespace media {

PlayerFilesState PlayerFiles;

void LetGoOfPlayerFolder() {
    platform::LetGoOfLock(PlayerFiles.lock);
    PlayerFiles.lock = -1;
    PlayerFiles.lockedFolder.clear();
}

uint64_t Fingerprint(const uint8_t* bytes, size_t size, uint64_t hash) {
    for (size_t i = 0; i < size; i++) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

}  // namespace media

bool FileFingerprint(const char* path, uint64_t& fingerprint) {
    if (!path) return false;
    int handle = platform::OpenRegularFile(media::WithSlashes(path));
    if (handle < 0) return false;
    uint64_t hash = media::FingerprintStart;
    std::vector<uint8_t> block(1 << 16);
    uint64_t offset = 0;
    bool ok = true;
    for (;;) {
        long long got = platform::ReadFileAt(handle, block.data(), block.size(), offset);
        if (got < 0) ok = false;
        if (got <= 0) break;
        hash = media::Fingerprint(block.data(), size_t(got), hash);
        offset += uint64_t(got);
    }
    platform::CloseFile(handle);
    if (ok) fingerprint = hash;
    return ok;
}

bool PlayerFileThere(const std::string& path) {
    return !path.empty() && platform::NameExists(media::WithSlashes(path));
}

// The standard library lists folders on every system; paths made from and
// read back as UTF-8 strings keep the names UTF-8 on Windows too, whose
// narrow paths are not.
std::vector<std::string> NamesInFolder(const std::string& folder, bool folders, const std::string& ending) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(PathOf(media::WithSlashes(folder)), error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        bool isFolder = entries->is_directory(error);
        std::u8string utf8 = entries->path().filename().u8string();
        std::string name(utf8.begin(), utf8.end());
        if (folders && isFolder) {
            names.push_back(name);
        } else if (!folders && !isFolder && name.size() > ending.size() &&
                   name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
            names.push_back(name.substr(0, name.size() - ending.size()));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}
