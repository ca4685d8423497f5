#!/bin/sh
# `scripts/install.sh PREFIX` puts the program in PREFIX/bin and its content
# in PREFIX/share/frostline, and the installed program, run from elsewhere,
# reads that content rather than the source tree's. `--uninstall PREFIX`
# takes all of it away again and leaves another program's files alone.
# Usage: install_tree_runs.sh SOURCE_DIR BUILD_DIR
set -eu
src=$1 build=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
# Another program's menu entry, already there.
mkdir -p "$prefix/share/applications"
echo "[Desktop Entry]" >"$prefix/share/applications/other.desktop"
"$src/scripts/install.sh" "$prefix" "$build" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log"; exit 1; }
mkdir "$scratch/work"
cd "$scratch/work"
out=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/bin/frostline" --check-content)
echo "$out"
case "$out" in
  *"content OK"*" in $prefix/share/frostline") ;;
  *) echo "FAIL: the installed program did not read $prefix/share/frostline"; exit 1 ;;
esac
for f in share/man/man6/frostline.6.gz share/applications share/metainfo share/icons/hicolor/scalable/apps; do
  [ -e "$prefix/$f" ] || { echo "FAIL: the install has no $f"; exit 1; }
done

"$src/scripts/install.sh" --uninstall "$prefix" >"$scratch/uninstall.log" 2>&1 ||
  { cat "$scratch/uninstall.log"; echo "FAIL: --uninstall failed"; exit 1; }
left=$(cd "$prefix" && find . -mindepth 1 ! -path ./share ! -path ./share/applications \
  ! -path ./share/applications/other.desktop)
[ -z "$left" ] || { echo "FAIL: --uninstall left:"; echo "$left"; exit 1; }
[ -f "$prefix/share/applications/other.desktop" ] ||
  { echo "FAIL: --uninstall removed another program's file"; exit 1; }
echo "uninstalled, nothing left but the other program's file"
