// Test-only control of the media layer. A test program calls harness::Start
// to run the real game code headless: a 640x480 software render target drawn
// by the same renderer calls as the real display, a virtual millisecond clock
// that presenting and pausing advance (nothing sleeps), a scripted keyboard,
// and records of the sounds, messages and files the game touched. The game
// itself never includes this header.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "media.h"

namespace harness {

struct Options {
    std::string programFolder;  // what UseProgramFolder() enters; "" leaves the working folder
    uint32_t startMillis = 0;   // first reading of the virtual clock
    std::string localDateTime = "2024-03-05 09:07";  // what LocalDateTime() reads, all run long
    int maxFrames = 200000;     // presenting more than this throws ScriptExhausted
    bool recordDraws = false;   // keep a log of every draw call (DrawCall below)
    bool render = true;         // false: draw calls do nothing (long runs that look at no pixels)
    // When set (and render is on), only the frames it answers true for are
    // drawn, by their number as PresentedFrames counts them; the others run
    // and present without a pixel drawn, which spares the software renderer
    // most of a long run that looks at a few frames. The first frame drawn
    // after skipped ones finds the layers lost, as after a lost render
    // target, so the game draws them whole: each frame drawn shows what a run
    // drawing every frame shows there. A hook may read pixels only in them.
    std::function<bool(int frame)> drawOnly;
    // true: OpenDisplay opens the real window as the program would, and every
    // frame is drawn there and shown at once, neither paced nor waiting for
    // the retrace; keys, clock and records stay the harness's. For measuring
    // what frames cost on the real renderer: the hooks run once the frame is
    // shown. Pixel() and SaveFrame() then read the 640x480 frame just shown:
    // on a window of that size its back buffer, which holds the frame only
    // where the renderer keeps it (Mesa's software rasteriser does), and on
    // a larger one the frame texture it was scaled from.
    bool realDisplay = false;
    // With realDisplay on a window larger than 640x480: every draw is scaled
    // to the window as it is made, as the game drew before it drew on a
    // frame of its own size; for measuring what that frame saves.
    bool scaleEachDraw = false;
    // false: the system's message box cannot be shown, as on a desktop
    // without the helper it needs; ShowMessage then shows the message on the
    // game's screen, frame by frame, until a key or 30 seconds of the clock.
    bool messageBoxShows = true;
};

// Thrown by ExitProgram while the harness runs: the game ended itself, with
// the exit status the program would have ended with.
struct ProgramExited {
    int status = 0;
};
// Thrown when the game waits for a key that the script never presses, or
// presents more frames than Options::maxFrames: the test would otherwise hang.
struct ScriptExhausted {
    std::string why;
};

// Starts afresh every piece of media state (resources, images, sounds, channels,
// drawing state, keys, clock, records) and switches the media layer to the
// headless target. Stop() frees what the run loaded and leaves headless mode.
void Start(const Options& options = Options());
void Stop();

// ---- Frames ----------------------------------------------------------------
// Number of frames presented since Start. Frame numbers in the key script and
// in the records count the same way: events "at frame n" happen after n frames
// were presented, before the game's next key query.
int PresentedFrames();
// Adds a hook called at every PresentFrame, after the frame is complete and
// before the frame counter advances; frame is the number of the frame being
// presented (0 for the first). Pixel()/SaveFrame() read that frame inside the
// hook, and a hook may schedule keys for later frames (a player that reacts to
// what it sees). Start() removes all hooks.
void OnPresent(std::function<void(int frame)> hook);
// The back buffer as 0xRRGGBB (alpha ignored).
uint32_t Pixel(int x, int y);
void SaveFrame(const std::string& pngPath);  // for looking at a frame by eye

// ---- Keyboard script ---------------------------------------------------------
void KeyDownAt(int frame, int code);
void KeyUpAt(int frame, int code);
// Down at frame, up at frame + heldFrames.
void TapAt(int frame, int code, int heldFrames = 1);
// A click of the left mouse button at (x, y) on the game's 640x480 frame,
// down at frame and up at frame + heldFrames: the event SDL delivers for a
// click there, whatever the window's size.
void ClickAt(int frame, int x, int y, int heldFrames = 1);
// WaitAnyKey takes the next scripted key-down that has not happened yet,
// whatever its frame number; with none left it throws ScriptExhausted.

// ---- Clock -------------------------------------------------------------------
uint32_t VirtualMillis();
void SetVirtualMillis(uint32_t millis);

// ---- Records -----------------------------------------------------------------
struct SoundEvent {
    enum Kind { Play, Stop, Rate } kind;
    int frame;          // PresentedFrames() when it happened
    std::string sound;  // the URL the sound was loaded from
    Channel channel;
    double rate;        // for Rate events
    double volume = 1;  // for Play events: the sound's SetSoundVolume share as it started
};
const std::vector<SoundEvent>& SoundEvents();
const std::vector<std::string>& Messages();      // texts given to ShowMessage
const std::vector<std::string>& OpenedFiles();   // file paths the layer tried to open, in order
// Drops the sound and file records kept so far and gives back their memory,
// for long runs that look at them a stretch at a time.
void ClearRecords();

struct DrawCall {
    enum Kind { Image = DrawnImage, Rect = DrawnRect, Text = DrawnText, Clear = DrawnClear } kind;
    int frame;
    std::string source;  // image URL ("" for a Picture), or the text
    int imageFrame;
    double x, y, w, h;   // position as passed (origin not added); w, h for rectangles
    int r, g, b;
    double alpha;
    int blend;
    double scaleX, scaleY, rotation;
    // What else the call drew with, so that a frame's draws can be replayed
    // elsewhere (the benchmark's floors redraw them through bare SDL).
    int target;                      // the layer it drew on, 0 for the screen
    double originX, originY;
    int clipX, clipY, clipW, clipH;  // as the game set it, before clamping
    int image;                       // the image drawn, in DrawnImages(); -1 for anything else, and for a layer shown
};
const std::vector<DrawCall>& DrawCalls();  // only with Options::recordDraws

// How the frames of an image drawn lie in its texture, and how they are
// drawn: what replaying a draw of it needs, kept as it was when it was drawn
// (the image may be gone since).
struct ImageLayout {
    int textureWidth = 0, textureHeight = 0;  // 0 where it has no texture (nothing rendered)
    int frameWidth = 0, frameHeight = 0, frames = 0;
    int cellsPerRow = 0, firstCell = 0;  // frame k is cell firstCell + k, row by row
    double handleX = 0, handleY = 0;
    bool filtered = false;
    bool opaque = false;  // every texel of every frame fully opaque
};
const std::vector<ImageLayout>& DrawnImages();  // only with Options::recordDraws

// ---- Looking inside media objects ---------------------------------------------
int ImageWidth(Image image);   // one frame
int ImageHeight(Image image);
int ImageFrames(Image image);
int PictureWidth(Picture picture);
int PictureHeight(Picture picture);
int PictureChannels(Picture picture);  // 1 grey, 3 RGB, 4 RGBA
const uint8_t* PicturePixels(Picture picture);  // rows of width * channels bytes
int SoundSampleRate(Sound sound);
int SoundChannels(Sound sound);
int SoundFrames(Sound sound);  // samples per channel

// ---- Mixer -------------------------------------------------------------------
// Pulls the next `frames` stereo frames at 44100 Hz from the game's mixer, as the
// audio device would. Headless runs have no device, so only this drives it.
void MixInto(int16_t* stereo, int frames);
int ActiveChannels();
// Closes the audio device and forgets every sound and channel, as Start does:
// for tests that open the device themselves, outside a scripted run. Handles
// given out before stay stale.
void FreshSound();

}  // namespace harness
