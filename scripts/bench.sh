#!/usr/bin/env bash
# The headless game over ten minutes of stage 1, twice: how many times faster
# than real time it runs, and what each minute of it costs. A minute's cost is
# the wall time of a run to its end less that of a run to its start (the
# same seed and taps, so the first run is the start of the second), divided
# by its 3600 frames: it shows whether frames grow dearer as a run goes on.
# Pinned to one CPU (BENCH_CPU, default 2) when taskset is there.
#   scripts/bench.sh [build dir, default build/default]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
game=$build/app/frostline
[[ -x $game ]] || { echo "bench.sh: build first ($game is missing)" >&2; exit 1; }
pin=()
command -v taskset >/dev/null && pin=(taskset -c "${BENCH_CPU:-2}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Past the tutorial, a turn every 0.9 s, and every button that starts a run
# again pressed every other second, so the stage keeps being ridden; cut at
# the run's end, which a script must not pass.
taps() {
  awk -v end="$1" 'function at(t, what) { if (t < end) printf "%.2f %s\n", t, what }
  BEGIN {
    for (k = 1; k <= 11; k++) at(k, "press paneltuto01")
    for (t = 12; t < end; t += 0.9) at(t, "tap")
    n = split("ButtonGiveUp ButtonRetry ButtonNext paneltuto02A paneltuto03 paneltuto01", b, " ")
    for (k = 13; k < end; k += 2)
      for (i = 1; i <= n; i++) at(k + 0.45, "press " b[i])
  }' >"$work/taps.txt"
}

ride() {  # seconds -> wall seconds
  rm -rf "$work/data"
  taps "$1"
  local t0 t1
  t0=$(date +%s.%N)
  "${pin[@]}" "$game" --headless --scene game --seed 1 --seconds "$1" --input "$work/taps.txt" \
    --data-dir "$work/data" >/dev/null
  t1=$(date +%s.%N)
  echo "$t1 - $t0" | bc -l
}

for pass in 1 2; do
  prev=0
  line="pass $pass, us a frame by minute:"
  for m in 1 2 3 4 5 6 7 8 9 10; do
    wall=$(ride $((m * 60)))
    line+=$(printf ' %.1f' "$(echo "($wall - $prev) * 1000000 / 3600" | bc -l)")
    prev=$wall
  done
  printf '%s\n' "$line"
  printf 'pass %d: 600 s in %.3f s wall, %.0fx real time\n' "$pass" "$prev" \
    "$(echo "600 / $prev" | bc -l)"
done
