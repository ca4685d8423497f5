#!/usr/bin/env bash
# Builds Frostline and installs it: the program into PREFIX/bin, its content
# into PREFIX/share/frostline, the menu entry, icons, AppStream metadata and
# man page where desktops look for them; or takes that install away again.
#
#   scripts/install.sh               /usr/local, after scripts/setup.sh builds the
#                                    "default" preset (run it as root)
#   scripts/install.sh ~/.local      for one user, no root needed once the build
#                                    packages are there
#   scripts/install.sh PREFIX BUILD  installs the configured build folder BUILD
#   scripts/install.sh --uninstall [PREFIX]
#                                    removes what an install into PREFIX (default
#                                    /usr/local) put there, and the folders it
#                                    made that are left empty
set -euo pipefail
cd "$(dirname "$0")/.."

# The install's own list of its files, kept with its documents: the build
# folder's install_manifest.txt is the last install's, whatever its prefix.
list_of() { echo "$1/share/doc/frostline/installed-files"; }

if [[ ${1:-} == --uninstall ]]; then
  prefix=${2:-/usr/local}
  prefix=$(cd "$prefix" 2>/dev/null && pwd) || { echo "uninstall: no folder ${2:-/usr/local}" >&2; exit 1; }
  list=$(list_of "$prefix")
  [[ -f $list ]] || { echo "uninstall: no Frostline install in $prefix (no $list)" >&2; exit 1; }
  dirs=()
  # CMake ends its list without a newline: the last line counts too.
  while IFS= read -r f || [[ -n $f ]]; do
    [[ -n $f ]] || continue
    # Only what lies in the prefix: a list edited to name /etc/passwd must
    # not remove it.
    case $f in
      "$prefix"/*) ;;
      *) echo "uninstall: skipping $f, outside $prefix" >&2; continue ;;
    esac
    rm -f -- "$f"
    dirs+=("$(dirname -- "$f")")
  done <"$list"
  rm -f -- "$list"
  dirs+=("$(dirname -- "$list")")
  # Deepest first, and only folders that are empty now: share/ or bin/ that
  # hold other programs' files stay.
  printf '%s\n' "${dirs[@]}" | sort -ru | while IFS= read -r d; do
    while [[ $d == "$prefix"/* ]] && rmdir -- "$d" 2>/dev/null; do d=$(dirname -- "$d"); done
  done
  echo "uninstall: removed Frostline from $prefix"
  exit 0
fi

prefix=${1:-/usr/local}
if (($# < 2)); then
  scripts/setup.sh
  build=build/default
else
  build=$2
fi
cmake --build "$build"
cmake --install "$build" --prefix "$prefix" --strip
# The prefix as given may be relative; the list holds the paths installed.
prefix=$(cd "$prefix" && pwd)
list=$(list_of "$prefix")
mkdir -p "$(dirname "$list")"
cp "$build/install_manifest.txt" "$list"
echo "install: $prefix/bin/frostline (scripts/install.sh --uninstall $prefix takes it away)"
