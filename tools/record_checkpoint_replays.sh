#!/usr/bin/env bash
# Records the checkpoint replay of every level of the build (assets/replays/levelN_lK_checkpoint.replay):
# the level runner plays each level past its checkpoint, dies, retries from it and reaches the
# flag (tools/level_runner.cpp, --checkpoint), and the game then plays every replay it wrote.
# Run it after the checkpoints were put into the maps (tools/make_level.py N --checkpoints) or
# a map changed.
#
#   tools/record_checkpoint_replays.sh [BUILD_DIR] [SCENE ...]     (default: build, every level scene)
#
# A level the runner cannot take through (no checkpoint, no death past it, no flag after the
# retry, whatever it waits on the checkpoint) is named and makes the exit status 1; its old
# replay is left as it was.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$repo/build}" && pwd)"
shift || true
for exe in brickhop level_runner; do
  [[ -x "$build/$exe" ]] || { echo "record_checkpoint_replays: $build/$exe is not built" >&2; exit 2; }
done
scenes=("$@")
if ((${#scenes[@]} == 0)); then
  mapfile -t scenes < <(python3 -c 'import json, sys
for i, s in enumerate(json.load(open(sys.argv[1]))["scenes"]):
    if s.startswith("scenes/level"): print(i)' "$repo/assets/scenes/build.json")
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
jobs=()
for n in "${scenes[@]}"; do
  for k in 0 1 2 3 4; do jobs+=("$n $k"); done
done
# Three at a time: the machine is shared.
printf '%s\n' "${jobs[@]}" | xargs -P 3 -L 1 sh -c '
  build=$0 work=$1 n=$2 k=$3 out="$1/level$2_l$3_checkpoint.replay"
  cd "$build" || exit 1
  # The world goes on while the hero stands on the checkpoint: a walker, a ball or a falling
  # spike met at another moment may ask for a wait of another length before setting off (up to
  # ten seconds: by then the walkers near have walked off and the pools have had their turn).
  for wait in 500 380 620 740 260 860 980 $(seq 1100 40 2400); do
    if ./level_runner "$k" --scene "$n" --checkpoint --resume-wait "$wait" --replay "$out" >"$out.log" 2>&1 &&
        ./brickhop --headless --replay "$out" >>"$out.log" 2>&1; then echo "ok $n $k"; exit 0; fi
  done
  echo "FAILED $n $k"
' "$build" "$work" | sort >"$work/results"
status=0
while read -r verdict n k; do
  name="level${n}_l${k}_checkpoint.replay"
  if [[ "$verdict" == ok ]]; then
    cp "$work/$name" "$repo/assets/replays/$name"
  else
    echo "record_checkpoint_replays: level $k of scene $n: $(grep -h 'level_runner:\|replay failed\|# died at' "$work/$name.log" | head -3)" >&2
    status=1
  fi
done <"$work/results"
echo "recorded $(grep -c '^ok' "$work/results" || true) of ${#jobs[@]} checkpoint replays"
exit $status
