"""Interface pieces: touch buttons, menu buttons, panels, icons, logo."""
import math

from .canvas import Canvas
from . import things


def _glyph(name, size=32):
    """White glyph layer for a button of the given size (drawn centred)."""
    g = Canvas(size, size)
    c = size / 2.0
    W = "W"
    if name == "left":
        g.poly([(9, 16), (19, 7), (19, 25)], W)
    elif name == "right":
        g.poly([(23, 16), (13, 7), (13, 25)], W)
    elif name == "up":
        g.poly([(16, 8), (7, 19), (25, 19)], W)
        g.rect(13, 18, 6, 6, W)
    elif name == "down":
        g.poly([(16, 24.5), (7, 13), (25, 13)], W)
        g.rect(13, 8, 6, 6, W)
    elif name == "jump":
        g.poly([(16, 6), (7, 16), (12, 16), (12, 20), (20, 20), (20, 16), (25, 16)], W)
        g.rect(9, 23, 14, 3, W)
    elif name == "fire":
        g.poly([(16, 5), (22, 13), (24, 19), (21, 25), (11, 25), (8, 19), (10, 13), (13, 16)], W)
        g.poly([(16, 15), (19, 20), (17, 24), (14, 24), (13, 20)], ".")
    elif name == "bomb":
        g.ellipse(14.5, 18.5, 7, 7, W)
        g.rect(18, 9, 4, 4, W)
        g.line(21, 9, 23, 6, W)
        g.set(24, 5, W); g.set(25, 6, W); g.set(24, 4, W)
        g.ellipse(12, 16, 2, 2, ".")
    elif name == "pause":
        g.rect(10, 8, 4, 16, W)
        g.rect(18, 8, 4, 16, W)
    elif name in ("resume", "play"):
        s = size / 32.0
        g.poly([(11.5 * s, 7 * s), (25 * s, 16 * s), (11.5 * s, 25 * s)], W)
    elif name == "trophy":
        g.rect(9, 7, 14, 3, W)
        g.ellipse(16, 10, 7, 7, W)
        g.rect(9, 6, 14, 4, W)
        g.ring(9, 11, 2.0, 3.5, W)
        g.ring(23, 11, 2.0, 3.5, W)
        g.rect(14, 16, 4, 5, W)
        g.rect(10, 21, 12, 4, W)
        for y in range(17, 32):
            for x in range(5, 27):
                if y < 16 and False:
                    pass
        g.rect(12, 11, 8, 1, W)
    elif name == "shop":
        g.rect(8, 12, 16, 13, W)
        g.ring(16, 12, 3, 5, W)
        for y in range(12, 18):
            for x in range(10, 23):
                pass
        g.rect(8, 12, 16, 13, W)
        g.rect(15, 16, 2, 5, ".")
        g.rect(13, 18, 6, 1, ".")
    elif name == "exit":
        g.rect(8, 6, 10, 20, W)
        g.rect(10, 8, 6, 18, ".")
        g.set(14, 16, W)
        g.poly([(27, 16), (21, 10), (21, 13), (15, 13), (15, 19), (21, 19), (21, 22)], W)
    elif name == "back":
        g.ring(19, 17.5, 4, 8, W)
        g.rect(0, 0, 19, 32, ".")
        g.rect(12, 10, 7, 4, W)
        g.rect(9, 22, 10, 4, W)
        g.poly([(4, 11.5), (13, 4), (13, 19.5)], W)
    elif name == "next":
        g.poly([(8, 8), (17, 16), (8, 24)], W)
        g.poly([(16, 8), (25, 16), (16, 24)], W)
    elif name == "restart":
        g.ring(16, 16, 5, 9, W)
        g.rect(16, 5, 10, 9, ".")
        g.poly([(14, 4), (21, 9.5), (14, 15)], W)
    elif name == "menu":
        for y in (9, 15, 21):
            g.rect(8, y, 16, 3, W)
    elif name == "settings":
        # a cog: eight teeth round a ring
        for k in range(8):
            a = k * math.pi / 4
            cx, cy = 16 + 9 * math.cos(a), 16 + 9 * math.sin(a)
            g.ellipse(cx, cy, 2.6, 2.6, W)
        g.ring(16, 16, 3.5, 9, W)
    return g


def round_button(glyph, size=32, fill=("K", 150), ring=("W", 190)):
    """`glyph`: a name known to _glyph, or a white glyph canvas of the button's size."""
    c = Canvas(size, size)
    r = size / 2.0
    c.ellipse(r, r, r - 0.5, r - 0.5, ring[0], ring[1])
    inner = Canvas(size, size)
    inner.ellipse(r, r, r - 2.5, r - 2.5, fill[0], fill[1])
    # replace ring interior with fill (no blending so alpha stays exact)
    for i, p in enumerate(inner.px):
        if p[3]:
            c.px[i] = p
    # soft top highlight inside the ring
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - r, y + 0.5 - r)
            if r - 4.5 < d < r - 2.5 and y < r * 0.6 and x < r * 1.1:
                c.set(x, y, "W", 70)
    g = _glyph(glyph, size) if isinstance(glyph, str) else glyph
    sh = Canvas(size, size)
    for i, p in enumerate(g.px):
        if p[3]:
            x, y = i % size, i // size
            sh.set(x + 1, y + 1, "K", 160)
    c.blit(sh, 0, 0)
    for i, p in enumerate(g.px):
        if p[3]:
            c.px[i] = (0xf6, 0xf4, 0xee, 235)
    return c


def menu_button(glyph, face="T", hi="c", lo="t", size=32):
    c = Canvas(size, size)
    c.rrect(0, 0, size, size, 7, "K")
    c.rrect(1, 1, size - 2, size - 2, 6, lo)
    c.rrect(1, 1, size - 2, size - 4, 6, face)
    c.rrect(3, 2, size - 6, 4, 2, hi)
    c.rrect(3, 2, size - 6, 2, 1, "W") if False else None
    g = _glyph(glyph, size)
    sh = Canvas(size, size)
    for i, p in enumerate(g.px):
        if p[3]:
            sh.set(i % size, i // size + 1, lo)
            sh.set(i % size + 1, i // size + 1, lo)
    gol = g.outlined("K")
    c.blit(sh, 0, 0)
    c.blit(gol, 0, -1)
    return c


def wide_button(face="T", hi="c", lo="t"):
    c = Canvas(96, 32)
    c.rrect(0, 0, 96, 32, 8, "K")
    c.rrect(1, 1, 94, 30, 7, lo)
    c.rrect(1, 1, 94, 27, 7, face)
    c.rrect(4, 3, 88, 4, 2, hi)
    return c


def small_button():
    """The square face of the settings page's - and + buttons (the sign is a label)."""
    c = Canvas(26, 26)
    c.rrect(0, 0, 26, 26, 6, "K")
    c.rrect(1, 1, 24, 24, 5, "t")
    c.rrect(1, 1, 24, 21, 5, "T")
    c.rrect(3, 3, 20, 3, 1, "c")
    return c


def toggle(on):
    """A settings toggle, 112 x 26 (drawn at 224 x 52): green with a tick when on, red with a
    cross when off, so the state reads without telling colours apart. The word sits on the
    right half as a label."""
    face, hi, lo = ("E", "l", "e") if on else ("R", "p", "r")
    c = Canvas(112, 26)
    c.rrect(0, 0, 112, 26, 6, "K")
    c.rrect(1, 1, 110, 24, 5, lo)
    c.rrect(1, 1, 110, 21, 5, face)
    c.rrect(4, 3, 104, 3, 1, hi)
    # the mark in a light well on the left
    c.rrect(6, 4, 18, 17, 3, "K")
    c.rrect(7, 5, 16, 15, 2, "W")
    if on:
        for (x0, y0, x1, y1) in ((10, 12, 13, 15), (13, 15, 19, 8)):
            c.line(x0, y0, x1, y1, lo)
            c.line(x0, y0 + 1, x1, y1 + 1, lo)
    else:
        for (x0, y0, x1, y1) in ((10, 8, 19, 16), (10, 16, 19, 8)):
            c.line(x0, y0, x1, y1, lo)
            c.line(x0 + 1, y0, x1 + 1, y1, lo)
    return c


def hud_coin(frame, size=12):
    """The HUD's coin turns by a glint sliding over a full face: it reads as a coin in every
    frame, never as an edge-on sliver beside the count."""
    c = things.coin(0, size)
    x = 2 + frame * (size - 4) / 5.0
    for dy in range(size):
        gx = int(round(x + (size / 2.0 - dy) * 0.5))
        for px in (gx, gx + 1):
            p = c.get(px, dy) if c.inside(px, dy) else None
            if p and p[3] and p[:3] != (0x1b, 0x16, 0x2a):
                c.set(px, dy, "W" if px == gx else "Y")
    return c


def play_button():
    c = Canvas(64, 64)
    c.ellipse(32, 32, 31.5, 31.5, "K")
    c.ellipse(32, 32, 30, 30, "o")
    c.ellipse(32, 31, 30, 29, "O")
    c.ellipse(29, 22, 16, 10, "y", 140)
    g = _glyph("play", 64)
    g = g.shade(None, None)
    sh = Canvas(64, 64)
    for i, p in enumerate(g.px):
        if p[3]:
            sh.set(i % 64 + 2, i // 64 + 2, "o")
    c.blit(sh, 3, 0)
    c.blit(g.outlined("K"), 3, 0)
    return c


def trophy_new():
    c = menu_button("trophy", "y", "Y", "o")
    b = Canvas(32, 32)
    b.ellipse(26, 6, 5.5, 5.5, "R")
    b = b.outlined("K")
    b.vline(26, 3, 6, "W")
    b.set(26, 8, "W")
    c.blit(b, 0, 0)
    return c


def arrow(right):
    c = Canvas(24, 32)
    if right:
        pts = [(3, 4), (21, 16), (3, 28)]
    else:
        pts = [(21, 4), (3, 16), (21, 28)]
    c.poly(pts, "y")
    c = c.shade("Y", "o", depth=2)
    return c.outlined("K")


def level_btn():
    c = Canvas(32, 32)
    c.rrect(0, 0, 32, 32, 6, "K")
    c.rrect(1, 1, 30, 30, 5, "o")
    c.rrect(1, 1, 30, 28, 5, "y")
    c.blit(level_inner(), 0, 0)
    return c


def level_lock():
    """Padlock badge for a locked level tile (its corner), beside the level's number."""
    c = Canvas(16, 16)
    c.ring(8, 6.5, 2, 4.5, "G")
    c.rect(2, 7, 12, 8, "y")
    c.rect(2, 7, 12, 2, "Y")
    c.rect(2, 13, 12, 2, "o")
    c.rect(7, 9, 2, 4, "K")
    return c.outlined("K")


def level_done():
    """Check-mark badge for a completed level tile."""
    c = Canvas(16, 16)
    c.ellipse(7.5, 7.5, 6.6, 6.6, "E")
    c.ellipse(7.5, 6.0, 4.5, 3.5, "l")
    for dy in (0, 1, 2):
        c.line(4, 7 + dy, 6, 9 + dy, "W")
        c.line(6, 9 + dy, 11, 4 + dy, "W")
    return c.outlined("K")


def level_inner():
    """Inner face of the level tile: light greys, meant to be colour-tinted."""
    c = Canvas(32, 32)
    c.rrect(4, 4, 24, 21, 4, "W")
    c.rrect(4, 22, 24, 3, 1, "G")
    c.rrect(4, 4, 24, 21, 4, "W") if False else None
    return c


def panel():
    c = Canvas(96, 96)
    c.rrect(0, 0, 96, 96, 6, "K")
    c.rrect(1, 1, 94, 94, 5, "s")
    c.rrect(3, 3, 90, 90, 4, "S")
    return c


def gauge_ring():
    c = Canvas(32, 32)
    c.ring(16, 16, 10, 15.5, "K")
    c.ring(16, 16, 11, 14.5, "W")
    return c


def segmented_gauge(segments, face, hi, lo):
    """A throw button's charge ring, one segment per throw, drawn to be filled radially from
    twelve o'clock clockwise (the first segment to go is the one left of twelve): a dark rim,
    the coloured ring lit on its outer edge, and a clear notch between two segments so that
    eighths and quarters can be counted at a glance."""
    c = Canvas(32, 32)
    per = 360.0 / segments
    for y in range(32):
        for x in range(32):
            dx, dy = x + 0.5 - 16, y + 0.5 - 16
            d = math.hypot(dx, dy)
            if d > 15.5 or d < 10:
                continue
            ang = math.degrees(math.atan2(dx, -dy)) % 360
            off = min(ang % per, per - ang % per)
            if off < 4.5:
                continue  # the notch between two segments
            if d > 14.5 or d < 11:
                c.set(x, y, "K")
            elif d > 13.5:
                c.set(x, y, hi)
            elif d < 12:
                c.set(x, y, lo)
            else:
                c.set(x, y, face)
    return c


def bonus(opened):
    c = Canvas(32, 32)
    if opened:
        glow = Canvas(32, 32)
        glow.ellipse(16, 12, 13, 9, "Y", 120)
        c.blit(glow, 0, 0)
        lid = Canvas(32, 32)
        lid.rrect(4, 2, 24, 7, 3, "N")
        lid.rect(4, 6, 24, 3, "N")
        lid.hline(5, 26, 3, "b")
        c.blit(lid.outlined("K"), 0, 0)
        for (x, y) in ((11, 13), (16, 11), (21, 13)):
            c.blit(things.coin(0, 8).outlined("K") if False else things.coin(0, 8), x - 4, y - 4)
    body = Canvas(32, 32)
    top = 16 if opened else 10
    if not opened:
        body.rrect(3, 7, 26, 10, 4, "N")
        body.hline(5, 26, 8, "b")
    body.rect(3, top if opened else 14, 26, 30 - (top if opened else 14), "N")
    body = body.shade("b", "n")
    body.rect(3, 20, 26, 2, "y")
    body.rect(13, 17 if not opened else 17, 6, 7, "y")
    body.rect(15, 19, 2, 3, "K")
    body.vline(3, top, 29, "y"); body.vline(28, top, 29, "y")
    c.blit(body.outlined("K"), 0, 0)
    return c


# chunky 5x7 letters for the logo
LOGO = {
    "B": ["####.", "##.##", "##.##", "####.", "##.##", "##.##", "####."],
    "R": ["####.", "##.##", "##.##", "####.", "##.#.", "##.##", "##.##"],
    "I": ["####", ".##.", ".##.", ".##.", ".##.", ".##.", "####"],
    "C": [".###.", "##.##", "##...", "##...", "##...", "##.##", ".###."],
    "K": ["##.##", "##.##", "####.", "###..", "####.", "##.##", "##.##"],
    "H": ["##.##", "##.##", "##.##", "#####", "##.##", "##.##", "##.##"],
    "O": [".###.", "##.##", "##.##", "##.##", "##.##", "##.##", ".###."],
    "P": ["####.", "##.##", "##.##", "####.", "##...", "##...", "##..."],
}


def title():
    c = Canvas(192, 48)
    word = "BRICKHOP"
    s = 4
    widths = [len(LOGO[ch][0]) * s for ch in word]
    gap = 2
    total = sum(widths) + gap * (len(word) - 1)
    x = (192 - total) // 2
    letters = Canvas(192, 48)
    for i, ch in enumerate(word):
        dy = [0, -2, 0, -1, 0, -2, 0, -1][i]
        y0 = 8 + dy
        for j, row in enumerate(LOGO[ch]):
            for k, p in enumerate(row):
                if p == "#":
                    # gradient: top rows gold, lower rows orange
                    for yy in range(s):
                        gy = j * s + yy
                        key = "Y" if gy < 4 else ("y" if gy < 14 else ("O" if gy < 22 else "o"))
                        if i >= 5:  # "HOP" in teal
                            key = "c" if gy < 4 else ("T" if gy < 18 else "t")
                        for xx in range(s):
                            letters.set(x + k * s + xx, y0 + gy, key)
        x += widths[i] + gap
    out = letters.outlined("K").outlined("K")
    shadow = Canvas(192, 48)
    for i, p in enumerate(out.px):
        if p[3]:
            shadow.set(i % 192 + 2, i // 192 + 3, "v")
    c.blit(shadow, 0, 0)
    c.blit(out, 0, 0)
    # sparkle highlights on the top-left of each letter
    for i in range(len(letters.px)):
        px, py = i % 192, i // 192
        if letters.px[i][3] and not letters.opaque(px - 1, py) and not letters.opaque(px, py - 1):
            c.set(px, py, "W")
            c.set(px + 1, py, "W")
            c.set(px, py + 1, "W")
    return c


def all_sprites():
    out = {}
    for g in ("left", "right", "jump", "up", "down", "fire", "bomb", "pause"):
        out["ui/btn_" + g] = round_button(g)
    out["ui/btn_wide"] = wide_button()
    out["ui/btn_play"] = play_button()
    out["ui/btn_trophy"] = menu_button("trophy", "y", "Y", "o")
    out["ui/btn_trophy_new"] = trophy_new()
    out["ui/btn_shop"] = menu_button("shop", "V", "p", "v")
    out["ui/btn_exit"] = menu_button("exit", "R", "p", "r")
    out["ui/btn_back"] = menu_button("back")
    out["ui/btn_next"] = menu_button("next", "E", "l", "e")
    out["ui/btn_restart"] = menu_button("restart", "O", "y", "o")
    out["ui/btn_menu"] = menu_button("menu")
    out["ui/btn_settings"] = menu_button("settings")
    out["ui/btn_resume"] = menu_button("resume", "E", "l", "e")
    out["ui/arrow_left"] = arrow(False)
    out["ui/arrow_right"] = arrow(True)
    out["ui/level_btn"] = level_btn()
    out["ui/level_btn_lock"] = level_lock()
    out["ui/level_btn_done"] = level_done()
    out["ui/level_btn_inner"] = level_inner()
    out["ui/panel"] = panel()
    out["ui/gauge_ring"] = gauge_ring()
    out["ui/gauge_fire"] = segmented_gauge(8, "O", "Y", "o")
    out["ui/gauge_bomb"] = segmented_gauge(4, "R", "p", "r")
    for i in range(6):
        out["ui/coin_icon_%d" % i] = hud_coin(i, 12)
    out["ui/btn_wide_off"] = wide_button("G", "W", "g")
    out["ui/btn_small"] = small_button()
    out["ui/toggle_on"] = toggle(True)
    out["ui/toggle_off"] = toggle(False)
    out["ui/bonus_closed"] = bonus(False)
    out["ui/bonus_open"] = bonus(True)
    out["ui/title"] = title()
    out["ui/white"] = Canvas(8, 8, "W")
    return out
