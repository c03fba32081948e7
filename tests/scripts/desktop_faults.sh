#!/usr/bin/env bash
# The real program under a desktop that misbehaves, each case on an X server
# of its own:
# - a missing picture where the system's message box cannot be shown (a bare
#   X server has no helper for it): the message must appear on the game's own
#   screen and on standard error, a key must end it, and the status must be 1;
# - the X server killed while the game runs: the program must end by
#   itself with a non-zero status and a message, not hang;
# - SIGHUP, SIGTERM and SIGINT on the first splash screen (waiting for a key),
#   the title, the board and while the message is shown: each a clean end,
#   status 0, and the screen left at the size it had. The title and the
#   board are told by still features (where the logo stands, the one black
#   cell of the empty space), not by how the pictures move, which a busy
#   machine makes unreliable.
# $1 is the program (build/scanslide, with images/ beside it). Set
# SCANSLIDE_SHOTS to a folder to keep the screenshots.
set -uo pipefail
if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 path/to/scanslide"
  exit 2
fi
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
for tool in Xvfb xdotool import convert compare identify xdpyinfo; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
# See play_under_xvfb.sh: the X and GL libraries' leftovers are not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
source "$here/lib/xsession.sh"
work=$(mktemp -d)
xpid=""
cleanup() {
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL [$1]: $2"
  [ -f "$work/program.log" ] && sed 's/^/    /' "$work/program.log"
  failures=$((failures + 1))
}

# The program with its pictures, as a user would copy it; $1 names a picture
# to leave out, or nothing.
make_copy() {
  rm -rf "$work/program"
  mkdir -p "$work/program"
  cp "$program" "$work/program/"
  cp -r "$(dirname "$program")/images" "$work/program/"
  [ -n "${1:-}" ] && rm -f "$work/program/images/$1"
  copy=$work/program/$(basename "$program")
}

# An X server of our own, so that it can be killed; it names its display
# once it is ready for clients. Without -noreset it would start itself over
# when its last client leaves (xdpyinfo below), and a program connecting just
# then is refused: SDL falls back on "no display".
start_x() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 1 600); do
    [ -s "$work/display" ] && break
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$work/display" ] || return 1
  export DISPLAY=":$(head -n 1 "$work/display")"
  # And until it answers a client.
  for _ in $(seq 1 600); do
    xdpyinfo >/dev/null 2>&1 && return 0
    kill -0 "$xpid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

stop_x() {
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
  xpid=""
}

# Starts the copy and waits for its window; sets pid.
start_program() {
  (cd "$work" && exec "$copy") >"$work/program.log" 2>&1 &
  pid=$!
  focus_program_window "$pid"
}

# Waits until the program has said $1 on standard error (up to 60 s).
wait_for_said() {
  for _ in $(seq 1 600); do
    grep -qxF "$1" "$work/program.log" && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -qxF "$1" "$work/program.log"
}

# Waits until the middle of the screen shows the message: white text on
# black there, and all black above and below it. The shot is left in $1.
wait_for_message_on_screen() {
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || return 1
    shot "$1"
    if [ -s "$1" ]; then
      local size=$(identify -format '%wx%h' "$1")
      local w=${size%x*} h=${size#*x}
      # The frame is 640 x 480 in the middle, scaled only where the screen is
      # not that size; the text is one line about the frame's middle.
      local text=$(brightest "$1" "$((w / 2))x$((h / 12))+$((w / 4))+$((h / 2 - h / 24))")
      local above=$(brightest "$1" "${w}x$((h / 3))+0+0")
      local below=$(brightest "$1" "${w}x$((h / 3))+0+$((h * 2 / 3))")
      [ "$text" -ge 250 ] && [ "$above" -le 8 ] && [ "$below" -le 8 ] && return 0
    fi
    sleep 0.2
  done
  return 1
}

# Presses key $1 every half second until the command after it succeeds
# (asked before each press); fails if the program ends or 60 presses pass.
press_until() {
  local key=$1
  shift
  for _ in $(seq 1 60); do
    kill -0 "$pid" 2>/dev/null || return 1
    "$@" && return 0
    press "$key"
    sleep 0.5
  done
  return 1
}

# Whether the screen now shows what test $1 (title_layout, board_layout)
# looks for.
shows() { shot "$work/look.png" && "$1" "$work/look.png"; }
said_missing() { grep -qxF "$missing" "$work/program.log"; }

# Return passes a splash screen and does nothing on the title.
reach_title() { press_until Return shows title_layout; }

# From the title: Space every half second until the title is gone, then the
# board. The taps keep their pace in the background, since looking at the
# screen can take seconds on a busy machine: the first lit entry, PLAY, is lit
# for over three seconds, which taps this close cannot skip (a tap before it
# is lit does nothing), and later taps only move tiles.
reach_board() {
  (while kill -0 "$pid" 2>/dev/null; do
    press space
    sleep 0.5
  done) &
  local tapper=$! found=1
  for _ in $(seq 1 200); do
    kill -0 "$pid" 2>/dev/null || break
    if shows board_layout; then found=0; break; fi
    sleep 0.2
  done
  kill "$tapper" 2>/dev/null
  wait "$tapper" 2>/dev/null
  return $found
}

# Both splashes, then the message: on standard error and on the screen.
reach_message() {
  press_until space said_missing
  wait_for_said "$missing" && wait_for_message_on_screen "$work/message.png"
}

keep_shot() {
  [ -n "${SCANSLIDE_SHOTS:-}" ] && mkdir -p "$SCANSLIDE_SHOTS" && cp "$1" "$SCANSLIDE_SHOTS/desktop-faults-$2.png"
}

screen_size() {
  xdpyinfo 2>/dev/null | awk '/dimensions:/ {print $2; exit}'
}

missing='ScanSlide: images\01.jpg is missing.'

# ---- A missing picture, with no message box to be had ----
make_copy 01.jpg
if ! start_x; then
  fail "missing picture" "no X server"
elif ! start_program; then
  fail "missing picture" "no window appeared"
else
  press_until space said_missing
  if ! wait_for_said "$missing"; then
    fail "missing picture" "the message never reached standard error"
  elif ! wait_for_message_on_screen "$work/message.png"; then
    fail "missing picture" "the message never showed on the screen"
  else
    keep_shot "$work/message.png" message
    press x
    wait_for_end "$pid" 20
    if [ "$ended" != 1 ]; then
      fail "missing picture" "ended with status $ended, not 1"
    else
      echo "ok   [missing picture]: on the screen and on standard error, a key ended it, status 1"
    fi
  fi
fi
stop_x

# ---- The X server killed while the game runs ----
# Past the splash screens, wherever the taps have taken it (the title, the
# options or a game): every screen presents frames the same way, and it is
# there that the lost connection is met.
make_copy
if ! start_x; then
  fail "X server killed" "no X server"
elif ! start_program; then
  fail "X server killed" "no window appeared"
elif ! { for _ in 1 2 3 4 5 6; do press space; sleep 0.7; done; kill -0 "$pid" 2>/dev/null; }; then
  fail "X server killed" "the program ended before its X server was killed"
else
  kill -KILL "$xpid"
  wait "$xpid" 2>/dev/null
  xpid=""
  killedAt=$(date +%s%N)
  # The design is two seconds; the bound only tells an end from a hang on a
  # machine that may be very busy.
  wait_for_end "$pid" 20
  took=$((($(date +%s%N) - killedAt) / 1000000))
  if [ "$ended" = running ]; then
    fail "X server killed" "still running 20 s later: it hangs"
  elif [ "$ended" -eq 0 ] || [ "$ended" -ge 128 ]; then
    fail "X server killed" "ended with status $ended, not a failure of its own"
  elif ! grep -q '^ScanSlide: ' "$work/program.log"; then
    fail "X server killed" "no message on standard error"
  else
    echo "ok   [X server killed]: ended in $took ms with status $ended: $(grep -m1 '^ScanSlide: ' "$work/program.log")"
  fi
fi
stop_x

# ---- Quit signals in every kind of screen ----
for state in splash title board message; do
  for signal in HUP TERM INT; do
    name="SIG$signal on the $state"
    if [ "$state" = message ]; then make_copy 01.jpg; else make_copy; fi
    if ! start_x; then
      fail "$name" "no X server"
      continue
    fi
    sizeBefore=$(screen_size)
    if ! start_program; then
      fail "$name" "no window appeared"
      sed 's/^/    /' "$work/program.log"
      stop_x
      continue
    fi
    reached=0
    case $state in
      splash) kill -0 "$pid" 2>/dev/null && reached=1 ;;  # its window is up: it waits for a key
      title) reach_title && reached=1 ;;
      board) reach_title && reach_board && reached=1 ;;
      message) reach_message && reached=1 ;;
    esac
    if [ $reached = 0 ]; then
      keep_shot "$work/look.png" "$state-not-reached"
      fail "$name" "never reached the $state"
      kill -9 "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      stop_x
      continue
    fi
    kill -"$signal" "$pid"
    wait_for_end "$pid" 20
    sizeAfter=$(screen_size)
    if [ "$ended" != 0 ]; then
      fail "$name" "ended with status $ended, not a clean 0"
    elif [ "$sizeAfter" != "$sizeBefore" ]; then
      fail "$name" "the screen was left at $sizeAfter, not $sizeBefore"
    else
      echo "ok   [$name]: clean end, status 0, screen $sizeAfter as before"
    fi
    stop_x
  done
done

if [ $failures -ne 0 ]; then
  echo "FAIL: $failures of the desktop's faults were not handled"
  exit 1
fi
echo "PASS: a missing picture shown without a box, a lost X server and every quit signal end the program as they should"
