#!/usr/bin/env bash
# Screenshot smoke test: renders a scene in a virtual X display with every available renderer
# (the default one, the software one and OpenGL), then checks the picture against the scene and against
# the headless render of the same scene and frames.
#   tests/smoke/run_smoke.sh [BUILD_DIR] [SCENE_FILE] [FRAMES]
# BRICKHOP_GAME_PRELOAD, when set, is preloaded into the game (the sanitizer build keeps the
# display driver loaded that way, so its allocations are not reported as leaks).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
scene="${2:-scenes/showcase.json}"
frames="${3:-60}"
for tool in xvfb-run; do
  command -v "$tool" >/dev/null || { echo "run_smoke: $tool is missing (apt-get install xvfb xauth)" >&2; exit 2; }
done
for exe in brickhop brickhop_tests; do
  [[ -x "$build/$exe" ]] || { echo "run_smoke: $build/$exe is not built" >&2; exit 2; }
done
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
status=0
# "default" is the window's own choice (the software renderer where OpenGL is itself drawn in
# software, as under Xvfb); "opengl" asks for OpenGL whatever it runs on.
for driver in default software opengl; do
  shot="$out/$driver.png"
  envs=()
  [[ "$driver" != default ]] && envs=(SDL_RENDER_DRIVER="$driver")
  echo "== $driver renderer: $scene, $frames frames"
  [[ -n "${BRICKHOP_GAME_PRELOAD:-}" ]] && envs+=(LD_PRELOAD="$BRICKHOP_GAME_PRELOAD")
  if ! xvfb-run -a -s "-screen 0 1280x720x24" env "${envs[@]}" \
      "$build/brickhop" --scene-file "$scene" --screenshot "$shot" --frames "$frames" --mute --save "$out/progress.db"; then
    echo "run_smoke: the game failed to render ($driver)" >&2
    status=1
    continue
  fi
  log="$out/$driver.log"
  if BRICKHOP_SMOKE_PNG="$shot" BRICKHOP_SMOKE_SCENE="$scene" BRICKHOP_SMOKE_FRAMES="$frames" \
      SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
      "$build/brickhop_tests" --gtest_filter='SmokeScreenshot.*' >"$log" 2>&1 &&
      grep -q '\[  PASSED  \] 1 test' "$log" && ! grep -q SKIPPED "$log"; then
    echo "   picture check passed"
  else
    cat "$log"
    echo "run_smoke: the picture check failed ($driver); the screenshot was $shot" >&2
    cp "$shot" "/tmp/brickhop-smoke-$driver.png" && echo "   kept as /tmp/brickhop-smoke-$driver.png" >&2
    status=1
  fi
done
exit $status
