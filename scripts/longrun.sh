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
# They must stay flat. The check, on the report:
#  - capacities: for the pool's clones of each tag, the live objects, the
#    loaded scenes and the heap in use, the largest figure of the last hour
#    is not above the largest of the first hour (for a run of other length,
#    its second half against its first);
#  - what's alive at a round's start: the live objects, routines, colliders
#    and loaded scenes are the same at every round's start as at the first.
# Routines and colliders in mid-play follow how many zombies and effects are
# out at that moment, so their per-minute figures are shown, not judged.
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
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j6 --target frostline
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
clones = lambda t: lambda s: s["pools"].get(t, {"clones": 0})["clones"]
field = lambda k: lambda s: s[k]
checks = [("pool " + t, clones(t)) for t in tags]
checks += [(k, field(k)) for k in ("objects", "scenes", "heap_bytes")]
failed = []
print(f"{len(samples)} minutes, {r['rounds']} rounds, {len(r['stages'])} stage plays; "
      f"{r['wall_seconds']:.1f} s wall, {r['step_wall_seconds']:.1f} s of it in the game's steps; "
      f"heap count exact: {r['heap_exact']}")
print(f"{'':28} {'first max':>10} {'last max':>10}")
for name, get in checks:
    a, b = max(map(get, first)), max(map(get, last))
    ok = b <= a
    print(f"{name:28} {a:>10} {b:>10}  {'ok' if ok else 'GROWS'}")
    if not ok:
        failed.append(name)
starts = r["round_starts"]
print("round starts (s, objects, routines, colliders, scenes, heap):")
for s in starts:
    print(f"  {s['seconds']:8.1f} {s['objects']:6} {s['routines']:4} {s['colliders']:4} "
          f"{s['scenes']:3} {s['heap_bytes']:>10}")
for k in ("objects", "routines", "colliders", "scenes"):
    if any(s[k] != starts[0][k] for s in starts):
        failed.append("round-start " + k)
print("per 10 minutes (min, us a step, colliders re-examined a frame, most, routines, colliders):")
for s in samples:
    m = round(s["seconds"] / 60)
    if m % 10 == 0:
        print(f"  {m:4} {s['step_us']:7.2f} {s['colliders_refreshed_per_frame']:7.2f} "
              f"{s['colliders_refreshed_most']:5} {s['routines']:4} {s['colliders']:4}")
if len(starts) < 2:
    failed.append("fewer than two rounds")
if failed:
    print("longrun: not flat: " + ", ".join(failed), file=sys.stderr)
    sys.exit(1)
print("longrun: flat")
EOF
