#!/usr/bin/env bash
# The Debian package as `make deb` builds it (a release build of its own in
# build-deb/, made once and then brought up to date): lintian finds no error
# in it; its dependencies, read off the program, name the libraries the game
# is linked with; it carries its copyright file and changelog; and its
# program, unpacked with dpkg-deb -x into a folder of no importance, shows
# both splash screens and reaches the title with the ten pictures it brings.
# $1 is the program of the build under test (unused: the package is built
# from the sources beside this script); $2 the session tool
# (build/tests/title_session). Exits 77 (skipped) when a tool it needs is
# not installed. Set SCANSLIDE_SHOTS to a folder to keep the shots.
if [ $# -lt 2 ] || [ ! -x "$2" ]; then
  echo "usage: $0 path/to/scanslide path/to/title_session"
  exit 2
fi
here=$(dirname "$(realpath "$0")")
source "$here/lib/preamble.sh"
session=$(realpath "$2")
source=$(realpath "$here/../..")
needs make cmake cpack dpkg-deb dpkg-shlibdeps lintian Xvfb
# The package's build is a plain release build, whatever the build under
# test was made with.
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

started=$(date +%s)
if ! make -C "$source" deb JOBS=2 >"$work/make.log" 2>&1; then
  tail -n 40 "$work/make.log"
  echo "FAIL: make deb failed"
  exit 1
fi
echo "make deb took $(($(date +%s) - started)) s"
version=$(sed -n '1s/^scanslide (\(.*\)).*/\1/p' "$source/data/debian/changelog")
deb=$source/build-deb/scanslide_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
  echo "FAIL: no $deb (the changelog's version $version and the package's differ?)"
  ls "$source"/build-deb/*.deb
  exit 1
fi

# ---- lintian: errors fail, the rest is shown ----
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1
lintian_status=$?
grep -v 'running with root privileges' "$work/lintian.log" | sed 's/^/    lintian: /'
if [ $lintian_status -ne 0 ] || grep -q '^E: ' "$work/lintian.log"; then
  fail "lintian reports errors"
fi

# ---- What the package says and holds ----
depends=$(dpkg-deb -f "$deb" Depends)
echo "    Depends: $depends"
for library in libsdl2-2.0-0 libpng16-16 libjpeg libvorbisfile3 libogg0 libstdc++6 libc6; do
  grep -q "\(^\|, \)$library" <<<"$depends" || fail "Depends does not name $library"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in the games section"
dpkg-deb -x "$deb" "$work/unpacked"
doc=$work/unpacked/usr/share/doc/scanslide
head -n 1 "$doc/copyright" 2>/dev/null | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "no machine-readable copyright file"
for n in 01 02 03 04 05 06 07 08 09 10; do
  grep -q "^Files: images/$n.jpg" "$doc/copyright" 2>/dev/null || fail "the copyright file does not name picture $n"
done
zcat "$doc/changelog.Debian.gz" 2>/dev/null | head -n 1 | grep -q "^scanslide ($version)" ||
  fail "no changelog for $version"

# ---- The unpacked program, to the title ----
mkdir -p "$work/elsewhere"
if "$session" --name=deb --start-in="$work/elsewhere" --pictures="$source/images" \
  title -- "$work/unpacked/usr/games/scanslide" >"$work/title.log"; then
  sed 's/^/    /' "$work/title.log"
else
  fail "unpacked program:"
  sed 's/^/    /' "$work/title.log"
fi

finish "the package" "$(basename "$deb"): no lintian error, dependencies from the program, copyright and changelog," \
  "and its program reaches the title unpacked"
