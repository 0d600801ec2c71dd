#!/usr/bin/env bash
# The one replay runner: every replay given is played twice, once headless and once in a real
# window (Xvfb), and that is all it takes to check what a replay must show:
#   - its expectations (a level's replay expects its flag: "pref int completedLevels >= N",
#     which the level-scene test checks it says) hold in the headless run, and in the window;
#   - both runs end in the same state (every registered field of every object, floats exactly).
#   tests/replays/run_replays.sh BUILD_DIR REPLAY... [--headless-only REPLAY...]
# Replays after --headless-only are played headless alone: the checkpoint and trophy replays
# walk the same levels, windows and inputs as the level replays do, which the window checks.
# BRICKHOP_REPLAYS_NO_WINDOW=1 plays headless only (no Xvfb needed); BRICKHOP_GAME_PRELOAD, when
# set, is preloaded into the game (see tests/smoke/run_smoke.sh). Closes with "N passed, N failed".
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
compare="$here/../smoke/compare_states.py"
build="$1"
shift
replays=()
declare -A windowed_too=()
headless_only=0
for arg in "$@"; do
  if [[ "$arg" == --headless-only ]]; then
    headless_only=1
    continue
  fi
  replays+=("$arg")
  (( headless_only )) || windowed_too["$arg"]=1
done
set -- "${replays[@]}"
window=1
[[ "${BRICKHOP_REPLAYS_NO_WINDOW:-}" == 1 ]] && window=0
if (( window )) && ! command -v xvfb-run >/dev/null; then
  echo "run_replays: xvfb-run is missing (apt-get install xvfb xauth)" >&2
  exit 2
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
jobs="$(nproc)"
# Each window is the game plus an X server: fewer at once than headless runs.
wjobs=$(( jobs > 4 ? 4 : jobs ))
# A small window keeps drawing cheap; the headless run uses the same size, so both lay out the
# interface alike. The software renderer draws on the CPU without a GL driver's threads: the
# pictures are not what is checked here (the smoke tests check them with every renderer).
size=640x360
preload=()
[[ -n "${BRICKHOP_GAME_PRELOAD:-}" ]] && preload=(LD_PRELOAD="$BRICKHOP_GAME_PRELOAD")
name() { echo "$(basename "$(dirname "$1")")-$(basename "$1" .replay)"; }

headless() {
  local replay="$1" n
  n="$(name "$replay")"
  env "${preload[@]}" "$build/brickhop" --headless --replay "$replay" --size "$size" --save "$out/$n.h.db" \
    --dump-state "$out/$n.headless.json" >"$out/$n.headless.log" 2>&1
  echo $? >"$out/$n.headless.rc"
}
# One display per game (a window that loses the focus to another lets go of its keys, which is
# not the same run).
base=$(( 200 + ($$ % 400) * 8 ))
windowed() {
  local i="$1" replay="$2" n
  n="$(name "$replay")"
  SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software timeout 600 \
    xvfb-run -a -n $(( base + i * 2 )) -s "-screen 0 1280x720x24" \
    env "${preload[@]}" "$build/brickhop" --replay "$replay" --screenshot "$out/$n.png" --size "$size" --mute \
    --save "$out/$n.w.db" --dump-state "$out/$n.window.json" >"$out/$n.window.log" 2>&1
  echo $? >"$out/$n.window.rc"
}

# A pool of background runs, at most $1 at a time.
pool() {
  local limit="$1"
  while (( $(jobs -rp | wc -l) >= limit )); do wait -n; done
}
for replay in "$@"; do
  pool "$jobs"
  headless "$replay" &
done
wait
if (( window )); then
  i=0
  for replay in "$@"; do
    [[ -n "${windowed_too[$replay]:-}" ]] || continue
    pool "$wjobs"
    windowed "$i" "$replay" &
    i=$(( i + 1 ))
  done
  wait
fi

passed=0
failed=0
for replay in "$@"; do
  n="$(name "$replay")"
  problem=""
  both=$(( window )) && [[ -z "${windowed_too[$replay]:-}" ]] && both=0
  if [[ "$(cat "$out/$n.headless.rc")" != 0 ]]; then
    problem="the headless run failed:"$'\n'"$(cat "$out/$n.headless.log")"
  elif (( both )) && [[ "$(cat "$out/$n.window.rc")" != 0 || ! -s "$out/$n.window.json" ]]; then
    problem="the window run failed:"$'\n'"$(cat "$out/$n.window.log")"
  elif (( both )) && ! python3 "$compare" "$out/$n.headless.json" "$out/$n.window.json" >"$out/$n.diff"; then
    problem="the window ended in another state than the headless run:"$'\n'"$(cat "$out/$n.diff")"
  fi
  if [[ -z "$problem" ]]; then
    passed=$(( passed + 1 ))
    echo "ok   $n"
  else
    failed=$(( failed + 1 ))
    echo "FAIL $n: $problem"
  fi
done
echo "replays: $passed passed, $failed failed"
(( failed == 0 ))
