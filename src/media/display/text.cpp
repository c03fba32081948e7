// Text in the built-in 8x16 font: glyph sheets made on the current renderer
// from the font's bits, and the draw calls that copy glyphs from them.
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
// when first needed.
constexpr int LargestSheetScale = 4;
struct FontState {
    SDL_Texture* sheets[LargestSheetScale + 1] = {};
    SDL_Rect glyphInk[96] = {};  // each glyph's lit box in font pixels; empty for a blank
};
FontState Font;

bool Drawable(unsigned char c) {
    return c >= 32 && c <= 127;
}

// The 96 glyphs in rows of 16, each font pixel `scale` texels square.
SDL_Texture* MakeFontSheet(int scale) {
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, 16 * 8 * scale, 6 * 16 * scale, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!sheet) return nullptr;
    for (int c = 0; c < 96; c++) {
        int left = c % 16 * 8, top = c / 16 * 16;
        for (int y = 0; y < 16 * scale; y++) {
            auto* line =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(sheet->pixels) + (top * scale + y) * sheet->pitch);
            for (int x = 0; x < 8 * scale; x++) {
                bool on = FontGlyphs[c][y / scale] & (0x80 >> (x / scale));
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
    for (int c = 0; c < 96; c++) {
        int x0 = 8, y0 = 16, x1 = 0, y1 = 0;
        for (int row = 0; row < 16; row++) {
            for (int bit = 0; bit < 8; bit++) {
                if (!(FontGlyphs[c][row] & (0x80 >> bit))) continue;
                x0 = std::min(x0, bit);
                y0 = std::min(y0, row);
                x1 = std::max(x1, bit + 1);
                y1 = std::max(y1, row + 1);
            }
        }
        Font.glyphInk[c] = x1 > x0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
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
        for (const char* p = text; *p; p++) {
            auto c = static_cast<unsigned char>(*p);
            if (!Drawable(c)) continue;
            const SDL_Rect& ink = Font.glyphInk[c - 32];
            if (ink.w > 0) {
                SDL_Rect part = {((c - 32) % 16 * 8 + ink.x) * scale, ((c - 32) / 16 * 16 + ink.y) * scale,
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
    for (const char* p = text; *p; p++) {
        auto c = static_cast<unsigned char>(*p);
        if (!Drawable(c)) continue;
        SDL_Rect glyph = {(c - 32) % 16 * 8, (c - 32) / 16 * 16, 8, 16};
        // Every glyph turns about the text's own position, so the line turns as one.
        DrawAbout(font, glyph, x + Draw.originX, y + Draw.originY, -8.0 * column, 0);
        column++;
    }
}

int StringWidth(const char* text) {
    int width = 0;
    for (const char* p = text; p && *p; p++) {
        if (Drawable(static_cast<unsigned char>(*p))) width += 8;
    }
    return width;
}
