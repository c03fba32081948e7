"""The desktop icon of ScanSlide, in the look of its logo: amber tiles on the
deep blue board, one place empty with the arrow that says a tile slides in.

Called by tools/make-assets.py (group "icon"); writes a scalable SVG and PNGs
at the sizes desktops ask for into data/icons/hicolor/. The SVG and the PNGs
are drawn from one list of shapes, so they agree; the small sizes leave out
the shading, which would only blur at a few pixels a tile.
"""

import os

import numpy as np
from PIL import Image, ImageDraw

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ICONS = os.path.join(ROOT, "data", "icons", "hicolor")
SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
UNITS = 256  # the shapes are laid out on a 256 x 256 grid

# The game's palette (as in tools/make-assets.py).
INK = (10, 18, 42)
NAVY_DEEP = (18, 32, 68)
NAVY = (26, 46, 94)
BLUE_LIGHT = (58, 98, 170)
AMBER = (255, 198, 40)
AMBER_DARK = (214, 134, 10)
AMBER_LIGHT = (255, 226, 120)


def shapes(small):
    """The icon as ("rect", box, radius, colour, alpha, outline, width) and
    ("poly", points, colour, alpha), painted in order. Small icons get wider
    gaps and no shading, so that the four places stay apart at 16 pixels."""
    out = []
    inset, ground_r = (0, 40) if small else (8, 36)
    out.append(("rect", (inset, inset, UNITS - inset, UNITS - inset), ground_r, NAVY, 1.0,
                INK, 0 if small else 6))
    margin, gap = (28, 28) if small else (24, 12)
    depth = 0 if small else 8
    tile = (UNITS - 2 * margin - gap - depth) / 2
    top = margin - (0 if small else 4)
    radius = tile * 0.16
    places = [(margin + c * (tile + gap), top + r * (tile + gap)) for r in range(2) for c in range(2)]
    for k, (x0, y0) in enumerate(places):
        box = (x0, y0, x0 + tile, y0 + tile)
        if k == 3:
            # The empty place: a dark hollow with an amber rim and the arrow.
            out.append(("rect", box, radius, INK, 0.67 if not small else 0.85, AMBER, 10 if small else 4))
            cx, cy, w = x0 + tile * 0.5, y0 + tile * 0.5, tile * (0.26 if small else 0.30)
            out.append(("poly", [(cx - w, cy - w * 0.75), (cx + w * 0.55, cy), (cx - w, cy + w * 0.75)],
                        AMBER, 0.9))
            continue
        if not small:
            out.append(("rect", (x0 + 3, y0 + 7, x0 + tile + 3, y0 + tile + depth + 7), radius, INK, 0.45,
                        None, 0))
            out.append(("rect", (x0, y0, x0 + tile, y0 + tile + depth), radius, AMBER_DARK, 1.0, None, 0))
        out.append(("rect", box, radius, AMBER, 1.0, None, 0))
        if not small:
            # A soft highlight along the top, as on the logo's tiles.
            out.append(("rect", (x0 + 8, y0 + 5, x0 + tile - 8, y0 + tile * 0.22), radius * 0.7, AMBER_LIGHT, 1.0,
                        None, 0))
            out.append(("rect", (x0 + 8, y0 + tile * 0.13, x0 + tile - 8, y0 + tile * 0.30), radius * 0.5, AMBER,
                        1.0, None, 0))
    return out


def hex_colour(c):
    return "#%02x%02x%02x" % c


def svg_text():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<svg xmlns="http://www.w3.org/2000/svg" width="{UNITS}" height="{UNITS}" '
             f'viewBox="0 0 {UNITS} {UNITS}">',
             '  <title>ScanSlide</title>']
    for s in shapes(small=False):
        if s[0] == "rect":
            _, (x0, y0, x1, y1), r, colour, alpha, outline, width = s
            attrs = (f'x="{x0:g}" y="{y0:g}" width="{x1 - x0:g}" height="{y1 - y0:g}" rx="{r:g}" '
                     f'fill="{hex_colour(colour)}"')
            if alpha < 1:
                attrs += f' fill-opacity="{alpha:g}"'
            if outline and width:
                # PIL draws an outline inside the box: so does this, half a
                # stroke in from the edge.
                h = width / 2
                lines.append(f'  <rect {attrs}/>')
                attrs = (f'x="{x0 + h:g}" y="{y0 + h:g}" width="{x1 - x0 - width:g}" height="{y1 - y0 - width:g}" '
                         f'rx="{max(r - h, 0):g}" fill="none" stroke="{hex_colour(outline)}" stroke-width="{width:g}"')
            lines.append(f'  <rect {attrs}/>')
        else:
            _, points, colour, alpha = s
            pts = " ".join(f"{x:g},{y:g}" for x, y in points)
            lines.append(f'  <polygon points="{pts}" fill="{hex_colour(colour)}" fill-opacity="{alpha:g}"/>')
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def premultiplied_downsample(big, factor):
    """Shrinks RGBA by an integer factor, averaging in premultiplied alpha so
    that edges against transparency carry no dark fringe."""
    a = np.asarray(big, dtype=np.float64)
    h, w = a.shape[0] // factor, a.shape[1] // factor
    a = a.reshape(h, factor, w, factor, 4)
    alpha = a[..., 3:4] / 255.0
    colour = (a[..., :3] * alpha).mean(axis=(1, 3))
    alpha = alpha.mean(axis=(1, 3))
    out = np.zeros((h, w, 4))
    out[..., :3] = np.where(alpha > 0, colour / np.maximum(alpha, 1e-9), 0)
    out[..., 3:4] = alpha * 255.0
    return Image.fromarray(np.clip(np.rint(out), 0, 255).astype(np.uint8), "RGBA")


def png_icon(size):
    factor = 16 if size <= 64 else 4
    px = size * factor
    k = px / UNITS
    canvas = Image.new("RGBA", (px, px), INK + (0,))
    for s in shapes(small=size <= 24):
        layer = Image.new("RGBA", (px, px), (0, 0, 0, 0))
        d = ImageDraw.Draw(layer)
        if s[0] == "rect":
            _, box, r, colour, alpha, outline, width = s
            fill = colour + (round(alpha * 255),)
            d.rounded_rectangle([v * k for v in box], r * k, fill=fill)
            if outline and width:
                # Never thinner than one pixel of the icon.
                w = max(width * k, factor)
                d.rounded_rectangle([v * k for v in box], r * k, outline=outline + (255,), width=round(w))
        else:
            _, points, colour, alpha = s
            d.polygon([(x * k, y * k) for x, y in points], fill=colour + (round(alpha * 255),))
        canvas.alpha_composite(layer)
    return premultiplied_downsample(canvas, factor)


def make_icon():
    scalable = os.path.join(ICONS, "scalable", "apps")
    os.makedirs(scalable, exist_ok=True)
    with open(os.path.join(scalable, "scanslide.svg"), "w") as f:
        f.write(svg_text())
    for size in SIZES:
        folder = os.path.join(ICONS, f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        png_icon(size).save(os.path.join(folder, "scanslide.png"), optimize=True)
