#!/bin/sh
# The browser test as ctest runs it: builds the page (scripts/web.sh, which
# installs emscripten and builds the libraries it needs), installs Chromium,
# and plays the page in it (browser_test.py). Where this machine can't have
# them (not root, and the packages missing) it says so and is skipped; a
# build or a browser that fails is a failure.
#
# Usage: run.sh OUT_DIR   (screenshots and figures are left there)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build/web-test}
skip() {
  echo "browser test SKIPPED: $*"
  exit 77
}
if ! command -v chromium >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "browser test: installing chromium"
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends chromium >/dev/null 2>&1 ||
      { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends chromium; }
  else
    skip "Chromium is not installed and this user can't install it: sudo apt-get install -y chromium"
  fi
fi
if ! command -v emcc >/dev/null 2>&1 && [ "$(id -u)" -ne 0 ]; then
  skip "emscripten is not installed and this user can't install it: sudo apt-get install -y emscripten"
fi
started=$(date +%s)
"$root/scripts/web.sh"
echo "browser test: the page built in $(($(date +%s) - started)) s"
exec python3 "$here/browser_test.py" --web "$root/build/web" --golden "$root/tests/golden" --out "$out"
