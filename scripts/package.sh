#!/usr/bin/env bash
# Builds Frostline's Debian package with CPack: BUILD/package/frostline_VERSION_ARCH.deb,
# and beside it screenshots/, the pictures the AppStream metadata names, for
# the web page that serves them.
#
#   scripts/package.sh          installs what is missing (scripts/setup.sh), then
#                               builds the "package" preset as Debian builds its
#                               packages: with dpkg-buildflags's hardening flags
#                               (all of them), paths inside the program relative
#                               to the source tree, and no fallback on the source
#                               tree's content; then packages it
#   scripts/package.sh BUILD    packages the configured build folder BUILD as it is
#
# Install the result with: sudo apt-get install ./build/package/package/frostline_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# == 0)); then
  scripts/setup.sh --no-build
  build=build/package
  # Asked again at every package: the cache keeps what the first configure
  # was given, and a dpkg that hardens more must reach the next package.
  # -ffile-prefix-map maps the folder dpkg-buildflags runs in, the source tree.
  eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
  mkdir -p build
  (
    flock 9
    cmake --preset package -DCMAKE_C_FLAGS="$CPPFLAGS $CFLAGS" \
      -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" \
      -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS" >/dev/null
  ) 9>build/.package.lock
  scripts/build.sh package all screenshots
else
  build=$1
  cmake --build "$build" --target all screenshots
fi
out=$build/package
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out"
rm -rf "$out/_CPack_Packages"
if [[ -d $build/packaging/screenshots ]]; then
  cp -r "$build/packaging/screenshots" "$out/"
fi
if [[ $build == build/package ]]; then
  sh tests/packaging/package_is_hardened.sh "$out" "$PWD"
fi
echo "package: $(ls "$out"/frostline_*.deb)"
