// The Windows side of what differs between systems: console control events
// instead of signals, unhandled exceptions instead of crash signals, files
// opened by their UTF-16 names, the Speech API's voice.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <shellapi.h>
#include <sapi.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform.h"

namespace platform {

namespace {

void (*EndRequest)() = nullptr;
void (*Crashed)() = nullptr;
volatile LONG CrashSeen = 0;

BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (EndRequest) EndRequest();
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    // Closing the console, logging off or shutting down: the system ends the
    // process as soon as this returns, so give the game's own end the time
    // the system allows (five seconds) to happen first.
    Sleep(5000);
    return TRUE;
}

void CrashOnce() {
    if (InterlockedExchange(&CrashSeen, 1) == 0 && Crashed) Crashed();
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS*) {
    CrashOnce();
    return EXCEPTION_CONTINUE_SEARCH;  // then the system's own report
}

void OnAbort(int) {
    CrashOnce();
    std::signal(SIGABRT, SIG_DFL);
}

const char* volatile LastWords = nullptr;
volatile LONG EndGeneration = 0;  // CancelEnd moves it on, and a waiting end stands down

DWORD WINAPI EndLater(void* generation) {
    Sleep(1000);
    LONG mine = static_cast<LONG>(reinterpret_cast<intptr_t>(generation) >> 8);
    int seconds = static_cast<int>(reinterpret_cast<intptr_t>(generation) & 0xFF);
    for (int waited = 1; waited < seconds; waited++) Sleep(1000);
    if (EndGeneration != mine) return 0;
    if (LastWords) WriteError(LastWords);
    TerminateProcess(GetCurrentProcess(), 1);
    return 0;
}

std::wstring Widen(const std::string& text) {
    if (text.empty()) return {};
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

}  // namespace

void OnEndRequest(void (*request)()) {
    EndRequest = request;
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void OnCrash(void (*crashed)()) {
    Crashed = crashed;
    SetUnhandledExceptionFilter(OnUnhandledException);
    // abort() and a failed assertion raise SIGABRT, which is no exception.
    std::signal(SIGABRT, OnAbort);
}

void EndAfter(int seconds, const char* lastWords) {
    // Windows has no alarm(); a thread that wakes once does the same.
    LastWords = lastWords;
    LONG generation = InterlockedIncrement(&EndGeneration);
    intptr_t word = (static_cast<intptr_t>(generation) << 8) | std::clamp(seconds, 1, 255);
    HANDLE thread = CreateThread(nullptr, 0, EndLater, reinterpret_cast<void*>(word), 0, nullptr);
    if (thread) CloseHandle(thread);
}

void CancelEnd() {
    InterlockedIncrement(&EndGeneration);
}

void WriteError(const char* line) {
    size_t length = 0;
    while (line[length]) length++;
    _write(2, line, static_cast<unsigned>(length));
}

bool StandardErrorConnected() {
    // A program without a console, started from Explorer or a shortcut, has
    // no handle here; one whose output was redirected has.
    HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

void EndNow(int status) {
    _exit(status);
}

void TuneAllocator() {
    // Nothing to set: the Windows heap keeps freed blocks for reuse, and the
    // large ones it hands back at once have no knob to keep them.
}

namespace {

// Gives `why`, when the caller asked for it, the words for what went wrong.
void Tell(std::string* why, const std::string& words) {
    if (why) *why = words;
}

// The system's own words for an error, as UTF-8 on one line.
std::string SystemReason(DWORD error) {
    wchar_t* words = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    std::string reason;
    if (length > 0 && words) {
        int bytes = WideCharToMultiByte(CP_UTF8, 0, words, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        reason.resize(static_cast<size_t>(std::max(bytes, 0)));
        WideCharToMultiByte(CP_UTF8, 0, words, static_cast<int>(length), reason.data(), bytes, nullptr, nullptr);
    }
    if (words) LocalFree(words);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ' ||
                               reason.back() == '.'))
        reason.pop_back();
    if (reason.empty()) reason = "system error " + std::to_string(error);
    if (reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return reason;
}

std::string WhyNotOpened(const std::wstring& name, DWORD error) {
    DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES &&
        (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME))
        return "";
    // A folder cannot be opened without a flag that is not passed, and says
    // only that access was denied.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return "it is a folder";
    if (error == ERROR_ACCESS_DENIED) return "permission denied";
    return SystemReason(error);
}

// Why a file that was to be written could not be opened: as for reading,
// and the system's words where nothing is there (its folder has gone).
std::string WhyNotOpenedToWrite(const std::wstring& name, DWORD error) {
    std::string reason = WhyNotOpened(name, error);
    return reason.empty() ? SystemReason(error) : reason;
}

}  // namespace

int OpenRegularFile(const std::string& path, uint64_t* size, std::string* why) {
    // By its UTF-16 name: the narrow functions would read the UTF-8 path in
    // the system's code page and miss any name outside plain ASCII.
    std::wstring name = Widen(path);
    if (name.empty()) {
        Tell(why, path.empty() ? "" : "its name is not UTF-8");
        return -1;
    }
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Tell(why, WhyNotOpened(name, GetLastError()));
        return -1;
    }
    // Only a file on a disk: a pipe could block and a device such as CON or
    // NUL never ends.
    LARGE_INTEGER length;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &length) || length.QuadPart < 0) {
        Tell(why, "it is not a regular file");
        CloseHandle(file);
        return -1;
    }
    if (size) *size = static_cast<uint64_t>(length.QuadPart);
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        Tell(why, "too many files are open");
        CloseHandle(file);
    }
    return fd;
}

long long ReadFileAt(int file, void* into, size_t size, uint64_t offset) {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(file));
    if (handle == INVALID_HANDLE_VALUE) return -1;
    // A read with its own offset in an OVERLAPPED record is Windows' positioned read.
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD n = 0;
    DWORD want = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
    if (!ReadFile(handle, into, want, &n, &at)) return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return n;
}

void CloseFile(int file) {
    if (file >= 0) _close(file);
}

// Windows keeps the command line as it was typed, in UTF-16; the narrow
// argv is a lossy copy of it.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int k = 0; k < count; k++) {
        int length = WideCharToMultiByte(CP_UTF8, 0, wide[k], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(length > 1 ? static_cast<size_t>(length - 1) : 0, '\0');
        if (length > 1) WideCharToMultiByte(CP_UTF8, 0, wide[k], -1, argument.data(), length, nullptr, nullptr);
        arguments.push_back(argument);
    }
    LocalFree(wide);
    return arguments;
}

bool NameExists(const std::string& path) {
    std::wstring name = Widen(path);
    return !name.empty() && GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string MachineFolder() {
    // C:\ProgramData, which every user reads and only administrators change.
    const wchar_t* programData = _wgetenv(L"ProgramData");
    if (!programData || !*programData) return "";
    int length = WideCharToMultiByte(CP_UTF8, 0, programData, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return "";
    std::string folder(static_cast<size_t>(length - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, programData, -1, folder.data(), length, nullptr, nullptr);
    return folder;
}

std::string UserFolder(bool) {
    // Settings and the kept game both live in the roaming application data,
    // which follows the player from one school computer to the next.
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (!appData || !*appData) return "";
    int length = WideCharToMultiByte(CP_UTF8, 0, appData, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return "";
    std::string folder(static_cast<size_t>(length - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, appData, -1, folder.data(), length, nullptr, nullptr);
    return folder;
}

namespace {

bool WriteAll(HANDLE file, const std::string& bytes, std::string* why) {
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        if (!WriteFile(file, bytes.data() + done, want, &n, nullptr) || n == 0) {
            Tell(why, SystemReason(GetLastError()));
            return false;
        }
        done += n;
    }
    return true;
}

// A file beside `path` made for one write, under a name no other write
// uses (the process's number and a count). CREATE_NEW makes it only where
// nothing is: a file left by a program that crashed, or a link someone put
// there, is passed over, never written through.
HANDLE MakeNewFileBeside(const std::string& path, std::wstring& made, std::string* why) {
    static unsigned count = 0;
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 1000; attempt++) {
        made = Widen(path + "." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(++count) + ".new");
        if (made.empty()) {
            Tell(why, "its name is not UTF-8");
            return INVALID_HANDLE_VALUE;
        }
        HANDLE file = CreateFileW(made.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    Tell(why, SystemReason(error));
    return INVALID_HANDLE_VALUE;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& bytes, bool replacing, std::string* why) {
    std::wstring made;
    HANDLE file = MakeNewFileBeside(path, made, why);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = WriteAll(file, bytes, why);
    if (ok && !FlushFileBuffers(file)) {
        Tell(why, SystemReason(GetLastError()));
        ok = false;
    }
    if (!CloseHandle(file) && ok) {
        Tell(why, SystemReason(GetLastError()));
        ok = false;
    }
    std::wstring target = Widen(path);
    if (ok && target.empty()) {
        Tell(why, "its name is not UTF-8");
        ok = false;
    }
    // Write-through: the move is on the disk when it returns. A link at
    // `path` is itself replaced.
    DWORD flags = MOVEFILE_WRITE_THROUGH | (replacing ? MOVEFILE_REPLACE_EXISTING : 0);
    if (ok && !MoveFileExW(made.c_str(), target.c_str(), flags)) {
        Tell(why, SystemReason(GetLastError()));
        ok = false;
    }
    if (!ok) DeleteFileW(made.c_str());
    return ok;
}

bool AddToFile(const std::string& path, const std::string& bytes, std::string* why) {
    std::wstring name = Widen(path);
    if (name.empty()) {
        Tell(why, "its name is not UTF-8");
        return false;
    }
    // FILE_APPEND_DATA alone: every write goes to the end, whole, after
    // whatever another program added. FILE_FLAG_OPEN_REPARSE_POINT opens a
    // link itself, which is then refused, instead of the file it leads to.
    HANDLE file = CreateFileW(name.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Tell(why, WhyNotOpenedToWrite(name, GetLastError()));
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    bool ok = GetFileInformationByHandle(file, &info) != 0;
    if (!ok) Tell(why, SystemReason(GetLastError()));
    if (ok && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        Tell(why, "it is a link to another file");
        ok = false;
    }
    if (ok && GetFileType(file) != FILE_TYPE_DISK) {
        Tell(why, "it is not a regular file");
        ok = false;
    }
    if (ok && info.nNumberOfLinks > 1) {
        Tell(why, "it has another name as well (a hard link), whose file would change too");
        ok = false;
    }
    if (ok) ok = WriteAll(file, bytes, why);
    if (ok && !FlushFileBuffers(file)) {
        Tell(why, SystemReason(GetLastError()));
        ok = false;
    }
    CloseHandle(file);
    return ok;
}

int RenameToFreeName(const std::string& from, const std::string& to, std::string* why) {
    std::wstring source = Widen(from), target = Widen(to);
    if (source.empty() || target.empty()) {
        Tell(why, "its name is not UTF-8");
        return -1;
    }
    // Without MOVEFILE_REPLACE_EXISTING the move fails where anything is.
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return 1;
    DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return 0;
    Tell(why, SystemReason(error));
    return -1;
}

long long HoldLock(const std::string& path, bool& busy, std::string* why) {
    busy = false;
    std::wstring name = Widen(path);
    if (name.empty()) {
        Tell(why, "its name is not UTF-8");
        return -1;
    }
    // No security attributes: the handle is not inherited by a program the
    // game starts. The file may be read, written and deleted by others; the
    // lock is on its first byte.
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Tell(why, WhyNotOpenedToWrite(name, GetLastError()));
        return -1;
    }
    OVERLAPPED at = {};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        DWORD error = GetLastError();
        busy = error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING;
        Tell(why, SystemReason(error));
        CloseHandle(file);
        return -1;
    }
    return static_cast<long long>(reinterpret_cast<intptr_t>(file));
}

void LetGoOfLock(long long lock) {
    // Closing the handle lets go of its locks.
    if (lock >= 0) CloseHandle(reinterpret_cast<HANDLE>(static_cast<intptr_t>(lock)));
}

// The help in Notepad: a window the reader can scroll and resize, where a
// message box would be taller than the screen. Written as UTF-8 with its
// byte-order mark and Windows line ends, which every Notepad reads.
bool ShowInTextViewer(const std::string& name, const std::string& text) {
    wchar_t folder[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return false;
    std::string bytes = "\xEF\xBB\xBF";
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    std::wstring path = folder + Widen(name);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool whole = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                 written == bytes.size();
    CloseHandle(file);
    if (!whole) return false;
    std::wstring quoted = L"\"" + path + L"\"";
    return reinterpret_cast<INT_PTR>(
               ShellExecuteW(nullptr, L"open", L"notepad.exe", quoted.c_str(), nullptr, SW_SHOWNORMAL)) > 32;
}

// The default voice of the system says the text into a stream in memory as
// 16-bit mono at 22050 Hz, the rate of the game's recorded clips.
// SPF_IS_NOT_XML: nothing in a name is read as markup.
bool SayInSystemVoice(const char* text, const char*, std::vector<int16_t>& samples, int& rate) {
    // SPDFID_WaveFormatEx, the format of a stream of WAVEFORMATEX samples,
    // which MinGW's sapi library declares but does not hold.
    static const GUID WaveFormatStream = {0xc31adbae, 0x527f, 0x4ff5, {0xa2, 0x30, 0xf6, 0x2b, 0xb6, 0x1f, 0xf7, 0x0c}};
    int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (wide <= 0) return false;
    std::wstring words(size_t(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, &words[0], wide);
    bool initialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    bool said = false;
    ISpVoice* voice = nullptr;
    ISpStream* stream = nullptr;
    IStream* memory = nullptr;
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 22050;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = 2 * 22050;
    if (SUCCEEDED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice, reinterpret_cast<void**>(&voice))) &&
        SUCCEEDED(CoCreateInstance(CLSID_SpStream, nullptr, CLSCTX_ALL, IID_ISpStream,
                                   reinterpret_cast<void**>(&stream))) &&
        SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &memory)) &&
        SUCCEEDED(stream->SetBaseStream(memory, WaveFormatStream, &format)) &&
        SUCCEEDED(voice->SetOutput(stream, FALSE)) &&
        SUCCEEDED(voice->Speak(words.c_str(), SPF_DEFAULT | SPF_IS_NOT_XML, nullptr)) &&
        SUCCEEDED(voice->WaitUntilDone(10000))) {
        HGLOBAL global = nullptr;
        STATSTG stat = {};
        if (SUCCEEDED(GetHGlobalFromStream(memory, &global)) && SUCCEEDED(memory->Stat(&stat, STATFLAG_NONAME))) {
            if (const void* data = GlobalLock(global)) {
                const auto* first = static_cast<const int16_t*>(data);
                samples.assign(first, first + size_t(stat.cbSize.QuadPart) / 2);
                GlobalUnlock(global);
                said = !samples.empty();
            }
        }
    }
    if (voice) voice->Release();
    if (stream) stream->Release();
    if (memory) memory->Release();
    if (initialised) CoUninitialize();
    rate = 22050;
    return said;
}

}  // namespace platform
