#!/usr/bin/env bash
# A display that cannot switch to 640 x 480: Xvfb with a single 1280 x 720
# screen. The frame must be scaled up to fill the height (1.5 times, 960 x
# 720) with black bars of 160 pixels left and right.
# $1 is the program (build/scanslide, with images/ beside it). Set
# SCANSLIDE_SHOTS to a folder to keep the screenshot.
set -uo pipefail
if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 path/to/scanslide"
  exit 2
fi
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
for needed in xvfb-run xdotool import convert; do
  command -v $needed >/dev/null || { echo "SKIP: $needed is not installed"; exit 77; }
done
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
# See play_under_xvfb.sh: the X and GL libraries' leftovers are not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
source "$here/lib/xsession.sh"
screen="-screen 0 1280x720x24 -noreset"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The game, photographed on its board.
cat >"$work/session.sh" <<'SESSION'
source "$1/lib/xsession.sh"
program=$2
out=$3
cd "$out" || exit 90
"$program" >"$out/program.log" 2>&1 &
pid=$!
focus_program_window "$pid" || { echo "no window appeared" >"$out/status"; exit 0; }
# Into a game with taps alone. The board fills the whole frame, and the tile
# frames' borders light its outermost rows and columns.
tap_into_game "$pid" 60
shot "$out/board.png"
escape_until_end "$pid" 20
wait_for_end "$pid" 10
echo "$ended" >"$out/status"
SESSION
timeout 120 xvfb-run -a -s "$screen" bash "$work/session.sh" "$here" "$program" "$work" >/dev/null 2>&1
status=$(cat "$work/status" 2>/dev/null || echo "no status")
[ -n "${SCANSLIDE_SHOTS:-}" ] && mkdir -p "$SCANSLIDE_SHOTS" && cp "$work/board.png" "$SCANSLIDE_SHOTS/letterbox-board.png"
if [ "$status" != 0 ]; then
  cat "$work/program.log"
  echo "FAIL: the game ended with status $status"
  exit 1
fi
size=$(identify -format '%wx%h' "$work/board.png")
left=$(brightest "$work/board.png" 160x720+0+0)
right=$(brightest "$work/board.png" 160x720+1120+0)
# The frame's outermost columns and rows, where the board's tiles end.
frameLeft=$(brightest "$work/board.png" 1x720+160+0)
frameRight=$(brightest "$work/board.png" 1x720+1119+0)
frameTop=$(brightest "$work/board.png" 960x1+160+0)
frameBottom=$(brightest "$work/board.png" 960x1+160+719)
echo "screen $size; bars brightest $left and $right; frame edges brightest $frameLeft, $frameRight, $frameTop, $frameBottom"
if [ "$size" != 1280x720 ]; then
  echo "FAIL: the screenshot is not of the 1280 x 720 screen"
  exit 1
fi
if [ "$left" -gt 8 ] || [ "$right" -gt 8 ]; then
  echo "FAIL: the bars beside the frame are not black"
  exit 1
fi
for edge in $frameLeft $frameRight $frameTop $frameBottom; do
  if [ "$edge" -lt 24 ]; then
    echo "FAIL: the frame does not reach its place's edges: not scaled to 960 x 720 in the middle"
    exit 1
  fi
done
echo "PASS: 640 x 480 shown as 960 x 720 between black bars on a 1280 x 720 screen"
