"""Parallax layers (320x180, horizontally tileable) and the menu backdrop."""
import math

from .canvas import Canvas
from .noise import hash01, periodic_value
from . import things, tiles

W, H = 320, 180

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def dith(x, y, t):
    """Ordered dither: True with density t (0..1)."""
    return t * 16 > BAYER[y % 4][x % 4] + 0.5


def wave(x, terms, period=W):
    """Sum of periodic sines: terms = [(cycles, amp, phase)]."""
    return sum(a * math.sin(2 * math.pi * k * x / period + p) for k, a, p in terms)


def gradient(c, y0, y1, keys):
    """Vertical dithered gradient through palette keys."""
    n = len(keys) - 1
    for y in range(y0, y1):
        t = (y - y0) / max(1, (y1 - y0 - 1)) * n
        i = min(int(t), n - 1)
        f = t - i
        for x in range(c.w):
            c.set(x, y, keys[i + 1] if dith(x, y, f) else keys[i])


def wrap_ellipse(c, cx, cy, rx, ry, k, alpha=None):
    for ox in (-c.w, 0, c.w):
        c.ellipse(cx + ox, cy, rx, ry, k, alpha)


def cloud_shape(w, h, seed):
    c = Canvas(w, h)
    puffs = [(0.28, 0.62, 0.22), (0.5, 0.45, 0.3), (0.72, 0.6, 0.22), (0.42, 0.68, 0.2), (0.62, 0.7, 0.2)]
    for (fx, fy, fr) in puffs:
        c.ellipse(w * fx, h * fy, w * fr, h * fr * 1.9 * (0.9 + 0.2 * hash01(seed, fx * 10)), "W")
    # flat-ish bottom and shading
    for y in range(h):
        for x in range(w):
            if c.opaque(x, y) and y > h * 0.78:
                c.set(x, y, ".")
    c = c.shade(None, "A", depth=2)
    return c


def cloud():
    c = cloud_shape(48, 24, 1)
    return c.outlined("a")


def land_sky():
    c = Canvas(W, H)
    gradient(c, 0, H, ["D", "a", "a", "A"])
    for i, (x, y, s) in enumerate(((30, 30, 1.0), (140, 55, 0.7), (230, 22, 1.2), (300, 80, 0.6), (90, 95, 0.5))):
        w, h = int(48 * s * 1.4), int(24 * s * 1.4)
        cl = cloud_shape(w, h, i)
        for ox in (-W, 0, W):
            c.blit(cl, x - w // 2 + ox, y - h // 2)
    return c


PEAKS = [(20, 96, 1.1), (70, 72, 0.9), (118, 108, 1.2), (170, 80, 1.0), (215, 100, 1.3),
         (262, 70, 0.8), (296, 88, 1.1)]


def _ridge(x):
    best, bi = -1e9, 0
    for i, (px, ph, sl) in enumerate(PEAKS):
        d = abs(((x - px + W / 2) % W) - W / 2)
        h = ph - sl * d + 3 * math.sin(d * 0.35 + i)
        if h > best:
            best, bi = h, i
    return best, bi


def land_mountains():
    c = Canvas(W, H)
    for x in range(W):
        h, i = _ridge(x)
        px, ph, sl = PEAKS[i]
        top = int(H - 40 - max(h, 30))
        sunny = ((x - px + W / 2) % W) - W / 2 < 0
        for y in range(max(0, top), H):
            d = y - top
            k = "a" if sunny else ("D" if dith(x, y, 0.5) else "a")
            snow = ph - h < 18 and ph > 85 and y < H - 40 - ph + 18
            if snow:
                k = "W" if sunny else "A"
            if d == 0:
                k = "A" if not snow else "W"
            if y > H - 60:
                k = "a" if dith(x, y, 0.5) else "D"
            c.set(x, y, k)
    return c


def land_hills():
    c = Canvas(W, H)
    # back hills
    for x in range(W):
        hb = 75 + wave(x, [(3, 16, 0.0), (7, 6, 1.3)])
        top = int(H - hb)
        for y in range(top, H):
            d = y - top
            k = "l" if d < 2 else ("E" if not dith(x, y, min(1, d / 90.0)) else "e")
            c.set(x, y, k)
    # front hills
    for x in range(W):
        hf = 40 + wave(x, [(2, 12, 2.0), (5, 5, 0.4), (11, 2, 1.0)])
        top = int(H - hf)
        for y in range(top, H):
            d = y - top
            if d == 0:
                k = "e"
            elif d < 3:
                k = "L"
            else:
                k = "l" if not dith(x, y, min(1, d / 50.0)) else "E"
            c.set(x, y, k)
    # little round trees on the back ridge
    for i in range(8):
        x = int(20 + i * 40 + 10 * hash01(i, 7))
        hb = 75 + wave(x, [(3, 16, 0.0), (7, 6, 1.3)])
        y = int(H - hb)
        t = Canvas(16, 24)
        t.rect(7, 14, 2, 9, "n")
        t.ellipse(8, 9, 6, 7, "E")
        t = t.shade("l", "e")
        t = t.outlined("e")
        c.blit(t, x - 8, y - 20)
        if x - 8 + 16 > W:
            c.blit(t, x - 8 - W, y - 20)
    return c


def land_front():
    c = Canvas(W, 48)
    for x in range(W):
        h = 14 + wave(x, [(4, 5, 0.0), (9, 3, 1.0), (23, 1.5, 0.5)])
        top = int(48 - h)
        for y in range(top, 48):
            c.set(x, y, "e" if y - top > 1 else "E")
    # grass blades
    for i in range(90):
        x = int(hash01(i, 3) * W)
        h = int(4 + hash01(i, 4) * 10)
        base = int(48 - (14 + wave(x, [(4, 5, 0.0), (9, 3, 1.0), (23, 1.5, 0.5)]))) + 2
        for j in range(h):
            xx = (x + (j // 4 if i % 2 else -(j // 4))) % W
            c.set(xx, base - j, "e")
    # bushes
    for i in range(6):
        x = int(i * 53 + 20 * hash01(i, 9))
        for (dx, dy, r) in ((0, 0, 11), (12, 4, 8), (-10, 5, 8)):
            wrap_ellipse(c, x + dx, 40 + dy, r, r * 0.9, "e")
        wrap_ellipse(c, x - 3, 36, 4, 3, "E")
    return c


def cave_back():
    c = Canvas(W, H)
    for y in range(H):
        for x in range(W):
            v = periodic_value(x, y, W, 320, 20, 5) * 0.7 + periodic_value(x, y, W, 320, 8, 6) * 0.3
            k = "K"
            if v > 0.5:
                k = "v" if dith(x, y, min(1.0, (v - 0.5) * 5)) else "K"
            if v > 0.72:
                k = "v" if not dith(x, y, (v - 0.72) * 3) else "k"
            c.set(x, y, k)
    # a few faint crystals glinting in the wall
    for i in range(14):
        x = int(hash01(i, 11) * W)
        y = int(20 + hash01(i, 12) * 140)
        c.set(x, y, "t")
        c.set(x + 1, y, "T" if i % 3 == 0 else "t")
        c.set(x, y + 1, "t")
    return c


def _spike_layer(c, from_top, count, maxlen, k, edge, seed):
    for i in range(count):
        x = (i + 0.5) * c.w / count + 6 * (hash01(i, seed) - 0.5)
        wdt = 6 + 10 * hash01(i, seed + 1)
        ln = maxlen * (0.35 + 0.65 * hash01(i, seed + 2))
        for ox in (-c.w, 0, c.w):
            if from_top:
                pts = [(x - wdt + ox, -1), (x + wdt + ox, -1), (x + ox + 1, ln)]
            else:
                pts = [(x - wdt + ox, c.h + 1), (x + wdt + ox, c.h + 1), (x + ox, c.h - ln)]
            c.poly(pts, k)


def cave_rocks():
    c = Canvas(W, H)
    c.rect(0, 0, W, 8, "k")
    _spike_layer(c, True, 16, 70, "k", "v", 20)
    for x in range(W):
        c.set(x, 8 + int(wave(x, [(8, 2, 0)])), "k")
    gr = Canvas(W, H)
    _spike_layer(gr, False, 11, 60, "k", "v", 30)
    gr.rect(0, H - 10, W, 10, "k")
    c.blit(gr, 0, 0)
    # a lit rim on the left side of each spike
    out = c.copy()
    for y in range(H):
        for x in range(W):
            if c.opaque(x, y) and not c.opaque((x - 1) % W, y):
                out.set(x, y, "g")
    return out


def water_back():
    c = Canvas(W, H)
    gradient(c, 0, H, ["D", "d", "d", "K"])
    # slanted light rays, periodic across the width
    for y in range(H):
        fade = max(0.0, 1.0 - y / 150.0)
        for x in range(W):
            u = (x + y * 0.35) % W
            v = 0.5 + 0.5 * math.sin(2 * math.pi * 5 * u / W) * math.sin(2 * math.pi * 2 * u / W + 1.0)
            if v > 0.78 and dith(x, y, fade * (v - 0.78) * 5):
                c.set(x, y, "a" if c.get(x, y)[:3] == (0x34, 0x68, 0xc8) else "D")
    # rising bubbles
    for i in range(20):
        x = int(hash01(i, 40) * W)
        y = int(hash01(i, 41) * H)
        r = 1 + int(hash01(i, 42) * 2)
        c.ring(x + 0.5, y + 0.5, r - 0.5, r + 0.3, "a")
    # distant seabed silhouette
    for x in range(W):
        top = int(H - 18 - wave(x, [(3, 6, 0.5), (8, 3, 1.0)]))
        for y in range(top, H):
            c.set(x, y, "d" if y - top > 0 else "D")
    return c


def castle_back():
    c = Canvas(W, H)
    for y in range(H):
        for x in range(W):
            row = y // 10
            bx = (x + (10 if row % 2 else 0)) % 20
            by = y % 10
            k = "g"
            if by == 9 or bx == 19:
                k = "k"
            elif by == 0 or bx == 0:
                k = "G" if dith(x, y, 0.5) else "g"
            elif hash01(x // 20, row, 77) < 0.25 and dith(x, y, 0.25):
                k = "k"
            c.set(x, y, k)
    # arched windows every 80 px, with a pillar between them
    for i in range(4):
        wx = 40 + i * 80
        c.rect(wx - 12, 36, 24, 70, "k")
        c.ellipse(wx, 38, 12, 12, "k")
        c.rect(wx - 10, 38, 20, 66, "d")
        c.ellipse(wx, 38, 10, 10, "d")
        for y in range(28, 104):
            for x in range(wx - 10, wx + 10):
                if c.get(x, y)[:3] == (0x22, 0x2c, 0x70) and dith(x, y, 0.15):
                    c.set(x, y, "D")
        c.vline(wx, 29, 103, "k")
        c.hline(wx - 10, wx + 9, 70, "k")
        c.rect(wx - 14, 104, 28, 4, "G")
        c.hline(wx - 14, wx + 13, 108, "k")
        px = wx + 40
        c.rect(px - 6, 0, 12, H, "G")
        c.vline(px - 6, 0, H - 1, "W")
        c.vline(px + 5, 0, H - 1, "k")
        for y in range(0, H, 10):
            c.hline(px - 5, px + 4, y, "g")
    c.rect(0, H - 20, W, 20, "k")
    c.hline(0, W - 1, H - 20, "G")
    return c


def desert_dunes():
    c = Canvas(W, H)
    for i in range(2):
        px = 80 + i * 160
        for ox in (-W, 0, W):
            c.poly([(px - 30 + ox, H - 70), (px + ox, H - 118), (px + 30 + ox, H - 70)], "s")
            c.poly([(px + ox, H - 118), (px + 30 + ox, H - 70), (px + 4 + ox, H - 70)], "b")
    layers = [(95, [(2, 14, 0.4), (5, 6, 2.0)], "S", "s"), (60, [(3, 10, 1.2), (7, 4, 0.1)], "s", "b"),
              (30, [(2, 8, 3.0), (6, 4, 1.0)], "b", "N")]
    for base, terms, hi, lo in layers:
        for x in range(W):
            top = int(H - base - wave(x, terms))
            d1 = wave(x + 1, terms) - wave(x, terms)
            for y in range(max(0, top), H):
                k = hi if d1 >= 0 else (lo if dith(x, y, 0.5) else hi)
                if y == top:
                    k = "S" if hi != "S" else "W"
                c.set(x, y, k)
    return c


def cave_front():
    c = Canvas(W, 48)
    for x in range(W):
        h = 16 + wave(x, [(5, 6, 0.0), (11, 3, 2.0), (19, 2, 1.0)])
        top = int(48 - h)
        for y in range(top, 48):
            c.set(x, y, "K")
        c.set(x, top, "k")
    _spike_layer(c, False, 9, 40, "K", "k", 50)
    out = c.copy()
    for y in range(48):
        for x in range(W):
            if c.opaque(x, y) and not c.opaque((x - 1) % W, y):
                out.set(x, y, "k")
    return out


def menu_sky():
    """The menu's sky, without clouds: the menu's own clouds drift over it."""
    c = Canvas(W, H)
    gradient(c, 0, H, ["D", "a", "a", "A"])
    return c


def menu_bg():
    """The menu's land in front of its sky (clear where the sky shows); the hero and the
    walker stroll over it as objects of their own."""
    c = Canvas(W, H)
    c.blit(land_mountains(), 0, 0)
    c.blit(land_hills(), 0, 12)
    # ground row of tiles
    sheet = tiles.build_tileset()
    top = sheet.crop(0, 0, 16, 16)
    fill = sheet.crop(16, 0, 16, 16)
    for x in range(0, W, 16):
        c.blit(top, x, H - 32)
        c.blit(fill, x, H - 16)
    # floating blocks, high in the sky: the level grid's page arrows stand beside the board's
    # middle (rows 85 to 110 at every window shape) and must not cover them
    q = things.question(0)
    b = things.brick()
    for i, blk in enumerate([b, q, b]):
        c.blit(blk, 32 + i * 16, 56)
    c.blit(q, 250, 44)
    c.blit(b, 266, 44)
    for i in range(3):
        c.blit(things.coin(0), 36 + i * 16, 34)
    bush = sheet.crop(11 * 16, 0, 16, 16)
    c.blit(bush, 200, H - 48)
    c.blit(sheet.crop(12 * 16, 0, 16, 16), 216, H - 48)
    return c


def all_sprites():
    return {
        "bg/land_sky": land_sky(),
        "bg/land_hills": land_hills(),
        "bg/land_mountains": land_mountains(),
        "bg/cave_back": cave_back(),
        "bg/cave_rocks": cave_rocks(),
        "bg/water_back": water_back(),
        "bg/castle_back": castle_back(),
        "bg/desert_dunes": desert_dunes(),
        "bg/land_front": land_front(),
        "bg/cave_front": cave_front(),
        "bg/cloud": cloud(),
        "bg/menu": menu_bg(),
        "bg/menu_sky": menu_sky(),
    }
