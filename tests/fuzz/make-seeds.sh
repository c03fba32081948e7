#!/usr/bin/env bash
# Makes the small seed corpus the fuzz programs start from, out of the
# project's own pictures, artwork and test sounds. Run it again only to change
# the seeds; the results are committed. Needs ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")"
root=../..
pictures=corpus/picture
sounds=corpus/sound
rm -rf "$pictures" "$sounds"
mkdir -p "$pictures" "$sounds"

# Small copies of a puzzle photograph in every form the decoders take apart:
# baseline (4:2:0 and 4:4:4), progressive and greyscale JPEG; PNG in each
# colour type, 16-bit, interlaced; and a four-component JPEG that is refused.
photo=$root/images/01.jpg
small() { convert "$photo" -resize 32x24! -strip "$@"; }
small -quality 80 -sampling-factor 2x2 "$pictures/photo-baseline.jpg"
small -quality 80 -interlace JPEG "$pictures/photo-progressive.jpg"
small -quality 80 -sampling-factor 1x1 "$pictures/photo-444.jpg"
small -colorspace Gray -quality 80 "$pictures/photo-grey.jpg"
small -colorspace CMYK -quality 80 "$pictures/photo-cmyk.jpg"
small -define png:color-type=2 "$pictures/photo-rgb.png"
small -define png:color-type=0 -colorspace Gray "$pictures/photo-grey.png"
small -colors 16 -define png:color-type=3 "$pictures/photo-palette.png"
small -alpha set -channel A -evaluate set 60% +channel -define png:color-type=6 "$pictures/photo-rgba.png"
small -depth 16 -define png:color-type=2 "$pictures/photo-16bit.png"
small -interlace PNG -define png:color-type=2 "$pictures/photo-interlaced.png"
# Two pieces of the game's own artwork, with their own alpha.
cp "$root/assets/frame-10x10.png" "$root/assets/arrow-10x10.png" "$pictures/"

# The test tones (mono, stereo at another rate, three channels that are
# refused) and two of the game's own sounds.
cp "$root"/tests/data/tone-*.ogg "$sounds/"
cp "$root/assets/tick.ogg" "$root/assets/move.ogg" "$sounds/"
ls -l "$pictures" "$sounds"
