#!/usr/bin/env bash
# Runs every benchmark of a build made with -DSCANSLIDE_BENCH=ON and prints
# their tables. Each runs under its own Xvfb, so that the display benchmarks
# draw through the real renderer (OpenGL on llvmpipe when no GPU is there).
# Usage: bench/run.sh <build-dir>
set -euo pipefail
build="${1:?usage: bench/run.sh <build-dir>}"
here="$(cd "$(dirname "$0")" && pwd)"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
unset SDL_VIDEODRIVER
status=0
for source in "$here"/*.cpp; do
  name="$(basename "$source" .cpp)"
  program="$build/bench/$name"
  echo "== $name"
  if [ ! -x "$program" ]; then
    echo "   not built: $program"
    status=1
    continue
  fi
  if ! xvfb-run -a -s "-screen 0 1024x768x24" "$program"; then
    echo "   $name failed"
    status=1
  fi
  echo
done
exit $status
