#!/usr/bin/env bash
# Puts the page together in BUILD/site/: web/'s files, the game's program and its assets, with
# the build's version written into the page and the service worker (an update replaces the
# cached game).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$1"
site="$out/site"
rm -rf "$site"
mkdir -p "$site"
cp "$out/brickhop.js" "$out/brickhop.wasm" "$out/brickhop.data" "$site/"
cp -r "$root/web/." "$site/"
