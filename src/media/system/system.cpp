// The system beneath the game: the clock, chance, message boxes, the
// program's end and its folder, the handlers that give the desktop its mode
// back however the program ends, and the allocator's tuning.
#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "backend.h"
#include "display_internal.h"
#include "input_internal.h"
#include "platform/platform.h"
#include "sound_internal.h"
#include "system_internal.h"

namespace media {

RandomState Random;

namespace {

// What the end handlers need: installed once for the whole run, never started afresh.
struct SystemState {
    volatile std::sig_atomic_t quitSignal = 0;  // SIGINT, SIGTERM or SIGHUP arrived
    volatile std::sig_atomic_t inMessageBox = 0;  // the system's box is up and holds the thread
    // A failure is being told (the serious message the program ends after):
    // an end asked for meanwhile keeps the failure's status.
    volatile std::sig_atomic_t failing = 0;
    Uint32 lastAnsweredMs = 0;  // when loading last read the window's events
    std::terminate_handler previousTerminate = nullptr;
    bool endHandlersInstalled = false;
};
SystemState System;

// Someone outside asked the program to end (see platform::OnEndRequest). This
// runs in a signal handler or a thread of the system's: it only sets a flag,
// which the next frame answers, or ends the process at once.
void OnEndRequested() {
    if (System.inMessageBox) {
        // The box holds the thread until it is dismissed, so the request
        // cannot wait for the next frame. The desktop's mode was given back
        // before the box went up; nothing is left to restore.
        platform::WriteError("ScanSlide: ended by a signal while a message was shown.\n");
        platform::EndNow(System.failing ? 1 : 0);
    }
    if (System.quitSignal) {
        // Asked twice: the program is stuck somewhere that answers no events
        // (a message box, say). Same last resort as a crash.
        if (DisplayLost()) EndForLostDisplay();
        platform::EndAfter(2);
        SDL_Quit();
        platform::EndNow(1);
    }
    System.quitSignal = 1;
}

// Closing the display talks to the display's server. One that has gone away
// (the X server killed, the session ended) never answers, and the program
// would wait for ever at its very end, spinning and deaf to signals. Past a
// deadline it ends without waiting, with a failure status.
void ArmEndDeadline(int seconds) {
    platform::EndAfter(seconds, "ScanSlide: the display stopped answering; ended without closing it.\n");
}

void RestoreDesktop() {
    // The program's own ends close the display before they exit. Still open
    // here, something else ended the program: X's library does when the
    // connection to the display breaks, and then closing would wait for ever.
    // A second is long for closing a display that answers.
    if (!SDL_WasInit(SDL_INIT_VIDEO) || DisplayLost()) return;
    ArmEndDeadline(1);
    // Destroying the window (SDL_Quit does) gives the desktop its own mode back.
    SDL_Quit();
    platform::CancelEnd();
}

void OnTerminate() {
    if (!DisplayLost()) SDL_Quit();  // gives the desktop its own mode back
    if (System.previousTerminate) System.previousTerminate();
    std::abort();
}

#ifndef __SANITIZE_ADDRESS__  // the sanitizer's own report of a crash matters more there
// A crash must not leave the desktop in 640x480. Restoring it is not safe
// where a crash is answered, but the process is lost anyway; the deadline
// ends it should the attempt hang.
//
// A display that has gone away is the likelier cause (the OpenGL driver
// crashes on the replies it no longer gets): then nothing can be restored,
// the display's libraries are not entered again, and the program ends as it
// does whenever the display is lost, not as a crash.
void OnCrashed() {
    if (DisplayLost()) EndForLostDisplay();
    platform::EndAfter(2);
    SDL_Quit();
}
#endif

}  // namespace

void InstallEndHandlers() {
    if (System.endHandlersInstalled) return;
    System.endHandlersInstalled = true;
    // SDL would turn these signals into SDL_QUIT, which it sends no sooner
    // than the next frame's events are read; answered here, they also end
    // the program while a message box holds it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    platform::OnEndRequest(OnEndRequested);
    WatchDisplayConnection();
#ifndef __SANITIZE_ADDRESS__
    platform::OnCrash(OnCrashed);
#endif
    std::atexit(RestoreDesktop);
    System.previousTerminate = std::set_terminate(OnTerminate);
}

void CheckQuitSignal() {
    if (int code = DisplayRefusal()) {
        PrintNote(("the display refused a request for the game's window (X error " + std::to_string(code) +
                   "): another program closed or destroyed it; the game ends.")
                      .c_str());
        ExitProgram(1);
    }
    if (System.quitSignal) ExitProgram(System.failing ? 1 : 0);
}

void AskToEnd() {
    System.quitSignal = 1;
}

void TuneAllocator() {
    platform::TuneAllocator();  // setting it again changes nothing
}

void AnswerWhileLoading() {
    // Only the real window has events of its own; a scripted run's keys
    // come from its script, frame by frame.
    if (Back != &RealBackend || !SDL_WasInit(SDL_INIT_EVENTS)) return;
    System.lastAnsweredMs = SDL_GetTicks();
    PumpEvents();
}

void AnswerWhileDecoding() {
    // A twentieth of a second apart: a signal is answered well within half
    // a second, for a handful of calls to the display's library per picture.
    if (Back == &RealBackend && SDL_GetTicks() - System.lastAnsweredMs >= 50) AnswerWhileLoading();
}

// ---- The real table's operations ----

uint32_t SystemMillis() {
    // Time since the system started, not since the program did: the game seeds
    // its random numbers from the first reading, which must differ between runs.
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::string SystemLocalDateTime() {
    std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    char text[32] = "";
    if (!local || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", local) == 0) return "";
    return text;
}

void SleepMillis(int ms) {
    if (ms <= 0) return;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // In short slices, so that the system's events (and a quit signal) are answered.
    for (;;) {
        auto left = end - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) break;
        platform::SleepMicros(std::chrono::duration_cast<std::chrono::microseconds>(
            std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(10))).count());
        PumpEvents();
    }
}

bool ShowMessageBox(const char* text, int serious) {
    // Also where a player started the game from a terminal, or a box cannot
    // be shown at all.
    PrintNote(text);
    // An exclusive full-screen window would hide the box and leave the player
    // waiting on something they cannot see.
    LeaveFullScreen();
    Uint32 icon = serious ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    System.inMessageBox = 1;
    bool shown = SDL_ShowSimpleMessageBox(icon, "ScanSlide", text ? text : "", nullptr) == 0;
    System.inMessageBox = 0;
    ReturnToFullScreen();
    return shown;
}

void EndProcess(int status) {
    // Generous: this end is the program's own, and a busy machine must not
    // turn it into a failure. It guards against a display lost just now.
    ArmEndDeadline(10);
    CloseAudio();
    SDL_Quit();  // gives the desktop its own display mode back
    platform::EndProgram(status);
}

bool EnterFolderOfProgram() {
    char* base = SDL_GetBasePath();
    if (!base) return false;
    // SDL names the folder in UTF-8, which a narrow path would read in the
    // system's code page on Windows.
    std::filesystem::path folder(std::u8string(reinterpret_cast<const char8_t*>(base)));
    SDL_free(base);
    std::error_code ignored;
    std::filesystem::current_path(folder, ignored);
    return true;
}

}  // namespace media

using namespace media;

uint32_t Millis() {
    return Back->millis();
}

std::string LocalDateTime() {
    return Back->localDateTime();
}

void PauseMillis(int ms) {
    Back->pause(ms);
}

void SeedRandom(int32_t seed) {
    Random.engine.seed(static_cast<uint32_t>(seed));
}

int RandomInt(int low, int high) {
    if (low > high) std::swap(low, high);
    // The distribution rejects the engine's surplus values: no modulo bias.
    return std::uniform_int_distribution<int>(low, high)(Random.engine);
}

void PrintNote(const char* text) {
    std::fprintf(stderr, "ScanSlide: %s\n", text ? text : "");
    std::fflush(stderr);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return platform::ProgramArguments(argc, argv);
}

bool RunsInWebPage() {
    return platform::InWebPage();
}

bool ShowLongText(const char* name, const char* text) {
    return name && text && platform::ShowInTextViewer(name, text);
}

bool TextOutputSeen() {
    return platform::StandardErrorConnected();
}

void ShowMessage(const char* text, int serious) {
    // The game shows a serious message only for a failure it then ends on.
    if (serious) System.failing = 1;
    // A message nobody sees would leave the player with a game that ends or
    // stops for no reason they can tell.
    if (!Back->showMessage(text, serious)) ShowMessageOnScreen(text ? text : "");
}

void ExitProgram(int status) {
    Back->exitProgram(status);
    std::abort();  // no table returns from it
}

// Where an installed program keeps what it reads, relative to its own folder,
// and the entry that tells a folder holds it: both fixed by the build.
#ifndef SCANSLIDE_DATA_FOLDER
#define SCANSLIDE_DATA_FOLDER ""
#endif
#ifndef SCANSLIDE_DATA_MARK
#define SCANSLIDE_DATA_MARK ""
#endif

void UseProgramFolder() {
    if (!Back->useProgramFolder()) return;
    // Installed, the program's folder holds programs only and its data sits
    // in a folder of its own, found from here so that a staged or moved tree
    // works as well; a folder that has the data beside the program (the
    // build's, a copy) stays the working folder.
    std::error_code ignored;
    std::filesystem::path data = SCANSLIDE_DATA_FOLDER;
    if (data.empty() || std::filesystem::exists(SCANSLIDE_DATA_MARK, ignored)) return;
    if (std::filesystem::exists(data / SCANSLIDE_DATA_MARK, ignored)) std::filesystem::current_path(data, ignored);
}
