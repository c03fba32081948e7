#!/usr/bin/env bash
# Installs the Debian packages that the web build (make web) and its test in
# a browser (make test-web) need, and only those that are missing. Apart from
# tools/install-deps.sh, because the Linux game needs none of them and they
# are large (Emscripten brings its own LLVM, Chromium is a browser).
# Uses sudo when not run as root.
set -euo pipefail

wanted=(
  cmake make pkg-config
  # The compiler to WebAssembly, and the tools that fetch the libraries'
  # Debian sources and refresh their autotools files.
  emscripten dpkg-dev autotools-dev
  # Serving the page and opening it as a player would; the test talks to the
  # browser over its DevTools socket with python3 alone.
  python3 python3-websockets chromium xvfb
)
# The libraries are built from the sources of the versions the Linux build
# uses, so the Linux build's own packages must be there too.
"$(dirname "$0")/install-deps.sh"
# shellcheck source=tools/lib/install-missing.sh
. "$(dirname "$0")/lib/install-missing.sh"
install_missing "${wanted[@]}"
