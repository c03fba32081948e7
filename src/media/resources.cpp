// Embedded resources by name and files by path: everything the layer reads
// comes in through ReadUrl as a whole block of bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "backend.h"
#include "media.h"
#include "media_internal.h"

namespace {

// Nothing the game reads comes near this; a larger file is refused before a
// byte of it is read, so a stray huge file cannot exhaust memory.
constexpr size_t MaxFileBytes = size_t(256) << 20;

// Kept on the heap and never destroyed: the store must outlive every static
// destructor that might still load something while the program ends.
std::map<std::string, std::vector<uint8_t>>& Resources() {
    static auto* resources = new std::map<std::string, std::vector<uint8_t>>;
    return *resources;
}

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

// A regular file opened for reading, or -1. O_NONBLOCK keeps a FIFO from
// hanging the open; it changes nothing for a regular file, and anything else
// (a folder, a FIFO, a device) is refused.
int OpenRegularFile(const std::string& path, struct stat& info) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    struct stat info;
    int fd = OpenRegularFile(path, info);
    if (fd < 0) return false;
    if (static_cast<unsigned long long>(info.st_size) > MaxFileBytes) {
        close(fd);
        return false;
    }
    std::vector<uint8_t> data(static_cast<size_t>(info.st_size));
    size_t got = 0;
    bool ok = true;
    for (;;) {
        if (got == data.size()) {
            // The file may have grown since fstat; read on, within the cap.
            if (data.size() >= MaxFileBytes) {
                uint8_t probe;
                ssize_t n = read(fd, &probe, 1);
                if (n < 0 && errno == EINTR) continue;
                ok = (n == 0);
                break;
            }
            data.resize(std::min(MaxFileBytes, data.size() + 65536));
        }
        ssize_t n = read(fd, data.data() + got, data.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    if (!ok) return false;
    data.resize(got);
    bytes.swap(data);
    return true;
}

// Every '\' of a URL separates folders.
std::string FilePath(std::string text) {
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    return text;
}

}  // namespace

void RegisterResource(const char* name, const void* bytes, size_t size) {
    if (!name || (!bytes && size > 0)) return;
    // A copy, so the caller's buffer may go away; the embedded set is small.
    const uint8_t* begin = static_cast<const uint8_t*>(bytes);
    Resources()[name] = std::vector<uint8_t>(begin, begin + size);
}

namespace media {

bool ReadUrl(const char* url, std::vector<uint8_t>& bytes) {
    if (!url) return false;
    std::string text(url);
    size_t separator = text.find("::");
    if (separator != std::string::npos) {
        if (!SchemeIsIncbin(text.substr(0, separator))) return false;
        auto& resources = Resources();
        auto found = resources.find(text.substr(separator + 2));
        if (found == resources.end()) return false;
        bytes = found->second;
        return true;
    }
    text = FilePath(text);
    RecordOpen(text);
    return ReadFile(text, bytes);
}

bool UrlNamesFile(const char* url) {
    return url && std::string(url).find("::") == std::string::npos;
}

int OpenUrlFile(const char* url) {
    if (!UrlNamesFile(url)) return -1;
    std::string path = FilePath(url);
    RecordOpen(path);
    struct stat info;
    return OpenRegularFile(path, info);
}

void ResetResources() {
    Resources().clear();
    ResetPictures();
}

}  // namespace media
