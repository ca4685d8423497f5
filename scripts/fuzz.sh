#!/usr/bin/env bash
# Runs one fuzz target for SECONDS: scripts/fuzz.sh TARGET SECONDS [LIBFUZZER_FLAGS...]
#   TARGET   settings input_script recording scene template anim sound course
# Needs the fuzz build (cmake --preset fuzz && cmake --build --preset fuzz);
# FROSTLINE_FUZZ_BUILD names another build folder. The corpus grows in
# build/fuzz/corpus/TARGET, seeded from the shipped files of that kind; a
# fault leaves its input in build/fuzz/faults/TARGET/ and the status is 1.
# Keep such an input in fuzz/regressions/TARGET/ once it is fixed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if (($# < 2)); then
  sed -n '2,8p' "$0" >&2
  exit 2
fi
target=$1 seconds=$2
shift 2
build=${FROSTLINE_FUZZ_BUILD:-$root/build/fuzz}
program=$build/fuzz/fuzz_$target
[[ -x $program ]] || { echo "fuzz: no $program; build the fuzz preset first" >&2; exit 2; }

case $target in
  settings | input_script | recording) seeds=("$root/fuzz/seeds/$target") ;;
  scene) seeds=("$root/content/scenes") ;;
  template) seeds=("$root/content/templates") ;;
  anim) seeds=("$root/content/anim") ;;
  sound) seeds=("$root/content/sounds") ;;
  course) seeds=("$root/content/courses/st01" "$root/content/courses/st02") ;;
  *) echo "fuzz: unknown target $target" >&2; exit 2 ;;
esac
[[ -d $root/fuzz/regressions/$target ]] && seeds+=("$root/fuzz/regressions/$target")

dict=$root/fuzz/$target.dict
[[ -f $dict ]] || dict=$root/fuzz/content.dict
corpus=$build/corpus/$target faults=$build/faults/$target
mkdir -p "$corpus" "$faults"
# A fault is a crash, a sanitizer report, a leak, an input that runs over 1 s
# or a process over 1 GB. The harness reads its content from the tree.
export FROSTLINE_FUZZ_CONTENT=$root/content
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "$program" "$corpus" "${seeds[@]}" \
  -dict="$dict" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=1024 \
  -malloc_limit_mb=1024 -artifact_prefix="$faults/" -print_final_stats=1 "$@"
