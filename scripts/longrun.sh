#!/usr/bin/env bash
# The long-run check: two hours of run time (frames times the frame time) of
# the autoplay going round the last cycle, stages 91 to 100, in one process
# (frostline --headless --autoplay --loop-for). Every minute the report samples the pool's
# clones by tag, the live objects, the loaded scenes, the timed routines,
# the colliders and the heap in use (mallinfo2, with malloc's per-thread
# cache off so that the count is exact), and the cost of that minute's
# frames; at each round's start (the game loaded afresh at stage 91) the
# same again without the ups and downs of play.
#
# They must stay flat. The game scene is loaded afresh at each round's
# start, pool and all, so the pool's size and the objects and heap it holds
# in mid-play follow what that round's play asked of it (five tree effects
# out at once, say); what can't vary is what's left at a round's start, and
# a clone's coming back. The check, on the report:
#  - at every round's start the live objects, routines, colliders and loaded
#    scenes are the same as at the first;
#  - the heap at every round's start from the second on is within 4 KiB of
#    the second's (the first is taken before the engine's own containers
#    reached their working size). A clone left behind, with its components,
#    is more than that; leaks of a few bytes a round need heaptrack;
#  - no clone stays out of the pool longer than 300 s at a stretch (three
#    times the longest ride of the last cycle): a clone that never comes
#    back is how a pool leaks, since the pool then grows to replace it;
#  - the loaded scenes never exceed the first hour's most.
# The per-minute pool sizes, objects, routines, colliders and heap, the
# first hour's most against the last's, are printed beside.
#
#   scripts/longrun.sh [-o DIR] [-p PRESET] [-s SECONDS] [-f FROM] [-t TO] [SEED]
#
# Default: 7200 s of stages 91-100, seed 1, the default preset, into
# build/longrun (long.json, its chart long.png, the output long.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/longrun preset=default seconds=7200 from=91 to=100 seed=1
while [ $# -gt 0 ]; do
  case $1 in
    -o) out=$2; shift 2 ;;
    -p) preset=$2; shift 2 ;;
    -s) seconds=$2; shift 2 ;;
    -f) from=$2; shift 2 ;;
    -t) to=$2; shift 2 ;;
    *) seed=$1; shift ;;
  esac
done
scripts/setup.sh >/dev/null
scripts/build.sh "$preset" -j6 frostline
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export GLIBC_TUNABLES=glibc.malloc.tcache_count=0
"build/$preset/app/frostline" --headless --autoplay --seed "$seed" --from "$from" --to "$to" \
  --loop-for "$seconds" --report "$out/long.json" >"$out/long.txt"
python3 - "$out/long.json" <<'EOF'
import json, sys

r = json.load(open(sys.argv[1]))
samples = [s for s in r["samples"] if s["frames"] > 0]
span = r["loop_for"]
half = 3600 if span >= 7200 else span / 2
first = [s for s in samples if s["seconds"] <= half + 1e-6]
last = [s for s in samples if s["seconds"] > span - half + 1e-6]
tags = sorted({t for s in samples for t in s["pools"]})
pool = lambda t, k: lambda s: s["pools"].get(t, {k: 0})[k]
field = lambda k: lambda s: s[k]
failed = []
print(f"{len(samples)} minutes, {r['rounds']} rounds, {len(r['stages'])} stage plays; "
      f"{r['wall_seconds']:.1f} s wall, {r['step_wall_seconds']:.1f} s of it in the game's steps; "
      f"heap count exact: {r['heap_exact']}")
print(f"{'per minute':28} {'first max':>10} {'last max':>10}")
rows = [("pool " + t, pool(t, "clones")) for t in tags]
rows += [(k, field(k)) for k in ("objects", "routines", "colliders", "scenes", "heap_bytes")]
for name, get in rows:
    print(f"{name:28} {max(map(get, first)):>10} {max(map(get, last)):>10}")
if max(s["scenes"] for s in last) > max(s["scenes"] for s in first):
    failed.append("scenes")
longest = {t: max(map(pool(t, "longest_out"), samples)) for t in tags}
print("longest a clone was out, s: " + ", ".join(f"{t} {v:.1f}" for t, v in longest.items()))
failed += [f"a {t} clone out {v:.0f} s" for t, v in longest.items() if v > 300]
starts = r["round_starts"]
print("round starts (s, objects, routines, colliders, scenes, heap):")
for s in starts:
    print(f"  {s['seconds']:8.1f} {s['objects']:6} {s['routines']:4} {s['colliders']:4} "
          f"{s['scenes']:3} {s['heap_bytes']:>10}")
for k in ("objects", "routines", "colliders", "scenes"):
    if any(s[k] != starts[0][k] for s in starts):
        failed.append("round-start " + k)
if len(starts) < 3:
    failed.append("fewer than three rounds")
else:
    drift = max(abs(s["heap_bytes"] - starts[1]["heap_bytes"]) for s in starts[1:])
    print(f"round-start heap: at most {drift} B from the second round's")
    if drift > 4096:
        failed.append(f"round-start heap drifts {drift} B")
print("per 10 minutes (min, us a step, colliders re-examined a frame, most, routines, colliders):")
for s in samples:
    m = round(s["seconds"] / 60)
    if m % 10 == 0:
        print(f"  {m:4} {s['step_us']:7.2f} {s['colliders_refreshed_per_frame']:7.2f} "
              f"{s['colliders_refreshed_most']:5} {s['routines']:4} {s['colliders']:4}")
if failed:
    print("longrun: not flat: " + ", ".join(failed), file=sys.stderr)
    sys.exit(1)
print("longrun: flat")
EOF
