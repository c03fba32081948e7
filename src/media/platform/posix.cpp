// The POSIX side of what differs between systems: signals, glibc's
// allocator, file descriptors.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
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

// Gives `why`, when the caller asked for it, the words for what went wrong.
void Tell(std::string* why, const std::string& words) {
    if (why) *why = words;
}

// The system's words for `error`, begun in lower case to follow a colon.
std::string SystemReason(int error) {
    std::string reason = std::strerror(error);
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return reason;
}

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
    return SystemReason(error);
}

}  // namespace

int OpenRegularFile(const std::string& path, uint64_t* size, std::string* why) {
    // O_NONBLOCK keeps a FIFO from hanging the open; it changes nothing for a
    // regular file, and anything else is refused below.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        Tell(why, WhyNotOpened(path, errno));
        return -1;
    }
    struct stat info;
    bool stated = fstat(fd, &info) == 0;
    if (!stated || !S_ISREG(info.st_mode) || info.st_size < 0) {
        Tell(why, stated ? NotARegularFile(info) : WhyNotOpened(path, errno));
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

std::string MachineFolder() {
    // Only an absolute first entry counts, as with the user's folders.
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    if (dirs && dirs[0] == '/') {
        std::string first(dirs);
        return first.substr(0, first.find(':'));
    }
    return "/etc/xdg";
}

std::string UserFolder(bool settings) {
    // A relative XDG folder is to be ignored, as if unset.
    const char* xdg = std::getenv(settings ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return "";
    return std::string(home) + (settings ? "/.config" : "/.local/share");
}

namespace {

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A rename or a new name reaches the disk with its folder.
void SyncFolderOf(const std::string& path) {
    int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

bool WriteAll(int fd, const std::string& bytes, std::string* why) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Tell(why, SystemReason(n < 0 ? errno : ENOSPC));
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A file beside `path` made for one write, under a name no other write
// uses (the process's number and a count), made only where nothing is:
// a file left by a program that crashed, or a link someone put there, is
// passed over, never written through.
int MakeNewFileBeside(const std::string& path, std::string& made, std::string* why) {
    static unsigned count = 0;
    for (int attempt = 0; attempt < 1000; attempt++) {
        made = path + "." + std::to_string(getpid()) + "." + std::to_string(++count) + ".new";
        int fd = open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        if (errno != EEXIST && errno != EINTR) break;
    }
    Tell(why, SystemReason(errno));
    return -1;
}

// Puts the file's bytes on the disk and closes it, saying why not.
bool SyncAndClose(int fd, std::string* why) {
    bool ok = fsync(fd) == 0;
    if (!ok) Tell(why, SystemReason(errno));
    if (close(fd) != 0 && ok) {
        Tell(why, SystemReason(errno));
        ok = false;
    }
    return ok;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& bytes, bool replacing, std::string* why) {
    std::string made;
    int fd = MakeNewFileBeside(path, made, why);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes, why);
    if (ok) {
        ok = SyncAndClose(fd, why);
    } else {
        close(fd);
    }
    if (ok && replacing && rename(made.c_str(), path.c_str()) != 0) {
        Tell(why, SystemReason(errno));
        ok = false;
    }
    if (ok && !replacing) {
        int renamed = RenameToFreeName(made, path, why);
        if (renamed == 0) Tell(why, SystemReason(EEXIST));
        ok = renamed == 1;
    }
    if (!ok) {
        unlink(made.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

bool AddToFile(const std::string& path, const std::string& bytes, std::string* why) {
    // O_NONBLOCK: a named pipe that nobody reads is refused at once instead
    // of holding the game up.
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        int error = errno;
        struct stat there;
        if (lstat(path.c_str(), &there) != 0) Tell(why, SystemReason(error));
        else if (S_ISLNK(there.st_mode)) Tell(why, "it is a link to another file");
        else if (!S_ISREG(there.st_mode)) Tell(why, NotARegularFile(there));
        else Tell(why, SystemReason(error));
        return false;
    }
    struct stat info;
    bool ok = fstat(fd, &info) == 0;
    if (!ok) Tell(why, SystemReason(errno));
    if (ok && !S_ISREG(info.st_mode)) {
        Tell(why, NotARegularFile(info));
        ok = false;
    }
    if (ok && info.st_nlink > 1) {
        Tell(why, "it has another name as well (a hard link), whose file would change too");
        ok = false;
    }
    // One write: O_APPEND puts it whole at the end, after whatever another
    // program added before it.
    if (ok) ok = WriteAll(fd, bytes, why);
    if (!ok) {
        close(fd);
        return false;
    }
    return SyncAndClose(fd, why);
}

int RenameToFreeName(const std::string& from, const std::string& to, std::string* why) {
#if defined(__GLIBC__) && defined(RENAME_NOREPLACE)
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        SyncFolderOf(to);
        return 1;
    }
    if (errno == EEXIST) return 0;
    // Some file systems cannot rename without replacing; those can still
    // give a file a second name, below.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        Tell(why, SystemReason(errno));
        return -1;
    }
#endif
    // A second name, made only where none is, then the first taken away. A
    // link gets a second name of its own: what it leads to is not followed.
    if (linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) != 0) {
        if (errno == EEXIST) return 0;
        Tell(why, SystemReason(errno));
        return -1;
    }
    unlink(from.c_str());
    SyncFolderOf(to);
    return 1;
}

long long HoldLock(const std::string& path, bool& busy, std::string* why) {
    busy = false;
    // Never made or opened through a link. O_CLOEXEC: a program the game
    // starts does not take the lock with it.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        Tell(why, SystemReason(errno));
        return -1;
    }
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        busy = errno == EWOULDBLOCK;
        Tell(why, SystemReason(errno));
        close(fd);
        return -1;
    }
    return fd;
}

void LetGoOfLock(long long lock) {
    if (lock >= 0) close(static_cast<int>(lock));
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
