#!/bin/sh
# The man page help2man writes from --help reads as a page, not as a help
# screen: its DESCRIPTION is prose (no group of options, such as the
# positionals, pulled in above OPTIONS), each example of --help is a
# paragraph of its own, and the footer names the version alone.
# Usage: man_page_reads_cleanly.sh PROGRAM MAN_PAGE
set -eu
program=$1 page=$2
[ -s "$page" ] || { echo "no man page at $page"; exit 1; }
failed=0
fail() { echo "FAIL: $*"; failed=1; }
section() { awk -v s="$1" '/^\.SH/ { on = ($2 == s) ; next } on' "$page"; }

description=$(section DESCRIPTION)
[ -n "$description" ] || fail "the page has no DESCRIPTION"
if printf '%s\n' "$description" | grep -q '^\.\(SS\|TP\)'; then
  fail "DESCRIPTION holds options or groups:"
  printf '%s\n' "$description" | grep -A2 '^\.\(SS\|TP\)'
fi

examples=$("$program" --help | awk '/^Examples:/ { on = 1; next } on && /^  frostline/' | wc -l)
[ "$examples" -gt 0 ] || fail "--help has no examples"
paragraphs=$(section EXAMPLES | grep -c '^\.TP' || true)
[ "$paragraphs" -eq "$examples" ] ||
  fail "--help has $examples examples, the page's EXAMPLES $paragraphs paragraphs:"
if section EXAMPLES | grep -q '^\.IP'; then fail "examples run together in one paragraph"; fi
[ $failed -eq 0 ] || section EXAMPLES

version=$("$program" --version | awk '{ print $2 }')
footer=$(sed -n 's/^\.TH [^ ]* "[^"]*" "[^"]*" "\([^"]*\)".*/\1/p' "$page")
[ "$footer" = "frostline $version" ] || fail "the footer says '$footer', not 'frostline $version'"
[ $failed -eq 0 ] && echo "$examples examples, footer '$footer'"
exit $failed
