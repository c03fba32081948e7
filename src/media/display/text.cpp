// Text in the built-in 8x16 font: glyph sheets made on the current renderer
// from the font's bits, and the draw calls that copy glyphs from them. Text
// is UTF-8; a character the font has no glyph for, and a byte that is not
// part of a well-formed character, is skipped and takes no room.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "display_internal.h"
#include "trace.h"

#include "font_glyphs.inc"

namespace media {

namespace {

// The font as textures on the current renderer. Sheet 1 is the font itself;
// sheets 2 to LargestSheetScale are the font again at those whole-number
// scales, each font pixel a square of texels: text at such a scale on whole
// pixels is then drawn unscaled, every texel on the pixel the scaled glyph
// would have put it on, and only within each glyph's lit box. Those are made
// when first needed. Every sheet holds the glyphs in rows of 16, in the
// font's order, so the characters 32 to 127 fill its first six rows.
constexpr int LargestSheetScale = 4;
constexpr int GlyphsARow = 16;
constexpr int SheetRows = (FontGlyphCount + GlyphsARow - 1) / GlyphsARow;
struct FontState {
    SDL_Texture* sheets[LargestSheetScale + 1] = {};
    SDL_Rect glyphInk[FontGlyphCount] = {};  // each glyph's lit box in font pixels; empty for a blank
};
FontState Font;

// The glyph of each character, -1 for none, fixed when the program is built:
// measuring text needs no display. The font has no glyph beyond the Latin
// Extended-A block.
constexpr int CodePointsCovered = 0x180;
struct GlyphIndex {
    short of[CodePointsCovered];
};
constexpr GlyphIndex IndexGlyphs() {
    GlyphIndex index = {};
    for (short& glyph : index.of) glyph = -1;
    for (int g = 0; g < FontGlyphCount; g++) index.of[FontCodePoints[g]] = short(g);
    return index;
}
constexpr GlyphIndex GlyphOf = IndexGlyphs();

// The glyph of the character that starts at `p`, or -1 when the font has
// none, and `p` moved past it; a byte that starts no well-formed UTF-8
// character is passed over alone. Hand-written: SDL 2 has no UTF-8 reader
// that steps one character at a time without copying the text.
int NextGlyph(const char*& p) {
    auto byte = [](const char* at) { return static_cast<unsigned char>(*at); };
    unsigned lead = byte(p);
    int length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0) {  // a continuation byte or one that never starts a character
        p++;
        return -1;
    }
    unsigned codePoint = length == 1 ? lead : lead & (0x7F >> length);
    // The second byte's range also rules out overlong forms, surrogates and
    // anything past U+10FFFF.
    unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    for (int k = 1; k < length; k++) {
        unsigned next = byte(p + k);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
            p++;
            return -1;
        }
        codePoint = codePoint << 6 | (next & 0x3F);
    }
    p += length;
    return codePoint < CodePointsCovered ? GlyphOf.of[codePoint] : -1;
}

// All the glyphs in rows of GlyphsARow, each font pixel `scale` texels square.
SDL_Texture* MakeFontSheet(int scale) {
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, GlyphsARow * 8 * scale, SheetRows * 16 * scale, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!sheet) return nullptr;
    SDL_FillRect(sheet, nullptr, 0x00FFFFFFu);  // the cells after the last glyph stay clear
    for (int g = 0; g < FontGlyphCount; g++) {
        int left = g % GlyphsARow * 8, top = g / GlyphsARow * 16;
        for (int y = 0; y < 16 * scale; y++) {
            auto* line =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(sheet->pixels) + (top * scale + y) * sheet->pitch);
            for (int x = 0; x < 8 * scale; x++) {
                bool on = FontGlyphs[g][y / scale] & (0x80 >> (x / scale));
                line[left * scale + x] = on ? 0xFFFFFFFFu : 0x00FFFFFFu;
            }
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(Canvas.renderer, sheet);
    SDL_FreeSurface(sheet);
    if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}

SDL_Texture* FontSheet(int scale) {
    if (!Font.sheets[scale]) Font.sheets[scale] = MakeFontSheet(scale);
    return Font.sheets[scale];
}

}  // namespace

void MakeFont() {
    Font.sheets[1] = MakeFontSheet(1);
    for (int g = 0; g < FontGlyphCount; g++) {
        int x0 = 8, y0 = 16, x1 = 0, y1 = 0;
        for (int row = 0; row < 16; row++) {
            for (int bit = 0; bit < 8; bit++) {
                if (!(FontGlyphs[g][row] & (0x80 >> bit))) continue;
                x0 = std::min(x0, bit);
                y0 = std::min(y0, row);
                x1 = std::max(x1, bit + 1);
                y1 = std::max(y1, row + 1);
            }
        }
        Font.glyphInk[g] = x1 > x0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
    }
}

void DestroyFont() {
    for (SDL_Texture*& sheet : Font.sheets) {
        if (sheet) SDL_DestroyTexture(sheet);
        sheet = nullptr;
    }
}

}  // namespace media

using namespace media;

void DrawString(const char* text, double x, double y) {
    if (HoldText(text, x, y)) return;  // on the window: drawn when presented, if the frame changed
    trace::Drew(DrawnText, text ? text : "", 0, x, y, 0, 0);
    SDL_Texture* font = Font.sheets[1];
    if (!text || !font || !CanDraw()) return;
    double left = x + Draw.originX, top = y + Draw.originY;
    int scale = int(Draw.scaleX);
    SDL_Texture* sheet = nullptr;
    if (Draw.rotation == 0 && Draw.scaleX == scale && Draw.scaleY == scale && scale >= 1 &&
        scale <= LargestSheetScale && left == std::floor(left) && top == std::floor(top) && std::fabs(left) < 1e9 &&
        std::fabs(top) < 1e9)
        sheet = FontSheet(scale);
    if (sheet) {
        Tint(sheet);
        int column = 0;
        for (const char* p = text; *p;) {
            int g = NextGlyph(p);
            if (g < 0) continue;
            const SDL_Rect& ink = Font.glyphInk[g];
            if (ink.w > 0) {
                SDL_Rect part = {(g % GlyphsARow * 8 + ink.x) * scale, (g / GlyphsARow * 16 + ink.y) * scale,
                                 ink.w * scale, ink.h * scale};
                SDL_FRect dest = {float(left + (column * 8 + ink.x) * scale), float(top + ink.y * scale),
                                  float(part.w), float(part.h)};
                SDL_RenderCopyF(Canvas.renderer, sheet, &part, &dest);
            }
            column++;
        }
        return;
    }
    Tint(font);
    int column = 0;
    for (const char* p = text; *p;) {
        int g = NextGlyph(p);
        if (g < 0) continue;
        SDL_Rect glyph = {g % GlyphsARow * 8, g / GlyphsARow * 16, 8, 16};
        // Every glyph turns about the text's own position, so the line turns as one.
        DrawAbout(font, glyph, x + Draw.originX, y + Draw.originY, -8.0 * column, 0);
        column++;
    }
}

int StringWidth(const char* text) {
    int width = 0;
    for (const char* p = text; p && *p;) {
        if (NextGlyph(p) >= 0) width += 8;
    }
    return width;
}
