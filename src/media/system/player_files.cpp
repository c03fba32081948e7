// The player's own files: settings, and a game kept between runs. Small text
// files, read whole and written so that no moment of a crash leaves half a file.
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

}  // namespace

std::string PlayerFolder(int kind, const char* program) {
    std::string folder = platform::UserFolder(kind == SettingsFolder);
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

bool WritePlayerFile(const std::string& path, const std::string& text) {
    if (path.empty() || !MakeFolderFor(path)) return false;
    // Written aside in full, then put in the file's place in one step.
    std::string aside = path + ".new";
    if (!platform::WriteWholeFile(aside, text) || !platform::PutInPlace(aside, path)) {
        std::error_code ignored;
        std::filesystem::remove(PathOf(aside), ignored);
        return false;
    }
    return true;
}

bool SetPlayerFileAside(const std::string& path) {
    return platform::PutInPlace(path, path + ".bad");
}

bool RemovePlayerFile(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(PathOf(path), error);
    return !std::filesystem::exists(PathOf(path), error) && !error;
}

namespace media {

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
