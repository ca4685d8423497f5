#!/bin/sh
# Every flag that --help lists is an option of the man page (help2man writes
# each as \fB\-\-flag\fR), so a flag added to the program and not to the page
# fails here, and so does a page that lost its options.
# Usage: man_page_has_every_flag.sh PROGRAM MAN_PAGE
set -eu
program=$1 page=$2
[ -s "$page" ] || { echo "no man page at $page"; exit 1; }
# Option lines are indented and start with the flags, then what they take,
# then two spaces or more: "  -h, --help   Print ...", "  --scene NAME   Scene ...".
flags=$("$program" --help | awk '/^ +-/ {
  sub(/^ +/, ""); sub(/  .*/, ""); n = split($0, w, /[, ]+/)
  for (i = 1; i <= n; i++) if (w[i] ~ /^-/) print w[i] }')
[ -n "$flags" ] || { echo "--help listed no flags"; exit 1; }
missing=0
for flag in $flags; do
  roff=$(printf '%s' "$flag" | sed 's/-/\\-/g')
  if ! grep -qF "\\fB$roff\\fR" "$page"; then
    echo "the man page has no option $flag"
    missing=1
  fi
done
[ $missing -eq 0 ] && echo "$(printf '%s\n' "$flags" | wc -l) flags, all in the man page"
exit $missing
