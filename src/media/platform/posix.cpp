// The POSIX side of what differs between systems: signals, glibc's
// allocator, file descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform.h"

#if defined(SCANSLIDE_ESPEAK)
#include <espeak-ng/speak_lib.h>
#endif

namespace platform {

namespace {

void (*EndRequest)() = nullptr;
void (*Crashed)() = nullptr;
const char* volatile LastWords = nullptr;

void OnEndSignal(int) {
    if (EndRequest) EndRequest();
}

void OnCrashSignal(int signal) {
    if (Crashed) Crashed();
    // Then as if nobody had listened: the system's report, the core dump.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void OnEndDeadline(int) {
    if (LastWords) WriteError(LastWords);
    _exit(1);
}

}  // namespace

void OnEndRequest(void (*request)()) {
    EndRequest = request;
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);  // the terminal or the session closing
}

void OnCrash(void (*crashed)()) {
    Crashed = crashed;
    struct sigaction action = {};
    action.sa_handler = OnCrashSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(signal, &action, nullptr);
}

void EndAfter(int seconds, const char* lastWords) {
    LastWords = lastWords;
    struct sigaction action = {};
    action.sa_handler = OnEndDeadline;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    alarm(static_cast<unsigned>(seconds));
}

void CancelEnd() {
    alarm(0);
}

void WriteError(const char* line) {
    size_t length = 0;
    while (line[length]) length++;
    (void)!write(STDERR_FILENO, line, length);
}

bool StandardErrorConnected() {
    return fcntl(STDERR_FILENO, F_GETFD) != -1;
}

void EndNow(int status) {
    _exit(status);
}

void TuneAllocator() {
#if defined(__GLIBC__)
    // Mesa's software rasteriser (and SDL's software renderer) allocate and
    // free large buffers around every frame; glibc would give that memory back
    // to the system each time and page-fault it in again, which made a busy
    // frame three to four times slower. A generous top pad keeps it. Setting
    // it also fixes glibc's threshold for serving a block by a mapping of its
    // own at 128 KB, so every picture decoded, converted or scaled (a
    // screen-sized one is a megabyte) would still come from the system and go
    // back to it, faulting in every page anew; loading spent a third of its
    // time on that. Such blocks come from the heap like any other.
    mallopt(M_TOP_PAD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

namespace {

// What is there instead of a regular file, or why it could not be opened.
std::string NotARegularFile(const struct stat& info) {
    return S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
}

std::string WhyNotOpened(const std::string& path, int error) {
    struct stat info;
    // Nothing by that name, not even a link: the file is simply not there.
    if ((error == ENOENT || error == ENOTDIR) && lstat(path.c_str(), &info) != 0) return "";
    if (error == EACCES || error == EPERM) return "permission denied";
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return NotARegularFile(info);
    if (error == ENOENT) return "it is a link to something that is not there";
    std::string reason = std::strerror(error);
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return reason;
}

}  // namespace

int OpenRegularFile(const std::string& path, uint64_t* size, std::string* why) {
    // O_NONBLOCK keeps a FIFO from hanging the open; it changes nothing for a
    // regular file, and anything else is refused below.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (why) *why = WhyNotOpened(path, errno);
        return -1;
    }
    struct stat info;
    bool stated = fstat(fd, &info) == 0;
    if (!stated || !S_ISREG(info.st_mode) || info.st_size < 0) {
        if (why) *why = stated ? NotARegularFile(info) : WhyNotOpened(path, errno);
        close(fd);
        return -1;
    }
    if (size) *size = static_cast<uint64_t>(info.st_size);
    return fd;
}

long long ReadFileAt(int file, void* into, size_t size, uint64_t offset) {
    for (;;) {
        ssize_t n = pread(file, into, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

void CloseFile(int file) {
    if (file >= 0) close(file);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

bool NameExists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

std::string UserFolder(bool settings) {
    // A relative XDG folder is to be ignored, as if unset.
    const char* xdg = std::getenv(settings ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return "";
    return std::string(home) + (settings ? "/.config" : "/.local/share");
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    if (ok && fsync(fd) != 0) ok = false;
    if (close(fd) != 0) ok = false;
    return ok;
}

bool PutInPlace(const std::string& from, const std::string& to) {
    if (rename(from.c_str(), to.c_str()) != 0) return false;
    // The rename itself reaches the disk with its folder.
    size_t slash = to.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : to.substr(0, slash);
    int fd = open(folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    return true;
}

// A terminal shows the help: only a Windows program started from a shortcut
// has nowhere to print it.
bool ShowInTextViewer(const std::string&, const std::string&) {
    return false;
}

#if defined(SCANSLIDE_ESPEAK)

namespace {

std::vector<int16_t>* Collected = nullptr;

int CollectSpeech(short* wave, int count, espeak_EVENT*) {
    if (wave && count > 0 && Collected) Collected->insert(Collected->end(), wave, wave + count);
    return 0;
}

}  // namespace

// Said in the calling thread (synchronous output): nothing of eSpeak runs
// beside the game, and a name takes a few milliseconds.
bool SayInSystemVoice(const char* text, const char* language, std::vector<int16_t>& samples, int& rate) {
    static const int Rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (Rate <= 0) return false;
    espeak_SetSynthCallback(CollectSpeech);
    // The voice of the language, as the espeak-ng command's -v finds it.
    espeak_VOICE wanted = {};
    wanted.languages = language && *language ? language : "en-gb";
    if (espeak_SetVoiceByProperties(&wanted) != EE_OK) return false;
    // The pace of the game's recorded clips.
    espeak_SetParameter(espeakRATE, 150, 0);
    Collected = &samples;
    // Plain UTF-8 text: without espeakSSML nothing in a name is read as markup.
    espeak_ERROR said = espeak_Synth(text, std::strlen(text) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    Collected = nullptr;
    rate = Rate;
    return said == EE_OK;
}

#else

// A web page has no synthesizer the game can read samples from.
bool SayInSystemVoice(const char*, const char*, std::vector<int16_t>&, int&) {
    return false;
}

#endif

}  // namespace platform
