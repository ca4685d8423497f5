#!/usr/bin/env bash
# The autoplay player over all hundred stages, once per seed, from a fresh
# data folder each time, several seeds at once. Each seed leaves its report
# (seedN.json, its chart seedN.png and the player's running commentary
# seedN.txt) in the output folder; the script ends non-zero when a seed
# left a stage uncleared within its attempts.
#
#   scripts/autoplay.sh [-o DIR] [-j JOBS] [-p PRESET] [SEED...] [-- EXTRA FLAGS]
#
# Default: seeds 1 to 10, 6 at a time, the default preset, into
# build/autoplay. Extra flags go to every run (e.g. -- --attempts 3).
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/autoplay jobs=6 preset=default seeds=() extra=()
while [ $# -gt 0 ]; do
  case $1 in
    -o) out=$2; shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    -p) preset=$2; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) seeds+=("$1"); shift ;;
  esac
done
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3 4 5 6 7 8 9 10)
scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j8 --target frostline
program=build/$preset/app/frostline
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy program out
printf '%s\n' "${seeds[@]}" | xargs -P "$jobs" -I{} bash -c '
  "$program" --headless --autoplay --seed {} --report "$out/seed{}.json" "$@" \
    >"$out/seed{}.txt" 2>&1
  status=$?
  echo "seed {}: exit $status, $(grep -c " cleared in " "$out/seed{}.txt") stages cleared"
  exit $(( status != 0 ))' _ "${extra[@]}"
