"""The ten puzzle pictures that come with ScanSlide, made from freely
licensed photographs that Debian packages ship.

Called by tools/make-assets.py (group "photos"); writes images/01.jpg ..
images/10.jpg and images/CREDITS.txt. Every photograph is turned upright by
its orientation tag, cut to 4:3 about the point given for it, and resized to
640 x 480 with a Lanczos filter (an area average when shrinking, a sharp
interpolation when a small sample photograph is enlarged).

Chosen for a puzzle of up to 10 x 10 tiles: each has one subject a player can
work towards, is colourful, is not mostly dark (a dark tile looks like the
gap) and has detail in every part, so that no two tiles look alike.
"""

import os
from dataclasses import dataclass

from PIL import Image, ImageFile, ImageOps

WIDTH, HEIGHT = 640, 480


@dataclass(frozen=True)
class Photo:
    package: str      # the Debian package that ships the file
    path: str         # the file as installed
    subject: str      # what the picture shows, in a few words
    credit: str       # who made it and where it comes from
    licence: str      # the terms under which it may be passed on
    centre: tuple = (0.5, 0.5)  # the middle of the cut, in fractions of width and height
    zoom: float = 1.0  # 1 takes the largest 4:3 part; more cuts closer in
    grey: bool = False  # stored as a greyscale JPEG


SKIMAGE = "/usr/lib/python3/dist-packages/skimage/data/"
SKIMAGE_TERMS = "terms as given in skimage/data/_fetchers.py of the package"
LOMIRI = "/usr/share/backgrounds/"

PHOTOS = [
    Photo("python3-skimage", SKIMAGE + "astronaut.png",
          "Eileen Collins, NASA astronaut, in her orange flight suit",
          "NASA, from the NASA Great Images database",
          "Public domain (no known copyright restrictions; " + SKIMAGE_TERMS + ")",
          centre=(0.5, 0.42)),
    Photo("python3-skimage", SKIMAGE + "coffee.png",
          "A cup of coffee on a red saucer, on a wooden table",
          "Rachel Michetti, courtesy of Pikolo Espresso Bar",
          "CC0 (no copyright restrictions; " + SKIMAGE_TERMS + ")"),
    Photo("python3-skimage", SKIMAGE + "chelsea.png",
          "Chelsea the cat, face and green eyes",
          "Stefan van der Walt",
          "CC0 (no copyright restrictions; " + SKIMAGE_TERMS + ")"),
    Photo("plasma-workspace-wallpapers", "/usr/share/wallpapers/EveningGlow/contents/images/2560x1600.jpg",
          "Wooden rowing boats on a lake shore under a sunset sky",
          "Ian Hex, for the KDE Plasma wallpapers (\"Evening Glow\")",
          "GPL-2+ (debian/copyright of the package)",
          centre=(0.5, 0.5)),
    Photo("lomiri-wallpapers-16.04", LOMIRI + "Picture_1A_by_freespace.jpg",
          "Paint brushes of every colour in a jar",
          "Trevor \"Freespace\", 2018, for the Lomiri wallpapers",
          "CC-BY-4.0 (debian/copyright of the package)"),
    Photo("lomiri-wallpapers-16.04", LOMIRI + "friends_by_Aitzol_Berasategi.jpg",
          "Two spaniels looking out of a wooden house, in black and white",
          "Aitzol Berasategi, 2018, for the Lomiri wallpapers (\"friends\"); made grey by tools/make-assets.py",
          "CC-BY-4.0 (debian/copyright of the package)",
          centre=(0.5, 0.42), grey=True),
    Photo("lomiri-wallpapers-16.04", LOMIRI + "life_by_Aitzol_Berasategi.jpg",
          "A mountain stream falling over rocks in a forest",
          "Aitzol Berasategi, 2018, for the Lomiri wallpapers (\"life\")",
          "CC-BY-4.0 (debian/copyright of the package)"),
    Photo("lomiri-wallpapers-16.04", LOMIRI + "Picture_0B_by_freespace.jpg",
          "A halved fig on a red dish",
          "Trevor \"Freespace\", 2018, for the Lomiri wallpapers",
          "CC-BY-4.0 (debian/copyright of the package)"),
    Photo("lomiri-wallpapers-16.04", LOMIRI + "aitzgorri_by_Aitzol_Berasategi.jpg",
          "The Aitzgorri mountains above autumn woods and a green meadow",
          "Aitzol Berasategi, 2018, for the Lomiri wallpapers (\"aitzgorri\")",
          "CC-BY-4.0 (debian/copyright of the package)"),
    Photo("mate-backgrounds", "/usr/share/backgrounds/mate/nature/LadyBird.jpg",
          "A ladybird on a grass stem among forget-me-nots",
          "Charles Barbin, 2008, for the MATE backgrounds",
          "GPL-2+ (debian/copyright of the package)",
          centre=(0.72, 0.5), zoom=1.5),
]


def open_photo(path):
    """The photograph, turned upright by its orientation tag, in RGB."""
    if not os.path.exists(path):
        raise SystemExit(f"{path} is missing: install its Debian package (see tools/README.md)")
    ImageFile.LOAD_TRUNCATED_IMAGES = False
    im = Image.open(path)
    im.load()
    return ImageOps.exif_transpose(im).convert("RGB")


def fit_4_3(im, centre=(0.5, 0.5), zoom=1.0):
    """The 4:3 part of the picture about centre (moved inwards where it would
    leave the picture), resized to 640 x 480."""
    w, h = im.size
    if w * 3 >= h * 4:
        ch = h / zoom
        cw = ch * 4 / 3
    else:
        cw = w / zoom
        ch = cw * 3 / 4
    cx = min(max(centre[0] * w, cw / 2), w - cw / 2)
    cy = min(max(centre[1] * h, ch / 2), h - ch / 2)
    return im.resize((WIDTH, HEIGHT), Image.LANCZOS, box=(cx - cw / 2, cy - ch / 2, cx + cw / 2, cy + ch / 2))


def picture(photo):
    out = fit_4_3(open_photo(photo.path), photo.centre, photo.zoom)
    return out.convert("L") if photo.grey else out


def credits_text():
    lines = [
        "The ten puzzle pictures",
        "=======================",
        "",
        "Each is a photograph shipped in a Debian package, under the licence",
        "named for it (see the package's debian/copyright, installed as",
        "/usr/share/doc/PACKAGE/copyright). tools/make-assets.py turned each",
        "upright, cut it to 4:3 and resized it to 640 x 480; nothing else was",
        "changed unless said so below.",
        "",
    ]
    for i, p in enumerate(PHOTOS, start=1):
        lines += [
            f"{i:02d}.jpg  {p.subject} ({'greyscale' if p.grey else 'colour'})",
            f"        By: {p.credit}",
            f"        Source: Debian package {p.package}, file {p.path}",
            f"        Licence: {p.licence}",
            "",
        ]
    return "\n".join(lines)


def make_photos(images_dir):
    os.makedirs(images_dir, exist_ok=True)
    for i, photo in enumerate(PHOTOS, start=1):
        out = picture(photo)
        path = os.path.join(images_dir, f"{i:02d}.jpg")
        if photo.grey:
            out.save(path, quality=90, optimize=True)
        else:
            out.save(path, quality=90, optimize=True, subsampling=0)
    with open(os.path.join(images_dir, "CREDITS.txt"), "w", encoding="utf-8") as f:
        f.write(credits_text())
