#!/usr/bin/env bash
# Cross-builds the game for 64-bit Windows and packs it for players:
#   dist/ScanSlide-<version>-windows-x64.zip, holding one folder with
#   ScanSlide.exe, images\01.jpg ... images\10.jpg, music.ogg (when the
#   game has one), CREDITS.txt, README.txt and licences\.
# The libraries come from tools/build-windows-deps.sh (cached); the program
# is built in build-windows/. Prints the zip's path as its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-2}
triple=x86_64-w64-mingw32

deps=$(./tools/build-windows-deps.sh | tail -n 1)

nice -n 19 cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DSCANSLIDE_WINDOWS_DEPS="$deps" -DCMAKE_BUILD_TYPE=Release -DSCANSLIDE_WERROR=ON \
  -DSCANSLIDE_TESTS=OFF -DSCANSLIDE_BENCH=OFF -DSCANSLIDE_FUZZ=OFF >&2
nice -n 19 cmake --build build-windows -j "$jobs" >&2

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
name=ScanSlide-$version-windows-x64
stage=build-windows/package/$name
rm -rf build-windows/package
mkdir -p "$stage/images" "$stage/licences" dist

"$triple-strip" -o "$stage/ScanSlide.exe" build-windows/ScanSlide.exe
cp images/[0-9][0-9].jpg "$stage/images/"
cp images/CREDITS.txt "$stage/CREDITS.txt"
if [ -f music/music.ogg ]; then cp music/music.ogg "$stage/"; fi
cp "$deps"/licences/*.txt "$stage/licences/"
# Windows' own line ends, for Notepad and friends.
sed 's/$/\r/' windows/README.txt >"$stage/README.txt"
sed 's/$/\r/' "$deps/versions.txt" >"$stage/licences/library-versions.txt"

zip=dist/$name.zip
rm -f "$zip"
(cd build-windows/package && cmake -E tar cf "../../$zip" --format=zip "$name")
echo "$zip"
