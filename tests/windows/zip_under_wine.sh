#!/usr/bin/env bash
# The Windows zip as a player gets it, run under Wine on its own Xvfb.
#   1. Unpacked into a temporary folder and started from another folder:
#      keys pass both splash screens, the title screen shows (told by where
#      its logo stands), Escape ends the program with status 0.
#   2. Started as a shortcut starts it (no standard output or error) with a
#      setting out of range: a box says what the setting takes, status 2.
#   3. The first run again with images\05.jpg deleted: after the splash
#      screens the program shows its message box with "images\05.jpg is
#      missing.", and ends with status 1 once the box is dismissed.
# Wine's prefix is made once and kept in the cache beside the Windows
# libraries (its first start takes long); a lock keeps two runs apart.
# $1 is the zip. Set SCANSLIDE_SHOTS to a folder to keep the screenshots.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 1 ] || [ ! -f "$1" ]; then
  echo "usage: $0 dist/ScanSlide-<version>-windows-x64.zip"
  exit 2
fi
zip=$(realpath "$1")
wine=${WINE:-$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)}
for tool in "$wine" xvfb-run xdotool xwininfo import cmake flock; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/install-windows-deps.sh installs it)"; exit 1; }
done
wineserver=$(command -v wineserver || echo "$(dirname "$(realpath "$wine")")/wineserver")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip") || { echo "FAIL: the zip does not unpack"; exit 1; }
folder=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
for file in ScanSlide.exe README.txt CREDITS.txt music.ogg images/01.jpg images/10.jpg; do
  [ -f "$folder/$file" ] || { echo "FAIL: the zip has no $file"; exit 1; }
done
[ -n "$(ls "$folder/licences")" ] || { echo "FAIL: the zip has no licences"; exit 1; }

cache=${XDG_CACHE_HOME:-$HOME/.cache}/scanslide-windows
mkdir -p "$cache"
export WINEPREFIX=$cache/wine-$("$wine" --version | tr -c 'A-Za-z0-9.\n-' _)
export WINEARCH=win64 WINE WINESERVER=$wineserver
# No offer to fetch Mono or Gecko: the game needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
export SDL_AUDIODRIVER=dummy
exec 9>"$WINEPREFIX.lock"
flock 9

cat >"$work/session.sh" <<'EOF'
# Inside the X server. $1 the program's folder, $2 the work folder, $3 the
# run's name ("title", "refused" or "missing"), $4 Wine, $5 wineserver.
folder=$1 work=$2 run=$3 wine=$4 wineserver=$5
source "$(dirname "$0")/xsession.sh"
if [ ! -f "$WINEPREFIX/ready" ]; then
  rm -rf "$WINEPREFIX"
  WINEDEBUG=-all "$wine" wineboot --init >"$work/wineboot.log" 2>&1
  "$wineserver" -w
  [ -f "$WINEPREFIX/system.reg" ] || { echo "Wine's prefix could not be made"; cat "$work/wineboot.log"; exit 93; }
  touch "$WINEPREFIX/ready"
fi
cd "$work" || exit 90
# Wine's window channel names every window it makes with its text: that is
# how the message box's words are read.
if [ "$run" = refused ]; then
  # As a shortcut or Explorer starts it: no standard output or error at all.
  WINEDEBUG=-all,trace+win "$wine" start /wait /unix "$folder/ScanSlide.exe" --pace=99 >"$work/$run.log" 2>&1 &
else
  WINEDEBUG=-all,trace+win "$wine" "$folder/ScanSlide.exe" >"$work/$run.log" 2>&1 &
fi
pid=$!
window=""
for _ in $(seq 1 600); do
  window=$(xdotool search --onlyvisible --name '^ScanSlide$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "no window appeared"
  "$wineserver" -k
  exit 91
fi
focus_window "$window"

# Return, again and again: any key passes a splash screen once its prompt
# is shown (presses made while a screen fades are forgotten), and on the
# title screen Return does nothing.
# The trace writes the box's text as a C string, its backslash doubled.
box_text() {
  if [ "$run" = refused ]; then
    grep -qF 'scanslide: --pace takes seconds from 1 to 10 in steps of 0.5' "$work/$run.log"
  else
    grep -qF 'images\\05.jpg is missing.' "$work/$run.log"
  fi
}
title_seen=no
box_seen=no
for _ in $(seq 1 120); do
  kill -0 "$pid" 2>/dev/null || break
  if [ "$run" != title ] && box_text; then
    box_seen=yes
    break
  fi
  if [ "$run" = title ] && shot "$work/title.png" && title_layout "$work/title.png"; then
    title_seen=yes
    break
  fi
  press Return
  for _ in $(seq 1 10); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
done

status=0
if [ "$run" = title ]; then
  if [ $title_seen = no ]; then
    shot "$work/last.png"
    echo "the title screen never showed"
    status=94
  else
    escape_until_end "$pid" 20
  fi
else
  # A Return meant for a splash screen may have closed the box already.
  [ $box_seen = no ] && box_text && box_seen=yes
  if [ $box_seen = no ]; then
    shot "$work/last.png"
    echo "no message box with the expected text showed"
    status=95
  else
    shot "$work/message.png"
    # The box is a window of its own; Return presses its OK button.
    box=$(xdotool search --onlyvisible --name '^ScanSlide$' 2>/dev/null | grep -vx "$window" | head -n 1)
    [ -n "$box" ] && focus_window "$box"
    for _ in $(seq 1 20); do
      kill -0 "$pid" 2>/dev/null || break
      press Return
      sleep 1
    done
  fi
fi
wait_for_end "$pid" 30
# Escape on the title is the player's own choice, a clean 0; a missing
# picture is a failure the status must tell.
expected=0
[ "$run" = missing ] && expected=1
[ "$run" = refused ] && expected=2
if [ $status -eq 0 ] && [ "$ended" != $expected ]; then
  echo "the program ended with $ended, not $expected"
  status=96
fi
"$wineserver" -k 2>/dev/null
"$wineserver" -w 2>/dev/null
exit $status
EOF
cp "$here/../scripts/lib/xsession.sh" "$work/xsession.sh"

failed=0
run() {  # run <name>: one start of the program in its own X server
  local name=$1
  timeout 300 xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
    bash "$work/session.sh" "$folder" "$work" "$name" "$wine" "$wineserver"
  local status=$?
  if [ $status -ne 0 ]; then
    echo "FAIL ($name run, status $status); the program's log:"
    grep -v ':trace:' "$work/$name.log" 2>/dev/null | tail -n 20
    failed=1
  fi
}

run title
[ $failed -eq 0 ] && echo "PASS: the zip's ScanSlide.exe passed both splash screens to the title, and Escape ended it with status 0"

run refused
[ $failed -eq 0 ] && echo "PASS: started as from a shortcut with --pace=99, it said why in a box and ended with status 2"

rm "$folder/images/05.jpg"
run missing
[ $failed -eq 0 ] && echo "PASS: without images\\05.jpg it said \"images\\05.jpg is missing.\" and ended with status 1 once the box was dismissed"

if [ -n "${SCANSLIDE_SHOTS:-}" ]; then
  mkdir -p "$SCANSLIDE_SHOTS" && cp "$work"/*.png "$SCANSLIDE_SHOTS"/ 2>/dev/null
fi
exit $failed
