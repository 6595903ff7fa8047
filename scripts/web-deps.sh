#!/usr/bin/env bash
# Installs the browser build's tools (emscripten, Chromium for the tests) and builds SDL2, Bullet
# and SQLite for WebAssembly from Debian's source packages, once, into build/web-deps/<key>/.
# The key names each library's Debian version and the compiler's, so a CI cache of build/web-deps
# stays valid until one of them changes. Prints the prefix (the folder to pass as
# COACHWAY_WEB_DEPS) as its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

packages=(emscripten chromium python3-websocket dpkg-dev cmake ninja-build pkg-config
          libglm-dev nlohmann-json3-dev libcli11-dev libstb-dev fonts-dejavu-core
          fonts-material-design-icons-iconfont python3 brotli gzip)
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
apt_get() { "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 "$@"; }
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  apt_get update -q >&2 && updated=1
  apt_get install -y -q "${missing[@]}" >&2
fi

# emscripten's tools run on Node and look for Debian's shared modules (acorn, ...); a machine
# whose node is not Debian's does not search that folder by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# Debian's versions of the three sources; the cache folder is named by them.
source_version() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1; }
enable_sources() {
  local list=/etc/apt/sources.list.d/coachway-deb-src.sources
  if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
    echo "Enabling Debian's source packages for apt" >&2
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | "${sudo[@]}" tee "$list" >/dev/null
    else
      grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | "${sudo[@]}" tee /etc/apt/sources.list.d/coachway-deb-src.list >/dev/null
    fi
    apt_get update -q >&2
  fi
}
enable_sources
sdl_v=$(source_version libsdl2)
bullet_v=$(source_version bullet)
sqlite_v=$(source_version sqlite3)
em_v=$(dpkg-query -W -f='${Version}' emscripten)
key="em${em_v}-sdl${sdl_v}-bullet${bullet_v}-sqlite${sqlite_v}"
key=${key//[:~+]/_}
prefix=$root/build/web-deps/$key
# build/web-deps/current names the prefix of these versions (the web preset reads it).
link_current() { ln -sfn "$key" "$root/build/web-deps/current"; }
if [ -f "$prefix/.done" ]; then
  link_current
  echo "$prefix"
  exit 0
fi

src=$root/build/web-deps/src
rm -rf "$src" "$prefix"
mkdir -p "$src" "$prefix/lib" "$prefix/include"
jobs=${WEB_DEPS_JOBS:-$(nproc)}
(
  cd "$src"
  apt-get source -q --download-only libsdl2 bullet sqlite3 >&2 2>&1
  for dsc in *.dsc; do dpkg-source -x "$dsc" >/dev/null; done
)
sdl_dir=$(find "$src" -maxdepth 1 -type d -name 'libsdl2-*' | head -1)
bullet_dir=$(find "$src" -maxdepth 1 -type d -name 'bullet-*' | head -1)
sqlite_dir=$(find "$src" -maxdepth 1 -type d -name 'sqlite3-*' | head -1)

# SDL2 with its emscripten back end: video over a canvas with WebGL, input, audio off (the
# game's sound goes through OpenAL over Web Audio), no threads.
echo "Building SDL2 $sdl_v for wasm" >&2
emcmake cmake -S "$sdl_dir" -B "$src/sdl-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_AUDIO=OFF >&2
cmake --build "$src/sdl-build" -j "$jobs" >&2
cmake --install "$src/sdl-build" >&2

# Bullet: the three libraries the game links, single precision as Debian's.
echo "Building Bullet $bullet_v for wasm" >&2
emcmake cmake -S "$bullet_dir" -B "$src/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
  -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF >&2
cmake --build "$src/bullet-build" -j "$jobs" --target LinearMath BulletCollision BulletDynamics BulletSoftBody >&2
# Its install step wants every library of the tree; the built ones and the headers go by hand.
for lib in LinearMath BulletCollision BulletDynamics BulletSoftBody; do
  cp "$(find "$src/bullet-build" -name "lib$lib.a" | head -1)" "$prefix/lib/"
done
mkdir -p "$prefix/include/bullet"
(cd "$bullet_dir/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)

# SQLite: the amalgamation made from Debian's tree, compiled as the desktop's library is
# (no threads here: the page has one).
echo "Building SQLite $sqlite_v for wasm" >&2
if [ ! -f "$sqlite_dir/sqlite3.c" ]; then
  mkdir -p "$src/sqlite-build"
  (cd "$src/sqlite-build" && "$sqlite_dir/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
  amalgamation=$src/sqlite-build
else
  amalgamation=$sqlite_dir
fi
emcc -O2 -c "$amalgamation/sqlite3.c" -o "$src/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
  -DSQLITE_DEFAULT_FOREIGN_KEYS=1
emar rcs "$prefix/lib/libsqlite3.a" "$src/sqlite3.o"
cp "$amalgamation/sqlite3.h" "$amalgamation/sqlite3ext.h" "$prefix/include/"

rm -rf "$src"
touch "$prefix/.done"
link_current
echo "$prefix"
