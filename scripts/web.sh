#!/usr/bin/env bash
# Builds the game for the browser into build/web/: the page, the JS loader,
# the WebAssembly program, the packed content, the web app's manifest, icons
# and service worker. Installs what it needs first (Debian's emscripten, and
# the libraries scripts/web-deps.sh builds from Debian's sources).
#
#   scripts/web.sh                   build
#   scripts/web.sh --serve [PORT]    build, then serve build/web on 127.0.0.1
#                                    (default port 8340); --host ADDR serves on
#                                    another address, e.g. 0.0.0.0 for a phone
#                                    on the same network
#
# As root it runs apt-get itself; otherwise it prints the command to run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
serve=0 port=8340 host=127.0.0.1
while (($#)); do
  case $1 in
    --serve)
      serve=1
      if [[ ${2:-} =~ ^[0-9]+$ ]]; then port=$2; shift; fi
      ;;
    --host) host=${2:?--host needs an address}; shift ;;
    -h | --help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web: unknown option '$1' (--serve [PORT], --host ADDR)" >&2; exit 2 ;;
  esac
  shift
done

# emscripten compiles; the source packages are fetched with apt-get source
# (dpkg-dev unpacks them); the icons are drawn with rsvg-convert; the font is
# the desktop's.
packages=(emscripten ninja-build cmake dpkg-dev librsvg2-bin fonts-dejavu-core
  nlohmann-json3-dev libcli11-dev python3)
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    echo "web: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "web: these Debian packages are missing: ${missing[*]}" >&2
    echo "web: install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

# Debian's emscripten runs its JavaScript tools on the node.js it finds; its
# helpers (acorn) are Debian packages, where Debian's node looks on its own.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
started=$(date +%s)
prefix=$(scripts/web-deps.sh)
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
tree=$root/build/web-cmake
out=$root/build/web
jobs=${FROSTLINE_WEB_JOBS:-4}

# The content is packed at link time: a change to it must relink.
mkdir -p "$tree"
stamp=$tree/content.stamp
hash=$( (cd "$root" && find content -type f -print0 | sort -z | xargs -0 sha256sum) | sha256sum | cut -c1-16)
[[ -f $stamp && $(cat "$stamp") == "$hash" ]] || echo "$hash" >"$stamp"

if [[ ! -f $tree/build.ninja ]]; then
  emcmake cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DFROSTLINE_BUILD_SDL=OFF -DFROSTLINE_BUILD_TESTS=OFF -DFROSTLINE_BUILD_BENCH=OFF \
    -DFROSTLINE_WEB_PREFIX="$prefix" -DFROSTLINE_WEB_FONT="$font" \
    -DFROSTLINE_WEB_CONTENT_STAMP="$stamp" \
    -Dbox2d_DIR="$prefix/lib/cmake/box2d" \
    -Dnlohmann_json_DIR="$root/web/cmake" -DCLI11_DIR="$root/web/cmake" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    "-DCMAKE_CXX_FLAGS=-fwasm-exceptions -include $root/web/compat/StdCompat.h" "-DCMAKE_EXE_LINKER_FLAGS=-fwasm-exceptions" >"$tree/configure.log" 2>&1 ||
    { tail -n 40 "$tree/configure.log" >&2; rm -f "$tree/build.ninja"; exit 1; }
fi
cmake --build "$tree" -j "$jobs" --target frostline_page

# The page's own files beside the program. The service worker's cache is
# named after what it caches, so a new build replaces the old offline copy.
mkdir -p "$out/icons"
cp "$tree/web/frostline.js" "$tree/web/frostline.wasm" "$tree/web/frostline.data" "$out/"
cp web/page/index.html web/page/page.js web/page/manifest.webmanifest "$out/"
cp packaging/icon.svg "$out/icons/icon.svg"
for size in 192 512; do
  [[ $out/icons/icon-$size.png -nt packaging/icon.svg ]] ||
    rsvg-convert -w $size -h $size packaging/icon.svg -o "$out/icons/icon-$size.png"
done
files=(index.html page.js frostline.js frostline.wasm frostline.data manifest.webmanifest
  icons/icon.svg icons/icon-192.png icons/icon-512.png)
version=$( (cd "$out" && sha256sum "${files[@]}") | sha256sum | cut -c1-16)
list=$(printf '"./%s",' "${files[@]}")
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|\"./\",${list%,}|" web/page/sw.js >"$out/sw.js"

took=$(($(date +%s) - started))
size() { gzip -9c "$1" | wc -c; }
echo "web: built build/web in ${took} s: wasm $(size "$out/frostline.wasm") B, data $(size "$out/frostline.data") B, js $(size "$out/frostline.js") B (gzip -9)"

if ((serve)); then
  echo "web: serving build/web on http://$host:$port/ (Ctrl+C stops)"
  exec python3 "$root/web/serve.py" --root "$out" --host "$host" --port "$port"
fi
