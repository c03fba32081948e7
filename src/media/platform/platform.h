// What differs between Windows and the POSIX systems, and between the
// desktop and a web page, one routine for each difference. The build picks
// posix.cpp or windows.cpp, and desktop.cpp or web.cpp (a page's files and
// signals are the POSIX ones); nothing else in the platform layer needs to
// know which system it runs on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Calls `request` whenever someone outside asks the program to end: Ctrl+C, a
// termination request or the terminal or session closing on POSIX systems;
// Ctrl+C, Ctrl+Break or closing the console on Windows. The call comes from a
// signal handler or a thread of the system's own, so `request` may only set
// a flag, write with WriteError or end the process.
void OnEndRequest(void (*request)());

// Calls `crashed` once when the program crashes (a bad address, an illegal
// instruction, an abort...), before the system ends it the usual way.
void OnCrash(void (*crashed)());

// Ends the process with status 1 in `seconds` if it has not ended by then,
// writing `lastWords` (a whole line, or null) to standard error first: the
// last resort should tidying up hang. CancelEnd takes it back.
void EndAfter(int seconds, const char* lastWords = nullptr);
void CancelEnd();

// Writes `line` to standard error at once; safe in a signal handler.
void WriteError(const char* line);

// Whether standard error leads anywhere (a terminal, a file, a pipe).
bool StandardErrorConnected();

// Ends the process at once with `status`, running no exit handlers.
[[noreturn]] void EndNow(int status);

// Sets up the memory allocator for the game's pattern: big buffers made and
// freed around every frame and every picture.
void TuneAllocator();

// The regular file at `path` (UTF-8; '/' or the system's own separator)
// opened for reading, as a number for ReadFileAt and CloseFile, or -1.
// Anything that is not a regular file on a disk, such as a named pipe that
// would block, is refused. `size`, when given, receives its size as opened.
// `why`, when given, receives why -1 came back, in a few words for a carer
// ("permission denied", "it is a folder", "it is not a regular file", or the
// system's own reason), and "" when nothing at all goes by that name.
int OpenRegularFile(const std::string& path, uint64_t* size = nullptr, std::string* why = nullptr);
// Up to `size` bytes from `offset`, without moving any shared position, so
// that two threads may read one file; the count read, 0 at the end, -1 on an
// error.
long long ReadFileAt(int file, void* into, size_t size, uint64_t offset);
void CloseFile(int file);
// The program's arguments, argv[0] first, as UTF-8: on Windows the narrow
// argv of main holds them in the system's code page, which cannot hold every
// pupil's name or every folder's.
std::vector<std::string> ProgramArguments(int argc, char** argv);
// Whether anything at all goes by the name `path`: a file that is there but
// cannot be read is a different trouble from one that is not there.
bool NameExists(const std::string& path);

// ---- The player's own files ----
// The folder the system keeps programs' settings in, or their other data
// ("settings" or "data"): XDG_CONFIG_HOME or ~/.config and XDG_DATA_HOME or
// ~/.local/share on POSIX systems, %APPDATA% for both on Windows; "" when
// the system names none.
std::string UserFolder(bool settings);
// The folder of settings for every user of the machine, which only an
// administrator changes: the first of XDG_CONFIG_DIRS or /etc/xdg on POSIX
// systems, %ProgramData% on Windows; "" when the system names none.
std::string MachineFolder();
// Each of the calls that write below gives `why`, when given and the call
// fails, a few words for a carer, as OpenRegularFile does: the system's own
// reason ("permission denied") or ours ("it is a link to another file").
// Writes `bytes` as the file at `path` in one step: into a file made new for
// this write alone beside it (under a name of its own, never one that is
// there already, never through a link), put on the disk, and then renamed
// into the place of `path`, the folder's entry put on the disk too. A link
// at `path` is itself replaced, never followed; at every moment, even across
// a power cut, `path` is the old file or the new one. With `replacing`
// false, only where nothing is at `path` yet: then something there (which
// another program may just have made) leaves it as it is and gives false.
bool WriteWholeFile(const std::string& path, const std::string& bytes, bool replacing = true,
                    std::string* why = nullptr);
// Adds `bytes` to the end of the regular file at `path` in one write, which
// another program adding to the same file at the same time cannot split,
// and puts them on the disk. Refused when `path` is not there, is a link,
// or has a second name (a hard link): the bytes would land in another file.
bool AddToFile(const std::string& path, const std::string& bytes, std::string* why = nullptr);
// Renames `from` (a file or a link, never followed) to `to` in one step,
// only where nothing is at `to`: 1 done, 0 something is at `to` already,
// -1 another failure.
int RenameToFreeName(const std::string& from, const std::string& to, std::string* why = nullptr);
// Takes the system's advisory lock on the file `path`, made if need be, for
// as long as the program runs or until LetGoOfLock: the system lets it go
// however the program ends, and programs it starts do not inherit it. A
// number for LetGoOfLock, or -1, with `busy` saying whether another program
// holds it (as against the file that cannot be made or locked).
long long HoldLock(const std::string& path, bool& busy, std::string* why = nullptr);
void LetGoOfLock(long long lock);

// ---- A host that runs the program's frames: a web page ----
// On the desktop the program owns its thread and ends as a process does. In
// a browser the page owns the thread: the program must hand it back while it
// waits, follow the page's own frames, and at its end leave the page alive.

// Waits `us` microseconds, the system (the browser) running meanwhile.
void SleepMicros(int64_t us);
// Whether the program runs in a web page rather than on a desktop.
bool InWebPage();
// Whether the host shows frames at times of its own (the browser's animation
// frames), which presents must then follow; false on the desktop.
bool HostPacesFrames();
// Waits for the host's next frame that is at least a 60th of a second after
// the last one waited for, so that faster screens still see 60 a second.
void WaitForHostFrame();
// How many frames of sound the audio device asks for at a time. A page's
// sound is mixed on the page's one thread, between the game's frames, and
// a picture loading holds that thread for a while: bigger blocks keep the
// sound from running dry then, at the cost of a later start.
int AudioBlockFrames();
// Writes `text` to the file `name` in the user's temporary folder and opens
// it in the system's text viewer (Notepad); false where there is none.
bool ShowInTextViewer(const std::string& name, const std::string& text);
// The text said by the system's speech synthesizer into `samples`, 16-bit
// mono at `rate` Hz: eSpeak NG on Linux, the Speech API's default voice on
// Windows. `text` is plain UTF-8 words, never markup; `language` names an
// eSpeak voice ("en-gb"). False where the system has none (a web page) or
// it fails.
bool SayInSystemVoice(const char* text, const char* language, std::vector<int16_t>& samples, int& rate);
// The program's own end, with everything closed: the process ends with
// `status` on the desktop; a page shows its "Play again" state instead.
[[noreturn]] void EndProgram(int status);

}  // namespace platform
