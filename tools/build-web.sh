#!/usr/bin/env bash
# Builds the game for web browsers and lays out the page for any static web
# server in dist/web/:
#   index.html, page.js, scanslide.css   the page around the game
#   scanslide.js, scanslide.wasm         the game
#   scanslide.data                       the pictures (and music), loaded at start
#   CREDITS.txt, licences/               the pictures' and libraries' terms
# The libraries come from tools/build-web-libs.sh (cached); the program is
# built in build-web/. Prints the folder as its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-2}
. tools/web-env.sh

deps=$(./tools/build-web-libs.sh | tail -n 1)

nice -n 19 cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/emscripten.cmake" \
  -DSCANSLIDE_WEB_DEPS="$deps" -DCMAKE_BUILD_TYPE=Release -DSCANSLIDE_WERROR=ON \
  -DSCANSLIDE_TESTS=OFF -DSCANSLIDE_BENCH=OFF -DSCANSLIDE_FUZZ=OFF >&2
nice -n 19 cmake --build build-web -j "$jobs" --target scanslide >&2

out=dist/web
rm -rf "$out"
mkdir -p "$out/licences"
cp build-web/scanslide.js build-web/scanslide.wasm build-web/scanslide.data "$out/"
cp web/index.html web/page.js web/scanslide.css "$out/"
# The offline copy is named after what it holds, so that a new build replaces it.
build=$(find "$out" -type f -exec cat {} + | sha256sum | cut -c1-12)
sed "s/@BUILD@/$build/" web/service-worker.js >"$out/service-worker.js"
cp images/CREDITS.txt "$out/CREDITS.txt"
cp "$deps"/licences/*.txt "$out/licences/"
cp "$deps/versions.txt" "$out/licences/library-versions.txt"
echo "$out"
