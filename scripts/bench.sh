#!/usr/bin/env bash
# Every performance figure of the game beside its goal, measured here and now:
#
#  - the real frame (bench_game_frame): stage 91, the busiest, and a slide
#    stage (89) ridden by the autoplay and drawn every frame on one thread,
#    at 1080x1920 and 540x960, on the AVX2, SSE2 and scalar paths: median,
#    p99 and max frame, frames over a 120 Hz phone's 8.3 ms, art a frame
#    had to wait for, and the frame against the time to write its pixels once;
#  - a screenshot's cost and the peak memory of drawing a stage every frame
#    (with BENCH_HUNDRED=1 also of all hundred stages, which takes long);
#  - the window, GL and SDL's software renderer, at 1139x2024 on a virtual
#    display (when Xvfb is there): peak memory and each frame's drawing time;
#  - the trigger pass against b2World::Step and its frame-by-frame check, at
#    500, 2000 and 8000 colliders (a course 200, 800 and 3200 units long);
#  - the headless autoplay over ten minutes of stage 91, how many times
#    faster than real time, the game's steps alone and with the player's
#    looking and deciding, and what each minute's step costs.
#
# Pinned to one CPU (BENCH_CPU, default 2) when taskset is there; the machine
# around it is not quiet, so run it twice before believing a single figure.
#   scripts/bench.sh [build dir, default build/default]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
game=$build/app/frostline
frame=$build/bench/bench_game_frame
trigger=$build/bench/bench_trigger_vs_box2d
for f in "$game" "$frame" "$trigger"; do
  [[ -x $f ]] || { echo "bench.sh: build first ($f is missing)" >&2; exit 1; }
done
pin=()
command -v taskset >/dev/null && pin=(taskset -c "${BENCH_CPU:-2}")
work=$(mktemp -d)
xvfb=
cleanup() {
  if [[ -n "$xvfb" ]]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy

# A line of bench_game_frame's output by its first word.
field() { awk -v k="$1" '$1 == k { print $2 }' "$2"; }

echo "== The real frame, one thread (goals: median <= 1.5 ms, p99 <= 4 ms, none over 8.3 ms, no art made in a frame)"
printf '%-8s %-10s %-7s %9s %7s %7s %9s %8s %12s\n' stage size path median_ms p99_ms max_ms over_8.3 art_made "x_the_floor"
for stage in 91 89; do
  for size in 1080x1920 540x960; do
    for path in avx2 sse2 scalar; do
      out=$work/frame-$stage-$size-$path.txt
      SDL_VIDEODRIVER=dummy "${pin[@]}" "$frame" --stage "$stage" --size "$size" --path "$path" >"$out"
      med=$(field median_ms "$out") fl=$(field floor_ms "$out")
      printf '%-8s %-10s %-7s %9s %7s %7s %9s %8s %12s\n' "$stage" "$size" "$path" "$med" \
        "$(field p99_ms "$out")" "$(field max_ms "$out")" "$(field over_8.3ms "$out")" \
        "$(field art_made_in_frames "$out")" "$(awk -v m="$med" -v f="$fl" 'BEGIN { printf "%.1f", m / f }')"
    done
  done
done
big=$work/frame-91-1080x1920-avx2.txt
echo
echo "== Pictures and memory"
echo "screenshot at 1080x1920 (goal <= 30 ms): $(sed -n 's/^a screenshot of the frame: //p' "$big")"
echo "peak memory, stage 91 drawn every frame at 1080x1920 (goal <= 150 MB): $(sed -n 's/^peak memory: //p' "$big")"
echo "sprites left out of a frame until their first size was made, stage 91 at 1080x1920: $(sed -n 's/^sprites left out.*: //p' "$big")"
if [[ ${BENCH_HUNDRED:-0} == 1 ]]; then
  SDL_VIDEODRIVER=dummy "${pin[@]}" "$frame" --stage 1 --to 100 --size 1080x1920 >"$work/hundred.txt"
  echo "peak memory, all hundred stages drawn every frame at 1080x1920 (goal <= 150 MB): $(sed -n 's/^peak memory: //p' "$work/hundred.txt")"
else
  echo "peak memory, all hundred stages drawn every frame: not measured (BENCH_HUNDRED=1 measures it)"
fi

# The window over 20 s of the game scene: its peak resident memory, and
# from its frame log (FROSTLINE_FRAME_LOG) the frames that took over 8.3 ms
# to draw after the first.
window() {
  local driver=$1 log=$work/frames-$1.txt
  SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=$driver FROSTLINE_FRAME_LOG=$log "$game" \
    --data-dir "$work/data-$driver" --scene game --size 1139x2024 >"$work/window-$driver.log" 2>&1 &
  local pid=$!
  sleep 20
  local peak
  peak=$(awk '/^VmHWM/ { printf "%.0f MB", $2 / 1024 }' "/proc/$pid/status" 2>/dev/null || echo "?")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "peak memory, the window on $driver at 1139x2024 (goal <= 150 MB): $peak"
  sort -n "$log" | awk -v d="$driver" '{ t[NR] = $1 } END {
    printf "the window on %s, ms to draw a frame: median %.2f, p99 %.2f over %d frames\n", d,
      t[int(NR / 2) + 1], t[int(NR * 0.99) + 1], NR }'
  awk -v d="$driver" 'NR > 1 { if ($1 > 8.3) n++; if ($1 > m) m = $1 } END {
    printf "the window on %s after its first frame (goal: none over 8.3 ms): %d over, the longest %.2f ms\n", d, n, m }' "$log"
}
if command -v Xvfb >/dev/null; then
  # Tall enough that the window, fitted to 92% of the screen, is 2024 high.
  Xvfb -displayfd 3 -screen 0 1300x2200x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do grep -q . "$work/display" 2>/dev/null && break; sleep 0.1; done
  DISPLAY=:$(head -1 "$work/display")
  export DISPLAY
  window opengl
  window software
else
  echo "the window: not measured (no Xvfb)"
fi

echo
echo "== The trigger pass (goal: the same begin events as b2World frame by frame, 500 to 8000 colliders)"
for n in 500 2000 8000; do
  "${pin[@]}" "$trigger" 1000 "$n" >"$work/trigger-$n.txt" || echo "  $n colliders: the frame-by-frame check FAILED"
  sed 's/^/  /' "$work/trigger-$n.txt"
done

echo
echo "== The headless autoplay, 600 s of stage 91 round and round (goal: >= 1000x real time with the player's deciding)"
SDL_VIDEODRIVER=dummy "${pin[@]}" "$game" --headless --autoplay --seed 1 --from 91 --to 91 \
  --loop-for 600 --report "$work/run.json" >/dev/null
python3 - "$work/run.json" <<'EOF'
import json, sys

r = json.load(open(sys.argv[1]))
minutes = [s for s in r["samples"] if s["frames"] > 0]
print("  us a step by minute:", " ".join(f"{s['step_us']:.1f}" for s in minutes))
print("  colliders re-examined a frame by minute:",
      " ".join(f"{s['colliders_refreshed_per_frame']:.1f}" for s in minutes))
steps, wall = r["step_wall_seconds"], r["wall_seconds"]
print(f"  600 s in {wall:.3f} s wall, {steps:.3f} s of it in the game's steps: "
      f"{600 / steps:.0f}x real time for the game, {600 / wall:.0f}x with the player's looking "
      f"and deciding; {len(r['stages'])} plays of the stage")
EOF
