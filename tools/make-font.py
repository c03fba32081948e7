#!/usr/bin/env python3
"""Turns 8x16 Linux console fonts (PSF1 or PSF2, optionally gzipped) into
src/media/display/font_glyphs.inc: the glyphs of the characters 32 to 127, and
after them those of U+00A0 to U+017F (Latin-1 Supplement and Latin Extended-A),
which hold the letters of the languages the game is to be translated into.

The fonts are the VGA16 ones of Debian's console-setup-linux package, in
/usr/share/consolefonts. The characters 32 to 127 come from Lat15-VGA16, as
they always have: the game's ASCII text must not change by a pixel. Lat15
holds only 256 glyphs, so the rest come from Uni2-VGA16, and the few Uni2
lacks from Uni1-VGA16; the fonts agree on every glyph they share. A character
none of them has is left out and named on the standard error: the game then
skips it as it skips any character without a glyph.

Their glyphs come from u_vga16.bdf by Dmitry Bolkhovityanov, released under an
MIT-style licence that asks for the notice below in every copy, so the notice
goes into the generated file. Without the package installed, take the fonts
straight from its .deb:
    apt-get download console-setup-linux
    dpkg-deb -x console-setup-linux_*.deb fontpkg
    tools/make-font.py fontpkg/usr/share/consolefonts

Usage: tools/make-font.py [font-folder] [output.inc]
"""
import gzip
import os
import struct
import sys

DEFAULT_FONTS = "/usr/share/consolefonts"
# The characters 32 to 127 keep the glyphs the game has always drawn.
ASCII_FONT = "Lat15-VGA16.psf.gz"
# Each character of U+00A0..U+017F from the first of these that has it.
LATIN_FONTS = ["Uni2-VGA16.psf.gz", "Uni1-VGA16.psf.gz"]
LATIN = range(0xA0, 0x180)
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, "..", "src", "media", "display", "font_glyphs.inc")

LICENCE = """\
Copyright (c) 2000, 2001 by Dmitry Bolkhovityanov.  All Rights Reserved.

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is fur-
nished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in
all copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FIT-
NESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT.  IN NO EVENT SHALL THE
XFREE86 PROJECT BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER
IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CON-
NECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.

Except as contained in this notice, the name of Dmitry Bolkhovityanov
shall not be used in advertising or otherwise to promote the sale, use
or other dealings in this Software without prior written authorization
from the Dmitry Bolkhovityanov."""

# Character 127 has no printable meaning in ASCII; the PC code page that these
# fonts descend from shows a small house there, so we take that glyph when the
# font has one and leave the cell blank (but still 8 pixels wide) when not.
CODE_POINTS = {c: c for c in range(32, 127)}
CODE_POINTS[127] = 0x2302


def read_font(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    if data[:2] == b"\x36\x04":  # PSF1
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        width, stride = 8, 1
        glyphs_at = 4
        has_table = bool(mode & 6)
        table_at = glyphs_at + count * height
        table = parse_psf1_table(data[table_at:], count) if has_table else None
    elif data[:4] == b"\x72\xb5\x4a\x86":  # PSF2
        _, _, header, flags, count, size, height, width = struct.unpack("<8I", data[:32])
        stride = (width + 7) // 8
        glyphs_at = header
        table = parse_psf2_table(data[header + count * size:], count) if flags & 1 else None
    else:
        sys.exit(f"{path}: not a PSF console font")
    if width != 8 or height != 16:
        sys.exit(f"{path}: glyphs are {width}x{height}, not 8x16")
    glyphs = [data[glyphs_at + i * 16 * stride: glyphs_at + (i + 1) * 16 * stride] for i in range(count)]
    # Which glyph shows each code point; without a table the font is in code-page order.
    index = {}
    if table is None:
        index = {cp: cp for cp in range(min(count, 128))}
        index[0x2302] = 127
    else:
        for glyph, points in enumerate(table):
            for cp in points:
                index.setdefault(cp, glyph)
    return glyphs, index


def parse_psf1_table(data, count):
    table, pos = [], 0
    for _ in range(count):
        points, in_sequence = [], False
        while True:
            (u,) = struct.unpack_from("<H", data, pos)
            pos += 2
            if u == 0xFFFF:
                break
            if u == 0xFFFE:  # combining sequences follow; they name no single character
                in_sequence = True
            elif not in_sequence:
                points.append(u)
        table.append(points)
    return table


def parse_psf2_table(data, count):
    table, pos = [], 0
    for _ in range(count):
        end = data.index(b"\xff", pos)
        entry = data[pos:end].split(b"\xfe")[0]
        table.append([ord(ch) for ch in entry.decode("utf-8")])
        pos = end + 1
    return table


def row(rows, what):
    return "    {" + ", ".join(f"0x{b:02x}" for b in rows) + "},  // " + what


def main():
    if len(sys.argv) > 1 and sys.argv[1] in ("-h", "--help"):
        print(__doc__)
        return
    folder = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_FONTS
    out = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUT
    for name in [ASCII_FONT] + LATIN_FONTS:
        if not os.path.isfile(os.path.join(folder, name)):
            sys.exit(f"{folder}: no {name} there (tools/make-font.py --help tells where to find it)")
    ascii_glyphs, ascii_index = read_font(os.path.join(folder, ASCII_FONT))
    latin_fonts = [read_font(os.path.join(folder, name)) for name in LATIN_FONTS]

    points, glyph_lines = [], []
    for c in range(32, 128):
        glyph = ascii_index.get(CODE_POINTS[c])
        rows = bytes(16) if glyph is None else ascii_glyphs[glyph]
        shown = chr(c) if 32 < c < 127 and c != 92 else {32: "space", 92: "backslash", 127: "127"}[c]
        points.append(c)
        glyph_lines.append(row(rows, shown))
    missing = []
    for cp in LATIN:
        found = next(((glyphs, index[cp]) for glyphs, index in latin_fonts if cp in index), None)
        if found is None:
            missing.append(cp)
            continue
        glyphs, glyph = found
        # The no-break space and the soft hyphen would read as nothing in a comment.
        shown = "" if cp in (0xA0, 0xAD) else " " + chr(cp)
        points.append(cp)
        glyph_lines.append(row(glyphs[glyph], f"U+{cp:04X}{shown}"))
    if missing:
        print("no glyph in " + " or ".join(LATIN_FONTS) + " for " + " ".join(f"U+{cp:04X}" for cp in missing),
              file=sys.stderr)

    lines = [
        "// Generated by tools/make-font.py from " + ", ".join([ASCII_FONT] + LATIN_FONTS[:-1]) + " and",
        "// " + LATIN_FONTS[-1] + " (Debian package console-setup-linux, glyphs from u_vga16.bdf).",
        "// Do not edit; run the script again.",
        "//",
        "// FontGlyphs[g] is the 8x16 glyph of the character FontCodePoints[g], one byte",
        "// per row from the top, the most significant bit the leftmost pixel. Glyphs 0",
        "// to 95 are the characters 32 to 127 in order (glyph c - 32 is character c);",
        "// after them come the characters of U+00A0 to U+017F the fonts have, in order.",
        "//",
    ]
    lines += ["// " + line if line else "//" for line in LICENCE.splitlines()]
    lines.append(f"constexpr int FontGlyphCount = {len(points)};")
    lines.append("static constexpr unsigned short FontCodePoints[FontGlyphCount] = {")
    for at in range(0, len(points), 12):
        lines.append("    " + ", ".join(f"0x{cp:04x}" for cp in points[at:at + 12]) + ",")
    lines.append("};")
    lines.append("static const unsigned char FontGlyphs[FontGlyphCount][16] = {")
    lines += glyph_lines
    lines.append("};")
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
