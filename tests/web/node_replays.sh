#!/usr/bin/env bash
# Every replay in the WebAssembly build under Node, beside the desktop build: each must meet
# its expectations in both, and their end states (--dump-state) must be equal, field for field,
# except where tests/web/drift.txt names the replay and says why the two builds' arithmetic
# differs there. A replay listed there that now agrees is told, so that the list stays true.
#   node_replays.sh BUILD-WEB DESKTOP-BRICKHOP REPLAY...
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
web="$1" desktop="$2"
shift 2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
jobs="${BRICKHOP_WEB_JOBS:-3}"
drift="$root/tests/web/drift.txt"

play_one() {  # replay -> work/NAME.{web,desk}.{json,log}
  local r="$1" n
  n="$(basename "$(dirname "$r")")-$(basename "$r" .replay)"
  "$root/tools/web/run-node.sh" "$web" --headless --replay "$r" --size 640x360 \
    --save "$work/$n.web.db" --dump-state "$work/$n.web.json" >"$work/$n.web.log" 2>&1
  echo $? >"$work/$n.web.rc"
  "$desktop" --headless --replay "$r" --size 640x360 --save "$work/$n.desk.db" \
    --dump-state "$work/$n.desk.json" >"$work/$n.desk.log" 2>&1
  echo $? >"$work/$n.desk.rc"
}
export -f play_one
export root web desktop work
printf '%s\n' "$@" | xargs -P "$jobs" -I{} bash -c 'play_one "$1"' _ {}

failed=0 equal=0 drifted=0
for r in "$@"; do
  n="$(basename "$(dirname "$r")")-$(basename "$r" .replay)"
  if [[ $(cat "$work/$n.web.rc") != 0 ]]; then
    echo "FAIL $n: the web build's replay failed:"; sed 's/^/  /' "$work/$n.web.log"; failed=1; continue
  fi
  if [[ $(cat "$work/$n.desk.rc") != 0 ]]; then
    echo "FAIL $n: the desktop build's replay failed:"; sed 's/^/  /' "$work/$n.desk.log"; failed=1; continue
  fi
  listed=0
  grep -q "^$n:" "$drift" 2>/dev/null && listed=1
  if diff -q "$work/$n.web.json" "$work/$n.desk.json" >/dev/null; then
    equal=$((equal + 1))
    ((listed)) && echo "note: $n is listed in tests/web/drift.txt but both builds now agree"
  elif ((listed)); then
    drifted=$((drifted + 1))
    echo "drift $n (tests/web/drift.txt):"
    python3 "$root/tests/smoke/compare_states.py" "$work/$n.web.json" "$work/$n.desk.json" | sed 's/^/  /' | head -8
  else
    echo "FAIL $n: the end states differ, and tests/web/drift.txt does not say why:"
    python3 "$root/tests/smoke/compare_states.py" "$work/$n.web.json" "$work/$n.desk.json" | sed 's/^/  /'
    failed=1
  fi
done
echo "web replays: $# played, $equal end states equal to the desktop build's, $drifted drifted as listed"
exit $failed
