#!/usr/bin/env bash
# Checks that every map in ASSET_DIR/maps (and maps/examples) survives a round trip through Tiled: Tiled re-exports
# each map (tilesets embedded), and the game must build the original and the export into the
# same objects, positions, components and collider rectangles (the TiledExport test).
#
# Then the same with the level author's project (ASSET_DIR/brickhop.tiled-project) loaded:
# Tiled 1.8's command line has no --project, and its export reads the object types from its own
# data folder, so its project's object types file goes there. Exported with
# --resolve-types-and-properties, every map object gets each property its object type lists
# with the type's default, and the game must still build the same scene: the defaults are the
# templates' own values.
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
# Tiled keeps its settings and object types in the home folder: this run gets one of its own.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/tiled" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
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

# Exports every map into $root/exported with Tiled's options "$@".
export_all() {
  local status=0 map name out
  rm -rf "$root/exported"
  for map in "$root"/maps/*.tmj "$root"/maps/*/*.tmj; do
    name=${map#"$root"/maps/}
    out="$root/exported/$name"
    mkdir -p "$(dirname "$out")"
    if ! tiled "$@" --export-map json "$map" "$out" >"$work/tiled.log" 2>&1 || [ ! -s "$out" ]; then
      echo "check_tiled_export: Tiled could not export maps/$name:" >&2
      cat "$work/tiled.log" >&2
      status=1
    fi
  done
  return $status
}

compare() {
  BRICKHOP_TILED_EXPORT_DIR="$root" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$tests" --gtest_filter='TiledExport*'
}

export_all --embed-tilesets
echo "check_tiled_export: Tiled re-exported ${#maps[@]} map(s); comparing what the game builds from each"
compare

project="$assets/brickhop.tiled-project"
if [ ! -f "$project" ]; then
  echo "check_tiled_export: no Tiled project at $project (tools/tiled_project.sh writes it)" >&2
  exit 1
fi
types=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["objectTypesFile"])' "$project")
if [ ! -f "$assets/$types" ]; then
  echo "check_tiled_export: $project names the object types file $types, which is not in $assets" >&2
  exit 1
fi
cp "$assets/$types" "$XDG_DATA_HOME/tiled/objecttypes.xml"
# Properties before and after resolving: an export that gained none did not see the types.
count_properties() {
  python3 -c 'import json, sys
print(sum(len(o.get("properties", [])) for f in sys.argv[1:] for layer in json.load(open(f))["layers"]
          for o in layer.get("objects", [])))' "$root"/exported/*.tmj "$root"/exported/*/*.tmj
}
plain=$(count_properties)
export_all --embed-tilesets --resolve-types-and-properties
resolved=$(count_properties)
if [ "$resolved" -le "$plain" ]; then
  echo "check_tiled_export: the export with the project's object types resolved no properties ($plain before, $resolved after)" >&2
  exit 1
fi
echo "check_tiled_export: with the project's object types, Tiled wrote $resolved object properties (the maps set $plain);" \
  "comparing again"
compare
