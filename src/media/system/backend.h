// The seam between the media layer and whatever runs it. Everything that
// differs between a real run and a scripted one is in one table: the real
// table drives the window, the system clock, the keyboard and the system's
// message box; the test harness points Back at its own for the length of a
// run (virtual clock, scripted keys, no window) and back at the real one
// after. What the game drew, played and opened reaches the harness by
// another way, which the program does not have at all: see trace.h.
#pragma once

#include <cstdint>
#include <string>

namespace media {

struct Backend {
    void (*openDisplay)(int hz);
    void (*present)();          // the frame on the screen's target is complete
    void (*deliverKeys)();      // before every key query: the key events due by now
    void (*waitAnyKey)();       // forgets pending presses, then waits for a key-down
    uint32_t (*millis)();
    std::string (*localDateTime)();  // "YYYY-MM-DD HH:MM"
    void (*pause)(int ms);
    bool (*showMessage)(const char* text, int serious);  // false: no box could be shown
    void (*exitProgram)(int status);  // never returns: ends the process or unwinds the run
    bool (*useProgramFolder)();  // false: no folder entered, the working folder stays
    void (*hideCursor)();
    bool drawsPixels;  // false: draw calls reach no renderer (long runs that look at no pixels)
    // A frame that draws what the one on the screen drew leaves the screen
    // as it is (display/frame_memory.cpp): only where presenting follows
    // FrameStays, as the window's own present does.
    bool keepsUnchangedFrames;
};

extern const Backend RealBackend;
extern const Backend* Back;  // never null; the real table unless a scripted run is on

// The real table's operations, each beside the state it works on.
void OpenWindowDisplay(int hz);  // display/window.cpp: the window, its renderer and the audio device
void PresentOnWindow();          // display/present.cpp: paced to 60 Hz
void WaitForRealKey();           // input/input.cpp
uint32_t SystemMillis();         // system.cpp
std::string SystemLocalDateTime();
void SleepMillis(int ms);
bool ShowMessageBox(const char* text, int serious);
void EndProcess(int status);
bool EnterFolderOfProgram();
void HideSystemCursor();         // display/window.cpp

}  // namespace media
