// The platform beneath the game: display and 2D drawing, keyboard, clock,
// random numbers, picture and sound decoding, sound output and the table of
// embedded resources. This is the only interface the game sees; nothing in it
// knows about sliding puzzles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ImageData;
struct PictureData;
struct SoundData;

// A drawable of one or more frames of one size, with a handle point that lands
// on the drawing position.
typedef ImageData* Image;
// A pixel buffer in memory (8-bit grey, 24-bit RGB or 32-bit RGBA).
typedef PictureData* Picture;
// A sound at its own sample rate: from a resource decoded whole into 16-bit
// PCM, from a file read as it plays (any length costs the same memory).
typedef SoundData* Sound;
// One playing instance of a Sound; 0 is "no channel". A channel whose sound has
// ended is stale: calls on it change nothing, even after its slot is reused.
typedef uint32_t Channel;

// The game's fixed numbers
// Key codes are SDL's: ASCII for the keys that have an ASCII meaning.
constexpr int SpaceKey = 32;
constexpr int EscapeKey = 27;
// Blend modes. Until the game sets one the mode is 1, which, like every mode
// but AdditiveBlend, blends by alpha.
constexpr int AlphaBlend = 3;     // source x opacity + destination x (1 - opacity)
constexpr int AdditiveBlend = 4;  // source x opacity + destination
// Image load flags, added together; AutomaticLoad means masked and filtered.
constexpr int PlainLoad = 0;
constexpr int MaskedLoad = 1;    // pure black is transparent in a picture without alpha
constexpr int FilteredLoad = 2;  // sampled bilinearly when scaled or turned
constexpr int AutomaticLoad = -1;
// Sound load flags
constexpr int LoopingSound = 1;

// Display and presenting
void OpenDisplay(int width, int height, int depth, int hz, int flags);
// Paces the frame to 60 a second: by the display's retrace where it really
// runs at 60 Hz, otherwise by a timer. The game presents with a sync of 1 or
// -1, which are the same.
void PresentFrame(int sync);
void ClearScreen();  // fills the current clip rectangle, and only that, with black

// Drawing state: stays in force across frames until changed
void SetDrawColor(int r, int g, int b);
void SetDrawAlpha(double alpha);  // clamped to 0..1, used as alpha * 255 truncated
void SetBlendMode(int mode);      // AlphaBlend or AdditiveBlend
void SetDrawRotation(double degrees);  // clockwise on screen, about the drawing position
void SetDrawScale(double sx, double sy);
void SetDrawOrigin(double x, double y);
void SetClipRect(int x, int y, int width, int height);  // screen pixels, may lie off screen

// Drawing
// What a draw call drew, as the records of scripted runs name it.
enum DrawKind { DrawnImage = 0, DrawnRect = 1, DrawnText = 2, DrawnClear = 3 };
void DrawImageFrame(Image image, double x, double y, int frame);
void FillRect(double x, double y, double width, double height);
// Text is UTF-8, drawn in the built-in 8x16 font, which has the characters
// 32 to 127 and most of U+00A0 to U+017F (the accented letters of the Latin
// alphabets). A character it has no glyph for, and a byte that is not part of
// a well-formed UTF-8 character, is skipped and takes no room.
void DrawString(const char* text, double x, double y);
int StringWidth(const char* text);  // 8 per drawable character

// Off-screen layers: a picture made of many draws, drawn once and then shown
// in frame after frame for the cost of one draw. Layers 1 to 4 are each the
// screen's size; a layer starts opaque black when drawing first goes to it
// and keeps what is drawn on it until it is lost (the display reopened, the
// renderer's targets reset). While a layer is the target it has its own origin
// (0, 0) and clip rectangle (all of it), which SetDrawOrigin and SetClipRect
// then change; the screen's come back with the screen. Colour, alpha, blend
// mode, scale and rotation are the same record for both. PresentFrame sends
// drawing back to the screen.
int SetDrawTarget(int layer);  // 0 the screen; returns 0 when the display has no layers
int LayerIntact(int layer);    // 1 while it holds all that was drawn on it since it started
// Draws the layer like a one-frame unfiltered image with its handle at its
// top-left corner: at (x, y) plus the origin, in the current drawing state.
void ShowLayer(int layer, double x, double y);

// Keyboard (key codes: SpaceKey, EscapeKey and the rest of SDL's)
int KeyPressed(int code);  // presses since the last ask or ClearKeys; resets the count
int KeyHeld(int code);     // 1 while the key is down
void ClearKeys();
void WaitAnyKey();  // forgets pending presses, then blocks until a key is pressed
void HideCursor();

// The switch: the inputs that act as the Space key, for presses and holds
// alike. Switch interfaces reach a computer as a key, a mouse button or a
// game-controller button; whichever of them are listed all count as Space,
// and the switch is down while any of them is. A click or button that is a
// switch input also dismisses WaitAnyKey. Escape is never a switch input.
constexpr int SwitchSpace = 1;     // the space bar (the only one unless told otherwise)
constexpr int SwitchEnter = 2;     // Return and the keypad's Enter
constexpr int SwitchMouse = 4;     // any mouse button
constexpr int SwitchJoystick = 8;  // any button of any joystick or game controller, plugged in at any time
constexpr int SwitchTouch = 16;    // a finger anywhere on a touch screen (a tablet, a page on one)
void SetSwitchInputs(int inputs);
// A second switch, for scanning with two: the inputs listed here press and
// hold StepKey instead, a code no key has, and dismiss WaitAnyKey as the
// switch's do. An input listed for both is the switch's. None until set.
constexpr int StepKey = 1;
void SetStepInputs(int inputs);
// A press of either switch that begins less than `ms` milliseconds after it was
// let go is ignored, as is the rest of that press: a tremor or a bouncing
// contact. 0 accepts every press.
void SetIgnoreRepeat(int ms);
// A press of either switch counts only once it has been held down `ms`
// milliseconds; a touch let go sooner is nothing, and until then the switch
// is not held either. 0 counts every press the moment it goes down.
void SetAcceptDelay(int ms);
// When the last press of the switch (SpaceKey) or the step switch (StepKey)
// that counts went down, by Millis(): with SetAcceptDelay, some time before
// KeyPressed reports it.
uint32_t PressBeganAt(int code);

// Pointing: a player who points (a mouse, a finger on a touch screen, a
// head pointer that moves the mouse) chooses what they point at. While
// pointing is on, a click of any mouse button and a finger going down are
// the pointer's presses and never the switch's, whatever SetSwitchInputs
// lists, and they dismiss WaitAnyKey; keys and game controllers are still
// the switch. The pointer is shown while pointing is on, hidden otherwise.
// Positions are in the game's 640x480 frame, wherever the window shows it
// (scaled, between bars).
void SetPointing(int on);
// Presses of the pointer since the last ask or ClearKeys; resets the count.
// `x`, `y` get where the last of them landed (left alone when there was none).
int PointerPressed(int* x, int* y);
int PointerHeld();  // 1 while a button or a finger that pressed the pointer is down

// Time and chance
uint32_t Millis();  // 32-bit millisecond clock; wraps after 49.7 days
void PauseMillis(int ms);
// The local date and time by the system's clock and time zone, to the
// minute: "YYYY-MM-DD HH:MM". Not for timing anything: it jumps when the
// clock is set or the clocks go forward.
std::string LocalDateTime();
void SeedRandom(int32_t seed);
int RandomInt(int low, int high);  // uniform over [low, high], both included

// The program itself
// Modal; returns when dismissed. Also written to standard error. Where the
// system cannot show its box, the message fills the screen instead until a
// key is pressed or 30 seconds pass.
void ShowMessage(const char* text, int serious);
// One line for whoever looks after the game, on standard error only, after
// the program's name.
void PrintNote(const char* text);
// Whether standard output and error lead anywhere: false for a Windows
// program started from a shortcut, which has neither.
bool TextOutputSeen();
// A text too long for a message box (the help), shown where the reader can
// scroll it and resize its window: on Windows in Notepad, from a file of
// that name in the user's temporary folder. False where the system has no
// such viewer or it cannot be started; the caller then shows a message.
bool ShowLongText(const char* name, const char* text);
// Whether the program runs in a web page, whose address gives its options,
// rather than as a desktop program.
bool RunsInWebPage();
// main's arguments, argv[0] first, in UTF-8 on every system.
std::vector<std::string> ProgramArguments(int argc, char** argv);
// Ends the program with the exit status given: 0 the player chose to end it,
// anything else a failure the program has reported.
[[noreturn]] void ExitProgram(int status = 0);
void UseProgramFolder();  // makes the folder holding the program the working folder

// Resources, pictures and images. A URL is "incbin::name" (scheme in any
// letter case) for an embedded resource, otherwise a file path in which
// every '\' separates folders.
// Registering keeps a copy of the bytes under the name (replacing one of the
// same name): the caller's buffer may change or go away afterwards.
void RegisterResource(const char* name, const void* bytes, size_t size);
// PNG or JPEG by content, the whole picture as it is stored (a recorded
// orientation is not applied); null if unreadable.
Picture LoadPicture(const char* url);
// A photograph made to fill a width x height frame: decoded no larger than
// that needs, turned upright by the orientation its camera recorded, cut to
// the shape width:height about its centre, and scaled to exactly width x
// height (areas averaged when shrinking, bilinear when enlarging). A picture
// already of that size and upright comes back pixel for pixel. Null when the
// file cannot be read or decoded, or when the centre part is smaller than
// leastWidth x leastHeight (that is refused before any pixel is decoded).
Picture LoadPictureFitted(const char* url, int width, int height, int leastWidth = 1, int leastHeight = 1);
// Why the last LoadPicture or LoadPictureFitted gave null, in a few words
// that follow the file's name ("is too small (300 x 200)"); "" after a success.
const char* PictureTrouble();
Picture ScalePicture(Picture picture, int width, int height);  // bilinear, exact size
void FreePicture(Picture picture);  // gives back a picture no longer needed; null is ignored
void SetAutoMidHandle(int on);
Image LoadImageFile(const char* url, int flags);  // load flags above
Image LoadImageFile(Picture picture, int flags);
Image LoadImageStrip(const char* url, int cellWidth, int cellHeight, int first, int count,
                     int flags);
Image LoadImageStrip(Picture picture, int cellWidth, int cellHeight, int first, int count, int flags);
void FreeImage(Image image);  // gives back an image that will not be drawn again; null is ignored

// The player's own files: settings, and what a program keeps between runs.
// Paths are UTF-8, with '/' between folders on every system.
constexpr int SettingsFolder = 1;  // where the system keeps programs' settings
constexpr int DataFolder = 2;      // ... and their other data
constexpr int MachineSettingsFolder = 3;  // settings for every user of the machine (/etc/xdg, %ProgramData%)
// The folder `program` keeps its files of that kind in, within the system's
// own (~/.config/scanslide, %APPDATA%/scanslide); "" when the system has none.
std::string PlayerFolder(int kind, const char* program);
// Each call below that can fail says why in `why`, when given: a few words
// for a carer ("permission denied", "it is a folder", the system's reason)
// that follow what could not be done, as in "cannot be read: it is a folder".
//
// The whole of a small regular file (at most 1 MiB); false when there is
// none or it cannot be read. `why` then says why ("permission denied", "it is
// a folder", "it is larger than 1 MiB", "it is not a regular file", the
// system's reason), or is "" when nothing at all goes by that name.
bool ReadPlayerFile(const std::string& path, std::string& text, std::string* why = nullptr);
// Writes the file whole or not at all, making its folders as needed: a
// crash, a full disk or a power cut at any moment leaves the file as it
// was or as it is now, never half of each. Written beside it under a name
// of its own and then put in its place, it never writes through a link at
// that name, nor into a file another copy of the game is writing. With
// `replacing` false, only where no file is yet. False when it could not be
// written.
bool WritePlayerFile(const std::string& path, const std::string& text, bool replacing = true,
                     std::string* why = nullptr);
// Adds `text` to the end of the file in one write, which another copy of
// the game adding to the same file at the same moment cannot split. A file
// that is a link, or has a second name (a hard link), is refused and left
// as it is: the text would land in another file.
bool AddToPlayerFile(const std::string& path, const std::string& text, std::string* why = nullptr);
// Moves a file that could not be used out of the way, to the same name with
// ".bad" after it, or ".bad.1", ".bad.2"... where that is taken, never over
// an earlier one, so that each can be looked at but none is read again. The
// name it now has, or "" when it could not be moved (a folder never is).
std::string SetPlayerFileAside(const std::string& path, std::string* why = nullptr);
// True when no such file remains.
bool RemovePlayerFile(const std::string& path, std::string* why = nullptr);
// Holds `folder` (made if need be) for this copy of the program alone, by
// the system's advisory lock on the file "lock" in it, until the program
// ends, however it ends; programs it starts do not inherit it. 1 held (also
// when this copy held it already), 0 another program holds it, -1 it
// cannot be held, `why` saying what stops it.
int HoldPlayerFolder(const std::string& folder, std::string* why = nullptr);
// Whether anything is there by that name (a file, even one that cannot be read).
bool PlayerFileThere(const std::string& path);
// The names of what a folder holds, sorted: its folders, or its files whose
// names end in `ending` (which is cut off). None when there is no folder.
std::vector<std::string> NamesInFolder(const std::string& folder, bool folders, const std::string& ending = "");
// A 64-bit checksum of a file's bytes, to tell later whether it is still the
// same file; false when it cannot be read. The path is a URL's file path
// ('\\' separates folders).
bool FileFingerprint(const char* path, uint64_t& fingerprint);
// FileFingerprint of the file a LoadPictureFitted picture was read from, as
// it was then, from the bytes already read; 0 for any other picture.
uint64_t SourceFingerprint(Picture picture);

// Sound
Sound LoadSoundFile(const char* url, int flags);  // Ogg Vorbis; LoopingSound loops, other bits do nothing
Channel PlaySoundOn(Sound sound, Channel channel);  // channel 0: a new one
void StopPlayback(Channel channel);
void SetPlaybackRate(Channel channel, double rate);
// How loud `sound` plays, on every channel, those playing it now included:
// a share of its own loudness, clamped to 0 (silent) .. 1 (as it was
// recorded, which every sound plays at until told otherwise).
void SetSoundVolume(Sound sound, double volume);
// How long the sound plays once at its own rate, in milliseconds; 0 for none.
int SoundMillis(Sound sound);
// Words said by the system's speech synthesizer (eSpeak NG on Linux, the
// Speech API on Windows), for words no recorded clip holds. `text` is plain
// UTF-8, never read as markup; `language` names the voice ("en-gb"; the
// Windows voice is the system's own). The loud passages are made as loud as
// those of `asLoudAs` when it is a sound decoded whole, never past full
// scale. nullptr where the system has no synthesizer or it says nothing.
Sound SynthesizeSpeech(const char* text, const char* language, Sound asLoudAs);
