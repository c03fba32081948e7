// The display side of the media layer, shared by its files (display, image,
// input, system, harness). Never included above the media layer.
#pragma once

#include <cstdint>
#include <string>

#include "media_internal.h"

struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace media {

// ---- The drawing state record ----
struct DrawState {
    int r = 255, g = 255, b = 255;
    double alpha = 1.0;
    int blend = 1;  // as the game set it; everything but 4 blends by alpha
    double rotation = 0;
    double scaleX = 1, scaleY = 1;
    double originX = 0, originY = 0;
    int clipX = 0, clipY = 0, clipW = 640, clipH = 480;  // as given, before clamping
};
extern DrawState Draw;

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

// The renderer every draw goes to: the window's, or the harness's software one.
SDL_Renderer* Renderer();
// Makes the renderer current (null: none), with a fresh font texture on it, and
// the drawing state at its starting values.
void AttachRenderer(SDL_Renderer* renderer);
void DetachRenderer();  // frees the font texture and the layers; the renderer belongs to its maker
void LoseLayers();      // the renderer's targets were reset: what the layers held is gone
void TuneAllocator();   // keeps per-frame renderer buffers from page-faulting in anew

// Every Image made, so that a harness run can free what it loaded.
void FreeAllImages();
void SetAutoMidHandleDefault();

// ---- The window ----
void CheckQuitSignal();     // ends the program after SIGINT or SIGTERM
void LeaveFullScreen();     // so that a message box shows above the game
void ReturnToFullScreen();

// ---- Keyboard ----
void HandleEvent(const SDL_Event& event);  // the one path for key events, real or scripted
void PumpEvents();                         // drains SDL's queue into HandleEvent
void ResetKeys();                          // counts, held flags and the any-key counter
uint64_t KeyDownsSoFar();                  // every non-repeat key-down, mapped or not
void ForgetPresses();

// ---- Clock and chance ----
void ResetRandom();

// ---- The harness (harness.cpp) ----
bool HarnessRenders();  // false with Options::render = false
bool HarnessOnRealDisplay();  // Options::realDisplay while the harness runs
void HarnessPresent(int sync);
uint32_t HarnessMillis();
void HarnessPause(int ms);
void HarnessApplyDueKeys();
void HarnessWaitAnyKey();  // throws harness::ScriptExhausted when no key-down is left
void HarnessMessage(const char* text);
bool HarnessUseProgramFolder();  // false: no folder given, the working folder stays
[[noreturn]] void HarnessExit();
// kind: harness::DrawCall::Kind
void RecordDraw(int kind, const std::string& source, int imageFrame, double x, double y, double w,
                double h);

}  // namespace media
