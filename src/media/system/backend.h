// The seam between the media layer and whatever runs it. Everything that
// differs between a real run and a scripted one is in one table: the real
// table drives the window, the system clock, the keyboard and the system's
// message box; the test harness puts its own in place for the length of a run
// (virtual clock, scripted keys, no window) and puts the real one back after.
// The harness also hands over a recorder that keeps what the game drew,
// played and opened; outside tests there is none, and nothing is recorded.
#pragma once

#include <cstdint>
#include <string>

#include "media.h"

namespace media {

struct Backend {
    void (*openDisplay)(int hz);
    void (*present)(int sync);  // the frame on the screen's target is complete
    void (*deliverKeys)();      // before every key query: the key events due by now
    void (*waitAnyKey)();       // forgets pending presses, then waits for a key-down
    uint32_t (*millis)();
    void (*pause)(int ms);
    bool (*showMessage)(const char* text, int serious);  // false: no box could be shown
    void (*exitProgram)(int status);  // never returns: ends the process or unwinds the run
    bool (*useProgramFolder)();  // false: no folder entered, the working folder stays
    void (*hideCursor)();
    bool drawsPixels;  // false: draw calls reach no renderer (long runs that look at no pixels)
};

// What a sound call did, for the recorder.
enum class SoundRecord { Play, Stop, Rate };

struct Recorder {
    // The drawing state in force is the one the call drew with.
    void (*draw)(DrawKind kind, const char* source, int imageFrame, double x, double y, double w, double h);
    void (*sound)(SoundRecord kind, const std::string& sound, Channel channel, double rate);
    void (*opened)(const std::string& path);
};

extern const Backend RealBackend;
extern const Backend* Back;        // never null
extern const Recorder* Records;    // null outside tests

// Puts a scripted run's table and recorder in place; null for both brings
// back the real table and no recorder.
void UseBackend(const Backend* backend, const Recorder* recorder);

inline void RecordDraw(DrawKind kind, const char* source, int imageFrame, double x, double y, double w, double h) {
    if (Records) Records->draw(kind, source, imageFrame, x, y, w, h);
}

inline void RecordSound(SoundRecord kind, const std::string& sound, Channel channel, double rate) {
    if (Records) Records->sound(kind, sound, channel, rate);
}

inline void RecordOpen(const std::string& path) {
    if (Records) Records->opened(path);
}

// The real table's operations, each beside the state it works on.
void OpenWindowDisplay(int hz);  // window.cpp: the window, its renderer and the audio device
void PresentOnWindow(int sync);  // present.cpp: paced to 60 Hz
void WaitForRealKey();           // input.cpp
uint32_t SystemMillis();         // system.cpp
void SleepMillis(int ms);
bool ShowMessageBox(const char* text, int serious);
void EndProcess(int status);
bool EnterFolderOfProgram();
void HideSystemCursor();         // window.cpp

}  // namespace media
