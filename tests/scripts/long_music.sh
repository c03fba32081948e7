#!/usr/bin/env bash
# The real program under Xvfb with an hour of music beside it, and the same
# without music: with it the game reaches the title as ever, keeps the music
# file open while it plays it (read as it plays, not loaded whole), and its
# peak resident memory stays within 40 MB of the run without music. Decoded
# whole, the hour would take 635 MB.
# $1 is the program (build/scanslide, with images/ beside it and
# tests/long_ogg in its build folder).
set -uo pipefail
if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 path/to/scanslide"
  exit 2
fi
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source_dir=$(realpath "$here/../..")
long_ogg="$(dirname "$program")/tests/long_ogg"
if [ ! -x "$long_ogg" ]; then
  echo "FAIL: missing $long_ogg (build the long_ogg target)"
  exit 1
fi
for tool in xvfb-run xdotool; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
done
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
# See play_under_xvfb.sh: the X and GL libraries' leftovers are not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
source "$here/lib/xsession.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# An hour of the game's own music (80 s of 44100 Hz stereo), its pages repeated.
started=$(date +%s%N)
if ! "$long_ogg" "$source_dir/music/music.ogg" 3600 "$work/hour.ogg" >/dev/null; then
  echo "FAIL: could not make an hour of music"
  exit 1
fi
echo "made an hour of music ($(stat -c %s "$work/hour.ogg") bytes) in $((($(date +%s%N) - started) / 1000000)) ms"

cat >"$work/session.sh" <<'SESSION'
source "$1/lib/xsession.sh"
copy=$2
out=$3
cd "$(dirname "$copy")" || exit 90
music=$(readlink -f music.ogg 2>/dev/null)
"$copy" >"$out/program.log" 2>&1 &
pid=$!
focus_program_window "$pid" || { echo "no window appeared" >"$out/problem"; exit 0; }
# Escape once a second: it dismisses each splash once its prompt is shown and
# ends the program on the title, so ending by itself is reaching the title.
# Meanwhile, five times a second, the peak of its resident memory and whether
# it holds the music file open; what held at the last Escape is what held on
# the title. (A file loaded whole is closed long before.)
peak=0
open=0
openAtEscape=0
for tick in $(seq 1 900); do
  kill -0 "$pid" 2>/dev/null || break
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak=$hwm
  fds=$(ls -l "/proc/$pid/fd" 2>/dev/null)
  if [ -n "$fds" ]; then
    open=0
    [ -n "$music" ] && grep -q -F -- "-> $music" <<<"$fds" && open=1
  fi
  if [ $((tick % 5)) -eq 0 ]; then
    openAtEscape=$open
    press Escape
  fi
  sleep 0.2
done
echo "$peak" >"$out/peak-kb"
echo "$openAtEscape" >"$out/music-open"
wait_for_end "$pid" 10
echo "$ended" >"$out/status"
SESSION

run() {  # run NAME [MUSIC]
  local out=$work/$1
  mkdir -p "$out/program"
  cp "$program" "$out/program/"
  cp -r "$(dirname "$program")/images" "$out/program/"
  [ -n "${2:-}" ] && ln -s "$2" "$out/program/music.ogg"
  timeout 200 xvfb-run -a -s "-screen 0 640x480x24 -noreset" \
    bash "$work/session.sh" "$here" "$out/program/$(basename "$program")" "$out" >/dev/null 2>&1
}

run silent
run hour "$work/hour.ogg"

failures=0
for name in silent hour; do
  out=$work/$name
  problem=$(cat "$out/problem" 2>/dev/null)
  status=$(cat "$out/status" 2>/dev/null || echo "no status")
  if [ -z "$problem" ] && [ "$status" != 0 ]; then problem="did not end by Escape on the title (status $status)"; fi
  if [ -z "$problem" ] && [ "$(cat "$out/peak-kb" 2>/dev/null || echo 0)" -le 0 ]; then problem="its memory could not be read"; fi
  if [ -n "$problem" ]; then
    echo "FAIL [$name]: $problem"
    sed 's/^/    /' "$out/program.log" 2>/dev/null
    failures=$((failures + 1))
  fi
done
if [ $failures -eq 0 ]; then
  silent=$(cat "$work/silent/peak-kb")
  hour=$(cat "$work/hour/peak-kb")
  echo "peak resident up to the title: $((silent / 1024)) MB without music, $((hour / 1024)) MB with an hour of it"
  if [ "$(cat "$work/hour/music-open")" -lt 1 ]; then
    echo "FAIL: the music file was not open on the title: it was not read as it plays"
    failures=1
  fi
  if [ $((hour - silent)) -gt $((40 * 1024)) ]; then
    echo "FAIL: an hour of music took $(((hour - silent) / 1024)) MB more than none"
    failures=1
  fi
fi
if [ $failures -ne 0 ]; then
  exit 1
fi
echo "PASS: with an hour of music the game reaches the title within 40 MB of the memory it takes without"
