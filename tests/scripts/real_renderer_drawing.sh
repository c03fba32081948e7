#!/usr/bin/env bash
# The drawing tests whose subject is a shortcut the renderer could take
# differently from SDL's software renderer (off-screen layers, sampling
# without filtering, drawing only what is not transparent, not blending what
# is opaque), run again on the real display's renderer under Xvfb: OpenGL
# on llvmpipe here.
# $1 is the game's program; the test programs are built beside it.
set -uo pipefail
tests="$(dirname "$1")/tests/media_tests"
if [ ! -x "$tests" ]; then
  echo "missing $tests (build the media_tests target)"
  exit 1
fi
command -v xvfb-run >/dev/null || { echo "SKIP: xvfb-run is not installed"; exit 77; }
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
# See real_display.sh: the unloaded GL driver's leftovers are not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
SCANSLIDE_TEST_REAL_DISPLAY=1 timeout 100 xvfb-run -a -s "-screen 0 640x480x24 -noreset" \
  "$tests" --gtest_filter='Layers.*:Shortcuts.*' --gtest_brief=1
