#!/usr/bin/env bash
# Builds Frostline's Debian package with CPack: BUILD/package/frostline_VERSION_ARCH.deb,
# and beside it screenshots/, the pictures the AppStream metadata names, for
# the web page that serves them.
#
#   scripts/package.sh          installs what is missing and builds the "default"
#                               preset first (scripts/setup.sh), then packages it
#   scripts/package.sh BUILD    packages the configured build folder BUILD
#
# Install the result with: sudo apt-get install ./build/default/package/frostline_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# == 0)); then
  scripts/setup.sh
  build=build/default
else
  build=$1
fi
cmake --build "$build" --target all screenshots
out=$build/package
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out"
rm -rf "$out/_CPack_Packages"
if [[ -d $build/packaging/screenshots ]]; then
  cp -r "$build/packaging/screenshots" "$out/"
fi
echo "package: $(ls "$out"/frostline_*.deb)"
