#!/usr/bin/env bash
# The real program where there is no display to show the game on: no X
# server at all, a video driver that does not exist, and an X display on which
# no renderer can be made (8 bits per pixel). Each time the program must say
# why on standard error and end with a non-zero status, neither crashing nor
# hanging; where it can also show its message in a box, the box is dismissed
# as a user would and the program must then end.
# $1 is the program (build/scanslide, with images/ beside it).
set -uo pipefail
if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 path/to/scanslide"
  exit 2
fi
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
for tool in xvfb-run xdotool xwininfo; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
export SDL_AUDIODRIVER=dummy
# See play_under_xvfb.sh: the X and GL libraries' leftovers are not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# judge NAME STATUS LOG: a message on standard error, a status that is
# neither 0 nor a signal's, and the program ended by itself.
judge() {
  local name=$1 status=$2 log=$3
  if [ "$status" = running ]; then
    echo "FAIL [$name]: still running; it hangs"
    failures=$((failures + 1))
  elif [ "$status" -eq 0 ] || [ "$status" -ge 124 ]; then
    echo "FAIL [$name]: ended with status $status (0 or a signal or a timeout)"
    failures=$((failures + 1))
  elif ! grep -q '^ScanSlide: ' "$log"; then
    echo "FAIL [$name]: no message on standard error"
    failures=$((failures + 1))
  else
    echo "ok   [$name]: status $status, $(grep -m1 '^ScanSlide: ' "$log")"
  fi
}

source "$here/lib/xsession.sh"

# Without any X server: nothing to dismiss, the program must end by itself.
# (SDL would fall back on its invisible off-screen driver, which shows the
# game to nobody and waits for keys that cannot come.)
without_x() {
  local name=$1
  shift
  (cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY "$@" "$program" >"$work/$name.log" 2>&1) &
  local pid=$!
  wait_for_end "$pid" 20
  judge "$name" "$ended" "$work/$name.log"
}
without_x "no display" env
without_x "no such video driver" env SDL_VIDEODRIVER=no-such-driver

# Under an X server, where the program can also show its message in a box.
cat >"$work/session.sh" <<'SESSION'
source "$1/lib/xsession.sh"
program=$2
log=$3
"$program" >"$log" 2>&1 &
pid=$!
dismiss_message_box || echo "no message box was shown" >>"$log.session"
wait_for_end "$pid" 15
echo "$ended" >"$log.status"
SESSION
with_x() {
  local name=$1 screen=$2
  shift 2
  env "$@" timeout 60 xvfb-run -a -s "-screen 0 $screen -noreset" bash "$work/session.sh" "$here" "$program" \
    "$work/$name.log" >/dev/null 2>&1
  [ -s "$work/$name.log.session" ] && cat "$work/$name.log.session"
  judge "$name" "$(cat "$work/$name.log.status" 2>/dev/null || echo running)" "$work/$name.log"
}
with_x "no renderer at 8 bits per pixel" 1024x768x8
with_x "no such video driver, under X" 1024x768x24 SDL_VIDEODRIVER=no-such-driver

if [ $failures -ne 0 ]; then
  for log in "$work"/*.log; do echo "---- $(basename "$log")"; cat "$log"; done
  echo "FAIL: $failures of the display faults were not handled"
  exit 1
fi
echo "PASS: every display fault ends the program with a message and a non-zero status"
