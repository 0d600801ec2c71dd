#!/usr/bin/env bash
# Logic frame times of the busiest level replays, as medians of three runs each: the median
# frame and the slowest frame (the level's first frame included), with the shipped content and
# with ten times the coins (tools/multiply_content.py). Uses a Release build that already has
# the game in it; builds nothing.
#
#   bench/logic_frames.sh [BUILD_DIR] [REPLAY_NAME...]
#   bench/logic_frames.sh build-perf level6_l4 level8_l2
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-perf}
shift || true
replays=("$@")
((${#replays[@]})) || replays=(level6_l4 level8_l2 level7_l2 level6_l0)
game="$build/brickhop"
[[ -x "$game" ]] || { echo "no game at $game: build it first" >&2; exit 1; }
x10=$(mktemp -d)
trap 'rm -rf "$x10"' EXIT
python3 tools/multiply_content.py 10 "$x10" >/dev/null

# Prints "median MED max MAX first FIRST" (ms) of one run.
one() {  # replay, asset root or ""
  local out
  if [[ -n "$2" ]]; then
    out=$(BRICKHOP_ASSETS="$2" "$game" --headless --replay "assets/replays/$1.replay" --frame-stats 2>/dev/null || true)
  else
    out=$("$game" --headless --replay "assets/replays/$1.replay" --frame-stats 2>/dev/null || true)
  fi
  sed -nE 's/^frame stats: .* median ([0-9.]+) ms, .* max ([0-9.]+) ms \(frame ([0-9]+)\).*/\1 \2 \3/p' <<<"$out"
}

mid() { sort -g | sed -n 2p; }  # the middle of three

printf '%-10s %-8s %10s %10s  %s\n' replay content median_ms max_ms "frames of the max"
for r in "${replays[@]}"; do
  for content in shipped x10; do
    root=""
    [[ $content == x10 ]] && root="$x10"
    meds=() maxes=() at=()
    for _ in 1 2 3; do
      read -r m x f < <(one "$r" "$root")
      meds+=("$m") maxes+=("$x") at+=("$f")
    done
    printf '%-10s %-8s %10s %10s  %s\n' "$r" "$content" "$(printf '%s\n' "${meds[@]}" | mid)" \
      "$(printf '%s\n' "${maxes[@]}" | mid)" "${at[*]}"
  done
done
