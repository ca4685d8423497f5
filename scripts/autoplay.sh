#!/usr/bin/env bash
# The autoplay player over all hundred stages, once per seed, from a fresh
# data folder, several seeds at once. A stage not cleared within its
# attempts ends that run; the seed then goes on from the next stage in a
# fresh run (a fresh data folder started there), so every stage is played
# and the figures cover all hundred (scripts/autoplay-chain.sh, one seed's
# chain). Each run leaves its report (seedN-from-S.json, its chart .png, its
# trace .jsonl and the player's commentary .txt) in the output folder; the
# script ends non-zero when any stage was not cleared within its attempts.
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
scripts/build.sh "$preset" -j8 frostline
program=build/$preset/app/frostline
mkdir -p "$out"
rm -f "$out"/seed*-from-*.json "$out"/seed*-from-*.jsonl "$out"/seed*-from-*.png \
  "$out"/seed*-from-*.txt "$out"/seed*.pieces
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
printf '%s\n' "${seeds[@]}" |
  xargs -P "$jobs" -I{} scripts/autoplay-chain.sh "$program" {} "$out" "${extra[@]}"
# Each run that stopped at a stage not cleared within its attempts.
missed=0
for seed in "${seeds[@]}"; do
  while read -r base; do
    if grep -q '"all_cleared": false' "$base.json"; then missed=$((missed + 1)); fi
  done <"$out/seed$seed.pieces"
done
echo "autoplay: $missed stage(s) not cleared within the attempts, over ${#seeds[@]} seed(s)"
exit $((missed != 0))
