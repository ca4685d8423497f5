#!/usr/bin/env bash
# Builds the C libraries the browser build links, for WebAssembly, into
# build/web-deps/prefix: Box2D, SDL2 (its surfaces, blits and software
# renderer; no window, no sound), SDL2_image (SVG through its nanosvg, PNG
# through stb and miniz), SDL2_ttf with FreeType, and zlib.
#
# Debian ships none of them built for WebAssembly, and emscripten's own
# ports would be downloaded from outside, so their Debian source packages are
# fetched with a private apt configuration (a deb-src list of our own; the
# system's lists are left alone) and built with emcc. Nothing of them is
# committed. A stamp per library makes a second run a no-op.
#
#   scripts/web-deps.sh        called by scripts/web.sh; prints the prefix
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=$root/build/web-deps
prefix=$deps/prefix
src=$deps/src
apt_dir=$deps/apt
jobs=${FROSTLINE_WEB_JOBS:-4}
mkdir -p "$prefix/include" "$prefix/lib" "$src" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"

# The same Debian release the machine runs, read from its own apt sources.
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
echo "deb-src http://deb.debian.org/debian $suite main" >"$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=-"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root" -o "Debug::NoLocking=1")

fetched=0
fetch() {  # fetch PACKAGE: the unpacked upstream source's folder, on stdout
  local package=$1
  if ((!fetched)); then
    apt-get "${apt_opts[@]}" -qq update >&2
    fetched=1
  fi
  (cd "$src" && apt-get "${apt_opts[@]}" -qq source --download-only "$package" >&2)
  local tarball
  tarball=$(ls "$src/${package}_"*.orig.tar.* | grep -v '\.asc$' | grep -v -- '-ft2' | head -n 1)
  local top
  top=$(tar tf "$tarball" | head -n 1 | cut -d/ -f1)
  [[ -d "$src/$top" ]] || tar xf "$tarball" -C "$src"
  echo "$src/$top"
}

done_stamp() { [[ -f "$deps/$1.stamp" ]]; }
stamp() { touch "$deps/$1.stamp"; }
cmake_lib() {  # cmake_lib NAME SOURCE ARGS...: configure, build and install with emcmake
  local name=$1 dir=$2
  shift 2
  emcmake cmake -S "$dir" -B "$deps/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$deps/$name.log" 2>&1 ||
    { tail -n 30 "$deps/$name.log" >&2; return 1; }
  cmake --build "$deps/build-$name" -j "$jobs" >>"$deps/$name.log" 2>&1 ||
    { tail -n 30 "$deps/$name.log" >&2; return 1; }
  cmake --install "$deps/build-$name" >>"$deps/$name.log" 2>&1
}
c_lib() {  # c_lib NAME FLAGS... -- SOURCES...: a static library from plain C files
  local name=$1
  shift
  local flags=() files=()
  while [[ $1 != -- ]]; do flags+=("$1"); shift; done
  shift
  files=("$@")
  local objs=() out=$deps/obj-$name
  mkdir -p "$out"
  for f in "${files[@]}"; do
    local o=$out/$(basename "${f%.c}").o
    emcc -O2 "${flags[@]}" -c "$f" -o "$o"
    objs+=("$o")
  done
  emar rcs "$prefix/lib/lib$name.a" "${objs[@]}"
}

started=$(date +%s)
if ! done_stamp zlib; then
  echo "web-deps: zlib" >&2
  dir=$(fetch zlib)
  c_lib z -I"$dir" -- "$dir"/{adler32,compress,crc32,deflate,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
  cp "$dir/zlib.h" "$dir/zconf.h" "$prefix/include/"
  stamp zlib
fi
if ! done_stamp box2d; then
  echo "web-deps: box2d" >&2
  dir=$(fetch box2d)
  cmake_lib box2d "$dir" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
  stamp box2d
fi
if ! done_stamp sdl2; then
  echo "web-deps: SDL2 (its configure checks take a few minutes)" >&2
  dir=$(fetch libsdl2)
  # One thread (no SharedArrayBuffer), and only what a software frame needs.
  cmake_lib sdl2 "$dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF \
    -DSDL_POWER=OFF -DSDL_FILESYSTEM=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_OPENGL=OFF \
    -DSDL_OPENGLES=OFF
  stamp sdl2
fi
sdl_include=$prefix/include/SDL2
if ! done_stamp freetype; then
  echo "web-deps: freetype" >&2
  dir=$(fetch freetype)
  # On our zlib: left to itself FreeType builds a copy of its own, whose
  # symbols clash with it.
  cmake_lib freetype "$dir" -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  stamp freetype
fi
if ! done_stamp sdl2-image; then
  echo "web-deps: SDL2_image" >&2
  dir=$(fetch libsdl2-image)
  # Every format's file: IMG.c names them all, and those not enabled here
  # build as stubs that refuse.
  c_lib SDL2_image -I"$sdl_include" -I"$dir" -DLOAD_SVG -DLOAD_PNG -DUSE_STBIMAGE -DSDL_IMAGE_SAVE_PNG=1 \
    -- $(ls "$dir"/IMG*.c | grep -v IMG_WIC.c)
  cp "$dir/SDL_image.h" "$sdl_include/"
  stamp sdl2-image
fi
if ! done_stamp sdl2-ttf; then
  echo "web-deps: SDL2_ttf" >&2
  dir=$(fetch libsdl2-ttf)
  c_lib SDL2_ttf -I"$sdl_include" -I"$prefix/include/freetype2" -DTTF_USE_HARFBUZZ=0 -- "$dir/SDL_ttf.c"
  cp "$dir/SDL_ttf.h" "$sdl_include/"
  stamp sdl2-ttf
fi
# Header-only libraries come from the host's Debian packages, copied so that
# the WebAssembly build never sees the host's /usr/include.
for h in nlohmann CLI; do
  [[ -d "$prefix/include/$h" ]] || cp -r "/usr/include/$h" "$prefix/include/"
done
took=$(($(date +%s) - started))
((took < 2)) || echo "web-deps: built in ${took} s" >&2
echo "$prefix"
