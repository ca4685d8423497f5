#!/usr/bin/env bash
# The trace of the whole hundred-stage autoplay with one seed (default 1)
# must be the same from run to run and from build to build: it is played
# twice in the default build and once in the `sanitize` build (Debug, ASan
# and UBSan), and the three SHA-256 hashes must be equal. A difference names
# the first trace line that differs.
#
# The autoplay is the seed's chain of fresh runs (scripts/autoplay-chain.sh:
# on from the next stage after one not cleared), and the hash is taken over
# their traces in order; for a seed that clears all hundred stages, as seed
# 1 does now, the chain is that one run.
#
#   scripts/tracehash.sh [-o DIR] [-s SOAKDIR] [SEED]
#
# -s SOAKDIR takes the sanitize build's traces from a scripts/soak.sh run
# instead of playing them again. Default output: build/tracehash.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/tracehash soak="" seed=1
while [ $# -gt 0 ]; do
  case $1 in
    -o) out=$2; shift 2 ;;
    -s) soak=$2; shift 2 ;;
    *) seed=$1; shift ;;
  esac
done
scripts/setup.sh >/dev/null
scripts/build.sh default -j6 frostline
if [ -z "$soak" ]; then
  scripts/build.sh sanitize -j6 frostline
fi
rm -rf "$out"
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
chain() { scripts/autoplay-chain.sh "build/$1/app/frostline" "$seed" "$2"; }
pids=()
chain default "$out/default-1" & pids+=($!)
chain default "$out/default-2" & pids+=($!)
if [ -z "$soak" ]; then
  chain sanitize "$out/sanitize" & pids+=($!)
  sanitized=$out/sanitize
else
  sanitized=$soak
fi
for p in "${pids[@]}"; do wait "$p"; done

# The traces of a chain, in order, as one stream.
traces() { sed 's/$/.jsonl/' "$1/seed$seed.pieces" | xargs cat; }
declare -A hash
for d in "$out/default-1" "$out/default-2" "$sanitized"; do
  hash[$d]=$(traces "$d" | sha256sum | cut -d' ' -f1)
  printf '%s  %s (%s lines, runs from stages %s)\n' "${hash[$d]}" "$d" "$(traces "$d" | wc -l)" \
    "$(sed 's/.*-from-//' "$d/seed$seed.pieces" | paste -sd, -)"
done
status=0
for d in "$out/default-2" "$sanitized"; do
  if [ "${hash[$d]}" != "${hash[$out/default-1]}" ]; then
    status=1
    echo "tracehash: $d differs from $out/default-1; first difference:" >&2
    # cmp stops reading at the first difference; the rest of the stream is cut short.
    cmp <(traces "$out/default-1" 2>/dev/null) <(traces "$d" 2>/dev/null) | head -1 >&2 || true
    diff <(traces "$out/default-1") <(traces "$d") | head -4 >&2 || true
  fi
done
[ $status -eq 0 ] && echo "tracehash: seed $seed, all three the same"
exit $status
