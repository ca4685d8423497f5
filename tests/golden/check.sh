#!/bin/sh
# Replays one golden session and compares its trace, line by line, with the
# one checked in; first checks that the checked-in trace still holds the
# events the session was made for, so that a regenerated golden that lost its
# zombie grab (say) fails here instead of passing quietly.
#
# Usage: check.sh FROSTLINE NAME [GOLDEN_DIR]
set -eu
bin=$1 name=$2 dir=${3:-$(dirname "$0")}
line=$(awk -v n="$name" '$1 == n' "$dir/goldens.txt")
[ -n "$line" ] || { echo "no golden named '$name' in $dir/goldens.txt"; exit 1; }
golden=$dir/$name.jsonl
for f in "$dir/$name.rec" "$golden"; do
  [ -s "$f" ] || { echo "missing $f: run scripts/golden.sh"; exit 1; }
done

# The events, in order: each found on a line after the previous one's.
# shellcheck disable=SC2086
set -- $line
shift 2
awk -v specs="$*" '
  function need(i,   s, kv, k, v) {
    s = spec[i]; ev[i] = s; key[i] = ""
    if (index(s, ".")) {
      ev[i] = substr(s, 1, index(s, ".") - 1)
      kv = substr(s, index(s, ".") + 1)
      k = substr(kv, 1, index(kv, "=") - 1); v = substr(kv, index(kv, "=") + 1)
      if (v !~ /^-?[0-9.]+$/ && v != "true" && v != "false") v = "\"" v "\""
      key[i] = "\"" k "\":" v
    }
    ev[i] = "\"event\":\"" ev[i] "\""
  }
  BEGIN { n = split(specs, spec, " "); for (i = 1; i <= n; i++) need(i); at = 1 }
  at <= n && index($0, ev[at]) && (key[at] == "" || index($0, key[at])) {
    at++
  }
  END {
    if (at <= n) {
      printf "the golden trace has no %s", spec[at]
      if (at > 1) printf " after %s", spec[at - 1]
      printf "\n"
      exit 1
    }
  }' "$golden" || { echo "in $golden"; exit 1; }

out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$bin" --replay "$dir/$name.rec" --trace "$out" || { echo "the replay of $name.rec failed"; exit 1; }
# The first line that differs, with a little of what led to it.
if ! cmp -s "$golden" "$out"; then
  awk -v want="$golden" '
    { if ((getline g < want) <= 0) g = "(end of the golden trace)" }
    g != $0 { print "line " NR " differs:"; print "  golden: " g; print "  replay: " $0; bad = 1; exit }
    END {
      if (!bad && (getline g < want) > 0) { print "the replay ends at line " NR "; the golden goes on:"; print "  golden: " g }
    }' "$out"
  echo "the replay of $name.rec no longer matches $golden; if the change is intended, run scripts/golden.sh and review the diff"
  exit 1
fi
echo "$name: $(wc -l <"$golden") trace lines match"
