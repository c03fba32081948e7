#!/usr/bin/env bash
# Builds the libraries the web game links with (SDL2, libpng, zlib,
# libjpeg-turbo, libogg, libvorbis) as static WebAssembly libraries with
# Debian's Emscripten, from Debian's own source packages of exactly the
# versions the Linux build uses, so every build of the game stands on the
# same code.
#
# The result goes to a cache outside the clone, one folder per set of
# versions:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/scanslide-web/<versions>/
#     include/ lib/ lib/pkgconfig/   what the game's build links with
#     licences/                      each library's licence, shipped with the page
#     versions.txt                   which source packages went in
# A second run finds every library there and only prints the folder.
#
# Each library is built with its own CMake files where they work under
# Emscripten (they configure much faster than an autotools configure under
# emcc), otherwise with its configure script.
#
# Prints the folder on stdout as its last line; progress goes to stderr.
# Needs: emscripten, dpkg-dev, cmake, make, node (tools/install-web-deps.sh).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-2}
# Bump when the way a library is built changes, so old caches are not reused.
recipe=1

say() { echo "build-web-libs: $*" >&2; }
# shellcheck source=tools/web-env.sh
. "$here/tools/web-env.sh"

# shellcheck source=tools/lib/debian-sources.sh
. "$here/tools/lib/debian-sources.sh"
read_source_versions
use_cache scanslide-web "$(emcc --version | head -n 1)"
fetch_sources

# ---- Building ----
export CFLAGS="-O2 -g0" CXXFLAGS="-O2 -g0"
export CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
build() { nice -n 19 make -j"$jobs" "$@" >&2; }
# A library's own CMake files, through Emscripten's toolchain file; static
# libraries only, found again in the prefix by the ones built after them.
cmake_static() {
  mkdir -p build-web
  cd build-web
  nice -n 19 emcmake cmake .. -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" >&2
  build install
}
build_zlib() {
  # zlib's configure takes emcc for an ordinary cc and builds the static
  # library alone.
  nice -n 19 emconfigure ./configure --static --prefix="$prefix" >&2
  emmake make -j"$jobs" libz.a >&2
  emmake make install >&2
  licence "$zlib" README
}

build_png() {
  cmake_static -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  licence "$png" LICENSE
}

build_jpeg() {
  # No SIMD: WebAssembly has none of the x86 or Arm paths. Its configure runs
  # small test programs, which node runs for it.
  # Its own install folders take a relative one as under the build folder.
  cmake_static -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF \
    -DCMAKE_INSTALL_LIBDIR="$prefix/lib" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch"
  test -f "$prefix/lib/libjpeg.a"
  licence "$jpeg" LICENSE.md README.ijg
}

# libogg's CMake files find no 16-bit type under Emscripten (its size checks
# read a native binary), so libogg and libvorbis are built with their
# configure scripts, which need a config.sub that knows the host.
configure_static() {
  cp /usr/share/misc/config.sub /usr/share/misc/config.guess .
  nice -n 19 emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" --enable-static \
    --disable-shared --disable-dependency-tracking -q "$@" >&2
  emmake make -j"$jobs" >&2
  emmake make install >&2
}

build_ogg() {
  configure_static
  licence "$ogg" COPYING
}

build_vorbis() {
  configure_static --with-ogg="$prefix" --disable-docs --disable-examples --disable-oggtest
  licence "$vorbis" COPYING
}

build_sdl() {
  # The game reads the keyboard, the mouse and touches: no joysticks, game
  # controllers or sensors. No threads either: the page runs without
  # SharedArrayBuffer, which a plain school web space cannot switch on.
  cmake_static -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF
  licence "$sdl" LICENSE.txt
}

build_libraries

# Nor are the libraries' own programs and manuals wanted.
rm -rf "$prefix/bin" "$prefix/share/man" "$prefix/share/doc" "$prefix"/built-*
touch "$prefix/complete"
say "done: $prefix"
echo "$prefix"
