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

#include "platform.h"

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

int OpenRegularFile(const std::string& path, uint64_t* size) {
    // O_NONBLOCK keeps a FIFO from hanging the open; it changes nothing for a
    // regular file, and anything else is refused below.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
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

}  // namespace platform
