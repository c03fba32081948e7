#!/usr/bin/env bash
# The real program under Xvfb with ten camera-sized photographs in images/
# (8000 x 6000 JPEGs, 48 megapixels each), against the same program with the
# stock pictures: with taps alone it must go through both splashes and the
# title into a game that stands still between moves, go back to the title
# on Escape and end with status 0; and at its peak it may hold at most 64 MB
# more memory than with the stock pictures (the most the kernel ever had
# resident for it, VmHWM, read just before it ends).
# $1 is the program (build/scanslide, with images/ beside it and the
# make_photo tool in tests/). The photographs are made once and kept in
# photo-fixtures/ beside the program. Set SCANSLIDE_SHOTS to keep screenshots.
set -uo pipefail
if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 path/to/scanslide"
  exit 2
fi
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
build=$(dirname "$program")
maker=$build/tests/make_photo
for tool in xvfb-run xdotool import compare; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
done
if [ ! -x "$maker" ]; then
  echo "FAIL: missing $maker (build the make_photo target)"
  exit 1
fi
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
# See play_under_xvfb.sh: the X and GL libraries' leftovers are not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
source "$here/lib/xsession.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Ten different photographs, made once: each takes a second or two. Another
# run making them at the same time writes its own files and renames them.
photos=$build/photo-fixtures/8000x6000
mkdir -p "$photos"
for number in 01 02 03 04 05 06 07 08 09 10; do
  if [ ! -s "$photos/$number.jpg" ]; then
    "$maker" "$photos/$number.jpg.$$" 8000 6000 "$((10#$number))" && mv "$photos/$number.jpg.$$" "$photos/$number.jpg"
  fi
  [ -s "$photos/$number.jpg" ] || { echo "FAIL: could not make $photos/$number.jpg"; exit 1; }
done

cat >"$work/session.sh" <<'SESSION'
source "$1/lib/xsession.sh"
copy=$2
out=$3
cd "$out" || exit 90
"$copy" >"$out/program.log" 2>&1 &
pid=$!
focus_program_window "$pid" || { echo "no window appeared" >"$out/status"; exit 0; }
# Both splashes, the loading of the ten pictures, the title and into a game
# with a few tiles moved, with taps alone.
tap_for 20
screen_moves "$out/board.png" && echo "the screen kept moving where the board should stand still" >"$out/board-moves"
press Escape
for _ in $(seq 1 40); do
  screen_moves "$out/title.png" && break
done
awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" >"$out/peak-kb"
escape_until_end "$pid" 20
wait_for_end "$pid" 10
echo "$ended" >"$out/status"
SESSION

declare -A peak
failures=0
for set in stock photos; do
  out=$work/$set
  mkdir -p "$out/program/images"
  cp "$program" "$out/program/"
  if [ "$set" = stock ]; then
    cp "$build"/images/*.jpg "$out/program/images/"
  else
    ln -s "$photos"/*.jpg "$out/program/images/"
  fi
  timeout 200 xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
    bash "$work/session.sh" "$here" "$out/program/$(basename "$program")" "$out" >/dev/null 2>&1
  peak[$set]=$(cat "$out/peak-kb" 2>/dev/null)
  problem=$(game_session_problem "$out")
  if [ -z "$problem" ] && [ -z "${peak[$set]}" ]; then
    problem="no peak memory read"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL ($set pictures): $problem"
    cat "$out/program.log" 2>/dev/null
    failures=$((failures + 1))
  else
    echo "ok ($set pictures): played, ended with status 0, peak memory $((peak[$set] / 1024)) MB"
  fi
  if [ -n "${SCANSLIDE_SHOTS:-}" ]; then
    mkdir -p "$SCANSLIDE_SHOTS" && for shot in "$out"/*.png; do cp "$shot" "$SCANSLIDE_SHOTS/$set-$(basename "$shot")"; done
  fi
done
if [ $failures -eq 0 ]; then
  extra=$(((peak[photos] - peak[stock]) / 1024))
  # AddressSanitizer keeps freed blocks aside for a while to catch late uses,
  # so there the peak tells of the checker more than of the game.
  if ldd "$program" 2>/dev/null | grep -q libasan; then
    echo "PASS: ten 8000 x 6000 photographs played (peak $extra MB above the stock pictures', not judged under AddressSanitizer)"
    exit 0
  fi
  if [ "${peak[photos]}" -gt $((peak[stock] + 64 * 1024)) ]; then
    echo "FAIL: ten 48-megapixel photographs took the peak memory $extra MB above the stock pictures' (at most 64)"
    exit 1
  fi
  echo "PASS: ten 8000 x 6000 photographs played; peak memory $extra MB above the stock pictures'"
  exit 0
fi
exit 1
