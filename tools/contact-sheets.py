#!/usr/bin/env python3
"""Draws every screen of ScanSlide from the files in assets/ and images/, at
the positions, scales, rotations, tints and opacities the game uses, into PNG
pictures under shots/ for looking at by eye.

    python3 tools/contact-sheets.py [output folder, default shots/]

The drawing follows the game's own rules: images are centred on their drawing
position, scaled and turned about it, tinted by the draw colour, drawn at the
draw opacity (truncated to 8 bits) with alpha blending or adding; RGB pictures
loaded with masking lose their pure-black pixels; filtered images are sampled
bilinearly, unfiltered ones (thumbnails, tiles, text) nearest-neighbour. The
8 x 16 text uses the game's own glyphs, read from src/media/display/font_glyphs.inc.

Needs python3-pil and python3-numpy.
"""

import os
import sys

import numpy as np
from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
IMAGES = os.path.join(ROOT, "images")
GAME_FONT = os.path.join(ROOT, "src", "media", "display", "font_glyphs.inc")

W, H = 640, 480


def load(name, masked=True):
    """An asset as a float RGBA array. RGB pictures are masked: pure black
    becomes transparent."""
    im = Image.open(name if os.path.isabs(name) else os.path.join(ASSETS, name))
    if im.mode == "RGBA":
        return np.asarray(im, dtype=np.float64)
    rgb = np.asarray(im.convert("RGB"), dtype=np.float64)
    alpha = np.full(rgb.shape[:2] + (1,), 255.0)
    if masked:
        alpha[(rgb == 0).all(axis=2)] = 0
    return np.concatenate([rgb, alpha], axis=2)


def frames(array, cell_w, cell_h, count):
    """Cuts a strip into cells row by row from the top-left."""
    per_row = array.shape[1] // cell_w
    return [array[(k // per_row) * cell_h:(k // per_row + 1) * cell_h,
                  (k % per_row) * cell_w:(k % per_row + 1) * cell_w] for k in range(count)]


class Screen:
    def __init__(self):
        self.px = np.zeros((H, W, 3))
        self.colour = (255, 255, 255)
        self.alpha = 1.0
        self.scale = (1.0, 1.0)
        self.rotation = 0.0
        self.blend = 3

    def opacity(self):
        return int(max(0.0, min(1.0, self.alpha)) * 255) / 255.0

    def image(self, src, x, y, filtered=True, handle="centre"):
        h, w = src.shape[:2]
        hx, hy = (w / 2.0, h / 2.0) if handle == "centre" else (0.0, 0.0)
        sx, sy = self.scale
        a = np.radians(self.rotation)
        ca, sa = np.cos(a), np.sin(a)
        # Corners on screen, for the area to visit.
        corners = []
        for u, v in ((0, 0), (w, 0), (0, h), (w, h)):
            dx, dy = (u - hx) * sx, (v - hy) * sy
            corners.append((x + dx * ca - dy * sa, y + dx * sa + dy * ca))
        xs = [c[0] for c in corners]
        ys = [c[1] for c in corners]
        x0, x1 = max(0, int(np.floor(min(xs)))), min(W, int(np.ceil(max(xs))) + 1)
        y0, y1 = max(0, int(np.floor(min(ys)))), min(H, int(np.ceil(max(ys))) + 1)
        if x0 >= x1 or y0 >= y1:
            return
        gy, gx = np.mgrid[y0:y1, x0:x1].astype(np.float64) + 0.5
        dx, dy = gx - x, gy - y
        # Back from the screen into the picture: undo the turn, then the scale.
        u = (dx * ca + dy * sa) / sx + hx
        v = (-dx * sa + dy * ca) / sy + hy
        inside = (u >= 0) & (u < w) & (v >= 0) & (v < h)
        if filtered:
            fu, fv = u - 0.5, v - 0.5
            iu, iv = np.floor(fu).astype(int), np.floor(fv).astype(int)
            tu, tv = (fu - iu)[..., None], (fv - iv)[..., None]

            def at(ix, iy):
                return src[np.clip(iy, 0, h - 1), np.clip(ix, 0, w - 1)]

            texel = ((at(iu, iv) * (1 - tu) + at(iu + 1, iv) * tu) * (1 - tv)
                     + (at(iu, iv + 1) * (1 - tu) + at(iu + 1, iv + 1) * tu) * tv)
        else:
            texel = src[np.clip(np.floor(v).astype(int), 0, h - 1), np.clip(np.floor(u).astype(int), 0, w - 1)]
        rgb = texel[..., :3] * (np.array(self.colour) / 255.0)
        op = (texel[..., 3] / 255.0 * self.opacity() * inside)[..., None]
        dst = self.px[y0:y1, x0:x1]
        if self.blend == 4:
            self.px[y0:y1, x0:x1] = np.minimum(255.0, dst + rgb * op)
        else:
            self.px[y0:y1, x0:x1] = rgb * op + dst * (1 - op)

    def rect(self, x, y, w, h):
        xa, ya = max(0, int(round(x))), max(0, int(round(y)))
        xb, yb = min(W, int(round(x + w))), min(H, int(round(y + h)))
        if xa >= xb or ya >= yb:
            return
        op = self.opacity()
        self.px[ya:yb, xa:xb] = np.array(self.colour) * op + self.px[ya:yb, xa:xb] * (1 - op)

    def text(self, text, x, y):
        glyphs = console_text(text)
        if glyphs is not None:
            self.image(glyphs, x, y, filtered=False, handle="topleft")

    def save(self, path):
        Image.fromarray(np.clip(np.rint(self.px), 0, 255).astype(np.uint8), "RGB").save(path)


_font = None


def console_text(text):
    """The text in the game's 8 x 16 font, white on transparent."""
    global _font
    if _font is None:
        rows = []
        with open(GAME_FONT, encoding="utf-8") as f:
            for line in f:
                line = line.split("//")[0]
                if line.strip().startswith("{0x"):
                    rows.append([int(v, 16) for v in line.strip().strip("{},").split(",")])
        assert len(rows) == 96 and all(len(r) == 16 for r in rows), "96 glyphs of 16 rows expected"
        _font = rows
    chars = [c for c in text if 32 <= ord(c) <= 127]
    if not chars:
        return None
    out = np.zeros((16, 8 * len(chars), 4))
    for i, c in enumerate(chars):
        glyph = _font[ord(c) - 32]
        for r in range(16):
            for b in range(8):
                if glyph[r] & (0x80 >> b):
                    out[r, i * 8 + b] = (255, 255, 255, 255)
    return out


def thumbnail(path):
    im = Image.open(path).convert("RGB").resize((160, 120), Image.BILINEAR)
    return np.concatenate([np.asarray(im, dtype=np.float64), np.full((120, 160, 1), 255.0)], axis=2)


def picture(path):
    return load(path, masked=True)


class Media:
    def __init__(self):
        self.splash = load("splash-screen.png")
        self.splash2 = load("splash-screen-2.png")
        self.press = load("press-a-key.png")
        self.arrows = [load(f"arrow-{n}x{n}.png") for n in (4, 5, 8, 10)]
        self.frames = [load(f"frame-{n}x{n}.png") for n in (4, 5, 8, 10)]
        self.levels = frames(load("difficulty-levels.png"), 128, 64, 4)
        self.title = load("title.png")
        self.background = load("background.png")
        self.quit = load("confirm-quit.png")
        self.congratulations = load("congratulations.png")
        self.time = load("time-taken.png")
        self.entries = frames(load("title-options.png"), 160, 32, 3)
        self.rows = frames(load("options-2.png"), 640, 64, 3)
        self.pictures = [os.path.join(IMAGES, f"{i:02d}.jpg") for i in range(1, 11)]
        self.thumbs = [thumbnail(p) for p in self.pictures]


def splash(m, which):
    s = Screen()
    s.image(m.splash if which == 1 else m.splash2, 320, 240)
    s.image(m.press, 320, 450)
    return s


def title_screen(m, rotation, choice, picture_index, difficulty, quit_bar=None):
    s = Screen()
    background_alpha = 0.5 if quit_bar is not None else 1.0
    s.alpha = background_alpha
    s.rotation, s.scale = rotation, (2, 2)
    s.image(m.background, 320, 240)
    s.rotation, s.scale = 0, (1, 1)
    s.image(m.title, 240, 140)
    for k in range(3):
        s.alpha = 1.0 if k == choice else 0.4
        s.image(m.entries[k], 170, 320 + 40 * k)
    s.alpha = 1.0
    s.scale = (1.5, 1.5)
    s.image(m.thumbs[picture_index], 460, 290, filtered=False)
    s.image(m.frames[0], 460, 290)
    s.scale = (1, 1)
    s.image(m.levels[difficulty], 460, 400)
    if quit_bar is not None:
        quit_panel(s, m, quit_bar)
    return s


def quit_panel(s, m, width):
    s.alpha, s.colour = 1.0, (255, 255, 255)
    s.image(m.quit, 320, 240)
    s.alpha, s.colour = 0.5, (255, 0, 0)
    s.rect(64, 208, width, 64)
    s.alpha, s.colour = 1.0, (255, 255, 255)


def options_screen(m, rotation, choice, picture_index, difficulty):
    s = Screen()
    s.colour = (0, 255, 128)
    s.rotation, s.scale = 360 - rotation, (2, 2)
    s.image(m.background, 320, 240)
    s.rotation, s.scale, s.colour = 0, (1, 1), (255, 255, 255)
    for r, y in enumerate((40, 310, 430)):
        s.alpha = 1.0 if r == choice else 0.4
        s.image(m.rows[r], 320, y)
    s.scale = (0.7, 0.7)
    for k in range(10):
        s.alpha = 1.0 if k == picture_index else 0.5
        x = 80 + 120 * (k % 5)
        y = 120 if k < 5 else 210
        s.image(m.thumbs[k], x, y, filtered=False)
        s.image(m.frames[0], x, y)
    s.scale = (1, 1)
    for k in range(4):
        s.alpha = 1.0 if k == difficulty else 0.3
        s.image(m.levels[k], 135 + 120 * k, 365)
    s.alpha = 1.0
    return s


def board_screen(m, difficulty, picture_index, seed, direction, quit_bar=None):
    n = (4, 5, 8, 10)[difficulty]
    tw, th = 640 // n, 480 // n
    pic = load(m.pictures[picture_index], masked=False)
    rng = np.random.default_rng(seed)
    board = np.arange(n * n).reshape(n, n)  # [row, column]
    # A half-solved look: the top rows home, the rest scrambled, gap in the
    # lower right quarter.
    home_rows = n // 2
    rest = board[home_rows:].flatten()
    rng.shuffle(rest)
    board[home_rows:] = rest.reshape(n - home_rows, n)
    gr, gc = map(int, np.argwhere(board == n * n - 1)[0])
    s = Screen()
    for r in range(n):
        for c in range(n):
            t = int(board[r, c])
            x0, y0 = c * tw, r * th
            cx, cy = x0 + tw // 2, y0 + th // 2
            if t == n * n - 1:
                s.colour = (0, 0, 0)
                s.rect(x0, y0, tw, th)
                s.colour = (255, 255, 255)
                continue
            tile = pic[(t // n) * th:(t // n + 1) * th, (t % n) * tw:(t % n + 1) * tw]
            s.image(tile, x0, y0, filtered=False, handle="topleft")
            s.image(m.frames[difficulty], cx, cy)
            label = str(t + 1)
            s.alpha, s.colour, s.scale = 0.5, (0, 0, 0), (2, 2)
            s.text(label, cx + 2 - 8 * len(label), cy - 12)
            s.scale, s.alpha = (1, 1), 1.0
            home = t == r * n + c
            s.colour = (0, 255, 0) if home else (255, 0, 0)
            s.scale = (2, 2)
            s.text(label, cx - 8 * len(label), cy - 14)
            s.blend, s.scale = 4, (1, 1)
            s.image(m.frames[difficulty], cx, cy)
            s.image(m.frames[difficulty], cx, cy)
            s.colour, s.blend = (255, 255, 255), 3
    if quit_bar is None:
        # The arrow on the gap's edge towards the tile that would move.
        gx, gy = gc * tw + tw // 2, gr * th + th // 2
        place = {0: (90, gx - tw // 2, gy), 1: (180, gx, gy - th // 2),
                 2: (-90, gx + tw // 2, gy), 3: (0, gx, gy + th // 2)}
        rot, ax, ay = place[direction]
        s.alpha, s.scale, s.rotation = 0.5, (0.5, 0.5), rot
        s.image(m.arrows[difficulty], ax, ay)
        s.alpha, s.scale, s.rotation = 1.0, (1, 1), 0
    else:
        quit_panel(s, m, quit_bar)
    return s


def completion_screen(m, picture_index, time_text="00h 01m 23s", prompt=True):
    s = Screen()
    s.image(load(m.pictures[picture_index]), 320, 240)
    if prompt:
        s.image(m.press, 320, 450)
    s.image(m.congratulations, 320, 150)
    s.image(m.time, 320, 280)
    s.scale = (2, 2)
    s.text(time_text, 320 - 8 * len(time_text), 280)
    s.scale = (1, 1)
    return s


def sheet(path, shots, columns=2, label_gap=6, scale=1.0):
    """Puts several 640 x 480 screens side by side in one picture, each
    shrunk by scale (area averaging) when many share a sheet."""
    w, h = int(W * scale), int(H * scale)
    rows = (len(shots) + columns - 1) // columns
    out = Image.new("RGB", (columns * w + (columns - 1) * label_gap, rows * h + (rows - 1) * label_gap),
                    (90, 90, 90))
    for i, s in enumerate(shots):
        im = Image.fromarray(np.clip(np.rint(s.px), 0, 255).astype(np.uint8), "RGB")
        if scale != 1.0:
            im = im.resize((w, h), Image.BOX)
        out.paste(im, ((i % columns) * (w + label_gap), (i // columns) * (h + label_gap)))
    out.save(path)


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(ROOT, "shots")
    os.makedirs(out, exist_ok=True)
    m = Media()
    shots = {
        "splash-1": splash(m, 1),
        "splash-2": splash(m, 2),
        "title-play": title_screen(m, 0, 0, 0, 0),
        "title-options": title_screen(m, 37, 1, 3, 2),
        "title-quit": title_screen(m, 200, 2, 7, 3),
        "title-confirm-quit": title_screen(m, 300, 2, 5, 1, quit_bar=260),
        "options-pictures": options_screen(m, 20, 0, 4, 0),
        "options-grid": options_screen(m, 130, 1, 9, 3),
        "options-back": options_screen(m, 250, 2, 1, 1),
        "board-4x4": board_screen(m, 0, 0, 1, 0),
        "board-5x5": board_screen(m, 1, 3, 2, 1),
        "board-8x8": board_screen(m, 2, 1, 3, 2),
        "board-10x10": board_screen(m, 3, 4, 4, 3),
        "board-quit": board_screen(m, 0, 6, 5, 0, quit_bar=300),
        "complete-astronaut": completion_screen(m, 0),
        "complete-long-time": completion_screen(m, 7, "100h 00m 00s"),
        "complete-no-prompt": completion_screen(m, 9, prompt=False),
        "complete-coffee": completion_screen(m, 1),
    }
    for name, s in shots.items():
        s.save(os.path.join(out, name + ".png"))
    sheet(os.path.join(out, "sheet-splash.png"), [shots["splash-1"], shots["splash-2"]])
    sheet(os.path.join(out, "sheet-title.png"),
          [shots[k] for k in ("title-play", "title-options", "title-quit", "title-confirm-quit")])
    sheet(os.path.join(out, "sheet-options.png"),
          [shots[k] for k in ("options-pictures", "options-grid", "options-back")] + [options_screen(m, 90, 0, 0, 2)])
    sheet(os.path.join(out, "sheet-board.png"),
          [shots[k] for k in ("board-4x4", "board-5x5", "board-8x8", "board-10x10")])
    sheet(os.path.join(out, "sheet-complete.png"),
          [shots[k] for k in ("complete-astronaut", "complete-long-time", "complete-no-prompt", "board-quit")])
    # Every picture as a half-solved board at the coarsest and the finest
    # grid: each must read as its picture at 4 x 4 and keep every tile
    # telling at 10 x 10.
    for difficulty, n in ((0, 4), (3, 10)):
        sheet(os.path.join(out, f"sheet-boards-{n}x{n}.png"),
              [board_screen(m, difficulty, k, 10 + k, k % 4) for k in range(10)], columns=2, scale=0.75)
    # The ten pictures as thumbnails, the way the options screen shows them.
    grid = Image.new("RGB", (5 * 320, 2 * 240))
    for k, p in enumerate(m.pictures):
        grid.paste(Image.open(p).convert("RGB").resize((320, 240), Image.LANCZOS), ((k % 5) * 320, (k // 5) * 240))
    grid.save(os.path.join(out, "sheet-pictures.png"))
    print("wrote", len(shots), "screens and 8 sheets to", out)


if __name__ == "__main__":
    main(sys.argv)
