#!/usr/bin/env bash
# Cold start: how long the game takes from launch to its first frame in a
# window, against a bare SDL2 window and renderer presenting one cleared
# frame, on a virtual X display. Medians of RUNS starts of each, taken in
# turn; the sound device is SDL's dummy one, so the sounds are still made.
# Pinned to COLDSTART_CPUS (default 13,14) when taskset is there.
#   scripts/coldstart.sh [build dir, default build/default] [runs, default 21]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
runs=${2:-21}
game=$build/app/frostline
bare=$build/bench/bench_coldstart_bare
launcher=$build/bench/bench_coldstart
for f in "$game" "$bare" "$launcher"; do
  [[ -x $f ]] || { echo "coldstart.sh: build first ($f is missing)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "coldstart.sh: needs Xvfb (scripts/setup.sh installs it)" >&2; exit 1; }
cpus=${COLDSTART_CPUS:-13,14}
pin=()
command -v taskset >/dev/null && pin=(taskset -c "$cpus")
# Mesa's software GL starts a drawing thread per CPU of the machine, whatever
# taskset allows: on two pinned CPUs of a big machine both programs would
# wait on threads a two-CPU computer never starts.
if [[ ${#pin[@]} -gt 0 && -z ${LP_NUM_THREADS:-} ]]; then
  export LP_NUM_THREADS=$("${pin[@]}" nproc)
fi
work=$(mktemp -d)
cleanup() {
  [[ -n "${xvfb:-}" ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Xvfb picks a free display and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  grep -q . "$work/display" 2>/dev/null && break
  sleep 0.1
done
display=$(head -1 "$work/display")
[[ $display =~ ^[0-9]+$ ]] || { echo "coldstart.sh: Xvfb gave no display" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# A data folder of its own: the player's progress is neither read nor touched.
"${pin[@]}" "$launcher" --runs "$runs" "$bare" -- "$game" --data-dir "$work/data" \
  --exit-after-first-frame
