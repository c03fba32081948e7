// Embedded resources by name and files by path: everything the layer reads
// comes in through ReadUrl as a whole block of bytes.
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

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    return platform::ReadRegularFile(path, MaxFileBytes, bytes);
}

// Every '\' of a URL separates folders.
std::string FilePath(std::string text) {
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    return text;
}

}  // namespace

namespace media {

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
    text = FilePath(text);
    trace::Opened(text);
    return ReadFile(text, bytes);
}

bool UrlNamesFile(const char* url) {
    return url && std::string(url).find("::") == std::string::npos;
}

int OpenUrlFile(const char* url) {
    if (!UrlNamesFile(url)) return -1;
    std::string path = FilePath(url);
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
