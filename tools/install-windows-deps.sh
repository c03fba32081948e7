#!/usr/bin/env bash
# Installs the Debian packages that the Windows build (make windows) and its
# test under Wine (make test-windows) need, and only those that are missing.
# Apart from tools/install-deps.sh, because they are large (the MinGW-w64
# compilers and Wine take about a gigabyte) and the Linux game needs none of
# them. Uses sudo when not run as root.
set -euo pipefail

wanted=(
  cmake make pkg-config imagemagick
  # The cross compilers and the tools that fetch and build the libraries'
  # Debian sources (libjpeg-turbo's fast paths are written for nasm).
  g++-mingw-w64-x86-64-posix dpkg-dev nasm
  # The installer package for schools (wixl), and reading it back (msitools).
  wixl msitools
  # Running the program as a Windows user would.
  wine64 xvfb
)
# The libraries are built from the sources of the versions the Linux build
# uses, so the Linux build's own packages must be there too.
"$(dirname "$0")/install-deps.sh"
# shellcheck source=tools/lib/install-missing.sh
. "$(dirname "$0")/lib/install-missing.sh"
install_missing "${wanted[@]}"
