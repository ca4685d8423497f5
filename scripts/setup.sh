#!/usr/bin/env bash
# Installs the Debian packages Frostline builds, tests and packages with (when
# some are missing), then configures and builds with the "default" CMake preset.
# As root it runs apt-get itself; otherwise it prints the command to run.
#
#   scripts/setup.sh             everything: the game, its tests and benchmarks,
#                                the desktop test's X tools, the packaging tools
#   scripts/setup.sh --play      only what the game itself needs, and builds only
#                                the program (the "play" preset; scripts/play.sh)
#   scripts/setup.sh --fuzz      clang and its sanitizer and libFuzzer runtimes,
#                                which only the fuzz harnesses use (every other
#                                build stays on g++), and the "fuzz" preset
#   scripts/setup.sh --no-build  everything, and builds nothing (scripts/package.sh
#                                builds a preset of its own)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-}
case $mode in
  "") preset=default ;;
  --play) preset=play ;;
  --fuzz) preset=fuzz ;;
  --no-build) preset= ;;
  *) echo "setup: unknown option '$mode' (--play, --fuzz or --no-build)" >&2; exit 2 ;;
esac

# The game: the compiler and build tools, the libraries it links, its font;
# git, so that --version names the commit it was built from.
packages=(
  build-essential cmake ninja-build pkg-config git
  libbox2d-dev nlohmann-json3-dev libcli11-dev zlib1g-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  fonts-dejavu-core librsvg2-common
)
if [[ $mode != --play ]]; then
  # The tests and benchmarks, the desktop test's virtual display, the
  # install's icons, man page, package and their validators, the source
  # format check and the function-size measure (scripts/function-size.py).
  packages+=(
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool x11-utils libx11-dev
    librsvg2-bin help2man gzip dpkg-dev file
    desktop-file-utils appstream lintian
    clang-format python3-clang
  )
fi
if [[ $mode == --fuzz ]]; then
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

case $preset in
  "") ;;
  play) scripts/build.sh play frostline ;;
  *) scripts/build.sh "$preset" ;;
esac
