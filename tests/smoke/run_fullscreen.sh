#!/usr/bin/env bash
# Fullscreen and resizing follow the window's real size on an X server without a window
# manager (Xvfb alone, where nobody acts on a fullscreen request): after F11, F11 again, a
# resize from outside and a start in fullscreen, the size the game draws at (its log's last
# "window WxH" line) is the window's size as the X server has it.
#   tests/smoke/run_fullscreen.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "run_fullscreen: $tool is missing (apt-get install xvfb xauth xdotool)" >&2; exit 2; }
done
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

cat >"$out/session.sh" <<SESSION
#!/usr/bin/env bash
set -u
status=0
real() { xdotool getwindowgeometry "\$wid" | sed -n 's/.*Geometry: //p'; }
drawn() { grep -o 'window [0-9]*x[0-9]*' "$out/brickhop.log" | tail -1 | cut -d' ' -f2; }
expect() {  # expect STEP WxH: the window and the drawing reach that size
  local i
  for i in \$(seq 40); do
    [[ "\$(real)" == "\$2" && "\$(drawn)" == "\$2" ]] && { echo "ok: \$1: \$2"; return; }
    sleep 0.1
  done
  echo "FAIL: \$1: the window is \$(real), the game draws at \$(drawn), wanted \$2"
  status=1
}
start() {
  rm -f "$out"/brickhop.log*
  env ${BRICKHOP_GAME_PRELOAD:+LD_PRELOAD="$BRICKHOP_GAME_PRELOAD"} "$build/brickhop" --mute --save "$out/progress.db" "\$@" &
  game=\$!
  wid=\$(xdotool search --sync --name '^Brickhop\$' | head -1)
}
start --size 800x450
expect "windowed" 800x450
xdotool key --window "\$wid" F11
expect "F11" 1024x576
xdotool key --window "\$wid" F11
expect "F11 again" 800x450
xdotool windowsize "\$wid" 640 360
expect "resized from outside" 640x360
xdotool key --window "\$wid" alt+Return
expect "Alt+Enter" 1024x576
kill -TERM "\$game"; wait "\$game" || true

start --size 800x450 --fullscreen
expect "--fullscreen" 1024x576
xdotool key --window "\$wid" F11
expect "F11 from --fullscreen" 800x450
kill -TERM "\$game"; wait "\$game" || true
exit \$status
SESSION
chmod +x "$out/session.sh"
timeout 120 xvfb-run -a -s "-screen 0 1024x576x24" "$out/session.sh"
