#!/usr/bin/env bash
# The real program in a real window under its own Xvfb, started from another
# folder than its own: keys from xdotool dismiss both splash screens, the
# title screen is photographed, Escape ends the program, and it must end by
# itself with status 0 in good time. That it reaches the title at all shows
# it found images/ beside itself.
# $1 is the program (build/scanslide, with images/ beside it). Set
# SCANSLIDE_SHOTS to a folder to keep the screenshots.
set -uo pipefail
if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 path/to/scanslide"
  exit 2
fi
program=$(realpath "$1")
if [ ! -d "$(dirname "$program")/images" ]; then
  echo "FAIL: no images/ beside $program"
  exit 1
fi
for tool in xvfb-run xdotool; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
# In a sanitizer build, what the X and GL libraries leave behind once they
# are unloaded cannot be traced to a module and would fail the exit status;
# the headless tests look for the game's own leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Inside the X server: start the program from $work, wait for its window,
# play the keys, and report the program's own exit status.
cat >"$work/session.sh" <<'EOF'
program=$1
work=$2
cd "$work" || exit 90
"$program" >"$work/program.log" 2>&1 &
pid=$!
# The window appears once the display is open.
window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --pid "$pid" 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "no window appeared"
  kill "$pid" 2>/dev/null
  wait "$pid"
  exit 91
fi
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
press() { xdotool key --clearmodifiers "$1"; }
shot() {
  if command -v import >/dev/null; then import -window root "$work/$1.png" 2>/dev/null; fi
}
# Escape, again and again, as a player would who wants out: any key dismisses
# each splash screen once its prompt is shown, and Escape on the title screen
# ends the program. Presses made while a screen fades are forgotten, so on a
# slow machine a few more presses are needed; the program must get there all
# the same. The last picture taken before the end shows the title screen.
for _ in $(seq 1 40); do
  kill -0 "$pid" 2>/dev/null || break
  shot title-next && [ -f "$work/title-next.png" ] && mv "$work/title-next.png" "$work/title.png"
  press Escape
  for _ in $(seq 1 15); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
done
if kill -0 "$pid" 2>/dev/null; then
  echo "still running after Escape on the title screen"
  kill -9 "$pid"
  wait "$pid"
  exit 92
fi
wait "$pid"
EOF

timeout 90 xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$work/session.sh" "$program" "$work"
status=$?
cat "$work/program.log" 2>/dev/null
if [ -n "${SCANSLIDE_SHOTS:-}" ]; then
  mkdir -p "$SCANSLIDE_SHOTS" && cp "$work"/*.png "$SCANSLIDE_SHOTS"/ 2>/dev/null
fi
if [ $status -ne 0 ]; then
  echo "FAIL: the program ended with status $status"
  exit 1
fi
if command -v import >/dev/null && [ ! -s "$work/title.png" ]; then
  echo "FAIL: no screenshot of the title screen"
  exit 1
fi
echo "PASS: started from another folder, both splashes dismissed, Escape on the title ended it with status 0"
