#!/usr/bin/env bash
# The real display path in a real window under Xvfb: it opens, presents,
# ends
# cleanly through ExitProgram, ends cleanly on SIGTERM too, and dies of a
# crash without hanging.
# $1 is the game's program; the test tool is built beside it.
set -uo pipefail
tool="$(dirname "$1")/tests/real_display"
if [ ! -x "$tool" ]; then
  echo "missing $tool (build the real_display target)"
  exit 1
fi
command -v xvfb-run >/dev/null || { echo "SKIP: xvfb-run is not installed"; exit 77; }
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
# In a sanitizer build, SDL_Quit unloads the GL driver before the leak check
# runs, so the driver's own leftovers show up with no module to suppress them
# by. Our allocations are the same code the harness tests check for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
screen="-screen 0 1024x768x24 -noreset"
log=$(mktemp)
trap 'rm -f "$log" "$log.status"' EXIT
# Each status is the tool's own, written from inside the X session: xvfb-run
# has failures of its own (cleaning up after itself beside other X servers).
tool_status() { cat "$log.status" 2>/dev/null || echo "none (the X session failed)"; }

rm -f "$log.status"
timeout 60 xvfb-run -a -s "$screen" bash -c '"$0" >"$1" 2>&1; echo $? >"$1.status"' "$tool" "$log"
status=$(tool_status)
cat "$log"
if [ "$status" != 0 ]; then
  echo "FAIL: the display test ended with status $status"
  exit 1
fi
interval=$(sed -n 's/^interval_ms=//p' "$log")
# The pace it printed is for the reader: a frame's wall time depends on how
# busy the machine is, so the pace is the benchmark's to measure (make bench,
# its pacing rows), and the pacing arithmetic has tests of its own.
if [ -z "$interval" ]; then
  echo "FAIL: the display test printed no frame interval"
  exit 1
fi

# SIGTERM: SDL would make it a quit event, which the game ignores; ours ends
# the program with status 0 (desktop mode restored) instead of killing it.
# The signal is sent once the tool is presenting.
rm -f "$log.status"
timeout 60 xvfb-run -a -s "$screen" bash -c '
  "$0" --until-signal >"$1" & pid=$!
  for _ in $(seq 1 600); do
    grep -q "^presenting" "$1" && break
    sleep 0.1
  done
  kill -TERM $pid
  wait $pid
  echo $? >"$1.status"' "$tool" "$log" 2>&1
status=$(tool_status)
cat "$log"
if [ "$status" != 0 ]; then
  echo "FAIL: after SIGTERM the program ended with status $status"
  exit 1
fi
# A crash still ends the program (restoring the desktop on its way), with
# the crash's own status rather than a hang.
# (A sanitizer build would report the fault itself and exit 1; let it pass the signal on.)
rm -f "$log.status"
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0" \
  timeout 60 xvfb-run -a -s "$screen" bash -c '"$0" --crash >"$1" 2>&1; echo $? >"$1.status"' "$tool" "$log" 2>/dev/null
status=$(tool_status)
if [ "$status" != 139 ]; then
  cat "$log"
  echo "FAIL: a crash ended with status $status, not that of SIGSEGV"
  exit 1
fi
echo "PASS: presented (${interval} ms a frame here); ended cleanly by ExitProgram and SIGTERM; a crash ends it"
