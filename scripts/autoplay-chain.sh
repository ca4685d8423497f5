#!/usr/bin/env bash
# One seed's autoplay over all hundred stages as a chain of fresh runs: from
# stage 1, and after a stage not cleared within its attempts, on from the
# next stage in a fresh run (a fresh data folder started there), so that
# every stage is played. Each run leaves its report, its trace and its output
# (DIR/seedN-from-S.json, .jsonl, .txt); DIR/seedN.pieces lists the runs in
# order, which is the order their traces are hashed in.
#
#   scripts/autoplay-chain.sh PROGRAM SEED DIR [EXTRA FLAGS...]
#
# Exit 0 when every run ended as a run should (all its stages cleared, or
# status 3: one was not); 1 when one ended any other way (a crash, a
# sanitizer stopping it, a usage error), named on stderr.
set -euo pipefail
program=$1 seed=$2 dir=$3
shift 3
mkdir -p "$dir"
pieces=$dir/seed$seed.pieces
: >"$pieces"
from=1 missed=0
while [ "$from" -le 100 ]; do
  base=$dir/seed$seed-from-$from
  echo "$base" >>"$pieces"
  set +e
  "$program" --headless --autoplay --seed "$seed" --from "$from" --report "$base.json" \
    --trace "$base.jsonl" "$@" >"$base.txt" 2>&1
  status=$?
  set -e
  [ $status -eq 0 ] && break
  if [ $status -ne 3 ]; then
    echo "seed $seed: exit $status from stage $from (see $base.txt)" >&2
    exit 1
  fi
  last=$(grep -o '"stage": [0-9]*' "$base.json" | tail -1 | grep -o '[0-9]*$')
  missed=$((missed + 1))
  from=$((last + 1))
done
echo "seed $seed: $(wc -l <"$pieces") run(s), $missed stage(s) not cleared within the attempts"
