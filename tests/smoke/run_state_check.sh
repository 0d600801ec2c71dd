#!/usr/bin/env bash
# Every replay ends in the same state headless and in a real window (under Xvfb, pictures shown
# as a 60 Hz display would): every registered field of every object, floats exactly.
#   tests/smoke/run_state_check.sh BUILD_DIR REPLAY...
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
shift
command -v xvfb-run >/dev/null || { echo "run_state_check: xvfb-run is missing (apt-get install xvfb xauth)" >&2; exit 2; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# A small window keeps the software rasteriser quick; the headless run uses the same size.
size=640x360
cat >"$out/windowed.sh" <<SESSION
#!/usr/bin/env bash
set -u
status=0
for replay in "\$@"; do
  name=\$(basename "\$(dirname "\$replay")")-\$(basename "\$replay" .replay)
  env \${BRICKHOP_GAME_PRELOAD:+LD_PRELOAD="\$BRICKHOP_GAME_PRELOAD"} "$build/brickhop" --replay "\$replay" \
    --screenshot "$out/\$name.png" --size $size --mute --save "$out/\$name.w.db" \
    --dump-state "$out/\$name.window.json" >"$out/\$name.window.log" 2>&1 || status=1
done
exit \$status
SESSION
chmod +x "$out/windowed.sh"

status=0
for replay in "$@"; do
  name=$(basename "$(dirname "$replay")")-$(basename "$replay" .replay)
  env ${BRICKHOP_GAME_PRELOAD:+LD_PRELOAD="$BRICKHOP_GAME_PRELOAD"} "$build/brickhop" --headless --replay "$replay" --size "$size" --save "$out/$name.h.db" \
    --dump-state "$out/$name.headless.json" >"$out/$name.headless.log" 2>&1 || {
    echo "FAIL $name: the headless run failed"; cat "$out/$name.headless.log"; status=1; }
done
if ! SDL_AUDIODRIVER=dummy timeout 600 xvfb-run -a -s "-screen 0 1280x720x24" "$out/windowed.sh" "$@"; then
  echo "run_state_check: a windowed run failed" >&2
  status=1
fi
for replay in "$@"; do
  name=$(basename "$(dirname "$replay")")-$(basename "$replay" .replay)
  if [[ ! -s "$out/$name.window.json" ]]; then
    echo "FAIL $name: no state from the window"; cat "$out/$name.window.log"; status=1
  elif python3 "$here/compare_states.py" "$out/$name.headless.json" "$out/$name.window.json" >"$out/$name.diff"; then
    echo "ok   $name: the same state headless and in the window"
  else
    echo "FAIL $name: the window ended in another state:"; cat "$out/$name.diff"; status=1
  fi
done
exit $status
