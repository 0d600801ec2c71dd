#!/usr/bin/env bash
# Checks that every map in ASSET_DIR/maps (and maps/examples) survives a round trip through Tiled: Tiled re-exports
# each map (tilesets embedded), and the game must build the original and the export into the
# same objects, positions, components and collider rectangles (the TiledExport test).
#
#   tools/check_tiled_export.sh [ASSET_DIR] [BUILD_DIR]
#
# ASSET_DIR defaults to assets/, BUILD_DIR to build/ (it must hold brickhop_tests; the
# environment variable BRICKHOP_TESTS_BIN names another test binary).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
assets=$(cd "${1:-$repo/assets}" && pwd)
build=${2:-$repo/build}
tests=${BRICKHOP_TESTS_BIN:-$build/brickhop_tests}

if ! command -v tiled >/dev/null; then
  echo "check_tiled_export: tiled is not installed (apt-get install tiled)" >&2
  exit 1
fi
if [ ! -x "$tests" ]; then
  echo "check_tiled_export: no test binary at $tests; build the project first" >&2
  exit 1
fi
shopt -s nullglob
maps=("$assets"/maps/*.tmj "$assets"/maps/*/*.tmj)
if [ ${#maps[@]} -eq 0 ]; then
  echo "check_tiled_export: no maps in $assets/maps; nothing to check"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/assets
mkdir -p "$root"
# Tiled writes the paths of an exported map relative to where it is saved, so the maps and
# tilesets are copied into one tree with the export beside them: the paths then stay inside
# the copy, as the loader insists. Everything else (templates, sprites, sounds) is linked.
for entry in "$assets"/*; do
  name=$(basename "$entry")
  case "$name" in
    maps | tilesets) cp -a "$entry" "$root/$name" ;;
    *) ln -s "$entry" "$root/$name" ;;
  esac
done
mkdir -p "$root/exported"

status=0
for map in "$root"/maps/*.tmj "$root"/maps/*/*.tmj; do
  name=${map#"$root"/maps/}
  out="$root/exported/$name"
  mkdir -p "$(dirname "$out")"
  if ! QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" tiled --embed-tilesets --export-map json "$map" "$out" \
      >"$work/tiled.log" 2>&1 || [ ! -s "$out" ]; then
    echo "check_tiled_export: Tiled could not export maps/$name:" >&2
    cat "$work/tiled.log" >&2
    status=1
  fi
done
[ $status -eq 0 ] || exit $status

echo "check_tiled_export: Tiled re-exported ${#maps[@]} map(s); comparing what the game builds from each"
BRICKHOP_TILED_EXPORT_DIR="$root" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$tests" --gtest_filter='TiledExport*'
