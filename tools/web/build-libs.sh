#!/usr/bin/env bash
# Builds the libraries the game links (SDL2, SDL2_image, SDL2_mixer, Box2D, SQLite) for
# WebAssembly from Debian's source packages, once per machine, into a cache outside the
# checkout keyed by the packages' versions and the compiler's: a second build with the same
# versions reuses it. Prints the cache's prefix (the directory holding include/, lib/ and
# lib/pkgconfig/) on its last line.
#   BRICKHOP_WEB_CACHE  the cache's root (default ~/.cache/brickhop-web)
#   BRICKHOP_WEB_JOBS   parallel jobs (default 3)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/env.sh"
jobs="${BRICKHOP_WEB_JOBS:-3}"
cache="${BRICKHOP_WEB_CACHE:-$HOME/.cache/brickhop-web}"

packages=(libsdl2 libsdl2-image libsdl2-mixer box2d sqlite3)
version_of() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1
}
key_text="emcc $(emcc -dumpversion 2>/dev/null)"
for p in "${packages[@]}"; do
  v="$(version_of "$p")"
  [[ -n $v ]] || { echo "build-libs: no source package $p (tools/web/deb-src.sh adds the source entries)" >&2; exit 1; }
  key_text+=" $p=$v"
done
# The recipe below is part of the key: raise it when a flag changes, and the next build
# compiles the libraries again.
key_text+=" recipe=1"
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
prefix="$cache/$key"
if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi

work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/lib/pkgconfig" "$prefix/include"
printf '%s\n' "$key_text" >"$prefix/versions.txt"
cd "$work"
log="$work/build.log"
echo "build-libs: building $key_text into $prefix (log: $log)" >&2
for p in "${packages[@]}"; do
  apt-get source -qq --only-source "$p=$(version_of "$p")" >>"$log" 2>&1 || {
    echo "build-libs: apt-get source $p failed (see $log)" >&2; exit 1; }
done
src() { find "$work" -maxdepth 1 -type d -name "$1-*" | sort | head -1; }

run() { "$@" >>"$log" 2>&1 || { echo "build-libs: failed: $* (see $log)" >&2; tail -20 "$log" >&2; exit 1; }; }
cm() {  # cmake project in $1, build dir $2, more options after
  local s="$1" b="$2"; shift 2
  run emcmake cmake -S "$s" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
  run cmake --build "$b" -j"$jobs"
  run cmake --install "$b"
}

echo "build-libs: SDL2" >&2
cm "$(src libsdl2)" sdl2-build -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DSDL_PTHREADS=OFF
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
echo "build-libs: SDL2_image" >&2
cm "$(src libsdl2-image)" image-build -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_PNG=ON \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"
echo "build-libs: SDL2_mixer" >&2
cm "$(src libsdl2-mixer)" mixer-build -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"
echo "build-libs: Box2D" >&2
cm "$(src box2d)" box2d-build -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

echo "build-libs: SQLite" >&2
sq="$(src sqlite3)"
( cd "$sq" && run ./configure --disable-tcl --disable-readline && run make sqlite3.c )
run emcc -O2 -c "$sq/sqlite3.c" -o "$work/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
  -DSQLITE_DEFAULT_MEMSTATUS=0
run emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
cp "$sq/sqlite3.h" "$sq/sqlite3ext.h" "$prefix/include/"

# The static SDL2_image and SDL2_mixer builds install no pkg-config files; the game finds its
# libraries through pkg-config.
for lib in SDL2_image SDL2_mixer; do
  ver="$(sed -n 's/^Version: //p' "$prefix/lib/pkgconfig/sdl2.pc")"
  [[ -f $prefix/lib/pkgconfig/$lib.pc ]] || cat >"$prefix/lib/pkgconfig/$lib.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $lib
Description: $lib for WebAssembly (static)
Version: $ver
Requires: sdl2
Libs: -L\${libdir} -l${lib}
Cflags: -I\${includedir}/SDL2
PC
done
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
