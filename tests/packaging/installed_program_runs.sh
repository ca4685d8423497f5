#!/bin/sh
# The package, unpacked into a scratch root as dpkg would install it, holds
# the whole install, depends on every library the program links, and its
# program runs from a folder outside the source tree on its own content.
# Usage: installed_program_runs.sh PACKAGE_DIR APP_ID draws|headless-only
set -eu
dir=$1 id=$2 drawing=$3
deb=$(ls "$dir"/frostline_*.deb)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
dpkg -x "$deb" "$root"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# What a desktop expects where it looks for it.
# Debian keeps games' programs in /usr/games.
for f in usr/games/frostline usr/share/frostline/app.json \
         usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/$id.svg \
         usr/share/icons/hicolor/16x16/apps/$id.png usr/share/icons/hicolor/48x48/apps/$id.png \
         usr/share/icons/hicolor/256x256/apps/$id.png usr/share/icons/hicolor/512x512/apps/$id.png \
         usr/share/man/man6/frostline.6.gz \
         usr/share/doc/frostline/copyright usr/share/doc/frostline/changelog.gz \
         usr/share/doc/frostline/README.md; do
  [ -s "$root/$f" ] || fail "the package has no $f"
done
# The art's licence readme is for the source tree, not for players.
[ ! -e "$root/usr/share/frostline/art/README.md" ] || fail "content/art/README.md is installed"

# Every library the program links comes from a package it depends on.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
has_dependency() {
  printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//; s/[ (].*//' | grep -qx "$1"
}
program=$root/usr/games/frostline
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "readelf found no libraries in $program"
for lib in $needed; do
  path=$(ldd "$program" | awk -v l="$lib" '$1 == l { print $3 }')
  [ -n "$path" ] || { fail "$lib is not found on this system"; continue; }
  owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null || dpkg -S "$path" 2>/dev/null) ||
    { fail "no package owns $path"; continue; }
  owner=${owner%%:*}
  has_dependency "$owner" || fail "links $lib (package $owner) but does not depend on $owner"
done
if [ "$drawing" = draws ]; then
  for p in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 fonts-dejavu-core; do
    has_dependency "$p" || fail "does not depend on $p"
  done
fi

# The installed program, from a folder that is not the source tree, with a
# home of its own: it must find the content beside itself.
mkdir -p "$scratch/work" "$scratch/home"
cd "$scratch/work"
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" XDG_CACHE_HOME="$scratch/home/cache"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
"$program" --version || fail "--version failed"
if out=$("$program" --check-content 2>&1); then
  echo "$out"
  case "$out" in
    *"content OK"*" in $root/usr/share/frostline"*) ;;
    *) fail "--check-content did not check the installed content" ;;
  esac
else
  fail "--check-content: $out"
fi
set -- --headless --scene game --seconds 3 --trace run.jsonl
[ "$drawing" = draws ] && set -- "$@" --screenshot 2.5:shot.png
if "$program" "$@"; then
  grep -q '"event":"scene"' run.jsonl || fail "the headless run's trace has no scene load"
  if [ "$drawing" = draws ]; then
    [ "$(head -c 4 shot.png | od -An -c | tr -d ' ')" = '211PNG' ] || fail "shot.png is not a PNG"
  fi
else
  fail "the headless run failed with status $?"
fi
[ $failed -eq 0 ] && echo "the installed program runs from $root"
exit $failed
