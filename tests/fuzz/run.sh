#!/usr/bin/env bash
# Runs each fuzz program for a bounded time on the committed seeds.
#   tests/fuzz/run.sh BUILD_DIR [SECONDS] [CORPUS_DIR]
# BUILD_DIR holds fuzz/fuzz_picture and fuzz/fuzz_sound (configured with
# -DSCANSLIDE_FUZZ=ON and clang). SECONDS bounds each program (default 20).
# New inputs go to CORPUS_DIR/<decoder> (default: a temporary folder, thrown
# away), never into the committed seeds. A finding is copied to
# BUILD_DIR/fuzz/findings/, beside it the same input as the decoder saw it
# (the fuzz programs set its checksums right first: *.as-decoded), and fails
# the run. Once fixed, the .as-decoded file belongs in
# tests/fuzz/regressions/<decoder>/ and in a unit test's table.
set -uo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [SECONDS] [CORPUS_DIR]"
  exit 2
fi
build=$(realpath "$1")
seconds=${2:-20}
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
corpus=${3:-$work/corpus}
findings=$build/fuzz/findings
mkdir -p "$findings"

# A bound on the runs too, should the clock be no guide (a suspended run).
runs=$((seconds * 100000))

# One decoder's fuzzing; its status is its verdict. The two run side by side,
# each on a core of its own where there are two.
fuzz() {
  local decoder=$1 status=0
  local program=$build/fuzz/fuzz_$decoder
  if [ ! -x "$program" ]; then
    echo "FAIL: $program is not built"
    return 1
  fi
  mkdir -p "$corpus/$decoder" "$work/artifacts-$decoder"
  # Past findings (also decoded by the unit tests) are always tried again.
  local inputs=("$here/corpus/$decoder")
  [ -d "$here/regressions/$decoder" ] && inputs+=("$here/regressions/$decoder")
  local log=$work/$decoder.log result stats
  # Pictures may be up to 64 megapixels: room for one decoded with its copy.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1" \
    "$program" -max_total_time="$seconds" -runs="$runs" -rss_limit_mb=3072 -timeout=25 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/artifacts-$decoder/" \
    -dict="$here/$decoder.dict" "$corpus/$decoder" "${inputs[@]}" >"$log" 2>&1
  result=$?
  stats=$(grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" | tr '\n' ' ')
  echo "fuzz_$decoder: exit $result; $stats"
  # Slow units are only reported; a unit past -timeout is a finding.
  if ls "$work/artifacts-$decoder"/slow-unit-* >/dev/null 2>&1; then
    echo "fuzz_$decoder: slow inputs (kept in $findings):"
    grep -A1 'Slowest unit' "$log"
    mv "$work/artifacts-$decoder"/slow-unit-* "$findings/"
  fi
  if [ $result -ne 0 ] || ls "$work/artifacts-$decoder"/* >/dev/null 2>&1; then
    tail -n 60 "$log"
    for artifact in "$work/artifacts-$decoder"/*; do
      [ -f "$artifact" ] || continue
      cp "$artifact" "$findings/"
      "$build/fuzz/set_checksums" "$decoder" "$artifact" "$findings/$(basename "$artifact").as-decoded"
    done
    echo "FAIL: fuzz_$decoder found a problem; the input is kept in $findings"
    status=1
  fi
  return $status
}

# Each one's lines are printed whole once it ends, not interleaved.
fuzz picture >"$work/picture.out" 2>&1 &
picture=$!
fuzz sound >"$work/sound.out" 2>&1 &
sound=$!
status=0
wait $picture || status=1
cat "$work/picture.out"
wait $sound || status=1
cat "$work/sound.out"
exit $status
