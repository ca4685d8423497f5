#!/usr/bin/env bash
# Builds Frostline and installs it: the program into PREFIX/bin, its content
# into PREFIX/share/frostline, the menu entry, icons, AppStream metadata and
# man page where desktops look for them.
#
#   scripts/install.sh               /usr/local, after scripts/setup.sh builds the
#                                    "default" preset (run it as root)
#   scripts/install.sh ~/.local      for one user, no root needed once the build
#                                    packages are there
#   scripts/install.sh PREFIX BUILD  installs the configured build folder BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=${1:-/usr/local}
if (($# < 2)); then
  scripts/setup.sh
  build=build/default
else
  build=$2
fi
cmake --build "$build"
cmake --install "$build" --prefix "$prefix" --strip
echo "install: $prefix/bin/frostline"
