#!/usr/bin/env bash
# Builds Frostline's program (installing what it needs first) and starts it:
# only the program, not the tests and benchmarks, so a first window comes
# quickly. Arguments go to the program: scripts/play.sh --scene game,
# scripts/play.sh --help.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --play
exec build/play/app/frostline "$@"
