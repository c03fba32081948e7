#!/usr/bin/env bash
# Cross-builds the game for 64-bit Windows and packs it for players:
#   dist/ScanSlide-<version>-windows-x64.zip, holding one folder with
#   ScanSlide.exe, images\01.jpg ... images\10.jpg, music.ogg (when the
#   game has one), CREDITS.txt, README.txt and licences\.
#   dist/ScanSlide-<version>-windows-x64.msi, the same files as a Windows
#   Installer package for IT to deploy (msitools' wixl).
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

# The same files as a Windows Installer package (windows/scanslide.wxs.in
# says what it installs). The Start-menu entries beside the game's own are
# the Linux menu entry's actions, so that both systems offer the same ways
# of playing; a colon, which no Windows file name may hold, becomes a dash.
wix=build-windows/package/wix
mkdir -p "$wix"
shortcuts=$(awk -F= '
  /^\[Desktop Action / { id = $0; sub(/^\[Desktop Action /, "", id); sub(/\]$/, "", id); next }
  id != "" && $1 == "Name" { title = substr($0, 6); gsub(/: /, " - ", title) }
  id != "" && $1 == "Exec" {
    args = substr($0, 6); sub(/^scanslide */, "", args)
    printf "        <Shortcut Id=\"%s\" Name=\"ScanSlide - %s\" Target=\"[INSTALLDIR]ScanSlide.exe\" Arguments=\"%s\" WorkingDirectory=\"INSTALLDIR\" />\n", id, title, args
    id = ""
  }' data/scanslide.desktop)
# wixl finds files only by paths relative to the source it reads.
cp build-windows/generated/scanslide.ico "$wix/scanslide.ico"
awk -v version="$version" -v icon=scanslide.ico -v shortcuts="$shortcuts" '
  $0 == "@SHORTCUTS@" { print shortcuts; next }
  { gsub(/@VERSION@/, version); gsub(/@ICON@/, icon); print }' windows/scanslide.wxs.in >"$wix/scanslide.wxs"
find "$PWD/$stage" -type f | sort |
  wixl-heat --prefix "$PWD/$stage/" --directory-ref INSTALLDIR --component-group ProgramFiles --var var.SourceDir \
    --win64 >"$wix/files.wxs"
msi=dist/$name.msi
rm -f "$msi"
wixl -a x64 -D SourceDir="../$name" -D Win64=yes -o "$msi" "$wix/scanslide.wxs" "$wix/files.wxs" >&2
echo "$msi" >&2
echo "$zip"
