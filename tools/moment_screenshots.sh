#!/usr/bin/env bash
# Renders the README's pictures, one moment of each hazard and one level in each look, from the
# shipped and example replays, into docs/screenshots (or OUT_DIR):
#   tools/moment_screenshots.sh [BUILD_DIR] [OUT_DIR]
# Each picture is a windowed run under Xvfb stopped after a fixed number of logic frames, so the
# same build makes the same pictures. The pages at every window shape are tools/screenshots.sh's.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$root/docs/screenshots}"
command -v xvfb-run >/dev/null || { echo "moment_screenshots: xvfb-run is missing (apt-get install xvfb xauth)" >&2; exit 2; }
[[ -x "$build/brickhop" ]] || { echo "moment_screenshots: $build/brickhop is not built" >&2; exit 2; }
mkdir -p "$out/hazards" "$out/looks"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# picture (under OUT_DIR) | replay (under assets/) | logic frames before the picture
shots=(
  "menu.png|replays/menu_flow.replay|25"
  "land.png|replays/level1_l0.replay|1500"
  "sea.png|replays/level4_l0.replay|2400"
  "hazards/spikes.png|scenes/examples/spikes.replay|1200"
  "hazards/falling_spikes.png|scenes/examples/falling_spikes.replay|900"
  "hazards/spike_wall.png|scenes/examples/spike_wall.replay|400"
  "hazards/fire_walls.png|scenes/examples/fire_walls.replay|1000"
  "hazards/fire.png|scenes/examples/fire.replay|1000"
  "hazards/bubbles.png|scenes/examples/bubbles.replay|900"
  "hazards/cannons.png|scenes/examples/cannons.replay|1800"
  "hazards/bombs.png|scenes/examples/bombs.replay|1200"
  "hazards/bomb_walkers.png|scenes/examples/bomb_walkers.replay|1500"
  "hazards/torpedoes.png|scenes/examples/torpedoes.replay|1200"
  "hazards/flyers.png|scenes/examples/flyers.replay|600"
  "hazards/boxing_gloves.png|scenes/examples/boxing_gloves.replay|700"
  # one level in each look (docs/levels.md "Looks")
  "looks/dusk.png|replays/level4_l1.replay|1500"
  "looks/night.png|replays/level6_l1.replay|1500"
  "looks/autumn.png|replays/level7_l0.replay|1500"
  "looks/autumn_evening.png|replays/level5_l0.replay|1500"
  "looks/ice_cave.png|replays/level4_l2.replay|1500"
  "looks/crystal_cave.png|replays/level5_l1.replay|1500"
  "looks/deep_sea.png|replays/level4_l0.replay|2400"
  "looks/storm_at_sea.png|replays/level6_l4.replay|2400"
  "looks/red_castle.png|replays/level4_l4.replay|1500"
  "looks/flooded_castle.png|replays/level5_l3.replay|1500"
  "looks/sandstorm.png|replays/level4_l3.replay|1500"
  "looks/desert_night.png|replays/level5_l2.replay|1500"
)

for shot in "${shots[@]}"; do
  IFS='|' read -r name replay frames <<<"$shot"
  rm -f "$work/progress.db"
  # The input only: a run cut short would fail the checks due later in the replay.
  grep -v '^[[:space:]]*expect' "$root/assets/$replay" >"$work/input.replay"
  if ! xvfb-run -a -s "-screen 0 704x424x24" \
      "$build/brickhop" --replay "$work/input.replay" --frames "$frames" --size 640x360 --mute \
      --save "$work/progress.db" --screenshot "$out/$name" >"$work/run.log" 2>&1; then
    cat "$work/run.log" >&2
    echo "moment_screenshots: $name failed" >&2
    exit 1
  fi
done
echo "moment_screenshots: ${#shots[@]} pictures in $out"
