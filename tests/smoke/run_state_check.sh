#!/usr/bin/env bash
# Every replay ends in the same state headless and in a real window (under Xvfb, pictures
# shown as the screenshot mode shows them): every registered field of every object, floats
# exactly.
#   tests/smoke/run_state_check.sh BUILD_DIR REPLAY...
# BRICKHOP_GAME_PRELOAD, when set, is preloaded into the game (see run_smoke.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
shift
command -v xvfb-run >/dev/null || { echo "run_state_check: xvfb-run is missing (apt-get install xvfb xauth)" >&2; exit 2; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
jobs="$(nproc)"
(( jobs > 4 )) && jobs=4
# A small window keeps the software rasteriser quick; the headless run uses the same size.
size=640x360
preload=()
[[ -n "${BRICKHOP_GAME_PRELOAD:-}" ]] && preload=(LD_PRELOAD="$BRICKHOP_GAME_PRELOAD")
name() { echo "$(basename "$(dirname "$1")")-$(basename "$1" .replay)"; }

# One game per replay, each in a display of its own (a window that loses the focus to another
# lets go of its keys, which is not the same run), a few at a time.
base=$(( 200 + ($$ % 400) * 8 ))
windowed() {
  local i="$1" replay="$2" n
  n="$(name "$replay")"
  SDL_AUDIODRIVER=dummy timeout 600 xvfb-run -a -n $(( base + i * 2 )) -s "-screen 0 1280x720x24" \
    env "${preload[@]}" "$build/brickhop" --replay "$replay" --screenshot "$out/$n.png" --size "$size" --mute \
    --save "$out/$n.w.db" --dump-state "$out/$n.window.json" >"$out/$n.window.log" 2>&1
}
status=0
for replay in "$@"; do
  n="$(name "$replay")"
  env "${preload[@]}" "$build/brickhop" --headless --replay "$replay" --size "$size" --save "$out/$n.h.db" \
    --dump-state "$out/$n.headless.json" >"$out/$n.headless.log" 2>&1 || {
    echo "FAIL $n: the headless run failed"; cat "$out/$n.headless.log"; status=1; }
done
i=0
pids=()
for replay in "$@"; do
  windowed "$i" "$replay" &
  pids+=($!)
  i=$(( i + 1 ))
  if (( ${#pids[@]} >= jobs )); then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
for replay in "$@"; do
  n="$(name "$replay")"
  grep -q "replay failed" "$out/$n.window.log" 2>/dev/null && { echo "FAIL $n: in the window:"; grep "replay failed" "$out/$n.window.log"; }
done
for replay in "$@"; do
  n="$(name "$replay")"
  if [[ ! -s "$out/$n.window.json" ]]; then
    echo "FAIL $n: no state from the window"; cat "$out/$n.window.log"; status=1
  elif python3 "$here/compare_states.py" "$out/$n.headless.json" "$out/$n.window.json" >"$out/$n.diff"; then
    echo "ok   $n: the same state headless and in the window"
  else
    echo "FAIL $n: the window ended in another state:"; cat "$out/$n.diff"; status=1
  fi
done
exit $status
