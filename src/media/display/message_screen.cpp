// A message shown on the game's own screen, for when the system has no
// message box to show it in (a desktop without the helper SDL asks for, a
// bare X server): otherwise a player without a terminal would see the game
// close, or stop, for no reason they can tell.
#include <string>
#include <vector>

#include "backend.h"
#include "display_internal.h"
#include "input_internal.h"

namespace media {

namespace {

constexpr int GlyphWidth = 8;
constexpr int LineHeight = 20;  // the font's 16 rows and a little air
constexpr int Columns = ScreenWidth / GlyphWidth - 4;  // two blank columns each side
constexpr uint32_t ShownMs = 30000;

// Breaks the text into lines of at most Columns characters, at its own line
// breaks and between words where it can; a word longer than a line is cut.
std::vector<std::string> WrapLines(const std::string& text) {
    size_t lineBreak = text.find('\n');
    if (lineBreak != std::string::npos) {
        std::vector<std::string> lines = WrapLines(text.substr(0, lineBreak));
        for (const std::string& line : WrapLines(text.substr(lineBreak + 1))) lines.push_back(line);
        return lines;
    }
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        while (start < text.size() && text[start] == ' ') start++;
        if (start >= text.size()) break;
        size_t end = start + Columns;
        if (end >= text.size()) {
            lines.push_back(text.substr(start));
            break;
        }
        size_t space = text.rfind(' ', end);
        if (space != std::string::npos && space > start) end = space;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

void DrawMessageFrame(const std::vector<std::string>& lines) {
    ClearScreen();
    SetDrawColor(255, 255, 255);
    int top = (ScreenHeight - int(lines.size()) * LineHeight) / 2 + (LineHeight - 16) / 2;
    for (size_t i = 0; i < lines.size(); i++) {
        int left = (ScreenWidth - StringWidth(lines[i].c_str())) / 2;
        DrawString(lines[i].c_str(), left, top + int(i) * LineHeight);
    }
}

}  // namespace

void ShowMessageOnScreen(const char* text) {
    if (!Renderer()) return;  // no display open: standard error is all there is
    std::vector<std::string> lines = WrapLines(text);
    if (int(lines.size()) > ScreenHeight / LineHeight) lines.resize(ScreenHeight / LineHeight);

    // The game's drawing state is its own; the message is drawn in the
    // plain one and the game's comes back afterwards.
    DrawOnScreen();
    DrawState game = Draw;
    Draw = DrawState();
    ApplyClip();

    Back->deliverKeys();
    ForgetPresses();
    uint64_t keysBefore = KeyDownsSoFar();
    uint32_t shownAt = Millis();
    // Paced frames, so that the system's events, a quit signal and a lost
    // display are answered while the message is up.
    for (;;) {
        DrawMessageFrame(lines);
        PresentFrame(1);
        Back->deliverKeys();
        if (KeyDownsSoFar() != keysBefore) break;
        if (uint32_t(Millis() - shownAt) >= ShownMs) break;
    }
    ForgetPresses();
    Draw = game;
    ApplyClip();
}

}  // namespace media
