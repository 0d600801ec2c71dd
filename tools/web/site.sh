#!/usr/bin/env bash
# Puts the page together in BUILD/site/: web/'s files, the game's program and its assets, the
# icons, and the build's version written into the page and the service worker (a new build
# is a new version: the worker replaces the cached game with it).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$1"
site="$out/site"
rm -rf "$site"
mkdir -p "$site"
cp "$out/brickhop.js" "$out/brickhop.wasm" "$out/brickhop.data" "$site/"
cp -r "$root/web/." "$site/"
for size in 192 512; do
  python3 "$root/tools/web/make_icon.py" "$root/assets/sprites/hero/normal_idle_0.png" "$site/icon-$size.png" "$size"
done
version="$(cat "$site/brickhop.js" "$site/brickhop.wasm" "$site/brickhop.data" "$root"/web/* | sha256sum | cut -c1-10)"
sed -i "s/@VERSION@/$version/g" "$site/index.html" "$site/sw.js"
echo "$version" >"$site/version.txt"
echo "web build $version in $site"
