#!/usr/bin/env bash
# Runs the WebAssembly build's headless program under Node, with the options of the desktop
# one: tools/web/run-node.sh BUILD-WEB --headless --replay assets/replays/level1_l1.replay
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/tools/web/env.sh"
build="$1"
shift
export BRICKHOP_ASSETS="${BRICKHOP_ASSETS:-$root/assets}"
exec node "${node_flags[@]}" "$build/brickhop_node.js" "$@"
