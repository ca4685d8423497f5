#!/bin/sh
# A packager who moves the game's data (Debian's -DCMAKE_INSTALL_DATADIR=share/games)
# moves its content only: the menu entry, metadata and icons stay under
# share/, where desktops look. Configures a scratch tree and reads where its
# install rules put each.
# Usage: data_dir_moves_only_the_content.sh CMAKE SOURCE_DIR
set -eu
cmake=$1 src=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$cmake" -S "$src" -B "$scratch" -G Ninja -DFROSTLINE_BUILD_TESTS=OFF -DFROSTLINE_BUILD_BENCH=OFF \
  -DCMAKE_INSTALL_DATADIR=share/games >"$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log"; exit 1; }
rules=$scratch/packaging/cmake_install.cmake
failed=0
for want in share/applications share/metainfo share/icons/hicolor/scalable/apps \
            share/icons/hicolor/48x48/apps share/games/frostline; do
  grep -qF "\"\${CMAKE_INSTALL_PREFIX}/$want\"" "$rules" ||
    { echo "FAIL: nothing is installed into $want"; failed=1; }
done
for wrong in share/games/applications share/games/metainfo share/games/icons; do
  ! grep -qF "/$wrong" "$rules" || { echo "FAIL: $wrong is installed, where no desktop looks"; failed=1; }
done
[ $failed -eq 0 ] && echo "with DATADIR=share/games only the content moves"
exit $failed
