#!/usr/bin/env bash
# Runs the benchmark of a build made with -DSCANSLIDE_BENCH=ON and prints its
# table. It runs under its own Xvfb of 640 x 480, the size the game asks for,
# so that every frame is drawn by the real renderer (OpenGL on llvmpipe when
# there is no GPU) at the game's own size, unscaled; the rows for larger
# displays start Xvfbs of 1920 x 1080 and 3840 x 2160 of their own.
# Usage: bench/run.sh <build-dir> [scanslide_bench's options, e.g. --screens]
set -euo pipefail
build="${1:?usage: bench/run.sh <build-dir>}"
program="$build/bench/scanslide_bench"
if [ ! -x "$program" ]; then
  echo "not built: $program (configure with -DSCANSLIDE_BENCH=ON)"
  exit 1
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
unset SDL_VIDEODRIVER
exec xvfb-run -a -s "-screen 0 640x480x24 -noreset" "$program" "${@:2}"
