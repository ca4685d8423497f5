#!/bin/sh
# The program in a package built as Debian builds (scripts/package.sh) has
# what dpkg-buildflags's hardening gives: read-only relocations bound at
# start, fortified C library calls, the stack protector; and it names no
# folder of the machine it was built on.
# Usage: package_is_hardened.sh PACKAGE_DIR SOURCE_DIR
set -eu
dir=$1 src=$2
deb=$(ls "$dir"/frostline_*.deb)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch"
program=$scratch/usr/games/frostline
failed=0
fail() { echo "FAIL: $*"; failed=1; }
readelf -lW "$program" | grep -q GNU_RELRO || fail "no read-only relocations (relro)"
readelf -dW "$program" | grep -Eq '\(BIND_NOW\)|\(FLAGS_1\).*NOW' || fail "symbols not bound at start (bindnow)"
readelf -dW "$program" | grep -q '(FLAGS_1).*PIE' || fail "not a position-independent executable"
readelf --dyn-syms -W "$program" | grep -q '__[a-z_]*_chk' || fail "no fortified functions"
readelf --dyn-syms -W "$program" | grep -q '__stack_chk_fail' || fail "no stack protector"
if strings -a "$program" | grep -qF "$src"; then
  fail "the program names the source tree $src:"
  strings -a "$program" | grep -F "$src" | head -5
fi
[ $failed -eq 0 ] && echo "$deb: hardened, no build paths"
exit $failed
