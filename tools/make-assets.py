#!/usr/bin/env python3
"""Makes every piece of ScanSlide's media from scratch.

    python3 tools/make-assets.py            # everything
    python3 tools/make-assets.py pictures   # only some groups (see GROUPS)

Writes assets/ (the 30 pictures, 4 sounds and the spoken items built into
the program), images/01.jpg .. images/10.jpg with images/CREDITS.txt, and
music/music.ogg. The output is the same on every run: no clock, no unseeded
randomness, and the Ogg streams get fixed serial numbers.

Needs Debian's python3-pil, python3-numpy, vorbis-tools (oggenc, oggdec) and
fonts-dejavu-core, and for the photographs of tools/stock_photos.py the
packages named there (see tools/README.md).

Groups that come from a module of their own (stock_photos) are imported
beside this script and called from GROUPS like any other step.
"""

import io
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

import make_icon
import stock_photos

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
IMAGES = os.path.join(ROOT, "images")
MUSIC = os.path.join(ROOT, "music")

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
BOLD = os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf")
CONDENSED_BOLD = os.path.join(FONT_DIR, "DejaVuSansCondensed-Bold.ttf")

RATE = 44100

# ---------------------------------------------------------------------------
# The look: deep blue ground, amber for titles and values, white for the
# things one can choose, and a near-black blue ink round every letter so that
# the lettering reads over photographs and over the turning background alike.
# ---------------------------------------------------------------------------
INK = (10, 18, 42)
NAVY_DEEP = (18, 32, 68)
NAVY = (26, 46, 94)
BLUE = (40, 72, 138)
BLUE_LIGHT = (58, 98, 170)
AMBER = (255, 198, 40)
AMBER_DARK = (214, 134, 10)
WHITE = (255, 255, 255)
PANEL = (20, 36, 76)
PANEL_EDGE = (236, 240, 250)
FRAME_EDGE = (140, 148, 168)
RED = (226, 60, 56)


def font(size, path=BOLD):
    return ImageFont.truetype(path, size)


def text_box(text, fnt, stroke=0):
    """Bounding box (l, t, r, b) of the ink of text drawn at the origin."""
    return fnt.getbbox(text, stroke_width=stroke)


def fit_font(text, max_width, max_size, stroke=0, path=BOLD, min_size=10):
    """The largest size (up to max_size) at which text fits in max_width."""
    size = max_size
    while size > min_size:
        l, _, r, _ = text_box(text, font(size, path), stroke)
        if r - l <= max_width:
            break
        size -= 1
    return font(size, path)


def fit_font_box(text, max_width, max_height, max_size, stroke=0, path=BOLD, min_size=10):
    """The largest size at which the ink of text, outline included, fits in
    max_width x max_height."""
    size = max_size
    while size > min_size:
        l, t, r, b = text_box(text, font(size, path), stroke)
        if r - l <= max_width and b - t <= max_height:
            break
        size -= 1
    return font(size, path)


def ink_centred(text, fnt, stroke, cx, cy):
    """The left-ascender position that centres the ink of text on (cx, cy)."""
    l, t, r, b = text_box(text, fnt, stroke)
    return (cx - (l + r) / 2.0, cy - (t + b) / 2.0)


def clear_frame_edges(im, cell_w, cell_h, ring=1, faint=48):
    """Makes the outermost ring of every frame fully transparent, so that no
    frame bleeds into the next and no edge is cut off when drawn. Only the
    faint tails of soft shadows may lie there; real ink would be an error."""
    a = np.asarray(im).copy()
    for fy in range(0, im.size[1], cell_h):
        for fx in range(0, im.size[0], cell_w):
            cell = a[fy:fy + cell_h, fx:fx + cell_w, 3]
            edge = np.ones(cell.shape, dtype=bool)
            edge[ring:-ring, ring:-ring] = False
            assert cell[edge].max(initial=0) <= faint, ("ink on a frame edge", fx, fy, cell[edge].max())
            cell[edge] = 0
    return Image.fromarray(a, "RGBA")


def premultiplied_downsample(im, factor):
    """Shrinks an RGBA picture by an integer factor, averaging in premultiplied
    alpha so that edges against transparency carry no dark or light fringe."""
    a = np.asarray(im, dtype=np.float64)
    h, w = a.shape[0] // factor, a.shape[1] // factor
    a = a[: h * factor, : w * factor].reshape(h, factor, w, factor, 4)
    alpha = a[..., 3:4] / 255.0
    colour = (a[..., :3] * alpha).mean(axis=(1, 3))
    alpha = alpha.mean(axis=(1, 3))
    out = np.zeros((h, w, 4))
    safe = np.maximum(alpha, 1e-9)
    out[..., :3] = np.where(alpha > 0, colour / safe, 0)
    out[..., 3:4] = alpha * 255.0
    return Image.fromarray(np.clip(np.rint(out), 0, 255).astype(np.uint8), "RGBA")


def outlined_text(canvas, xy, text, fnt, fill, stroke, anchor="mm", shadow=0, shadow_alpha=150):
    """Draws lettering with a dark outline and, optionally, a soft shadow below
    and to the right, onto an RGBA canvas."""
    if shadow:
        layer = Image.new("L", canvas.size, 0)
        ImageDraw.Draw(layer).text((xy[0] + shadow, xy[1] + shadow), text, font=fnt, fill=255,
                                   anchor=anchor, stroke_width=stroke, stroke_fill=255)
        layer = layer.filter(ImageFilter.GaussianBlur(max(1, shadow * 0.7)))
        layer = layer.point(lambda v: v * shadow_alpha // 255)
        shade = Image.new("RGBA", canvas.size, INK + (0,))
        shade.putalpha(layer)
        canvas.alpha_composite(shade)
    layer = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
    ImageDraw.Draw(layer).text(xy, text, font=fnt, fill=fill + (255,), anchor=anchor,
                               stroke_width=stroke, stroke_fill=INK + (255,))
    canvas.alpha_composite(layer)


def rounded_box(size, box, radius, fill, scale=4):
    """An antialiased rounded rectangle on a transparent picture of size."""
    big = Image.new("RGBA", (size[0] * scale, size[1] * scale), fill[:3] + (0,))
    ImageDraw.Draw(big).rounded_rectangle([v * scale for v in box], radius * scale, fill=fill)
    return premultiplied_downsample(big, scale)


def save_png(im, name, mode, clear_colour=INK):
    """Writes one embedded picture. Fully transparent pixels get clear_colour,
    the colour of the edges they touch, so that bilinear filtering when the
    game scales a picture blends its edges into that colour and not into
    black or white."""
    assert im.mode == mode, (name, im.mode, mode)
    if mode == "RGBA":
        a = np.asarray(im).copy()
        a[a[..., 3] == 0, :3] = clear_colour
        im = Image.fromarray(a, "RGBA")
    im.save(os.path.join(ASSETS, name), optimize=True)


# ---------------------------------------------------------------------------
# The turning background: a dark board of softly shaded square tiles, the
# sliding puzzle's own motif, quiet enough to read lettering over.
# ---------------------------------------------------------------------------
def background_array(size=512, pitch=64, seed=7):
    rng = np.random.default_rng(seed)
    y, x = np.mgrid[0:size, 0:size].astype(np.float64) + 0.5
    c = size / 2.0
    r = np.hypot(x - c, y - c) / (size / 2.0)
    # Ground: a gentle glow in the middle, darker towards the edges.
    glow = np.clip(1.0 - 0.55 * r, 0.35, 1.0)[..., None]
    grout = np.array(NAVY_DEEP, dtype=np.float64)
    out = np.empty((size, size, 3))
    out[:] = grout * (0.8 + 0.3 * glow)
    cells = size // pitch
    shades = rng.uniform(-1.0, 1.0, (cells, cells))
    gap = 5.0
    radius = 9.0
    for j in range(cells):
        for i in range(cells):
            x0, y0 = i * pitch + gap / 2, j * pitch + gap / 2
            x1, y1 = x0 + pitch - gap, y0 + pitch - gap
            sl = np.s_[j * pitch:(j + 1) * pitch, i * pitch:(i + 1) * pitch]
            px, py = x[sl], y[sl]
            # Distance outside a rounded square, for an antialiased edge.
            qx = np.maximum(np.maximum(x0 + radius - px, px - (x1 - radius)), 0)
            qy = np.maximum(np.maximum(y0 + radius - py, py - (y1 - radius)), 0)
            d = np.hypot(qx, qy) - radius
            cover = np.clip(0.5 - d, 0.0, 1.0)[..., None]
            # The tile: a diagonal sheen from the top-left, a little variation
            # from tile to tile, lighter near the centre of the board.
            u = ((px - x0) + (py - y0)) / (2 * (pitch - gap))
            sheen = (1.0 - u)[..., None]
            base = np.array(BLUE, dtype=np.float64) * (0.92 + 0.05 * shades[j, i])
            tile = base * (0.88 + 0.22 * sheen) * (0.75 + 0.25 * glow[sl])
            # A thin lighter rim along the top and left edges.
            rim = np.clip(1.0 - np.minimum(px - x0, py - y0) / 3.0, 0, 1)[..., None] * (d < 0)[..., None]
            tile = tile + rim * 14.0
            out[sl] = out[sl] * (1 - cover) + tile * cover
    out = np.clip(np.rint(out), 1, 255).astype(np.uint8)
    return out


def make_background():
    im = Image.fromarray(background_array(), "RGB")
    save_png(im, "background.png", "RGB")


# ---------------------------------------------------------------------------
# Letter tiles: the logo is the game's name on sliding tiles, one place empty.
# ---------------------------------------------------------------------------
def letter_tiles(rows, tile, gap, width, height, top=0, slot=None, scale=4):
    """rows: strings, one letter per tile, ' ' for the empty place. Returns an
    RGBA picture of width x height with the block centred horizontally."""
    s = scale
    big = Image.new("RGBA", (width * s, height * s), (0, 0, 0, 0))
    cols = max(len(r) for r in rows)
    block_w = cols * tile + (cols - 1) * gap
    left = (width - block_w) / 2.0
    depth = max(3, tile // 14)
    radius = tile * 0.16
    fnt = font(int(tile * 0.70 * s))
    shadow = Image.new("L", big.size, 0)
    sd = ImageDraw.Draw(shadow)
    for rj, row in enumerate(rows):
        for ci, ch in enumerate(row):
            if ch == " ":
                continue
            x0 = left + ci * (tile + gap)
            y0 = top + rj * (tile + gap)
            sd.rounded_rectangle([(x0 + 3) * s, (y0 + 6) * s, (x0 + tile + 3) * s, (y0 + tile + depth + 6) * s],
                                 radius * s, fill=170)
    shadow = shadow.filter(ImageFilter.GaussianBlur(5 * s))
    shade = Image.new("RGBA", big.size, INK + (0,))
    shade.putalpha(shadow)
    big.alpha_composite(shade)
    d = ImageDraw.Draw(big)
    for rj, row in enumerate(rows):
        for ci, ch in enumerate(row):
            x0 = left + ci * (tile + gap)
            y0 = top + rj * (tile + gap)
            box = [x0 * s, y0 * s, (x0 + tile) * s, (y0 + tile) * s]
            if ch == " ":
                # The empty place: a dark hollow with a faint rim.
                d.rounded_rectangle(box, radius * s, fill=INK + (170,), outline=AMBER + (200,), width=2 * s)
                continue
            # Tile body: the darker lower edge gives it thickness.
            d.rounded_rectangle([box[0], box[1], box[2], box[3] + depth * s], radius * s, fill=AMBER_DARK + (255,))
            d.rounded_rectangle(box, radius * s, fill=AMBER + (255,))
            # A soft highlight along the top.
            d.rounded_rectangle([box[0] + 4 * s, box[1] + 3 * s, box[2] - 4 * s, box[1] + tile * 0.22 * s],
                                radius * 0.7 * s, fill=(255, 226, 120, 255))
            d.rounded_rectangle([box[0] + 4 * s, box[1] + tile * 0.13 * s, box[2] - 4 * s, box[1] + tile * 0.30 * s],
                                radius * 0.5 * s, fill=AMBER + (255,))
            d.text(((x0 + tile / 2) * s, (y0 + tile / 2 + tile * 0.02) * s), ch, font=fnt, fill=INK + (255,),
                   anchor="mm")
    if slot is not None:
        # A small arrow telling that the tile beside the empty place slides in.
        rj, ci = slot
        x0 = left + ci * (tile + gap)
        y0 = top + rj * (tile + gap)
        cx, cy = x0 + tile * 0.5, y0 + tile * 0.5
        w = tile * 0.30
        pts = [(cx - w, cy - w * 0.75), (cx + w * 0.55, cy), (cx - w, cy + w * 0.75)]
        d.polygon([(px * s, py * s) for px, py in pts], fill=AMBER + (230,))
    return premultiplied_downsample(big, s)


def make_title():
    # The logo sits at (240, 140); the preview picture covers its lower right
    # (x 335 on, y 189 on in the logo), so the tiles end above that. Only the
    # tail of their shadow reaches under the picture, and is taken away.
    im = letter_tiles(["SCAN ", "SLIDE"], tile=84, gap=8, width=470, height=257, top=4, slot=(0, 4))
    a = np.asarray(im).copy()
    assert (a[189:, 335:, 3] >= 200).sum() == 0, "tiles under the preview picture"
    a[189:, 335:, 3] = 0
    save_png(clear_frame_edges(Image.fromarray(a, "RGBA"), 470, 257), "title.png", "RGBA")


# ---------------------------------------------------------------------------
# Small pictures: prompt, menu entries, option rows, grid-size labels.
# ---------------------------------------------------------------------------
def prompt_picture(text, name):
    im = Image.new("RGBA", (384, 32), (0, 0, 0, 0))
    fnt = fit_font_box(text, 370, 25, 30, stroke=3)
    outlined_text(im, ink_centred(text, fnt, 3, 191, 15), text, fnt, AMBER, 3, anchor="la", shadow=2,
                  shadow_alpha=200)
    save_png(clear_frame_edges(im, 384, 32), name, "RGBA")


def make_press_a_key():
    prompt_picture("Press Space to go on", "press-a-key.png")


def make_press_the_switch():
    """The same prompt where the switch is not the space bar alone."""
    prompt_picture("Press the switch to go on", "press-the-switch.png")


def make_title_options():
    im = Image.new("RGBA", (160, 96), (0, 0, 0, 0))
    # Capitals: with no descenders to make room for, the letters can be
    # taller in these 32-pixel rows than any mixed-case word.
    entries = ["PLAY", "OPTIONS", "QUIT"]
    stroke = 2
    size, path = 40, BOLD
    while True:
        fnt = font(size, path)
        boxes = [text_box(t, fnt, stroke) for t in entries]
        top = min(b[1] for b in boxes)
        bottom = max(b[3] for b in boxes)
        if bottom - top <= 31 and max(b[2] - b[0] for b in boxes) <= 154:
            break
        size -= 1
    for k, text in enumerate(entries):
        # Same baseline for all three, the ink centred in the row.
        y = 32 * k + (32 - (bottom - top)) / 2.0 - top
        outlined_text(im, (80, y), text, fnt, WHITE, stroke, anchor="ma")
    save_png(clear_frame_edges(im, 160, 32), "title-options.png", "RGBA")


def make_options_rows():
    im = Image.new("RGBA", (640, 192), (0, 0, 0, 0))
    rows = ["Choose a picture", "Choose a grid size", "Back to the menu"]
    # One size for all three rows, the largest at which each fits in its
    # 64-pixel row with room for the shadow.
    fnt = min((fit_font_box(t, 600, 50, 46, stroke=4) for t in rows), key=lambda f: f.size)
    for k, text in enumerate(rows):
        outlined_text(im, ink_centred(text, fnt, 4, 319, 64 * k + 31), text, fnt, WHITE, 4, anchor="la", shadow=3)
    save_png(clear_frame_edges(im, 640, 64), "options-2.png", "RGBA")


def difficulty_labels(sizes, name):
    """A strip of grid-size labels, one 128 x 64 cell each, in the order of
    sizes. Every strip takes the size of lettering at which "10 x 10" fits,
    so that the labels of all strips look alike side by side."""
    im = Image.new("RGBA", (128 * len(sizes), 64), (0, 0, 0, 0))
    stroke = 3

    def parts(n, fnt):
        pieces = [str(n), "\u00d7", str(n)]
        widths = [text_box(p, fnt, stroke)[2] - text_box(p, fnt, stroke)[0] for p in pieces]
        return pieces, widths

    # The cells are drawn 120 pixels apart on the options screen: every label
    # keeps within the middle 110 pixels of its 128-pixel cell. The sign
    # between the numbers sits closer than a space would put it, so that the
    # numbers can be larger.
    gap = 2
    size = 56
    while size > 12:
        fnt = font(size, CONDENSED_BOLD)
        pieces, widths = parts(10, fnt)
        height = text_box("10", fnt, stroke)[3] - text_box("10", fnt, stroke)[1]
        if sum(widths) + 2 * gap <= 108 and height <= 56:
            break
        size -= 1
    for k, n in enumerate(sizes):
        pieces, widths = parts(n, fnt)
        x = 128 * k + 64 - (sum(widths) + 2 * gap) / 2.0
        for piece, w in zip(pieces, widths):
            l = text_box(piece, fnt, stroke)[0]
            outlined_text(im, (x - l, 32), piece, fnt, AMBER, stroke, anchor="lm")
            x += w + gap
    save_png(clear_frame_edges(im, 128, 64), name, "RGBA")


def make_difficulty_levels():
    difficulty_labels([4, 5, 8, 10], "difficulty-levels.png")


def make_more_difficulty_levels():
    """The grids a carer may offer besides the game's own four (--grids)."""
    difficulty_labels([2, 3, 6], "difficulty-levels-2.png")


# ---------------------------------------------------------------------------
# Arrows and tile frames, one per grid size.
# ---------------------------------------------------------------------------
# Tiles a side, and one tile's width and height: 640 / n by 480 / n.
GRIDS = [(2, 320, 240), (3, 213, 160), (4, 160, 120), (5, 128, 96), (6, 106, 80), (8, 80, 60), (10, 64, 48)]


def eroded(mask, size):
    """The mask shrunk by a square of size pixels, as MinFilter(size) shrinks
    it. One large square is slow in Pillow; squares of at most 119 pixels one
    after another make the same (sizes a and b together make a + b - 1)."""
    while size > 119:
        mask = mask.filter(ImageFilter.MinFilter(119))
        size -= 118
    return mask.filter(ImageFilter.MinFilter(size))


def arrow_picture(side, scale=8):
    """One solid arrow pointing at the top edge: amber with a dark rim."""
    s = side * scale
    pts = [(0.50, 0.05), (0.93, 0.50), (0.68, 0.50), (0.68, 0.95), (0.32, 0.95), (0.32, 0.50), (0.07, 0.50)]
    mask = Image.new("L", (s, s), 0)
    ImageDraw.Draw(mask).polygon([(x * s, y * s) for x, y in pts], fill=255)
    rim = max(2, round(side * 0.045)) * scale
    inner = mask.filter(ImageFilter.MinFilter(2 * rim + 1)) if rim < 60 else eroded(mask, 2 * rim + 1)
    big = Image.new("RGBA", (s, s), INK + (0,))
    big.putalpha(mask)
    fill = Image.new("RGBA", (s, s), AMBER + (0,))
    fill.putalpha(inner)
    big.alpha_composite(fill)
    return premultiplied_downsample(big, scale)


def frame_picture(w, h):
    """Exactly one tile: a light 2-pixel border, transparent inside. The outer
    line is a light grey so that the green or red glow added over it shows; the
    inner line is half-transparent white. A pure white line would stay white
    however much colour is added to it."""
    a = np.zeros((h, w, 4), dtype=np.uint8)
    a[0, :] = a[-1, :] = FRAME_EDGE + (255,)
    a[:, 0] = a[:, -1] = FRAME_EDGE + (255,)
    a[1, 1:-1] = a[-2, 1:-1] = (255, 255, 255, 120)
    a[1:-1, 1] = a[1:-1, -2] = (255, 255, 255, 120)
    return Image.fromarray(a, "RGBA")


def make_arrows_and_frames():
    for n, w, h in GRIDS:
        save_png(arrow_picture(h), f"arrow-{n}x{n}.png", "RGBA")
        save_png(frame_picture(w, h), f"frame-{n}x{n}.png", "RGBA", clear_colour=WHITE)


# ---------------------------------------------------------------------------
# Panels: the quit confirmation and the time taken.
# ---------------------------------------------------------------------------
def make_confirm_quit():
    im = Image.new("RGBA", (512, 64), PANEL + (255,))
    d = ImageDraw.Draw(im)
    d.rectangle([0, 0, 511, 63], outline=PANEL_EDGE + (255,), width=3)
    d.rectangle([3, 3, 508, 60], outline=INK + (255,), width=1)
    text = "Keep holding to quit"
    fnt = fit_font(text, 470, 36, stroke=2)
    outlined_text(im, (256, 32), text, fnt, WHITE, 2)
    # Every pixel opaque, the corners included.
    im.putalpha(255)
    save_png(im, "confirm-quit.png", "RGBA")


def make_time_taken():
    w, h = 341, 129
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    panel = (10, 13, 330, 116)
    shadow = rounded_box((w, h), (panel[0] + 2, panel[1] + 4, panel[2] + 2, panel[3] + 4), 16, INK + (150,))
    im.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(2)))
    im.alpha_composite(rounded_box((w, h), panel, 16, PANEL_EDGE + (255,)))
    im.alpha_composite(rounded_box((w, h), (panel[0] + 3, panel[1] + 3, panel[2] - 3, panel[3] - 3), 13,
                                   PANEL + (255,)))
    # The label's letters fill rows 33 to 49 exactly.
    text = "Time taken"
    fnt = font(22)
    l, t, r, b = text_box(text, fnt)
    size = 22
    while b - t > 17 and size > 10:
        size -= 1
        fnt = font(size)
        l, t, r, b = text_box(text, fnt)
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(layer).text((170.5 - (l + r) / 2, 33 - t), text, font=fnt, fill=AMBER + (255,))
    im.alpha_composite(layer)
    # A dark window behind the time, which the game writes in white 16 x 32
    # letters over rows 64.5 to 96.5, centred on x 170.5.
    im.alpha_composite(rounded_box((w, h), (64, 57, 277, 104), 8, (150, 164, 196, 255)))
    im.alpha_composite(rounded_box((w, h), (66, 59, 275, 102), 7, INK + (255,)))
    save_png(im, "time-taken.png", "RGBA")


def make_congratulations():
    w, h = 640, 174
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    big = fit_font("Well done!", 600, 96, stroke=6)
    outlined_text(im, (320, 52), "Well done!", big, AMBER, 6, shadow=5, shadow_alpha=190)
    small = fit_font("The picture is whole again", 560, 32, stroke=4)
    outlined_text(im, (320, 119), "The picture is whole again", small, WHITE, 4, shadow=3, shadow_alpha=170)
    # Keep clear of the time panel, which starts 152 rows down the banner.
    assert np.asarray(im)[152:, :, 3].max() == 0
    save_png(clear_frame_edges(im, 640, 174), "congratulations.png", "RGBA")


# ---------------------------------------------------------------------------
# Splash screens.
# ---------------------------------------------------------------------------
def splash_ground():
    """The board of the turning background, still and a little darker."""
    a = background_array(size=640, pitch=80, seed=11)[80:560, :, :].astype(np.float64)
    a = a * 0.72
    return Image.fromarray(np.clip(np.rint(a), 1, 255).astype(np.uint8), "RGB").convert("RGBA")


def switch_icon(canvas, cx, cy, r, pressed):
    """A big round switch seen from above, as players know it."""
    s = 4
    size = int(r * 2 + 20)
    big = Image.new("RGBA", (size * s, size * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    c = size / 2
    d.ellipse([(c - r) * s, (c - r + 4) * s, (c + r) * s, (c + r + 4) * s], fill=INK + (255,))
    d.ellipse([(c - r) * s, (c - r) * s, (c + r) * s, (c + r) * s], fill=(230, 232, 240, 255))
    ri = r * 0.74
    off = 3 if pressed else 0
    d.ellipse([(c - ri) * s, (c - ri + off) * s, (c + ri) * s, (c + ri + off) * s],
              fill=(AMBER_DARK if pressed else AMBER) + (255,))
    small = premultiplied_downsample(big, s)
    canvas.alpha_composite(small, (int(cx - size / 2), int(cy - size / 2)))


def make_splash_1():
    im = splash_ground()
    logo = letter_tiles(["SCAN ", "SLIDE"], tile=88, gap=9, width=640, height=220, top=6, slot=(0, 4))
    im.alpha_composite(logo, (0, 10))
    # The prompt is drawn over rows 434 to 466: the lines end well above.
    lines = [(252, "A picture sliding puzzle", AMBER, 42), (302, "played with one switch", WHITE, 36),
             (354, "Slide the tiles back until", WHITE, 30), (390, "the picture is whole.", WHITE, 30)]
    for y, text, colour, size in lines:
        fnt = fit_font(text, 600, size, stroke=3)
        outlined_text(im, (320, y), text, fnt, colour, 3, shadow=3)
    save_png(im.convert("RGB"), "splash-screen.png", "RGB")


def menu_icon(canvas, cx, cy):
    """The three title entries, QUIT lit, with the red bar of the hold that
    quits filling over it."""
    d = ImageDraw.Draw(canvas)
    for i in range(3):
        y = cy - 27 + i * 19
        lit = i == 2
        d.rounded_rectangle((cx - 30, y, cx + 30, y + 14), 4, fill=(AMBER if lit else BLUE) + (255,),
                            outline=INK + (255,), width=2)
    d.rectangle((cx - 28, cy + 13, cx + 6, cy + 23), fill=RED + (255,))


# What each card of a "How to play" splash shows: its icon and its two lines,
# the first in white and the second in amber. One list for each way the
# carer can set the light to move (--scan, by the word the carer gives), in
# words a carer can read aloud. Every line says what the game really does in
# that style.
HOW_TO_PLAY = {
    # The game's own scan: on the title a press takes the lit entry at once,
    # quitting needs a hold on QUIT; in a game a short press slides the tile
    # the arrow shows and a long hold gives up.
    "auto": [
        ("wait", "The light moves on by itself with a tick.", "Press the switch when your choice is lit."),
        ("menu", "Menu: press on PLAY or OPTIONS.", "To quit, hold the switch down on QUIT."),
        ("tap", "In a game, a short press slides", "the tile that the arrow points at."),
        ("hold", "Hold the switch down in a game until", "the red bar is full to give the game up."),
    ],
    # One switch stepping: a short press moves the light on, a pause takes
    # the lit item; a hold still opens QUIT and gives a game up.
    "step": [
        ("wait", "A short press moves the light on.", "Then wait, and the lit choice is taken."),
        ("menu", "Menu: wait on PLAY or OPTIONS.", "To quit, hold the switch down on QUIT."),
        ("tap", "In a game, a short press turns the arrow.", "Wait, and the tile it points at slides."),
        ("hold", "Hold the switch down in a game until", "the red bar is full to give the game up."),
    ],
    # Two switches: the step switch moves the light on, the switch takes the
    # lit item, and a hold of the switch opens QUIT and gives a game up.
    "two-switch": [
        ("two", "One switch moves the light on;", "the other one takes your choice."),
        ("menu", "Menu: take PLAY or OPTIONS.", "To quit, hold the taking switch on QUIT."),
        ("two", "In a game, one switch turns the arrow,", "the other slides the tile it points at."),
        ("hold", "Hold the taking switch down in a game", "until the red bar is full to give it up."),
    ],
    # Held scanning: the light moves while the switch is held, and letting
    # go takes the lit item, on the title and on the board alike.
    "hold": [
        ("wait", "Hold the switch down to move the light.", "Let go when your choice is lit."),
        ("menu", "Menu: let go on PLAY or OPTIONS.", "To quit, let go on QUIT, then hold again."),
        ("tap", "In a game, hold the switch down", "and the arrow turns round the gap."),
        ("let-go", "Let go when the arrow points at", "the tile you want to slide."),
    ],
}


def how_to_play_name(style):
    """The game's own scan keeps the first splash-screen-2.png; each other
    style has its own beside it."""
    return "splash-screen-2.png" if style == "auto" else f"splash-screen-2-{style}.png"


def how_to_play_body_font():
    """The cards' lettering, the size at which the game's own scan's longest
    line fits: every style's picture uses it, so that they all look alike. A
    line that does not fit at it is to be said in fewer words, not squeezed."""
    return min((fit_font(t, 478, 26, stroke=3) for _, a, b in HOW_TO_PLAY["auto"] for t in (a, b)),
               key=lambda f: f.size)


def card_icon(im, kind, icon_x, cy):
    if kind == "wait":
        # Three choices, the middle one lit, and the step to the next.
        d = ImageDraw.Draw(im)
        for i in range(3):
            x = icon_x - 34 + i * 26
            lit = i == 1
            d.rounded_rectangle((x, cy - 18, x + 20, cy + 12), 5,
                                fill=(AMBER if lit else BLUE) + (255,), outline=INK + (255,), width=2)
        d.polygon([(icon_x - 6, cy + 17), (icon_x + 14, cy + 17), (icon_x + 4, cy + 27)], fill=WHITE + (255,))
    elif kind == "menu":
        menu_icon(im, icon_x, cy)
    elif kind == "tap":
        switch_icon(im, icon_x, cy - 2, 28, pressed=True)
    elif kind == "let-go":
        switch_icon(im, icon_x, cy - 2, 28, pressed=False)
    elif kind == "two":
        # The switch that moves the light at rest, the one that takes pressed.
        switch_icon(im, icon_x - 22, cy - 2, 17, pressed=False)
        switch_icon(im, icon_x + 22, cy - 2, 17, pressed=True)
    else:
        switch_icon(im, icon_x, cy - 8, 24, pressed=True)
        d = ImageDraw.Draw(im)
        d.rectangle((icon_x - 40, cy + 22, icon_x + 40, cy + 32), fill=INK + (255,))
        d.rectangle((icon_x - 38, cy + 24, icon_x + 14, cy + 30), fill=RED + (255,))


def how_to_play_picture(style):
    """How the switch is used in one style, screen by screen, on four cards."""
    items = HOW_TO_PLAY[style]
    im = splash_ground()
    fnt = fit_font("How to play", 600, 44, stroke=4)
    outlined_text(im, (320, 34), "How to play", fnt, AMBER, 4, shadow=4)
    top, height, step = 66, 80, 86
    body = how_to_play_body_font()
    for _, first, second in items:
        for line in (first, second):
            l, _, r, _ = text_box(line, body, 3)
            if r - l > 478:
                sys.exit(f"{how_to_play_name(style)}: {line!r} is {r - l} pixels wide at the cards' size, "
                         f"more than 478: say it in fewer words")
    for k, (kind, first, second) in enumerate(items):
        y0 = top + k * step
        cy = y0 + height // 2
        card = rounded_box(im.size, (20, y0, 620, y0 + height), 14, PANEL + (235,))
        im.alpha_composite(card)
        edge = Image.new("RGBA", im.size, (0, 0, 0, 0))
        ImageDraw.Draw(edge).rounded_rectangle((20, y0, 620, y0 + height), 14, outline=BLUE_LIGHT + (255,), width=2)
        im.alpha_composite(edge)
        card_icon(im, kind, 72, cy)
        outlined_text(im, (128, cy - 17), first, body, WHITE, 3, anchor="lm")
        outlined_text(im, (128, cy + 17), second, body, AMBER, 3, anchor="lm")
    # The prompt is drawn over rows 434 to 466: the last card ends at 404.
    note = "For carers: Escape ends a game; on the title, it quits."
    small = fit_font(note, 600, 20, stroke=2)
    outlined_text(im, (320, 419), note, small, WHITE, 2)
    out = np.asarray(im.convert("RGB")).copy()
    # Masking would make pure black transparent: there is none here.
    black = (out == 0).all(axis=2)
    out[black] = (1, 1, 1)
    save_png(Image.fromarray(out, "RGB"), how_to_play_name(style), "RGB")


def make_splash_2():
    """The "How to play" splash of every style."""
    for style in HOW_TO_PLAY:
        how_to_play_picture(style)


# ---------------------------------------------------------------------------
# Sounds.
# ---------------------------------------------------------------------------
def samples_for(seconds):
    return int(round(seconds * RATE))


def write_ogg(path, signal, quality, serial, channels=1, rate=RATE):
    """Encodes float samples (-1..1; frames x channels for stereo) as Ogg
    Vorbis with oggenc. The serial number is fixed so runs repeat exactly."""
    pcm = np.clip(np.rint(np.asarray(signal) * 32767.0), -32767, 32767).astype("<i2")
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(channels)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(pcm.tobytes())
        subprocess.run(["oggenc", "-Q", "--serial", str(serial), "-q", str(quality), "-o", path, wav], check=True)


def decode_ogg(path):
    """Decoded samples of an Ogg Vorbis file as int16 frames x channels."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "out.wav")
        subprocess.run(["oggdec", "-Q", "-o", wav, path], check=True)
        with wave.open(wav, "rb") as w:
            ch = w.getnchannels()
            data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
            return data.reshape(-1, ch), w.getframerate()


def normalise(x, peak):
    return x * (peak / max(1e-9, np.abs(x).max()))


def fade_edges(x, fade_in, fade_out):
    x = x.copy()
    if fade_in:
        n = samples_for(fade_in)
        x[:n] *= np.sin(np.linspace(0, np.pi / 2, n)) ** 2
    if fade_out:
        n = samples_for(fade_out)
        x[-n:] *= np.cos(np.linspace(0, np.pi / 2, n)) ** 2
    return x


def tick_sound():
    """A hollow wooden knock: two inharmonic partials over a soft click. Its
    pitch is plain at any speed, so the lower and higher ticks of the clock
    and the menus stay the same familiar sound."""
    n = samples_for(0.195)
    t = np.arange(n) / RATE
    f = 880.0
    body = (np.sin(2 * np.pi * f * t) * np.exp(-t / 0.045)
            + 0.45 * np.sin(2 * np.pi * f * 2.76 * t) * np.exp(-t / 0.018)
            + 0.18 * np.sin(2 * np.pi * f * 5.40 * t) * np.exp(-t / 0.008))
    rng = np.random.default_rng(20)
    click = rng.standard_normal(n) * np.exp(-t / 0.0015) * 0.35
    x = body + click
    x = fade_edges(x, 0.0008, 0.03)
    return normalise(x, 0.55)


def move_sound():
    """A short soft slide ending in a low wooden stop: lower and duller than
    the tick, so a move never sounds like a step of the scan."""
    n = samples_for(0.109)
    t = np.arange(n) / RATE
    rng = np.random.default_rng(21)
    noise = rng.standard_normal(n)
    # Band-limited noise for the slide, rising and falling over 70 ms.
    spectrum = np.fft.rfft(noise)
    freqs = np.fft.rfftfreq(n, 1 / RATE)
    spectrum *= np.exp(-((np.log(np.maximum(freqs, 1) / 900.0)) ** 2) / 0.5)
    slide = np.fft.irfft(spectrum, n)
    slide = normalise(slide, 1.0) * np.clip(np.sin(np.pi * t / 0.075), 0, None) ** 2 * (t < 0.075) * 0.35
    # The stop: a short low thud with a falling pitch.
    start = 0.055
    tt = np.clip(t - start, 0, None)
    phase = 2 * np.pi * (230.0 * tt - 40.0 * tt * tt / 0.05)
    thud = np.sin(phase) * np.exp(-tt / 0.020) * (t >= start)
    thud += 0.3 * np.sin(2 * phase) * np.exp(-tt / 0.010) * (t >= start)
    x = slide + thud
    x = fade_edges(x, 0.001, 0.012)
    return normalise(x, 0.6)


def soft_tone(freq, n, attack=0.01, decay=0.35, harmonics=(1.0, 0.45, 0.22, 0.10, 0.05), vibrato=0.0):
    t = np.arange(n) / RATE
    ph = 2 * np.pi * freq * t
    if vibrato:
        ph += vibrato * np.sin(2 * np.pi * 5.5 * t) * np.clip(t / 0.15, 0, 1)
    x = sum(a * np.sin((k + 1) * ph) for k, a in enumerate(harmonics))
    env = np.clip(t / attack, 0, 1) * np.exp(-t / decay)
    return x * env


def fanfare_sound():
    """A rising major arpeggio that lands on a full, ringing chord."""
    n = samples_for(1.266)
    x = np.zeros(n)
    notes = [(0.00, 392.00), (0.11, 523.25), (0.22, 659.25), (0.33, 783.99)]
    for start, f in notes:
        i = samples_for(start)
        x[i:] += 0.8 * soft_tone(f, n - i, attack=0.008, decay=0.22, vibrato=0.0)
    chord_at = samples_for(0.46)
    for f in (523.25, 659.25, 783.99, 1046.50):
        x[chord_at:] += 0.55 * soft_tone(f, n - chord_at, attack=0.02, decay=0.9, vibrato=0.004)
    # A little sparkle on the chord.
    for k, f in enumerate((2093.0, 2637.0, 3136.0)):
        i = chord_at + samples_for(0.05 * k)
        x[i:] += 0.12 * soft_tone(f, n - i, attack=0.002, decay=0.12, harmonics=(1.0,))
    x = fade_edges(x, 0.002, 0.30)
    return normalise(x, 0.7)


def circular_add(buf, start, part):
    """Adds part into buf from start on, wrapping round the end, so that a
    sound that rings past the end of a loop carries on at its beginning."""
    n = len(buf)
    start %= n
    while len(part):
        take = min(len(part), n - start)
        buf[start:start + take] += part[:take]
        part = part[take:]
        start = 0


def shuffle_sound():
    """A busy rattle of tiles. Every event is placed on a circle of the sound's
    own length and the bed of noise is built from whole periods, so the end
    runs straight into the beginning when the sound loops."""
    n = samples_for(1.353)
    rng = np.random.default_rng(22)
    x = np.zeros(n)
    # A quiet sliding bed: noise with a period of exactly n samples.
    spectrum = rng.standard_normal(n // 2 + 1) + 1j * rng.standard_normal(n // 2 + 1)
    freqs = np.fft.rfftfreq(n, 1 / RATE)
    spectrum *= np.exp(-((np.log(np.maximum(freqs, 1) / 1200.0)) ** 2) / 0.8)
    spectrum[0] = 0
    bed = np.fft.irfft(spectrum, n)
    # Its loudness swells four times per loop.
    bed *= (0.75 + 0.25 * np.cos(2 * np.pi * 4 * np.arange(n) / n))
    x += normalise(bed, 0.18)
    # Clacks: 27 per loop, 20 a second, a little uneven, at varied pitches.
    count = 27
    for k in range(count):
        start = int((k + rng.uniform(-0.25, 0.25)) * n / count)
        length = samples_for(0.05)
        t = np.arange(length) / RATE
        f = rng.uniform(700, 1500)
        clack = (np.sin(2 * np.pi * f * t) * np.exp(-t / 0.010)
                 + 0.5 * np.sin(2 * np.pi * f * 2.3 * t) * np.exp(-t / 0.005)
                 + 0.4 * rng.standard_normal(length) * np.exp(-t / 0.002))
        clack *= np.clip(t / 0.0005, 0, 1) * rng.uniform(0.45, 1.0)
        circular_add(x, start, clack)
    return normalise(x, 0.5)


def loop_seam(signal):
    """How much larger the step from the last sample to the first is than the
    largest step inside the sound (below 1 means the loop is seamless)."""
    s = signal.astype(np.float64)
    inner = np.abs(np.diff(s, axis=0)).max()
    return float(np.abs(s[0] - s[-1]).max() / max(1.0, inner))


# ---------------------------------------------------------------------------
# Music: a calm loop of soft chords and a plucked arpeggio.
# ---------------------------------------------------------------------------
def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12.0)


def pluck(freq, n, decay):
    t = np.arange(n) / RATE
    ph = 2 * np.pi * freq * t
    x = np.sin(ph) + 0.30 * np.sin(2 * ph) * np.exp(-t / (decay * 0.4)) + 0.08 * np.sin(3 * ph) * np.exp(-t / (decay * 0.2))
    return x * np.clip(t / 0.004, 0, 1) * np.exp(-t / decay)


def pad(freqs, n, rng):
    t = np.arange(n) / RATE
    x = np.zeros(n)
    for f in freqs:
        for detune in (-0.12, 0.0, 0.12):
            ph0 = rng.uniform(0, 2 * np.pi)
            fr = f * 2 ** (detune / 12.0)
            x += np.sin(2 * np.pi * fr * t + ph0) + 0.2 * np.sin(4 * np.pi * fr * t + ph0)
    attack = samples_for(0.6)
    env = np.ones(n)
    env[:attack] = np.sin(np.linspace(0, np.pi / 2, attack)) ** 2
    release = samples_for(1.2)
    env[-release:] *= np.cos(np.linspace(0, np.pi / 2, release)) ** 2
    return x * env / (3 * len(freqs))


def music_signal():
    rng = np.random.default_rng(30)
    beat = 36750  # 72 beats a minute, a whole number of samples
    bar = 4 * beat
    # Eight bars of chords in F major, played three times: 80 seconds.
    chords = [
        [53, 57, 60, 64],  # Fmaj7
        [50, 53, 57, 60],  # Dm7
        [46, 50, 53, 57],  # Bbmaj7
        [48, 52, 55, 58],  # C7
        [53, 57, 60, 64],  # Fmaj7
        [45, 48, 52, 55],  # Am7
        [46, 50, 53, 57],  # Bbmaj7
        [48, 53, 55, 60],  # Csus4
    ]
    passes = 3
    n = bar * len(chords) * passes
    left = np.zeros(n)
    right = np.zeros(n)
    eighth = beat // 2
    arp_orders = [[0, 1, 2, 3, 2, 1, 2, 3], [0, 2, 1, 3, 2, 3, 1, 2], [0, 1, 2, 3, 4, 3, 2, 1]]
    scale = [65, 67, 69, 72, 74, 77, 79, 81]  # F major pentatonic-ish, for the tune
    for p in range(passes):
        order = arp_orders[p]
        for b, chord in enumerate(chords):
            start = (p * len(chords) + b) * bar
            # Pad, slightly wider than one bar so that chords melt into each other.
            voiced = [midi(m) for m in chord]
            pd = pad(voiced, bar + samples_for(1.2), rng) * 0.30
            circular_add(left, start, pd)
            circular_add(right, start, pd)
            # Bass on beats one and three.
            for beat_i in (0, 2):
                bs = pluck(midi(chord[0] - 12), samples_for(1.6), 0.55) * 0.32
                circular_add(left, start + beat_i * beat, bs)
                circular_add(right, start + beat_i * beat, bs)
            # Arpeggio of eighth notes an octave up, panned a little by note.
            tones = [m + 12 for m in chord] + [chord[0] + 24]
            for e in range(8):
                m = tones[order[e] % len(tones)]
                pl = pluck(midi(m), samples_for(1.1), 0.32) * (0.16 if e % 2 == 0 else 0.12)
                pan = 0.5 + 0.25 * np.sin(2 * np.pi * (m % 12) / 12.0)
                circular_add(left, start + e * eighth, pl * (1 - pan) * 2 * 0.7)
                circular_add(right, start + e * eighth, pl * pan * 2 * 0.7)
            # A simple tune in the second and third passes.
            if p >= 1:
                chord_pcs = {m % 12 for m in chord}
                fits = [m for m in scale if m % 12 in chord_pcs] or scale
                for q in (0, 2) if p == 1 else (0, 1, 2, 3):
                    if rng.uniform() < 0.25:
                        continue
                    m = fits[int(rng.integers(len(fits)))]
                    tn = soft_tone(midi(m), samples_for(1.8), attack=0.03, decay=0.6,
                                   harmonics=(1.0, 0.12, 0.04)) * 0.16
                    circular_add(left, start + q * beat, tn * 0.9)
                    circular_add(right, start + q * beat, tn * 1.1)
    # A gentle room: circular convolution with a decaying noise tail keeps
    # the loop seamless.
    ir_len = samples_for(1.6)
    t = np.arange(ir_len) / RATE
    for ch, sig in enumerate((left, right)):
        ir = rng.standard_normal(ir_len) * np.exp(-t / 0.35)
        ir[0] = 0
        ir = ir / np.sqrt((ir ** 2).sum()) * 0.35
        ir_full = np.zeros(n)
        ir_full[:ir_len] = ir
        wet = np.fft.irfft(np.fft.rfft(sig) * np.fft.rfft(ir_full), n)
        sig += wet
    # Soften the top end a little (also circular).
    freqs = np.fft.rfftfreq(n, 1 / RATE)
    lowpass = 1.0 / np.sqrt(1.0 + (freqs / 6000.0) ** 4)
    left = np.fft.irfft(np.fft.rfft(left) * lowpass, n)
    right = np.fft.irfft(np.fft.rfft(right) * lowpass, n)
    stereo = np.stack([left, right], axis=1)
    return normalise(stereo, 0.45)


def loud_level(signal):
    """How loud a sound's loud passages are, in dB below full scale: the 95th
    percentile of the RMS of 50 ms windows taken every 10 ms, both channels
    together (a mono sound counts as the same on both). The asset tests
    measure every sound the same way."""
    x = np.asarray(signal, dtype=np.float64)
    if x.ndim == 1:
        x = x[:, None]
    power = (x ** 2).mean(axis=1)
    sums = np.concatenate([[0.0], np.cumsum(power)])
    window, hop = samples_for(0.05), samples_for(0.01)
    starts = np.arange(0, max(1, len(power) - window + 1), hop)
    ends = np.minimum(starts + window, len(power))
    rms = np.sqrt((sums[ends] - sums[starts]) / (ends - starts))
    return 20 * np.log10(max(1e-12, np.percentile(rms, 95)))


# The tick is the only sound of a scan step: the music stays this far below it
# (the asset tests hold it to at least 6 dB after encoding).
MUSIC_BELOW_TICK_DB = 8.0


def make_sounds():
    write_ogg(os.path.join(ASSETS, "tick.ogg"), tick_sound(), 4, 2001)
    write_ogg(os.path.join(ASSETS, "fanfare.ogg"), fanfare_sound(), 4, 2002)
    write_ogg(os.path.join(ASSETS, "move.ogg"), move_sound(), 4, 2003)
    write_ogg(os.path.join(ASSETS, "shuffle.ogg"), shuffle_sound(), 4, 2004)


# ---------------------------------------------------------------------------
# The spoken items (--speak): each lit item in a few words, recorded with
# espeak-ng. The texts are one table per language, keyed by the clip's name;
# another language is another table.
# ---------------------------------------------------------------------------
NUMBER_WORDS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
                "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
                "eighteen", "nineteen"]
TENS_WORDS = {20: "twenty", 30: "thirty", 40: "forty", 50: "fifty", 60: "sixty", 70: "seventy",
              80: "eighty", 90: "ninety"}

VOICES_ENGLISH = {
    "voice": "en-gb",
    "texts": dict(
        [("play", "Play"), ("options", "Options"), ("quit", "Quit"),
         ("picture-row", "Choose a picture"), ("grid-row", "Choose a grid size"), ("back", "Back to the menu"),
         ("grid-4", "4 by 4"), ("grid-5", "5 by 5"), ("grid-8", "8 by 8"), ("grid-10", "10 by 10"),
         ("left", "left"), ("up", "up"), ("right", "right"), ("down", "down"),
         ("solved", "Solved!"), ("hour", "hour"), ("hours", "hours"), ("minute", "minute"),
         ("minutes", "minutes"), ("second", "second"), ("seconds", "seconds")]
        + [(f"picture-{k}", f"Picture {NUMBER_WORDS[k] if k < 20 else k}") for k in range(1, 11)]
        + [(f"number-{k}", NUMBER_WORDS[k]) for k in range(20)]
        + [(f"number-{k}", word) for k, word in TENS_WORDS.items()]),
    # Clips made after the first set, in the order they came: each takes the
    # next serial number after the first set's, so that adding one leaves
    # every clip before it byte for byte as it was.
    "added": [("someone-else", "Someone else"), ("grid-2", "2 by 2"), ("grid-3", "3 by 3"), ("grid-6", "6 by 6"),
              # The "How to play" splash of each scanning style, said as it
              # waits: one breath each, as short as an item's name.
              ("how-to-play-auto", "Press when your choice is lit."),
              ("how-to-play-step", "Press to move, wait to pick."),
              ("how-to-play-two-switch", "One moves, the other picks."),
              ("how-to-play-hold", "Hold to move, let go.")],
}

# Quiet edges off, so that a clip cut short or ending never clicks.
VOICE_RATE = 22050
VOICE_QUALITY = 2
VOICE_ABOVE_TICK_DB = 2.0


def voice_clip(text, voice):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "voice.wav")
        subprocess.run(["espeak-ng", "-v", voice, "-s", "150", "-w", wav, text], check=True)
        with wave.open(wav, "rb") as w:
            rate = w.getframerate()
            x = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(float) / 32767.0
    if rate != VOICE_RATE:
        sys.exit(f"espeak-ng wrote {rate} Hz, not {VOICE_RATE}")
    # Trim the silence round the words: the voice starts with the light.
    loud = np.nonzero(np.abs(x) > 0.01)[0]
    x = x[max(0, loud[0] - 100):loud[-1] + 400] if len(loud) else x
    return x


def make_voices(table=VOICES_ENGLISH):
    """Every clip as loud as the tick (the loudest 5 % of 50 ms windows), so
    that the voice is heard over the music as the tick is."""
    # A little above the tick: encoding and the game's resampling to 44100 Hz
    # take up to about a decibel and a half off a short word.
    target = loud_level(tick_sound()) + VOICE_ABOVE_TICK_DB
    clips = sorted(table["texts"].items()) + table.get("added", [])
    for serial, (name, text) in enumerate(clips):
        x = voice_clip(text, table["voice"])
        # Measured at the game's rate, as the tick is.
        x = x * 10 ** ((target - loud_level(np.repeat(x, RATE // VOICE_RATE))) / 20)
        if np.abs(x).max() > 0.99:
            sys.exit(f"voice-{name}: would clip at the tick's loudness")
        write_ogg(os.path.join(ASSETS, f"voice-{name}.ogg"), x, VOICE_QUALITY, 3000 + serial, rate=VOICE_RATE)


def make_music():
    os.makedirs(MUSIC, exist_ok=True)
    music = music_signal()
    target = loud_level(tick_sound()) - MUSIC_BELOW_TICK_DB
    music = music * 10 ** ((target - loud_level(music)) / 20)
    write_ogg(os.path.join(MUSIC, "music.ogg"), music, 0, 2005, channels=2)


# ---------------------------------------------------------------------------
# The ten puzzle pictures: their own module, since they come from other
# people's photographs rather than being drawn here.
# ---------------------------------------------------------------------------
def make_pictures():
    stock_photos.make_photos(IMAGES)


# ---------------------------------------------------------------------------
GROUPS = {
    "pictures": [make_background, make_title, make_press_a_key, make_press_the_switch, make_title_options, make_options_rows,
                 make_difficulty_levels, make_more_difficulty_levels, make_arrows_and_frames, make_confirm_quit, make_time_taken,
                 make_congratulations, make_splash_1, make_splash_2],
    "sounds": [make_sounds],
    "voices": [make_voices],
    "photos": [make_pictures],
    "music": [make_music],
    "icon": [make_icon.make_icon],
}


def report():
    for name in ["tick.ogg", "fanfare.ogg", "move.ogg", "shuffle.ogg"]:
        pcm, rate = decode_ogg(os.path.join(ASSETS, name))
        print(f"{name:12s} {pcm.shape[1]} ch {rate} Hz {pcm.shape[0] / rate:.4f} s "
              f"{os.path.getsize(os.path.join(ASSETS, name))} bytes")
    pcm, _ = decode_ogg(os.path.join(ASSETS, "shuffle.ogg"))
    print(f"shuffle.ogg loop seam: {loop_seam(pcm):.3f} of the largest inner step "
          f"(first {pcm[0, 0]}, last {pcm[-1, 0]})")
    music = os.path.join(MUSIC, "music.ogg")
    if os.path.exists(music):
        pcm, rate = decode_ogg(music)
        print(f"music.ogg    {pcm.shape[1]} ch {rate} Hz {pcm.shape[0] / rate:.2f} s "
              f"{os.path.getsize(music)} bytes, loop seam {loop_seam(pcm):.3f}")
    levels = {}
    for path in [os.path.join(ASSETS, n) for n in ["tick.ogg", "fanfare.ogg", "move.ogg", "shuffle.ogg"]] + [music]:
        if os.path.exists(path):
            pcm, _ = decode_ogg(path)
            levels[os.path.basename(path)] = loud_level(pcm / 32767.0)
    print("loud level (95th percentile of 50 ms RMS): " +
          ", ".join(f"{name} {db:.2f} dBFS" for name, db in levels.items()))
    if "music.ogg" in levels:
        print(f"tick above the music: {levels['tick.ogg'] - levels['music.ogg']:.2f} dB")


def main(argv):
    wanted = argv[1:] or list(GROUPS)
    os.makedirs(ASSETS, exist_ok=True)
    for group in wanted:
        if group not in GROUPS:
            sys.exit(f"unknown group {group!r}; choose from {', '.join(GROUPS)}")
        for step in GROUPS[group]:
            step()
    if "sounds" in wanted or "music" in wanted:
        report()


if __name__ == "__main__":
    main(sys.argv)
