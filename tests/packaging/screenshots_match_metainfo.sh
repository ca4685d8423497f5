#!/bin/sh
# The screenshots the metadata names are the ones the game took, at the size
# the metadata states.
# Usage: screenshots_match_metainfo.sh PACKAGE_DIR METAINFO
set -eu
dir=$1/screenshots metainfo=$2
failed=0
images=$(sed -n 's|.*<image[^>]* width="\([0-9]*\)" height="\([0-9]*\)">[^<]*/\([^/<]*\)</image>.*|\3 \1 \2|p' "$metainfo")
[ "$(printf '%s\n' "$images" | grep -c .)" -eq 2 ] || { echo "expected two screenshots in $metainfo"; exit 1; }
printf '%s\n' "$images" | {
  while read -r name w h; do
    info=$(file -b "$dir/$name" 2>&1)
    case "$info" in
      "PNG image data, $w x $h,"*) echo "$name: $info" ;;
      *) echo "FAIL: $name: expected a $w x $h PNG, found: $info"; failed=1 ;;
    esac
  done
  exit $failed
}
