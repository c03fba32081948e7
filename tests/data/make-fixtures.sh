#!/usr/bin/env bash
# Makes the small Ogg Vorbis files the media tests decode and mix. Run it again
# only to change them; the results are committed. Needs python3 and oggenc
# (Debian package vorbis-tools).
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# tone NAME RATE SECONDS FREQUENCY... : a sine per channel at 0.6 of full scale,
# loud enough that four at once must saturate. QUALITY sets oggenc's quality.
tone() {
  local name=$1 rate=$2 seconds=$3
  shift 3
  python3 - "$work/$name.raw" "$rate" "$seconds" "$@" <<'PY'
import math, struct, sys
path, rate, seconds, freqs = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), [float(f) for f in sys.argv[4:]]
frames = int(rate * seconds)
with open(path, "wb") as out:
    for i in range(frames):
        for f in freqs:
            out.write(struct.pack("<h", int(round(0.6 * 32767 * math.sin(2 * math.pi * f * i / rate)))))
PY
  oggenc --quiet --raw --raw-bits=16 --raw-endianness=0 --raw-chan="$#" --raw-rate="$rate" \
    --quality="${QUALITY:-2}" --serial=1 --output="$name.ogg" "$work/$name.raw"
}

tone tone-44100-mono 44100 0.25 440
tone tone-22050-stereo 22050 0.2 440 660
tone tone-44100-3ch 44100 0.05 440 550 660
# The smallest a long music can be: an hour of it repeated from this is 2 MB.
QUALITY=-1 tone tone-8000-mono 8000 2 440
