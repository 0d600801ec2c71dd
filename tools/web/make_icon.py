#!/usr/bin/env python3
"""Makes the web app's icons from the hero's own sprite: the idle frame scaled up by whole
pixels (no blur) on the game's sky colour, square, with room around it for masks.

usage: make_icon.py SPRITE.png OUT.png SIZE
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from asset_lib.png import read_rgba, write_png  # noqa: E402


def main():
    sprite, out, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
    try:
        w, h, pixels = read_rgba(sprite)
    except ValueError as e:
        sys.exit(str(e))
    scale = max(1, int(size * 0.6) // max(w, h))  # the middle 60%: safe inside any mask
    ox, oy = (size - w * scale) // 2, (size - h * scale) // 2
    sky = (0x5c, 0x94, 0xfc)
    out_pixels = []
    for y in range(size):
        for x in range(size):
            sx, sy = (x - ox) // scale, (y - oy) // scale
            r, g, b = sky
            if 0 <= sx < w and 0 <= sy < h and x >= ox and y >= oy:
                pr, pg, pb, pa = pixels[sy * w + sx]
                r = (pr * pa + r * (255 - pa)) // 255
                g = (pg * pa + g * (255 - pa)) // 255
                b = (pb * pa + b * (255 - pa)) // 255
            out_pixels.append((r, g, b, 255))
    write_png(out, size, size, out_pixels)


if __name__ == "__main__":
    main()
