#!/usr/bin/env bash
# The real program's command line: --help and --version answer and end with
# status 0 without opening any display (there is none here, and the program
# would fail trying), and every wrong option is refused with one line on
# stderr that names the option and what it allows, and status 2, before
# anything is shown.
# $1 is the program.
set -uo pipefail
if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 path/to/scanslide"
  exit 2
fi
program=$(realpath "$1")
unset DISPLAY WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

run() {
  timeout 20 "$program" "$@" >"$work/out" 2>"$work/err"
  status=$?
}

run --help
[ "$status" = 0 ] || fail "--help ended with status $status: $(cat "$work/err")"
[ -s "$work/err" ] && fail "--help wrote to stderr: $(cat "$work/err")"
for option in --switch=LIST --pace=SECONDS --restart-scan --ignore-repeat=MS --bold-cues --help --version; do
  grep -q -- "$option" "$work/out" || fail "--help does not list $option"
done
for word in space enter mouse joystick; do
  grep -q -- "$word" "$work/out" || fail "--help does not name the switch input $word"
done

run --version
[ "$status" = 0 ] || fail "--version ended with status $status"
grep -Eq '^scanslide [0-9]+\.[0-9]+\.[0-9]+$' "$work/out" || fail "--version printed: $(cat "$work/out")"

# option given | a word the error must hold
while IFS='|' read -r option expected; do
  run "$option"
  [ "$status" = 2 ] || fail "$option ended with status $status, not 2"
  [ -s "$work/out" ] && fail "$option wrote to stdout"
  lines=$(wc -l <"$work/err")
  [ "$lines" = 1 ] || fail "$option gave $lines lines on stderr: $(cat "$work/err")"
  grep -q -- "$expected" "$work/err" || fail "$option: the error does not say '$expected': $(cat "$work/err")"
done <<'CASES'
--pace=0.5|--pace takes seconds from 1 to 10 in steps of 0.5
--pace=10.5|--pace takes seconds from 1 to 10 in steps of 0.5
--pace=2.25|--pace takes seconds from 1 to 10 in steps of 0.5
--pace=|--pace
--pace=fast|--pace
--ignore-repeat=-1|--ignore-repeat takes whole milliseconds from 0 to 2000
--ignore-repeat=2001|0 to 2000
--ignore-repeat=12.5|0 to 2000
--switch=space,foot|--switch takes a comma-separated list of space, enter, mouse, joystick
--switch=|--switch
--switch=space,,enter|--switch
--bold-cues=yes|--bold-cues=yes
--restart-scan=1|--restart-scan=1
--colour|--colour
CASES

[ "$failed" = 0 ] && echo "PASS"
exit "$failed"
