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

compiler_version=$("$triple-gcc-posix" -dumpfullversion)
key_text="recipe $recipe
$triple-gcc-posix $compiler_version"
for src in "${order[@]}"; do key_text+="
$src ${version_of[$src]}"; done
key=$(printf '%s\n' "$key_text" | sha256sum | cut -c1-16)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/scanslide-windows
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
