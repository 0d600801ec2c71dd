#!/usr/bin/env bash
# Builds Brickhop for the browser into build-web/ (or $1): sets up what is missing (Debian's
# emscripten, the source packages), builds the libraries once into their cache
# (tools/web/build-libs.sh), then the game, and puts the page together in build-web/site/.
# build-web/brickhop_node.js is the same game for Node (tools/web/run-node.sh).
#   BRICKHOP_WEB_JOBS  parallel jobs (default 3)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$root/build-web}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
here="$root/tools/web"
source "$here/env.sh"
"$here/setup.sh"
prefix="$("$here/build-libs.sh" | tail -1)"

# nlohmann-json is headers only: the installed package's, copied beside the libraries so that
# the cross build finds them without the host's /usr/include.
# Their times are kept, so that a second build compiles nothing again.
deps="$out/deps"
mkdir -p "$deps/include" "$deps/share/cmake"
cp -a /usr/include/nlohmann "$deps/include/"
cp -a /usr/share/cmake/nlohmann_json "$deps/share/cmake/"

# Libraries of other versions: everything found in the old cache is forgotten.
if [[ "$(cat "$out/libraries" 2>/dev/null)" != "$prefix" ]]; then
  rm -f "$out/CMakeCache.txt"
  echo "$prefix" >"$out/libraries"
fi
emcmake cmake -G Ninja -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release \
  -DBRICKHOP_WEB_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$deps" -DCMAKE_FIND_ROOT_PATH="$deps" \
  -DBRICKHOP_TESTS=OFF -DBRICKHOP_BENCH=OFF -DBRICKHOP_TOOLS=OFF >"$out/configure.log" 2>&1 || {
  tail -30 "$out/configure.log" >&2; exit 1; }
cmake --build "$out" -j"${BRICKHOP_WEB_JOBS:-3}"
"$here/site.sh" "$out"
