#!/bin/sh
# --version names the version and the commit the program was built from.
# Usage: version_names_commit.sh PROGRAM SOURCE_DIR; exit 77 (skipped) when
# the sources are not a git checkout.
set -eu
program=$1 src=$2
commit=$(git -C "$src" rev-parse --short=12 HEAD 2>/dev/null) || exit 77
version=$("$program" --version)
echo "$version"
case "$version" in
  "frostline "[0-9]*.[0-9]*.[0-9]*" (commit $commit)" | \
  "frostline "[0-9]*.[0-9]*.[0-9]*" (commit $commit-dirty)") exit 0 ;;
esac
echo "expected 'frostline VERSION (commit $commit)'"
exit 1
