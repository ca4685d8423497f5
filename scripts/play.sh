#!/usr/bin/env bash
# Builds Frostline (installing what it needs first) and starts it. Arguments
# go to the program: scripts/play.sh --scene game, scripts/play.sh --help.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/default/app/frostline "$@"
