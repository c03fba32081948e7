// The display: the window and its renderer, the drawing state and the draw
// calls that read it, images (pictures made into textures), text in the
// built-in font, off-screen layers, presenting at 60 frames a second, and a
// message shown on the game's own screen. Shared by the layer's files, the
// test harness and the layer's white-box tests; never included above the
// media layer.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media.h"
#include "picture_internal.h"

namespace media {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

// ---- The drawing state record (draw.cpp) ----
// What the game set; every draw call reads it, and it stays in force across
// presented frames until the game changes it.
struct DrawState {
    int r = 255, g = 255, b = 255;
    double alpha = 1.0;
    int blend = 1;  // as the game set it; everything but AdditiveBlend blends by alpha
    double rotation = 0;
    double scaleX = 1, scaleY = 1;
    double originX = 0, originY = 0;
    int clipX = 0, clipY = 0, clipW = 640, clipH = 480;  // as given, before clamping
};
extern DrawState Draw;

// ---- The renderer drawing goes to (draw.cpp) ----
struct CanvasState {
    SDL_Renderer* renderer = nullptr;  // the window's, or a scripted run's software one; null: none
    bool onWindow = false;             // it is the window's, whose whole back buffer is blacked after presenting
    bool software = false;             // it is SDL's own software renderer
    // The clip rectangle after clamping to the screen; when that is empty
    // nothing is drawn (and SDL is never handed an empty one).
    SDL_Rect clipOnScreen = {0, 0, ScreenWidth, ScreenHeight};
    bool clipEmpty = false;
};
extern CanvasState Canvas;

SDL_Renderer* Renderer();
// Makes the renderer current (null: none), with a fresh font on it, and the
// drawing state at its starting values.
void AttachRenderer(SDL_Renderer* renderer);
void DetachRenderer();  // frees the font, the layers and scratch room; the renderer belongs to its maker
// Drawing goes to the screen, with the drawing state at its starting values,
// and the target is filled black: a display opened afresh.
void RestartDrawing();
bool Rendering();  // draw calls reach a renderer at all
bool CanDraw();    // ... and the clip leaves something to draw on
void ApplyClip();  // hands the drawing state's clip rectangle, clamped, to the renderer
// Sets the texture's colour, alpha and blending from the drawing state.
// `opaque`: every texel is fully opaque, which lets an unturned draw at full
// opacity skip blending.
void Tint(SDL_Texture* texture, bool opaque = false);
// Draws `source` of `texture` so that the point (hx, hy), in source pixels
// from the source's top-left (it may lie outside), lands on (px, py), scaled
// and then turned clockwise about that point by the drawing state.
void DrawAbout(SDL_Texture* texture, const SDL_Rect& source, double px, double py, double hx, double hy);

// ---- Text (text.cpp) ----
void MakeFont();     // on the current renderer
void DestroyFont();

// ---- Layers (layers.cpp) ----
void LoseLayers();     // the renderer's targets were reset: what the layers held is gone
void DestroyLayers();  // with the renderer they were made on
void DrawOnScreen();   // the screen becomes the target again, with its own origin and clip
int DrawTargetLayer(); // where drawing goes: a layer's number, 0 for the screen

// ---- SDL's software renderer (software_clip.cpp) ----
// A scaled picture cut by the clip rectangle, drawn as a graphics card would;
// false when the plain draw serves.
bool DrawCutOnSoftware(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest);
void FreeCutRoom();

// ---- Images (image.cpp) ----
// A rectangle of a frame, in texels from the frame's top-left corner.
struct Span {
    int x = 0, y = 0, w = 0, h = 0;
};

}  // namespace media

struct ImageData {
    SDL_Texture* texture = nullptr;  // all frames, as cells of one texture; destroyed with the image
    int frameWidth = 0;
    int frameHeight = 0;
    int frameCount = 0;
    int cellsPerRow = 0;  // frame k is cell (first + k) of the texture, row by row
    int firstCell = 0;
    double handleX = 0, handleY = 0;
    int flags = 0;
    std::string source;  // URL it came from, "" for a Picture (for records)
    uint64_t number = 0;  // its own, never given to another image (frame_memory.cpp)
    // What drawing needs to know of the texels, found once at loading:
    bool opaque = false;             // every texel of every frame fully opaque
    std::vector<std::vector<media::Span>> visible;  // by frame: spans covering every texel that is not fully transparent
    bool sampledNearest = false;     // the texture's sampling as last set

    ImageData() = default;
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;
    ~ImageData();
};

namespace media {

// Every image made and not yet freed: the images own their textures, so a
// fresh state frees them all (on the renderer they were made on, which must
// still be there).
struct ImageState {
    std::vector<std::unique_ptr<ImageData>> made;
    bool autoMidHandle = false;  // new images get their handle at their middle
};
// Never destroyed: the renderer is gone by the time static destructors run,
// and the game's images stay until the program ends.
ImageState& Images();

// Turns a picture into a texture on the current renderer.
ImageData* MakeImage(const PictureData& picture, int cellWidth, int cellHeight, int first,
                     int count, int flags, const std::string& source);

// ---- The window (window.cpp) ----
bool OpenWindow(int hz);  // once; true when it was made now (the audio device is the caller's)
void DrawOnWindow();      // makes the open window's renderer current, as OpenWindow left it
void LeaveFullScreen();   // so that a message box shows above the game
void ReturnToFullScreen();

// ---- The frame on a larger window (frame.cpp) ----
// After the window is made or changes size: drawing goes straight to the
// window where it is 640x480, otherwise to a 640x480 frame texture, made or
// freed now, which becomes the render target in place of the window's back
// buffer.
void FitFrameToWindow(SDL_Renderer* renderer);
SDL_Texture* ScreenTarget();  // the render target that stands for the screen: the frame, or null for the window
// Puts the frame on the window, scaled between black bars where there is a
// frame texture, and presents; the frame is then fitted to the window's size
// as it is now, and drawing goes to it again.
void ShowFrame(SDL_Renderer* renderer);
void LoseFrame();     // the renderer was reset: the frame texture is made anew
void DestroyFrame();

// ---- A message on the game's own screen (message_screen.cpp) ----
// White on black in the built-in font, centred, long lines wrapped, frame
// after frame until a key is pressed or 30 seconds pass.
void ShowMessageOnScreen(const char* text);

// ---- Frames that look like the one on the screen (frame_memory.cpp) ----
// On the window each draw call is listed and held instead of drawn; a frame
// whose list is that of the frame on the screen is then neither drawn nor
// presented. Each Hold* call lists one draw call with the drawing state in
// force; true: it is held, and the caller draws nothing now; false: the
// caller draws it now (nothing is held off the window, or while the held
// draws are being drawn, or for the rest of a frame that draws at once).
bool HoldClear();
bool HoldImage(Image image, double x, double y, int frame);
bool HoldRect(double x, double y, double width, double height);
bool HoldText(const char* text, double x, double y);
bool HoldLayerShown(int layer, double x, double y);
// The draws held so far are drawn now, and the rest of the frame's as they
// come: before a layer is drawn on, or an image they may name is freed.
void DrawHeldNow();
// What a layer holds may have changed (0: every layer's): showing it is a
// new draw.
void LayerChanged(int layer);
// The next frame is drawn whole whatever it holds: the window was exposed,
// resized or made full-screen again, the renderer lost its targets.
void RedrawWholeFrame();
// The renderer goes, or drawing starts afresh: nothing held is drawn, and
// the next frame is drawn whole.
void ForgetHeldFrame();
// When a frame is presented: true when its draws are those of the frame on
// the screen, which then stays there; otherwise what is held is drawn now.
// Either way its list becomes the one on the screen.
bool FinishFrame();
// Just before showing the finished frame: true while the screen may stay as
// it is; if a whole redraw was asked for since, the frame is drawn now.
bool FrameStays();
uint64_t NewImageNumber();  // for each image made
// What the display did with the frames presented, for its tests.
struct FrameCounts {
    long framesDrawn = 0;  // drawn and presented
    long framesKept = 0;   // left on the screen as they were
    long callsDrawn = 0;   // draw calls that went to the renderer from a list
};
FrameCounts CountedFrames();

// ---- Presenting (present.cpp) ----
void ChoosePacer();   // on the window's renderer, just made
void RestartPacing();  // the frame just shown is frame 0 of a new schedule
// After a frame was shown on the window: the frame blacked.
void StartNextFrame(SDL_Renderer* renderer);

}  // namespace media
