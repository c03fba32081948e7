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

# ---- Which source packages, at which versions ----
jpeg_dev=libjpeg62-turbo-dev
if ! dpkg-query -W "$jpeg_dev" >/dev/null 2>&1; then jpeg_dev=libjpeg-turbo8-dev; fi
# The Linux build's development packages; each names its source package.
dev_packages=(zlib1g-dev libpng-dev "$jpeg_dev" libogg-dev libvorbis-dev libsdl2-dev)
declare -A source_of version_of
order=()
for dev in "${dev_packages[@]}"; do
  line=$(dpkg-query -W -f='${source:Package} ${source:Version}\n' "$dev" 2>/dev/null) || {
    say "$dev is not installed; run tools/install-deps.sh first"
    exit 1
  }
  read -r src ver <<<"$line"
  source_of[$dev]=$src
  version_of[$src]=$ver
  order+=("$src")
done

compiler_version=$(emcc --version | head -n 1)
key_text="recipe $recipe
$compiler_version"
for src in "${order[@]}"; do key_text+="
$src ${version_of[$src]}"; done
key=$(printf '%s\n' "$key_text" | sha256sum | cut -c1-16)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/scanslide-web
prefix=$cache_root/$key

if [ -f "$prefix/complete" ]; then
  say "cached: $prefix"
  echo "$prefix"
  exit 0
fi

say "building into $prefix"
mkdir -p "$prefix"/{include,lib/pkgconfig,licences}
[ -f "$prefix/versions.txt" ] || printf '%s\n' "$key_text" >"$prefix/versions.txt"
work=$(mktemp -d "$cache_root/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM

# ---- Fetching the sources ----
apt_dir=$work/apt
mkdir -p "$apt_dir"/{parts,lists/partial,cache/archives/partial}
: >"$apt_dir/sources.list"
# deb822 files: every stanza that installs from a Debian or Ubuntu archive,
# again as deb-src.
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /(^|\n)Types:[^\n]*deb([ \t\n]|$)/ && /(^|\n)URIs:[^\n]*(debian|ubuntu)/ && !/(^|\n)Enabled: *no/ {
         gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
    "$file" >>"$apt_dir/parts/archive.sources"
done
# One-line files.
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$file" ] || continue
  sed -n -E 's/^[[:space:]]*deb([[:space:]]+\[[^]]*\])?[[:space:]]+([^[:space:]]*(debian|ubuntu)[^[:space:]]*)/deb-src\1 \2/p' \
    "$file" >>"$apt_dir/sources.list"
done
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
)
if [ "$(id -u)" -eq 0 ]; then
  # apt hands downloads to its own user, who cannot write into our folder.
  apt_options+=(-o "APT::Sandbox::User=root")
fi
say "fetching the source indices"
apt-get "${apt_options[@]}" -qq update >&2

src_dir=$work/src
mkdir -p "$src_dir"
declare -A tree_of fetched_version
for src in "${order[@]}"; do
  [ -f "$prefix/built-$src" ] && continue
  upstream=${version_of[$src]#*:}
  upstream=${upstream%-*}
  available=$(apt-cache "${apt_options[@]}" showsrc "$src" | sed -n 's/^Version: //p' | sort -u)
  # The installed revision first. The archive keeps only the newest revision of
  # a package, so a security update may have replaced it since; then the other
  # revisions of the same upstream release, newest first: the same code with
  # the fixes, and versions.txt says which. A mirror may list a revision yet
  # not hold its files, so each is tried until one downloads.
  candidates=()
  grep -qxF "${version_of[$src]}" <<<"$available" && candidates+=("${version_of[$src]}")
  others=$(while read -r v; do
      u=${v#*:}
      [ -n "$v" ] && [ "${u%-*}" = "$upstream" ] && [ "$v" != "${version_of[$src]}" ] && echo "$v"
    done <<<"$available" | sort -r -V) || true
  for v in $others; do candidates+=("$v"); done
  fetched=""
  for v in "${candidates[@]}"; do
    say "fetching $src $v"
    if (cd "$src_dir" && apt-get "${apt_options[@]}" -qq source "$src=$v" >&2); then
      fetched=$v
      break
    fi
  done
  [ -n "$fetched" ] || { say "no source of $src release $upstream could be fetched"; exit 1; }
  if [ "$fetched" != "${version_of[$src]}" ]; then
    say "$src ${version_of[$src]} is no longer in the archive; built $fetched instead"
  fi
  echo "built $src $fetched" >>"$prefix/versions.txt"
  fetched_version[$src]=$fetched
  tree=$(find "$src_dir" -maxdepth 1 -type d -name "$src-${upstream%%+*}*" | head -n 1)
  [ -n "$tree" ] || { say "no source tree for $src"; exit 1; }
  tree_of[$src]=$tree
done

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
licence() {  # licence <source package> <upstream licence file>...
  local src=$1; shift
  cp "${tree_of[$src]}/debian/copyright" "$prefix/licences/$src-debian-copyright.txt"
  for file in "$@"; do
    cp "${tree_of[$src]}/$file" "$prefix/licences/$src-$(basename "${file%.txt}").txt"
  done
}

zlib=${source_of[zlib1g-dev]}
png=${source_of[libpng-dev]}
jpeg=${source_of[$jpeg_dev]}
ogg=${source_of[libogg-dev]}
vorbis=${source_of[libvorbis-dev]}
sdl=${source_of[libsdl2-dev]}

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

# Each library once; a run cut short goes on from the first one not finished.
for step in zlib png jpeg ogg vorbis sdl; do
  src=${!step}
  [ -f "$prefix/built-$src" ] && continue
  say "building $src ${fetched_version[$src]}"
  # The compilers' chatter goes to a log, shown only when something fails.
  log=$work/$src.log
  set +e
  (set -e; cd "${tree_of[$src]}"; "build_$step") >"$log" 2>&1
  status=$?
  set -e
  if [ $status -ne 0 ]; then
    say "building $src failed; the end of its log:"
    tail -n 40 "$log" >&2
    exit 1
  fi
  touch "$prefix/built-$src"
done

# Nor are the libraries' own programs and manuals wanted.
rm -rf "$prefix/bin" "$prefix/share/man" "$prefix/share/doc" "$prefix"/built-*
touch "$prefix/complete"
say "done: $prefix"
echo "$prefix"
