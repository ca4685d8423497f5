#!/usr/bin/env bash
# Installs the Debian packages Frostline builds, tests and packages with (when
# some are missing), then configures and builds with the "default" CMake preset.
# As root it runs apt-get itself; otherwise it prints the command to run.
#
# scripts/setup.sh --fuzz does the same for the "fuzz" preset instead: clang
# and its sanitizer and libFuzzer runtimes, which only the fuzz harnesses use
# (every other build stays on g++).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=default
if [[ ${1:-} == --fuzz ]]; then
  preset=fuzz
fi

packages=(
  build-essential cmake ninja-build pkg-config
  libbox2d-dev nlohmann-json3-dev libcli11-dev zlib1g-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  fonts-dejavu-core librsvg2-common
  xvfb xdotool libx11-dev
  librsvg2-bin help2man gzip dpkg-dev file
  desktop-file-utils appstream lintian
)
if [[ $preset == fuzz ]]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "setup: these Debian packages are missing: ${missing[*]}" >&2
    echo "setup: install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

scripts/build.sh "$preset"
