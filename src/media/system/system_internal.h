// The system beneath the game: the clock and chance, the program's end and
// its folder, the handlers that give the desktop its mode back however the
// program ends, and the embedded resources and files every URL is read from.
// The table a run is driven by is in backend.h beside this, and the trace
// points that tell scripted runs what the game did are in trace.h. Shared by
// the layer's files, the test harness and the layer's white-box tests; never
// included above the media layer.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

struct SDL_Window;

namespace media {

// ---- Chance (system.cpp) ----
// The game's random numbers. A fresh engine gives its own default sequence
// until the game seeds it.
struct RandomState {
    std::mt19937 engine;
};
extern RandomState Random;

// ---- The program's end (system.cpp) ----
void InstallEndHandlers();  // a quit signal or a crash gives the desktop its own mode back
void CheckQuitSignal();     // ends the program after SIGINT, SIGTERM or SIGHUP
void TuneAllocator();       // keeps per-frame renderer buffers from page-faulting in anew
void AskToEnd();            // the desktop asked: the next frame ends the program, as a signal would
// Between pictures being loaded, which takes a while for large photographs:
// the window's events are read, so that a signal is answered and the
// desktop does not take the game for hung.
void AnswerWhileLoading();
// The same from inside a decoder, every so often: one large photograph takes
// long enough on its own. May end the program there (on a signal), but
// never returns into the decoder by a jump.
void AnswerWhileDecoding();

// ---- The display's connection (display_watch.cpp) ----
// Before the renderer is made: the graphics driver's disk cache is not used,
// so that a full or read-only cache folder cannot stop the game.
void KeepDriverCachesAside();
// Before the display is opened: losing its connection ends the program at
// once, with a line on standard error and status 1.
void WatchDisplayConnection();
// Once the game's window is up: a request the display refuses (the window
// destroyed by another program) ends the program at the next frame, and so
// does the desktop closing the window.
void WatchWindow(SDL_Window* window);
// Whether the display is gone; safe in a signal handler.
bool DisplayLost();
[[noreturn]] void EndForLostDisplay();  // the line, status 1; nothing more is asked of the display
int DisplayRefusal();  // the first error the display reported since the window was up; 0: none

// ---- Resources and files (resources.cpp) ----
// The embedded resources by name: a copy of the bytes each was registered
// with, so that the registering code may reuse its buffer.
struct ResourceState {
    std::map<std::string, std::vector<uint8_t>> byName;
};
// Kept on the heap and never destroyed: the store must outlive every static
// destructor that might still load something while the program ends.
ResourceState& Resources();

// `path` with every '\' made '/'. '\' separates folders in the game's paths,
// as on Windows (and in the folders Windows names); '/' does on every system
// the game runs on, so the layer keeps its paths with '/' alone.
std::string WithSlashes(std::string path);

// Opens an "incbin::name" resource or a file path ('\' read as '/') and
// returns its bytes; false when it cannot be opened. Traces file opens.
bool ReadUrl(const char* url, std::vector<uint8_t>& bytes);
// The checksum of FileFingerprint (FNV-1a: quick, and plenty to notice that
// a photo was replaced), carried on over `size` more bytes from `hash`.
constexpr uint64_t FingerprintStart = 14695981039346656037ull;
uint64_t Fingerprint(const uint8_t* bytes, size_t size, uint64_t hash = FingerprintStart);
// The whole of the regular file at `path` ('/' between folders); false for
// anything else (see platform::OpenRegularFile) or a file over `maxBytes`,
// with why in `why` when given ("" when nothing goes by that name).
bool ReadWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string* why = nullptr);
// Whether a URL names a file rather than a resource, and that file opened for
// reading (a regular file only; -1 when it cannot be). Traces the open.
bool UrlNamesFile(const char* url);
int OpenUrlFile(const char* url);
// Whether a URL names a file that is not there at all, as opposed to one that
// is there but cannot be read.
bool UrlFileIsAbsent(const char* url);

// ---- The player's own files (player_files.cpp) ----
struct PlayerFilesState {
    long long lock = -1;       // the lock held on a folder for this run, or -1
    std::string lockedFolder;  // the folder it holds
};
extern PlayerFilesState PlayerFiles;
// Lets go of the folder's lock: for scripted runs, each of which is a run
// of its own in one process. The program's end lets go of it by itself.
void LetGoOfPlayerFolder();

}  // namespace media
