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
missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [ "$status" != "install ok installed" ]; then
    missing+=("$package")
  fi
done
# The libraries are built from the sources of the versions the Linux build
# uses, so the Linux build's own packages must be there too.
"$(dirname "$0")/install-deps.sh"

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
