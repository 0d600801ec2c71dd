#!/usr/bin/env bash
# Renders the interface at the window shapes the layout is checked at (9:16 portrait to 21:9),
# one picture per menu page and level panel, into docs/screenshots/layout (or OUT_DIR):
#   tools/screenshots.sh [BUILD_DIR] [OUT_DIR] [SIZES...]
# Each picture is a windowed run under Xvfb driven by a short replay, with a throw-away save.
# Look at them after any layout change: no control may overlap another or leave the window.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$root/docs/screenshots/layout}"
shift $(( $# > 2 ? 2 : $# ))
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(480x800 1024x768 1280x720 2400x1080 2560x1080)
command -v xvfb-run >/dev/null || { echo "screenshots: xvfb-run is missing (apt-get install xvfb xauth)" >&2; exit 2; }
[[ -x "$build/brickhop" ]] || { echo "screenshots: $build/brickhop is not built" >&2; exit 2; }
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# name | replay lines (';' separates lines)
shots=(
  "menu|scene 0;frames 60"
  "menu-levels|scene 0;at 10 call MenuManager.LvlMenu;frames 60"
  "menu-shop|scene 0;at 10 call MenuManager.ShopMenu;frames 60"
  "menu-trophies|scene 0;at 10 call MenuManager.trMenu;frames 60"
  "menu-settings|scene 0;at 10 call SettingsMenu.open;frames 60"
  "menu-keys|scene 0;at 10 call SettingsMenu.open;at 20 call SettingsMenu.openKeys;frames 60"
  "menu-exit|scene 0;at 10 call MenuManager.askExit;frames 60"
  "level-start|scene 1;level 0;frames 300"
  "level-play|scene 1;level 0;pref int BonusB-l 1;frames 720"
  "level-pause|scene 1;level 0;at 700 call MenuInLevel.menuOn;frames 720"
  "level-end|scene 1;level 0;at 700 keydown G;frames 760"
  "level-finished|scene 1;level 4;at 700 keydown G;frames 760"
  "level-gameover|scene 1;level 0;at 700 call Player.gameOver;frames 800"
)

for size in "${sizes[@]}"; do
  w="${size%x*}" h="${size#*x}"
  for shot in "${shots[@]}"; do
    name="${shot%%|*}"
    body="${shot#*|}"
    replay="$work/$name.replay"
    tr ';' '\n' <<<"$body" >"$replay"
    rm -f "$work/progress.db"
    if ! xvfb-run -a -s "-screen 0 $((w + 64))x$((h + 64))x24" \
        "$build/brickhop" --replay "$replay" --size "$size" --mute --save "$work/progress.db" \
        --screenshot "$out/$name-$size.png" >"$work/run.log" 2>&1; then
      cat "$work/run.log" >&2
      echo "screenshots: $name at $size failed" >&2
      exit 1
    fi
  done
  echo "screenshots: $size done"
done
