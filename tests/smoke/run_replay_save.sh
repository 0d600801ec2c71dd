#!/usr/bin/env bash
# A replay played in a window keeps its progress in memory: the player's save (under
# XDG_DATA_HOME here) is neither read nor written, however the replay ends.
#   tests/smoke/run_replay_save.sh BUILD_DIR REPLAY
set -euo pipefail
build="$1"
replay="$2"
command -v xvfb-run >/dev/null || { echo "run_replay_save: xvfb-run is missing (apt-get install xvfb xauth)" >&2; exit 2; }
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
envs=(XDG_DATA_HOME="$home")
[[ -n "${BRICKHOP_GAME_PRELOAD:-}" ]] && envs+=(LD_PRELOAD="$BRICKHOP_GAME_PRELOAD")
xvfb-run -a -s "-screen 0 1280x720x24" env "${envs[@]}" "$build/brickhop" --replay "$replay" --mute
if [[ -e "$home/brickhop" ]]; then
  echo "run_replay_save: the windowed replay wrote into the player's save folder:" >&2
  find "$home/brickhop" >&2
  exit 1
fi
echo "the windowed replay left the player's save folder alone"
