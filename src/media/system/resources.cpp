// Embedded resources by name and files by path: everything the layer reads
// comes in through ReadUrl as a whole block of bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "media.h"
#include "platform/platform.h"
#include "system_internal.h"
#include "trace.h"

namespace {

// Nothing the game reads comes near this; a larger file is refused before a
// byte of it is read, so a stray huge file cannot exhaust memory.
constexpr size_t MaxFileBytes = size_t(256) << 20;

bool SchemeIsIncbin(const std::string& scheme) {
    static const char incbin[] = "incbin";
    if (scheme.size() != sizeof(incbin) - 1) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
        char c = scheme[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != incbin[i]) return false;
    }
    return true;
}

}  // namespace

namespace media {

std::string WithSlashes(std::string path) {
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

// A file is read in one go into room for it and one block more: a read that
// comes back short within that room has found the end, with no second buffer
// and no copy, so a file never costs more than its size and a block. One
// that fills the room grew by a block or more since it was opened: it is
// still being written, not whole yet, and is refused rather than copied
// into more room.
constexpr size_t Block = 64 << 10;

// "1 MiB", as the limit a refused file went over is said.
static std::string SizeShown(size_t bytes) {
    constexpr size_t MiB = size_t(1) << 20;
    return bytes % MiB == 0 ? std::to_string(bytes / MiB) + " MiB" : std::to_string(bytes) + " bytes";
}

bool ReadWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, std::string* why) {
    uint64_t size = 0;
    int file = platform::OpenRegularFile(path, &size, why);
    if (file < 0) return false;
    std::string trouble;
    if (size > maxBytes) trouble = "it is larger than " + SizeShown(maxBytes);
    std::vector<uint8_t> data;
    size_t got = 0;
    if (trouble.empty()) data.resize(std::min<size_t>(size_t(size) + Block, maxBytes + 1));
    while (trouble.empty()) {
        if (got == data.size()) {
            trouble = got > maxBytes ? "it is larger than " + SizeShown(maxBytes) : "it grew while it was read";
            break;
        }
        long long n = platform::ReadFileAt(file, data.data() + got, data.size() - got, got);
        if (n < 0) trouble = "it could not be read to its end";
        if (n <= 0) break;
        got += size_t(n);
    }
    platform::CloseFile(file);
    if (!trouble.empty()) {
        if (why) *why = trouble;
        return false;
    }
    data.resize(got);
    bytes.swap(data);
    return true;
}

ResourceState& Resources() {
    static auto* resources = new ResourceState;
    return *resources;
}

bool ReadUrl(const char* url, std::vector<uint8_t>& bytes) {
    if (!url) return false;
    std::string text(url);
    size_t separator = text.find("::");
    if (separator != std::string::npos) {
        if (!SchemeIsIncbin(text.substr(0, separator))) return false;
        auto& resources = Resources().byName;
        auto found = resources.find(text.substr(separator + 2));
        if (found == resources.end()) return false;
        bytes = found->second;
        return true;
    }
    text = WithSlashes(text);
    trace::Opened(text);
    return ReadWholeFile(text, MaxFileBytes, bytes);
}

bool UrlNamesFile(const char* url) {
    return url && std::string(url).find("::") == std::string::npos;
}

bool UrlFileIsAbsent(const char* url) {
    return UrlNamesFile(url) && !platform::NameExists(WithSlashes(url));
}

int OpenUrlFile(const char* url) {
    if (!UrlNamesFile(url)) return -1;
    std::string path = WithSlashes(url);
    trace::Opened(path);
    return platform::OpenRegularFile(path);
}

}  // namespace media

void RegisterResource(const char* name, const void* bytes, size_t size) {
    if (!name || (!bytes && size > 0)) return;
    // A copy, so the caller's buffer may go away; the embedded set is small.
    const uint8_t* begin = static_cast<const uint8_t*>(bytes);
    media::Resources().byName[name] = std::vector<uint8_t>(begin, begin + size);
}
