#!/usr/bin/env bash
# Configures and builds one CMake preset, all of it or the targets named:
#
#   scripts/build.sh PRESET [-jN] [TARGET...]
#
# The scripts that play the game build first, and they are often started
# side by side (the soak beside the long run, a test run beside either).
# Two CMake runs in one build tree at once trip over each other's files, so
# every build of a preset's tree goes under that tree's lock and a second
# one waits for the first. scripts/test.sh holds the lock while its tests
# run too, so no build relinks a test program under them.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
shift
jobs=() targets=()
for a in "$@"; do
  case $a in
    -j*) jobs=("$a") ;;
    *) targets+=(--target "$a") ;;
  esac
done
mkdir -p build
exec 9>"build/.$preset.lock"
flock 9
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" "${jobs[@]}" "${targets[@]}"
