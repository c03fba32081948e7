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
  # Running the program as a Windows user would.
  wine64 xvfb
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
