#!/usr/bin/env bash
# The whole `make test` on fresh clones, several at once on this machine's
# cores, round after round: proof that the tests wait for what they need
# and hold on a busy machine. Each clone is the committed HEAD of this
# repository; each round's clones run side by side, so each of them runs
# beside the others' load.
# Usage: tools/test-under-load.sh [ROUNDS (3)] [CLONES (3)]
# Prints each run's status and time and the round's load average (mean and
# highest of the one-minute figure, read every 30 s); the logs stay in the
# folder it names. Ends with status 1 if any run failed.
set -u
rounds=${1:-3}
clones=${2:-3}
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
commit=$(git -C "$repo" rev-parse --short HEAD)
work=$(mktemp -d "${TMPDIR:-/tmp}/scanslide-load.XXXXXX")
echo "$rounds rounds of $clones fresh clones of $commit running make test at once; logs in $work"
failed=0
for round in $(seq 1 "$rounds"); do
  pids=()
  for clone in $(seq 1 "$clones"); do
    folder=$work/round$round-clone$clone
    git clone -q "$repo" "$folder"
    (
      start=$(date +%s)
      make -C "$folder" test >"$folder.log" 2>&1
      status=$?
      echo "round $round clone $clone: status $status in $(($(date +%s) - start)) s" >"$folder.result"
      exit "$status"
    ) &
    pids+=($!)
  done
  (while sleep 30; do cut -d' ' -f1 /proc/loadavg; done) >"$work/round$round.load" &
  sampler=$!
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  kill "$sampler"
  cat "$work"/round"$round"-clone*.result
  awk -v round="$round" '{ sum += $1; if ($1 > most) most = $1 }
    END { if (NR) printf "round %d: load average %.1f, at most %.1f\n", round, sum / NR, most }' "$work/round$round.load"
  # The clones' builds take room; their logs are what is kept.
  for clone in $(seq 1 "$clones"); do rm -rf "$work/round$round-clone$clone"; done
done
exit "$failed"
