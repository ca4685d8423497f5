#!/usr/bin/env bash
# Runs one fuzz target, in one of two ways:
#   scripts/fuzz.sh TARGET SECONDS [LIBFUZZER_FLAGS...]
#     explores for SECONDS; the corpus grows in build/fuzz/corpus/TARGET
#     from one run to the next.
#   scripts/fuzz.sh --fixed TARGET RUNS [LIBFUZZER_FLAGS...]
#     the same run on every machine: RUNS executions from a fixed seed,
#     starting from the shipped seeds alone, in one process (what CI runs).
#   TARGET   settings input_script recording scene template anim sound course
# Needs the fuzz build (cmake --preset fuzz && cmake --build --preset fuzz);
# FROSTLINE_FUZZ_BUILD names another build folder. A fault leaves its input
# in build/fuzz/faults/TARGET/ and the status is 1. Keep such an input in
# fuzz/regressions/TARGET/ once it is fixed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage() {
  sed -n '2,13p' "$0" >&2
  exit 2
}
fixed=0
if [[ ${1:-} == --fixed ]]; then
  fixed=1
  shift
fi
(($# >= 2)) || usage
target=$1 amount=$2
shift 2
[[ $amount =~ ^[0-9]+$ ]] || usage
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

# libFuzzer keeps inputs as short as its longest seed (4 KiB at least); the
# recording reader's limits (lines nested 64 deep, fields and event lists
# of any length) are only met by longer ones.
case $target in
  recording) lengths=(-max_len=262144) ;;
  *) lengths=() ;;
esac

dict=$root/fuzz/$target.dict
[[ -f $dict ]] || dict=$root/fuzz/content.dict
faults=$build/faults/$target
mkdir -p "$faults"
# A fault is a crash, a sanitizer report, a leak, an input that runs over 1 s
# or a process over 1 GB. The harness reads its content from the tree.
export FROSTLINE_FUZZ_CONTENT=$root/content
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
limits=(-dict="$dict" -timeout=1 -rss_limit_mb=1024 -malloc_limit_mb=1024
  -artifact_prefix="$faults/" -print_final_stats=1 "${lengths[@]}")

if ((!fixed)); then
  corpus=$build/corpus/$target
  mkdir -p "$corpus"
  exec "$program" "$corpus" "${seeds[@]}" -max_total_time="$amount" "${limits[@]}" "$@"
fi

# The same run everywhere: libFuzzer runs its seeds in order of size, and
# files of equal size in the order it is given them, which for a folder is
# the file system's own; so the seeds are named one by one in a fixed order,
# and what the run adds goes to a folder of its own that starts empty. The
# corpus is never reloaded from disk mid-run. Some of the engine's containers
# are ordered by address, so the process is laid out the same way every time:
# addresses not randomised, and the same arguments and environment, whatever
# the tree's path (the program, the tree, the dictionary and the fault
# folder are reached through links of fixed names in the run's folder; the
# stack starts below them, and a longer path also takes other branches of the
# string code). Comparisons are not fed back into the mutations, as some of
# them compare addresses. That leaves the program itself: the sanitizers
# build the source files' paths into it, so a tree at a path of another
# length moves its globals, and the content targets then draw other inputs;
# the same commit built at the same path by the same compiler runs the same.
work=$build/fixed/$target
rm -rf "$work"
mkdir -p "$work/corpus" "$work/tmp"
ln -s "$root" "$work/tree"
ln -s "$program" "$work/fuzzer"
ln -s "$dict" "$work/dict"
ln -s "$faults" "$work/faults"
cd "$work"
(cd tree && find "${seeds[@]#"$root"/}" -type f -print) | LC_ALL=C sort | sed 's|^|tree/|' |
  paste -sd, - >seeds
echo "fuzz: $target, $amount runs from seed 1; a fault's input is kept in $faults/"
layout=(setarch "$(uname -m)" --addr-no-randomize)
if ! "${layout[@]}" true 2>/dev/null; then
  echo "fuzz: addresses cannot be kept from being randomised here; this run may differ" >&2
  layout=()
fi
exec env -i FROSTLINE_FUZZ_CONTENT=tree/content TMPDIR=tmp ASAN_OPTIONS="$ASAN_OPTIONS" \
  UBSAN_OPTIONS="$UBSAN_OPTIONS" "${layout[@]}" ./fuzzer corpus -seed_inputs=@seeds -seed=1 \
  -runs="$amount" -reload=0 -use_cmp=0 -dict=dict -timeout=1 -rss_limit_mb=1024 \
  -malloc_limit_mb=1024 -artifact_prefix=faults/ -print_final_stats=1 "${lengths[@]}" "$@"
