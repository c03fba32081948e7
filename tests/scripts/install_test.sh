#!/usr/bin/env bash
# The game as `make install` puts it on a desktop: the build is installed into
# a temporary DESTDIR, which stands for a moved or unpacked tree, and there
# - exactly the expected files are installed, the icons at their sizes;
# - desktop-file-validate accepts the menu entry, whose program and icon are
#   there; appstreamcli accepts the AppStream metainfo; the manual page
#   renders with groff without a warning;
# - the installed program, started from another folder, shows both splash
#   screens and reaches the title, whose preview is one of the ten pictures;
# - with one picture taken out of the installed data folder it says so and
#   stops before the title instead: the pictures it showed came from there;
# - uninstalling from the list cmake --install made removes those files and
#   the game's own folders, and leaves the rest alone.
# $1 is the program (build/scanslide), whose build folder is the one
# installed; $2 the session tool (build/tests/title_session). Exits 77
# (skipped) when a tool it needs is not installed. Set SCANSLIDE_SHOTS to a
# folder to keep the screenshots.
if [ $# -lt 2 ] || [ ! -x "$1" ] || [ ! -x "$2" ]; then
  echo "usage: $0 path/to/scanslide path/to/title_session"
  exit 2
fi
here=$(dirname "$(realpath "$0")")
source "$here/lib/preamble.sh"
program=$(realpath "$1")
session=$(realpath "$2")
build=$(dirname "$program")
source=$(realpath "$here/../..")
needs cmake desktop-file-validate appstreamcli groff file Xvfb

# ---- Installed into a staging folder, the prefix chosen at install time ----
prefix=/usr/local
stage=$work/stage
root=$stage$prefix
# cmake --install lists what it installed in the build folder, where `make
# uninstall` reads it: the user's own list is put back afterwards.
manifest=$build/install_manifest.txt
[ -f "$manifest" ] && cp -p "$manifest" "$work/install_manifest.txt"
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1
installed_ok=$?
cp "$manifest" "$work/staged_manifest.txt" 2>/dev/null
if [ -f "$work/install_manifest.txt" ]; then cp -p "$work/install_manifest.txt" "$manifest"; else rm -f "$manifest"; fi
if [ $installed_ok -ne 0 ]; then
  cat "$work/install.log"
  echo "FAIL: cmake --install failed"
  exit 1
fi

# The AppStream id the build was configured with names the metainfo file.
app_id=$(sed -n 's/^SCANSLIDE_APP_ID:[A-Z]*=//p' "$build/CMakeCache.txt")
expected=$(
  echo games/scanslide
  for n in 01 02 03 04 05 06 07 08 09 10; do echo share/games/scanslide/images/$n.jpg; done
  echo share/games/scanslide/images/CREDITS.txt
  [ -f "$source/music/music.ogg" ] && echo share/games/scanslide/music.ogg
  echo share/applications/scanslide.desktop
  echo "share/metainfo/$app_id.metainfo.xml"
  echo share/man/man6/scanslide.6.gz
  echo share/doc/scanslide/copyright
  echo share/doc/scanslide/changelog.Debian.gz
  for size in 16 22 24 32 48 64 128 256; do echo share/icons/hicolor/${size}x$size/apps/scanslide.png; done
  echo share/icons/hicolor/scalable/apps/scanslide.svg
)
installed=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||')
if [ "$(echo "$expected" | sort)" != "$(echo "$installed" | sort)" ]; then
  fail "installed files differ from the expected ones:"
  diff <(echo "$expected" | sort) <(echo "$installed" | sort) | grep '^[<>]' | sed 's/^/    /'
fi
outside=$(cd "$stage" && find . -type f | grep -v "^\.$prefix/")
[ -z "$outside" ] || fail "files installed outside the prefix: $outside"
[ -x "$root/games/scanslide" ] || fail "the installed program is not executable"

# ---- The menu entry and its icon ----
desktop=$root/share/applications/scanslide.desktop
if ! desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 || [ -s "$work/desktop.log" ]; then
  fail "desktop-file-validate: $(cat "$work/desktop.log")"
fi
key() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
[ -x "$root/games/$(key Exec | cut -d' ' -f1)" ] || fail "the entry runs '$(key Exec)', which is not installed in games/"
grep -q '^Categories=.*Game;.*LogicGame;' "$desktop" || fail "the entry is not in Game;LogicGame;"
icon=$(key Icon)
[ -f "$root/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon.svg"
for size in 16 22 24 32 48 64 128 256; do
  png=$root/share/icons/hicolor/${size}x$size/apps/$icon.png
  if [ ! -f "$png" ]; then
    fail "no ${size}x$size icon $icon.png"
  elif ! file -b "$png" | grep -q "^PNG image data, $size x $size,"; then
    fail "$icon.png in ${size}x$size is $(file -b "$png")"
  fi
done

# ---- AppStream metainfo ----
metainfo=$root/share/metainfo/$app_id.metainfo.xml
if [ -z "$app_id" ] || [ ! -f "$metainfo" ]; then
  fail "no metainfo installed for the id '$app_id'"
else
  appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream.log")"
  grep -q '<launchable type="desktop-id">scanslide.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch scanslide.desktop"
  grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "the metainfo has no OARS content rating"
  [ "$(grep -c '<caption>' "$metainfo")" -ge 1 ] || fail "the metainfo has no captioned screenshot"
fi

# ---- The manual page ----
man=$root/share/man/man6/scanslide.6.gz
if [ -f "$man" ]; then
  zcat "$man" | LC_ALL=C.UTF-8 groff -man -ww -Tutf8 >"$work/man.txt" 2>"$work/man.log"
  [ $? -eq 0 ] && [ ! -s "$work/man.log" ] || fail "groff -man -ww: $(cat "$work/man.log")"
  for section in NAME SYNOPSIS DESCRIPTION CONTROLS OPTIONS FILES "EXIT STATUS"; do
    grep -q "^$section\$" <(sed 's/\x1b\[[0-9;]*m//g; s/.\x08//g' "$work/man.txt") ||
      fail "the manual page has no $section section"
  done
fi

# ---- The installed program on an X server of its own ----
# Started from a folder of no importance; on a 640 x 480 screen a shot holds
# the frame pixel for pixel.
mkdir -p "$work/elsewhere"
if "$session" --name=install --start-in="$work/elsewhere" --pictures="$source/images" \
  title -- "$root/games/scanslide" >"$work/title.log"; then
  sed 's/^/    /' "$work/title.log"
else
  fail "installed program:"
  sed 's/^/    /' "$work/title.log"
fi

# One picture fewer in the installed data folder: the message and the end.
mv "$root/share/games/scanslide/images/07.jpg" "$work/07.jpg"
if "$session" --name=install-missing --start-in="$work/elsewhere" --after-splashes \
  --says-line='ScanSlide: images\07.jpg is missing.' message -- "$root/games/scanslide" >"$work/missing.log"; then
  sed 's/^/    /' "$work/missing.log"
else
  fail "without picture 7 in the installed data folder the program did not say so and stop with status 1" \
    "(it read its pictures from somewhere else?):"
  sed 's/^/    /' "$work/missing.log"
fi

# ---- Uninstalling removes what was installed, and only that ----
mv "$work/07.jpg" "$root/share/games/scanslide/images/07.jpg"
mkdir -p "$root/share/icons/hicolor/48x48/apps" && touch "$root/share/icons/hicolor/48x48/apps/another.png"
if ! DESTDIR=$stage cmake -DMANIFEST="$work/staged_manifest.txt" \
  -DGAME_FOLDERS=share/games/scanslide,share/doc/scanslide -P "$source/tools/uninstall.cmake" >"$work/uninstall.log" 2>&1; then
  fail "uninstalling failed: $(cat "$work/uninstall.log")"
fi
left=$(cd "$root" && find . -type f | sed 's|^\./||')
[ "$left" = share/icons/hicolor/48x48/apps/another.png ] || fail "after uninstalling, files left or lost: $left"
[ -d "$root/share/games/scanslide" ] && fail "after uninstalling, the game's data folder is still there"
[ -d "$root/share/icons/hicolor/16x16/apps" ] || fail "uninstalling removed a folder other programs share"

finish "the installed game" "installed under a DESTDIR, the entry, icons, metainfo and manual page check out," \
  "the installed program finds its pictures, and uninstalling removes exactly what was installed"
