#!/usr/bin/env bash
# Real mouse input, end to end: the game runs in a window under Xvfb while xdotool clicks the
# menu's play button; the session's recorded input, played back headlessly, must open the level
# grid too (so the click went through the window's events and the replay reproduces it).
#   tests/smoke/run_mouse.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "run_mouse: $tool is missing (apt-get install xvfb xauth xdotool)" >&2; exit 2; }
done
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

cat >"$out/session.sh" <<SESSION
#!/usr/bin/env bash
set -eu
env ${BRICKHOP_GAME_PRELOAD:+LD_PRELOAD="$BRICKHOP_GAME_PRELOAD"} "$build/brickhop" --mute --save "$out/progress.db" --record "$out/click.replay" &
game=\$!
wid=\$(xdotool search --sync --name '^Brickhop\$' | head -1)
sleep 1
xdotool mousemove --window "\$wid" 640 370 click 1   # the big play button in the middle
sleep 1
kill -TERM "\$game"                                    # a closed window quits cleanly
wait "\$game"
SESSION
chmod +x "$out/session.sh"
timeout 60 xvfb-run -a -s "-screen 0 1280x720x24" "$out/session.sh"

grep -q "pointer down 0" "$out/click.replay" || { echo "run_mouse: no click was recorded" >&2; cat "$out/click.replay"; exit 1; }
cat >>"$out/click.replay" <<'EXPECT'
expect end: LvlMenu.active == true
expect end: MenuBtns.active == false
EXPECT
"$build/brickhop" --headless --replay "$out/click.replay"
