#!/bin/sh
# The C++ sources follow the tree's .clang-format: a change that doesn't is
# caught here rather than in the next engineer's diff. Templates that CMake
# fills in (*.cpp.in) are not C++ until configured, so they are left out.
#
# Usage: check_format.sh CLANG_FORMAT SOURCE_DIR
# CLANG_FORMAT empty: the check is skipped (exit 77), saying so.
set -eu
tool=$1 root=$2
if [ -z "$tool" ]; then
  echo "clang-format is not installed (scripts/setup.sh installs it): the format is not checked"
  exit 77
fi
cd "$root"
files=$(find app bench engine fuzz game platform tests tools -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
[ -n "$files" ] || { echo "no C++ sources under $root"; exit 1; }
# shellcheck disable=SC2086 # one word per file: no source path has a space
if ! "$tool" --dry-run --Werror $files; then
  echo "the files above don't follow .clang-format; fix with: $tool -i FILE..."
  exit 1
fi
