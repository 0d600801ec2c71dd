#!/usr/bin/python3
"""Makes the README's animated picture: a stretch of a shipped replay, one windowed run under Xvfb
per picture (the run stops and saves its screen after N logic frames), put together as a looping
GIF.

    tools/make_animation.py [--build DIR] [--replay FILE] [--out FILE]
                            [--start F] [--end F] [--step F] [--size WxH] [--scale S]

The game logic is deterministic and a screenshot run shows exactly the frame it stops on, so the
same build makes the same file. Needs xvfb-run and python3-pil (apt-get install xvfb python3-pil).
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LOGIC_FPS = 240
GIF_LIMIT = 2 * 1024 * 1024


def shoot(build, replay, size, frame, work):
    """The screen after `frame` logic frames of the replay, as a PNG path."""
    w, h = (int(v) for v in size.split("x"))
    out = os.path.join(work, "f%06d.png" % frame)
    save = os.path.join(work, "save%06d.db" % frame)
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 %dx%dx24" % (w + 64, h + 64),
           os.path.join(build, "brickhop"), "--replay", replay, "--frames", str(frame), "--size", size,
           "--mute", "--save", save, "--screenshot", out]
    run = subprocess.run(cmd, capture_output=True, text=True)
    if run.returncode != 0 or not os.path.exists(out):
        raise RuntimeError("frame %d failed:\n%s%s" % (frame, run.stdout, run.stderr))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--replay", default=os.path.join(ROOT, "assets/replays/level1_l0.replay"))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs/screenshots/level1.gif"))
    ap.add_argument("--start", type=int, default=500, help="first logic frame shown")
    ap.add_argument("--end", type=int, default=3020, help="logic frame to stop before")
    ap.add_argument("--step", type=int, default=24, help="logic frames between pictures (24 = 10 a second)")
    ap.add_argument("--size", default="640x360", help="the window the game renders at")
    ap.add_argument("--scale", type=float, default=0.75, help="the GIF's size against the window")
    ap.add_argument("--jobs", type=int, default=3)
    a = ap.parse_args()

    if shutil.which("xvfb-run") is None:
        sys.exit("make_animation: xvfb-run is missing (apt-get install xvfb xauth)")
    if not os.access(os.path.join(a.build, "brickhop"), os.X_OK):
        sys.exit("make_animation: %s/brickhop is not built" % a.build)
    if a.step <= 0 or a.end <= a.start:
        sys.exit("make_animation: need --step > 0 and --end > --start")

    frames = list(range(a.start, a.end, a.step))
    work = tempfile.mkdtemp(prefix="brickhop-gif-")
    try:
        # The input only: a run cut short would fail the checks due later in the replay.
        replay = os.path.join(work, "input.replay")
        with open(a.replay) as src, open(replay, "w") as dst:
            dst.writelines(line for line in src if not line.lstrip().startswith("expect"))
        with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
            paths = list(pool.map(lambda f: shoot(a.build, replay, a.size, f, work), frames))
        pictures = []
        for p in paths:
            im = Image.open(p).convert("RGB")
            if a.scale != 1:
                # Nearest keeps the pixel art's edges crisp and the palette small.
                im = im.resize((round(im.width * a.scale), round(im.height * a.scale)), Image.NEAREST)
            pictures.append(im)
        # One palette for every picture, from the first, so colours do not flicker between pictures.
        palette = pictures[0].quantize(colors=255, method=Image.MEDIANCUT)
        indexed = [im.quantize(palette=palette, dither=Image.NONE) for im in pictures]
        ms = round(1000 * a.step / LOGIC_FPS)
        os.makedirs(os.path.dirname(os.path.abspath(a.out)), exist_ok=True)
        indexed[0].save(a.out, save_all=True, append_images=indexed[1:], duration=ms, loop=0, optimize=False,
                        disposal=1)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    size = os.path.getsize(a.out)
    print("make_animation: %s, %d pictures, %d bytes" % (a.out, len(frames), size))
    if size > GIF_LIMIT:
        sys.exit("make_animation: %s is over 2 MB: shorten the stretch, raise --step or lower --scale" % a.out)


if __name__ == "__main__":
    main()
