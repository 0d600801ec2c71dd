#!/usr/bin/env bash
# The level author's Tiled project, assets/brickhop.tiled-project, and its object types,
# assets/brickhop-objecttypes.xml, are what `brickhop --tiled-project` and
# `--tiled-object-types` print from the component registry and the templates. This script
# rewrites them, or with --check fails when a committed file differs from what the build prints
# (CTest runs it as tiled.project).
#
#   tools/tiled_project.sh [--check] [path/to/brickhop]     (default: build-test/brickhop)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/registry_output.sh"
registry_output_args tiled_project "$@"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The templates are read from this checkout's assets, whichever build the binary belongs to.
BRICKHOP_ASSETS="$root/assets" "$bin" --tiled-project >"$work/project"
BRICKHOP_ASSETS="$root/assets" "$bin" --tiled-object-types >"$work/types"
status=0
for pair in "project:assets/brickhop.tiled-project" "types:assets/brickhop-objecttypes.xml"; do
  fresh="$work/${pair%%:*}" file="$root/${pair#*:}"
  if ((check)); then
    if [[ ! -f "$file" ]] || ! diff -u "$file" "$fresh" >"$work/diff"; then
      head -n 40 "$work/diff" >&2 || true
      echo "${pair#*:} is out of date with the component registry and the templates: run tools/tiled_project.sh and commit it" >&2
      status=1
    fi
  else
    cp "$fresh" "$file"
    echo "wrote $file"
  fi
done
if ((check && status == 0)); then echo "the Tiled project matches the component registry and the templates"; fi
exit $status
