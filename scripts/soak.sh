#!/usr/bin/env bash
# The sanitizer soak: the `sanitize` build (AddressSanitizer, UBSan and, at
# exit, LeakSanitizer) plays all hundred stages for three seeds, each seed a
# chain of fresh runs (scripts/autoplay-chain.sh). It fails on any sanitizer
# report in any run's output, and on any run that ended other than as a run
# should; stages not cleared are no failure here (scripts/autoplay.sh judges
# those). The leak check takes tests/lsan.supp, which names system libraries
# only. Each seed's trace hash is printed too; scripts/tracehash.sh -s DIR
# compares seed 1's with the default build's.
#
#   scripts/soak.sh [-o DIR] [-j JOBS] [SEED...]
#
# Default: seeds 1 2 3, all at once, into build/soak.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/soak jobs=3 seeds=()
while [ $# -gt 0 ]; do
  case $1 in
    -o) out=$2; shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    *) seeds+=("$1"); shift ;;
  esac
done
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3)
scripts/setup.sh >/dev/null
scripts/build.sh sanitize -j6 frostline
rm -rf "$out"
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1
start=$(date +%s)
set +e
printf '%s\n' "${seeds[@]}" |
  xargs -P "$jobs" -I{} scripts/autoplay-chain.sh build/sanitize/app/frostline {} "$out"
chains=$?
set -e
# What each sanitizer prints when it finds something, and nothing else does.
pattern='ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: [A-Za-z]*Sanitizer'
reports=$(grep -lE "$pattern" "$out"/*.txt || true)
for seed in "${seeds[@]}"; do
  runs=$(wc -l <"$out/seed$seed.pieces")
  stages=$(cat $(sed 's/$/.json/' "$out/seed$seed.pieces") | grep -c '"attempt_log"' || true)
  hash=$(cat $(sed 's/$/.jsonl/' "$out/seed$seed.pieces") | sha256sum | cut -d' ' -f1)
  echo "seed $seed: $stages stages played in $runs run(s); trace sha256 $hash"
done
echo "soak: $(($(date +%s) - start)) s"
if [ -n "$reports" ]; then
  echo "soak: sanitizer reports in:" $reports >&2
  grep -hE "$pattern" $reports | sort | uniq -c >&2
  exit 1
fi
[ $chains -eq 0 ] || { echo "soak: a run ended abnormally (above)" >&2; exit 1; }
echo "soak: no sanitizer reports"
