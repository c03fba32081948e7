#!/usr/bin/env bash
# The real program under Xvfb with no sound device: SDL's dummy driver, a
# driver that does not exist, and ALSA on a machine without a sound card.
# Every sound call must go on silently while the game plays: both splashes,
# the title, a game (the shuffle noise, the ticks, tiles moved), Escape back
# to the title and Escape to end, with status 0. The program is a copy in a folder of its
# own, started from another folder, and neither folder may change: the game
# writes nothing.
# $1 is the program (build/scanslide, with images/ beside it). Set
# SCANSLIDE_SHOTS to a folder to keep the screenshots.
set -uo pipefail
if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 path/to/scanslide"
  exit 2
fi
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
for tool in xvfb-run xdotool import compare; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
unset SDL_VIDEODRIVER
# See play_under_xvfb.sh: the X and GL libraries' leftovers are not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
source "$here/lib/xsession.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The program with its pictures and music, as a user would copy it.
mkdir -p "$work/program" "$work/started-from" "$work/home"
cp "$program" "$work/program/"
cp -r "$(dirname "$program")/images" "$work/program/"
[ -f "$(dirname "$program")/music.ogg" ] && cp "$(dirname "$program")/music.ogg" "$work/program/"
copy=$work/program/$(basename "$program")

cat >"$work/session.sh" <<'SESSION'
source "$1/lib/xsession.sh"
copy=$2
out=$3
cd "$out/../started-from" || exit 90
# Its own home, so that what libraries cache there stays out of the way.
HOME=$out/../home "$copy" >"$out/program.log" 2>&1 &
pid=$!
focus_program_window "$pid" || { echo "no window appeared" >"$out/status"; exit 0; }
# Both splashes, the title and into a game, with taps alone.
tap_into_game "$pid" 60
# The board stands still between moves, where the title turns.
screen_moves "$out/board.png" && echo "the screen kept moving where the board should stand still" >"$out/board-moves"
# Escape abandons the game; the title comes back, turning.
press Escape
for _ in $(seq 1 40); do
  screen_moves "$out/title.png" && break
done
escape_until_end "$pid" 20
wait_for_end "$pid" 10
echo "$ended" >"$out/status"
SESSION

failures=0
for driver in dummy no-such-driver alsa; do
  out=$work/$driver
  mkdir -p "$out"
  programBefore=$(list_tree "$work/program")
  startedBefore=$(list_tree "$work/started-from")
  SDL_AUDIODRIVER=$driver timeout 120 xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
    bash "$work/session.sh" "$here" "$copy" "$out" >/dev/null 2>&1
  problem=$(game_session_problem "$out")
  if [ -n "$problem" ]; then
    :  # said above
  elif [ "$(differing_pixels "$out/board.png" "$out/title.png")" -lt 300000 ]; then
    problem="the board looks like the title: no game was played"
  elif [ "$(list_tree "$work/program")" != "$programBefore" ]; then
    problem="the program's folder changed: $(diff <(echo "$programBefore") <(list_tree "$work/program") | tail -n +2)"
  elif [ "$(list_tree "$work/started-from")" != "$startedBefore" ]; then
    problem="the folder it was started from changed: $(list_tree "$work/started-from")"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL [SDL_AUDIODRIVER=$driver]: $problem"
    sed 's/^/    /' "$out/program.log"
    failures=$((failures + 1))
  else
    echo "ok   [SDL_AUDIODRIVER=$driver]: splashes, a game, Escape twice, status 0, nothing written"
  fi
  if [ -n "${SCANSLIDE_SHOTS:-}" ]; then
    mkdir -p "$SCANSLIDE_SHOTS" && for f in "$out"/*.png; do cp "$f" "$SCANSLIDE_SHOTS/no-audio-$driver-$(basename "$f")"; done
  fi
done
written=$(cd "$work/home" && find . -mindepth 1 | head -n 5)
[ -n "$written" ] && echo "(in its home, which is not the game's: $(echo $written))"
if [ $failures -ne 0 ]; then
  echo "FAIL: the game did not play on without a sound device"
  exit 1
fi
echo "PASS: without a sound device the game plays on silently and writes nothing"
