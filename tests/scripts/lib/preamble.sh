# Sourced first by the scripts that stay in shell, each about a shell's
# world: installing the game (install_test.sh), its Debian package
# (deb_test.sh) and its Windows zip under Wine (tests/windows). What they
# install, pack or unpack is then played by the real program's test library
# (build/tests/title_session), as the C++ tests play the build's own program.
set -uo pipefail

# needs TOOL...: skipped (status 77, which ctest reports as skipped) where a
# tool the script checks with is not installed.
needs() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}

# The game is started with no sound device of its own and SDL's choice of
# video driver; a build under the address checker is run for its faults,
# not for what the X and GL libraries leave behind once unloaded.
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# finish WHAT SUMMARY: the script's last line and status, from the failures
# counted: "FAIL: n problems with WHAT", or "PASS: SUMMARY".
finish() {
  if [ $failures -ne 0 ]; then
    echo "FAIL: $failures problems with $1"
    exit 1
  fi
  echo "PASS: ${*:2}"
  exit 0
}
