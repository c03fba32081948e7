#!/usr/bin/env bash
# Writes the Windows program icon (.ico, 16 to 256 pixels) to $1.
# The desktop icon's PNGs in data/icons are used when they are there, so both
# systems show the same picture; otherwise the same motif is drawn here with
# ImageMagick: amber tiles on the game's dark blue board, the empty place
# with its arrow.
set -euo pipefail
out=${1:?usage: make-windows-icon.sh out.ico}
here=$(cd "$(dirname "$0")/.." && pwd)
sizes=(16 24 32 48 64 128 256)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pngs=()
for size in "${sizes[@]}"; do
  png=$here/data/icons/hicolor/${size}x${size}/apps/scanslide.png
  [ -f "$png" ] || { pngs=(); break; }
  pngs+=("$png")
done

if [ ${#pngs[@]} -eq 0 ]; then
  # Drawn at 256 pixels; the smaller sizes are scaled from it.
  convert -size 256x256 xc:none \
    -fill '#101828' -draw 'roundrectangle 8,8 247,247 36,36' \
    -fill '#1e2d5c' -draw 'roundrectangle 14,14 241,241 30,30' \
    -fill '#d49a16' -draw 'roundrectangle 26,26 120,122 16,16' \
    -fill '#ffc93c' -draw 'roundrectangle 26,22 120,112 16,16' \
    -fill '#d49a16' -draw 'roundrectangle 136,26 230,122 16,16' \
    -fill '#ffc93c' -draw 'roundrectangle 136,22 230,112 16,16' \
    -fill '#d49a16' -draw 'roundrectangle 26,136 120,232 16,16' \
    -fill '#ffc93c' -draw 'roundrectangle 26,132 120,222 16,16' \
    -fill '#111a33' -stroke '#ffc93c' -strokewidth 4 -draw 'roundrectangle 134,134 230,230 14,14' \
    -stroke none -fill '#e8b32a' -draw 'polygon 160,158 208,182 160,206' \
    -depth 8 "$work/256.png"
  pngs=()
  for size in "${sizes[@]}"; do
    if [ "$size" -eq 256 ]; then
      pngs+=("$work/256.png")
    else
      convert "$work/256.png" -filter Lanczos -resize "${size}x${size}" "$work/$size.png"
      pngs+=("$work/$size.png")
    fi
  done
fi

convert "${pngs[@]}" -depth 8 "$out"
