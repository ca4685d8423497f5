#!/bin/sh
# Regenerates the golden sessions in tests/golden after an intended change to
# what a player sees: each input script is played headless from its settings
# file and recorded, the recording is replayed into the golden trace, and the
# trace is checked for the events the session was made for. Review the diff
# of the .jsonl files before committing them: a drift is a bug until it is
# explained.
#
# Usage: scripts/golden.sh [NAME...]   (default: every golden)
# FROSTLINE names the program (default: build/default/app/frostline).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$root/tests/golden
bin=${FROSTLINE:-$root/build/default/app/frostline}
[ -x "$bin" ] || { echo "no program at $bin: build first, or set FROSTLINE"; exit 1; }
[ $# -gt 0 ] || set -- $(awk '!/^#/ && NF { print $1 }' "$dir/goldens.txt")

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for name in "$@"; do
  seconds=$(awk -v n="$name" '$1 == n { print $2 }' "$dir/goldens.txt")
  [ -n "$seconds" ] || { echo "no golden named '$name' in $dir/goldens.txt"; exit 1; }
  rm -rf "$tmp/data" && mkdir "$tmp/data"
  cp "$dir/$name.settings" "$tmp/data/settings.txt"
  "$bin" --headless --content "$root/content" --scene game --seconds "$seconds" --seed 1 \
    --input "$dir/$name.txt" --data-dir "$tmp/data" --record "$dir/$name.rec" \
    --trace "$tmp/played.jsonl"
  "$bin" --replay "$dir/$name.rec" --content "$root/content" --trace "$dir/$name.jsonl"
  # The recording must give back the session it was made from.
  if ! cmp -s "$tmp/played.jsonl" "$dir/$name.jsonl"; then
    echo "$name: the replay's trace differs from the recorded run's:"
    diff "$tmp/played.jsonl" "$dir/$name.jsonl" | head -6
    exit 1
  fi
  "$dir/check.sh" "$bin" "$name" "$dir"
done
