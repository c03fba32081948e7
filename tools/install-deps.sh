#!/usr/bin/env bash
# Installs the Debian packages the game needs, and only those that are
# missing. Uses sudo when not run as root.
#   ./tools/install-deps.sh play   what building and playing the game need
#   ./tools/install-deps.sh        that, and everything make test needs
#   ./tools/install-deps.sh assets that, and what tools/make-assets.py needs
#                                  to make the pictures, sounds and voices
set -euo pipefail

# Building and playing: the compiler, CMake and the game's libraries.
wanted=(
  g++ cmake make pkg-config
  libsdl2-dev libpng-dev libogg-dev libvorbis-dev
  # eSpeak NG says a pupil's name, which no recorded clip holds.
  libespeak-ng-dev
)
# Debian calls the JPEG library libjpeg62-turbo-dev, Ubuntu libjpeg-turbo8-dev;
# libjpeg-dev names whichever the system has.
if apt-cache show libjpeg62-turbo-dev >/dev/null 2>&1; then
  wanted+=(libjpeg62-turbo-dev)
else
  wanted+=(libjpeg-dev)
fi

if [ "${1:-test}" != play ]; then
  wanted+=(
    # The tests: GoogleTest; an X server for the real program's tests, which
    # drive it through the X and XTest libraries and read the pointer's
    # shape through XFixes (xauth for the benchmark's xvfb-run).
    libgtest-dev xvfb xauth libx11-dev libxtst-dev libxfixes-dev
    # Installing and packaging, and checking what they put out: the menu
    # entry, the AppStream metainfo, the manual page and the Debian package
    # (dpkg-dev and file compute its dependencies from the program; file
    # also reads the icons' sizes).
    desktop-file-utils appstream groff-base lintian dpkg-dev file
    # The fuzz programs that make test runs: clang and its sanitizer and
    # libFuzzer runtimes.
    clang libclang-rt-14-dev
    # A compiler cache: make test builds the game four ways (plain, under
    # the sanitizers, for fuzzing, for Windows), and a fresh clone again.
    ccache
  )
fi

if [ "${1:-test}" = assets ]; then
  # The media generator: Pillow and numpy draw and synthesize, oggenc
  # encodes, espeak-ng speaks the items of --speak.
  wanted+=(python3 python3-pil python3-numpy vorbis-tools espeak-ng fonts-dejavu-core)
fi

# shellcheck source=tools/lib/install-missing.sh
. "$(dirname "$0")/lib/install-missing.sh"
install_missing "${wanted[@]}"
