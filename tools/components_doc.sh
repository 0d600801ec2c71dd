#!/usr/bin/env bash
# docs/components.md is the game's own component reference, printed by
# `brickhop --list-components`. This script rewrites it, or with --check fails when the
# committed file differs from what the build prints (CTest runs it as docs.components).
#
#   tools/components_doc.sh [--check] [path/to/brickhop]     (default: build-test/brickhop)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/registry_output.sh"
registry_output_args components_doc "$@"
doc="$root/docs/components.md"
fresh="$(mktemp)"
trap 'rm -f "$fresh"' EXIT
# A class or field without its meaning makes the game refuse to print the reference.
"$bin" --list-components >"$fresh"
if ((check)); then
  if ! diff -u "$doc" "$fresh"; then
    echo "docs/components.md is out of date with the component registry: run tools/components_doc.sh and commit it" >&2
    exit 1
  fi
  echo "docs/components.md matches the component registry"
else
  cp "$fresh" "$doc"
  echo "wrote $doc"
fi
