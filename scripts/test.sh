#!/usr/bin/env bash
# Builds Frostline (installing what it needs first) and runs every test.
# SDL's dummy drivers stand in for a display and a sound card, so this runs
# the same on a desktop, over ssh and in CI. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Under the build tree's lock (see scripts/build.sh): nothing relinks a
# test program while it runs.
exec flock build/.default.lock ctest --preset default "$@"
