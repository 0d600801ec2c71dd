#!/usr/bin/env bash
# The path a level author takes for a new level scene, end to end, in a copy of the assets:
# tools/make_level.py writes the draft of the build's next scene number, the scene is added to
# the copy's build list, tools/level_runner records a replay for each of its five levels, the
# game plays those replays, and the level-scene tests (LevelScene.*, the first-meeting rule
# among them) and the stuck-hero search check that scene as they check every shipped one.
#
#   tests/levels/generated_scene.sh [BUILD_DIR] [SCENE_NUMBER]
#
# BUILD_DIR must hold brickhop, brickhop_tests and level_runner; SCENE_NUMBER defaults to the first
# number no scene file has (the build's next index while scenes come in order). Nothing in
# assets/ is changed.
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1  # no caches left in tools/
repo="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$repo/build}" && pwd)"
for exe in brickhop brickhop_tests level_runner; do
  [[ -x "$build/$exe" ]] || { echo "generated_scene: $build/$exe is not built" >&2; exit 2; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/assets"
mkdir -p "$root"
for entry in "$repo"/assets/*; do
  name="$(basename "$entry")"
  case "$name" in
    scenes | maps | replays) cp -a "$entry" "$root/$name" ;;
    *) ln -s "$entry" "$root/$name" ;;
  esac
done
# The scene's number: the first that no scene file has yet (the build's next index, unless a
# scene numbered ahead of others still to come is there). It goes into the build at its own
# index, before such a scene, or at the end.
n="${2:-1}"
while [[ -z "${2:-}" && -e "$root/scenes/level$n.json" ]]; do n=$((n + 1)); done
scenes="$(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["scenes"]))' "$root/scenes/build.json")"
idx=$(( n < scenes ? n : scenes ))
last=()
(( idx < scenes )) && last=(--not-last)   # a scene before others keeps its next button

echo "== make_level.py $n"
python3 "$repo/tools/make_level.py" "$n" --assets "$root" "${last[@]}"
if python3 "$repo/tools/make_level.py" "$n" --assets "$root" "${last[@]}" 2>/dev/null; then
  echo "generated_scene: make_level.py overwrote a scene without --force" >&2
  exit 1
fi
# The next number gets other levels.
python3 "$repo/tools/make_level.py" "$((n + 1))" --assets "$work/other" >/dev/null
python3 - "$root/maps/level$n.tmj" "$work/other/maps/level$((n + 1)).tmj" <<'EOF'
import json, sys
ground = [next(l["data"] for l in json.load(open(p))["layers"] if l["name"] == "Ground") for p in sys.argv[1:]]
if ground[0] == ground[1]:
    sys.exit("generated_scene: scenes %s and the next one have the same ground" % sys.argv[1])
EOF

python3 - "$root/scenes/build.json" "$n" "$idx" <<'EOF'
import json, sys
path, n, idx = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
build = json.load(open(path))
if "scenes/level%d.json" % n in build["scenes"] or idx > len(build["scenes"]):
    sys.exit("generated_scene: scene %d cannot take index %d of a build of %d scenes" % (n, idx, len(build["scenes"])))
build["scenes"].insert(idx, "scenes/level%d.json" % n)
json.dump(build, open(path, "w"))
EOF

for level in 0 1 2 3 4; do
  echo "== level_runner $level --scene $idx"
  if ! BRICKHOP_ASSETS="$root" "$build/level_runner" "$level" --scene "$idx" \
      --replay "$root/replays/level${n}_l$level.replay" >"$work/runner.log"; then
    echo "generated_scene: the drafted level $level of scene $n cannot be played to its flag:" >&2
    cat "$work/runner.log" >&2
    exit 1
  fi
  grep -E '^# (flag|coins)' "$work/runner.log"
done

echo "== its replays, played"
for level in 0 1 2 3 4; do
  BRICKHOP_ASSETS="$root" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$build/brickhop" --headless --replay "$root/replays/level${n}_l$level.replay"
done

echo "== level-scene tests on scene $n"
BRICKHOP_TEST_ASSETS="$root" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$build/brickhop_tests" --gtest_filter="LevelScenes.*:Build/LevelScene.*/scene${idx}_*:EveryShippedLevel/StuckHeroSearch.*/scene${idx}_*"
