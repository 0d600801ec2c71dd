#!/usr/bin/env bash
# What the windowed game costs in CPU while nobody touches it: the game process's user + system
# time over its wall time (100% = one core), for the menu and for level 1 standing at its
# start, with the software renderer and with the default one, under Xvfb. The logic runs 240
# frames per second of real time whatever the display does, so FRAMES sets the run's length
# (2400 frames = 10 s). docs/performance.md has the figures.
#   bench/window_cpu.sh [BUILD_DIR] [FRAMES]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
frames="${2:-2400}"
command -v xvfb-run >/dev/null || { echo "window_cpu: xvfb-run is missing (apt-get install xvfb xauth)" >&2; exit 2; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cat >"$out/measure.py" <<'PY'
import os, resource, subprocess, sys, time
exe, frames, save = sys.argv[1:4]
print("%-20s %-9s %6s" % ("scene", "renderer", "game"))
for renderer in ("software", "default"):
    for scene, name in (("0", "menu"), ("1", "level 1 (standing)")):
        env = dict(os.environ)
        env.pop("SDL_RENDER_DRIVER", None)
        if renderer == "software":
            env["SDL_RENDER_DRIVER"] = "software"
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.time()
        subprocess.run([exe, "--scene", scene, "--frames", frames, "--mute", "--save", save], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        wall = time.time() - start
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        print("%-20s %-9s %5.0f%%" % (name, renderer, 100 * cpu / wall))
PY
xvfb-run -a -s "-screen 0 1280x720x24" python3 "$out/measure.py" "$build/brickhop" "$frames" "$out/progress.db"
