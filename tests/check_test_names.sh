#!/bin/sh
# Every test name stays short, readable and the same from run to run, so that
# ctest's list can be read and `ctest -R` keeps matching: at most 79
# characters, only letters, digits, '_', '.' and '/', no case named by its
# bare index (a parameterised test without a name generator), and no
# parameter shown as GoogleTest's dump of its bytes (a case without PrintTo).
#
# Usage: check_test_names.sh CTEST BUILD_DIR [TEST_PROGRAM...]
# Checks the names ctest lists for BUILD_DIR and what each program lists with
# --gtest_list_tests; prints every offender and fails when there is one.
set -eu
ctest=$1 build=$2
shift 2
max=79
bad=$(mktemp)
trap 'rm -f "$bad"' EXIT

# NAME WHERE: notes NAME on stdout of this function when it breaks a rule.
check() {
  printf '%s\n' "$1" | awk -v max=$max -v where="$2" '
    length($0) > max { print where ": longer than " max " characters: " $0; next }
    /[^A-Za-z0-9_.\/]/ { print where ": not only letters, digits, _ . /: " $0; next }
    /\/[0-9]+$/ || /\/[0-9]+\./ { print where ": a case named by its index: " $0 }'
}

"$ctest" --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p' >"$bad.names"
[ -s "$bad.names" ] || { echo "ctest listed no tests in $build"; exit 1; }
while IFS= read -r name; do check "$name" ctest; done <"$bad.names" >>"$bad"
rm -f "$bad.names"

for program in "$@"; do
  "$program" --gtest_list_tests >"$bad.list"
  # Suites start in column 0, their tests are indented; a "# GetParam() = ..."
  # or "# TypeParam = ..." after a name is how GoogleTest prints the case.
  suite=
  while IFS= read -r line; do
    case $line in
      "Running main()"*) ;;
      "  "*)
        test=${line#  }
        name=${test%%  #*}
        check "$suite$name" "$(basename "$program")"
        case $test in *-byte\ object*) echo "$(basename "$program"): a parameter shown as bytes: $suite$test" ;; esac
        ;;
      *)
        suite=${line%%.*}.
        case $line in *-byte\ object*) echo "$(basename "$program"): a type shown as bytes: $line" ;; esac
        ;;
    esac
  done <"$bad.list" >>"$bad"
  rm -f "$bad.list"
done

if [ -s "$bad" ]; then
  cat "$bad"
  exit 1
fi
echo "every test name is short and readable"
