#!/bin/sh
# The check the store screenshots pass at packaging time: a whole PNG passes;
# a missing, empty, cut or foreign file fails the build.
#   store_pictures_are_checked.sh CMAKE CHECK_PICTURES_CMAKE
set -u
cmake=$1 check=$2
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
# One red pixel.
printf '\211\120\116\107\015\012\032\012\000\000\000\015\111\110\104\122\000\000\000\001\000\000\000\001\010\002\000\000\000\220\167\123\336\000\000\000\014\111\104\101\124\170\234\143\370\317\300\000\000\003\001\001\000\311\376\222\357\000\000\000\000\111\105\116\104\256\102\140\202' >"$dir/whole.png"
: >"$dir/empty.png"
head -c 50 "$dir/whole.png" >"$dir/cut.png"
printf '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"></svg>\n' >"$dir/svg.png"
status=0
expect() {  # expect passes|fails FILE...
  want=$1
  shift
  list=$(printf '%s;' "$@")
  if "$cmake" "-DPICTURES=${list%;}" -P "$check" >"$dir/log" 2>&1; then got=passes; else got=fails; fi
  if [ "$got" != "$want" ]; then
    echo "FAIL: $* $got, expected it $want:"
    cat "$dir/log"
    status=1
  fi
}
expect passes "$dir/whole.png"
expect fails "$dir/missing.png"
expect fails "$dir/empty.png"
expect fails "$dir/cut.png"
expect fails "$dir/svg.png"
expect fails "$dir/whole.png" "$dir/empty.png"
exit $status
