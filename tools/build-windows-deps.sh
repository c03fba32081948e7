#!/usr/bin/env bash
# Builds the libraries the Windows game links with (SDL2, libpng, zlib,
# libjpeg-turbo, libogg, libvorbis) as static MinGW-w64 libraries, from
# Debian's own source packages of exactly the versions the Linux build uses,
# so both builds of the game stand on the same code.
#
# The result goes to a cache outside the clone, one folder per set of
# versions:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/scanslide-windows/<versions>/
#     include/ lib/ lib/pkgconfig/   what the game's build links with
#     licences/                      each library's licence, shipped in the zip
#     versions.txt                   which source packages went in
# A second run finds every library there and only prints the folder.
#
# The sources come through `apt-get source` with a deb-src twin of each Debian
# (or Ubuntu) archive the machine installs from. The entries, the downloaded
# indices and apt's cache live in a temporary folder of this run only: the
# machine's own apt configuration is never touched.
#
# Prints the folder on stdout as its last line; progress goes to stderr.
# Needs: g++-mingw-w64-x86-64-posix, dpkg-dev, nasm, cmake, make
# (tools/install-windows-deps.sh installs them).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
triple=x86_64-w64-mingw32
jobs=${JOBS:-2}
# Bump when the way a library is built changes, so old caches are not reused.
recipe=1

say() { echo "build-windows-deps: $*" >&2; }

# shellcheck source=tools/lib/debian-sources.sh
. "$here/tools/lib/debian-sources.sh"
read_source_versions
use_cache scanslide-windows "$triple-gcc-posix $("$triple-gcc-posix" -dumpfullversion)"
fetch_sources

# ---- Building ----
export CC=$triple-gcc-posix CXX=$triple-g++-posix
export AR=$triple-gcc-ar-posix RANLIB=$triple-gcc-ranlib-posix RC=$triple-windres WINDRES=$triple-windres
export CFLAGS="-O2 -g0" CXXFLAGS="-O2 -g0"
export CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
build() { nice -n 19 make -j"$jobs" "$@" >&2; }
configure_static() {
  nice -n 19 ./configure --host="$triple" --prefix="$prefix" --enable-static --disable-shared \
    --disable-dependency-tracking -q "$@" >&2
}
build_zlib() {
  # Debian's zlib source leaves out win32/; zlib's own configure knows MinGW
  # from the host name.
  CHOST=$triple nice -n 19 ./configure --static --prefix="$prefix" >&2
  build libz.a
  build install
  # zlib's licence is the notice at the head of zlib.h; its README repeats it.
  licence "$zlib" README
}

build_png() {
  configure_static
  build install
  licence "$png" LICENSE
}

build_jpeg() {
  mkdir -p build-windows
  cd build-windows
  nice -n 19 cmake .. -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR="$prefix/lib" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF >&2
  build install
  licence "$jpeg" LICENSE.md README.ijg
}

build_ogg() {
  configure_static
  build install
  licence "$ogg" COPYING
}

build_vorbis() {
  configure_static --with-ogg="$prefix" --disable-docs --disable-examples
  build install
  licence "$vorbis" COPYING
}

build_sdl() {
  # The game reads only the keyboard: no joysticks, game controllers or sensors.
  configure_static --disable-joystick --disable-haptic --disable-hidapi --disable-sensor \
    --disable-video-vulkan
  build install
  licence "$sdl" LICENSE.txt
}

build_libraries

# What the static link of the program pulls in from the toolchain itself.
for doc in mingw-w64-common gcc-mingw-w64-base; do
  if [ -f "/usr/share/doc/$doc/copyright" ]; then
    cp "/usr/share/doc/$doc/copyright" "$prefix/licences/$doc-debian-copyright.txt"
  fi
done

# Import libraries would let the linker choose a DLL that is not shipped.
find "$prefix/lib" -name '*.dll.a' -delete
# Nor are the libraries' own programs and manuals wanted.
rm -rf "$prefix/bin"/*.exe "$prefix/share/man" "$prefix/share/doc" "$prefix"/built-*
touch "$prefix/complete"
say "done: $prefix"
echo "$prefix"
