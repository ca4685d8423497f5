#!/usr/bin/env bash
# Builds Frostline (installing what it needs first) and runs every test.
# SDL's dummy drivers stand in for a display and a sound card, so this runs
# the same on a desktop, over ssh and in CI. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --preset default "$@"
