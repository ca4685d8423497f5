#!/usr/bin/env bash
# The headless game over ten minutes of a busy stage, ridden by the autoplay
# so that the skier lives as long as a good player's would, twice: how many
# times faster than real time it runs, and what each minute of it costs.
# The stage is played round and round (--loop-for: each clear starts it
# afresh), and the run's report times every step of the engine: a minute's
# cost is the mean wall time of its 3600 steps, beside the colliders the
# trigger world re-examined a frame in that minute. Growing minutes would
# show a frame grown dearer as the run goes on.
#
# The first stage of the last cycle (91) is the busiest: a zombie every two
# seconds, the fastest and steepest. Pinned to one CPU (BENCH_CPU, default 2)
# when taskset is there.
#   scripts/bench.sh [build dir, default build/default] [stage, default 91]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
stage=${2:-91}
game=$build/app/frostline
[[ -x $game ]] || { echo "bench.sh: build first ($game is missing)" >&2; exit 1; }
pin=()
command -v taskset >/dev/null && pin=(taskset -c "${BENCH_CPU:-2}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

for pass in 1 2; do
  "${pin[@]}" "$game" --headless --autoplay --seed 1 --from "$stage" --to "$stage" \
    --loop-for 600 --report "$work/pass$pass.json" >/dev/null
  python3 - "$work/pass$pass.json" "$pass" <<'EOF'
import json, sys

r = json.load(open(sys.argv[1]))
pass_ = sys.argv[2]
minutes = [s for s in r["samples"] if s["frames"] > 0]
print(f"pass {pass_}, us a step by minute:", " ".join(f"{s['step_us']:.1f}" for s in minutes))
print(f"pass {pass_}, colliders re-examined a frame by minute:",
      " ".join(f"{s['colliders_refreshed_per_frame']:.1f}" for s in minutes))
print(f"pass {pass_}, most colliders re-examined in a frame by minute:",
      " ".join(str(s["colliders_refreshed_most"]) for s in minutes))
steps, wall = r["step_wall_seconds"], r["wall_seconds"]
plays = len(r["stages"])
print(f"pass {pass_}: 600 s in {wall:.3f} s wall, {steps:.3f} s of it in the game's steps: "
      f"{600 / steps:.0f}x real time for the game, {600 / wall:.0f}x with the player's looking "
      f"and deciding; {plays} plays of the stage")
EOF
done
