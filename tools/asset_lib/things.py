"""Blocks, coins, items, effects, flag, enemies and score signs."""
import math

from .canvas import Canvas, from_text


def _ol(c):
    return c.outlined()


# ---------------------------------------------------------------- blocks
QMARK = [
    ".WWWW.",
    "WW..WW",
    "....WW",
    "...WW.",
    "..WW..",
    "......",
    "..WW..",
]


def block_base(face, hi, lo, rim="K"):
    c = Canvas(16, 16)
    c.rrect(0, 0, 16, 16, 2, rim)
    c.rect(1, 1, 14, 14, face)
    c.hline(1, 14, 1, hi)
    c.vline(1, 1, 14, hi)
    c.hline(1, 14, 14, lo)
    c.vline(14, 2, 14, lo)
    # rivets
    for (x, y) in ((3, 3), (12, 3), (3, 12), (12, 12)):
        c.set(x, y, lo)
    c.set(2, 2, hi)
    return c


def question(frame):
    # the face shimmers gently: gold -> bright -> gold -> deep
    hi = ["Y", "W", "Y", "Y"][frame]
    glyph = ["W", "W", "Y", "Y"][frame]
    shadow = ["o", "o", "o", "N"][frame]
    c = block_base("y", hi, "o")
    if frame == 1:
        c.set(3, 3, "Y"); c.set(12, 3, "Y")
    for j, row in enumerate(QMARK):
        for i, ch in enumerate(row):
            if ch == "W":
                c.set(5 + i + 1, 4 + j + 1, shadow)
    for j, row in enumerate(QMARK):
        for i, ch in enumerate(row):
            if ch == "W":
                c.set(5 + i, 4 + j, glyph)
    return c


def empty_block():
    c = block_base("N", "b", "n")
    return c


def brick():
    c = Canvas(16, 16, "n")
    rows = [(0, 4, 0), (4, 4, 4), (8, 4, 0), (12, 4, 4)]
    for (y, hgt, off) in rows:
        for bx in range(-8 + off, 16, 8):
            x0 = bx
            c.rect(x0, y, 7, hgt - 1, "o")
            c.hline(x0, x0 + 6, y, "O")
            c.put(x0, y + 1, "O")
            c.put(x0 + 6, y + hgt - 2, "r")
            c.hline(x0 + 1, x0 + 6, y + hgt - 2, "N") if False else None
    c.hline(0, 15, 15, "n")
    return c


def debris():
    c = Canvas(8, 8)
    c.poly([(1, 2), (6, 1), (7, 5), (3, 7)], "o")
    c.set(2, 2, "O")
    c.set(3, 2, "O")
    c.set(2, 3, "O")
    c.set(6, 5, "r")
    return c.outlined()


# ---------------------------------------------------------------- coins
def coin(frame, size=16):
    widths = [5.5, 4.2, 2.2, 0.9, 2.2, 4.2]
    rx = widths[frame] * size / 16.0
    ry = 6.5 * size / 16.0
    cx = size / 2.0
    cy = size / 2.0
    c = Canvas(size, size)
    if frame == 3:
        c.rect(int(cx) - 1, int(cy - ry), 2, int(2 * ry), "y")
        c.vline(int(cx) - 1, int(cy - ry), int(cy + ry) - 1, "Y")
        return c.outlined()
    c.ellipse(cx, cy, rx, ry, "y")
    c = c.shade("Y", "o")
    if rx > 3 * size / 16.0:
        # inner rim and emblem: a small upright bar with a notch
        c.ellipse(cx, cy, rx - 2 * size / 16.0, ry - 2 * size / 16.0, "O")
        c.ellipse(cx - 0.5 * size / 16, cy - 0.5 * size / 16, rx - 2.5 * size / 16.0, ry - 2.5 * size / 16.0, "y")
        bw = 1 if rx < 5 * size / 16.0 else 2
        c.rect(int(cx) - bw // 2 - (0 if frame < 3 else 0), int(cy - ry / 2.4), bw, int(ry / 1.2) + 1, "Y")
    elif rx > 1.5 * size / 16.0:
        c.vline(int(cx) - (1 if frame < 3 else 0), int(cy - ry / 2), int(cy + ry / 2), "Y")
    return c.outlined()


# ---------------------------------------------------------------- items
def item_power():
    """The hop-berry: a plump glowing berry with a teal sprout."""
    c = Canvas(16, 16)
    c.ellipse(8, 9.5, 5.5, 5.0, "R")
    c = c.shade("p", "r")
    # seeds
    for (x, y) in ((6, 9), (9, 8), (10, 11), (7, 12), (5, 11)):
        c.set(x, y, "y")
    c.set(5, 7, "W")
    c.set(4, 8, "W")
    c = c.outlined()
    # sprout
    leaf = Canvas(16, 16)
    leaf.poly([(8, 4), (3, 1.5), (6, 4.5)], "T")
    leaf.poly([(8, 4), (13, 1), (11, 4.5)], "T")
    leaf.rect(7, 2, 2, 3, "t")
    leaf.set(4, 2, "c")
    leaf.set(12, 1, "c")
    c.blit(leaf.outlined(), 0, 0)
    return c


def item_fire():
    c = Canvas(16, 16)
    stem = Canvas(16, 16)
    stem.rect(7, 9, 2, 6, "E")
    stem.ellipse(4.5, 12.5, 3, 1.6, "E")
    stem.ellipse(11.5, 12.5, 3, 1.6, "E")
    stem = stem.shade("l", "e")
    c.blit(stem.outlined(), 0, 0)
    head = Canvas(16, 16)
    for k in range(6):
        a = k * math.pi / 3 + math.pi / 6
        head.ellipse(8 + 3.6 * math.cos(a), 5.5 + 3.0 * math.sin(a), 2.4, 2.4, "R" if k % 2 else "O")
    head.ellipse(8, 5.5, 2.8, 2.6, "y")
    head.ellipse(7.5, 5, 1.6, 1.4, "Y")
    head.set(6, 5, "K")
    head.set(9, 5, "K")
    head.set(7, 7, "o")
    head.set(8, 7, "o")
    c.blit(head.outlined(), 0, 0)
    return c


def _bomb(size, cx, cy, r, fuse_len=3, spark=None):
    c = Canvas(size, size)
    c.ellipse(cx, cy, r, r, "k")
    c = c.shade("g", "K")
    c.set(int(cx - r / 2), int(cy - r / 2), "G")
    c.set(int(cx - r / 2) + 1, int(cy - r / 2), "g")
    # cap where the fuse goes in
    c.rect(int(cx + r * 0.35) - 1, int(cy - r) - 1, 3, 2, "g")
    # a light rim inside the outline, so a black bomb still shows on a dark backdrop
    c = c.outlined().rimmed("G")
    fx, fy = int(cx + r * 0.35), int(cy - r) - 2
    for i in range(fuse_len):
        c.set(fx + i // 2 + 1, fy - i, "b")
    if spark is not None:
        sx, sy = fx + fuse_len // 2 + 1, fy - fuse_len
        pts = [(0, 0, "W"), (1, 0, "Y"), (-1, 0, "Y"), (0, 1, "y"), (0, -1, "Y")] if spark == 0 else \
              [(0, 0, "Y"), (1, -1, "W"), (-1, 1, "O"), (1, 1, "y"), (-1, -1, "W")]
        for dx, dy, k in pts:
            c.set(sx + dx, sy + dy, k)
    return c


def item_bomb():
    c = _bomb(16, 7.5, 9.5, 5.5, 3, None)
    # a friendly yellow band so it reads as a pickup
    for x in range(16):
        if c.get(x, 10)[:3] in ((0x3a, 0x3a, 0x58), (0x5e, 0x67, 0x84)):
            c.set(x, 10, "y")
    c.set(13, 2, "Y")
    c.set(12, 1, "W")
    return c


def item_magnet():
    c = Canvas(16, 16)
    c.ellipse(8, 7, 6, 6, "R")
    c.ellipse(8, 7, 2.6, 2.6, ".")
    for y in range(0, 16):
        for x in range(0, 16):
            if y >= 7 and 5 <= x <= 10:
                c.set(x, y, ".")
    c.rect(2, 7, 4, 7, "R")
    c.rect(10, 7, 4, 7, "R")
    c = c.shade("p", "r")
    c.rect(2, 11, 4, 3, "G")
    c.rect(10, 11, 4, 3, "G")
    c.hline(2, 5, 11, "W")
    c.hline(10, 13, 11, "W")
    c = c.outlined()
    return c


def fireball(frame):
    c = Canvas(8, 8)
    c.ellipse(4, 4, 3, 3, "O")
    c.ellipse(3.6, 3.6, 1.8, 1.8, "Y")
    # rotating flicker tongues
    a = frame * math.pi / 2
    for k in range(2):
        aa = a + k * math.pi
        x = 4 + 3.2 * math.cos(aa)
        y = 4 + 3.2 * math.sin(aa)
        c.set(int(x), int(y), "R")
    c.set(int(4 + 1.2 * math.cos(a + 1)), int(4 + 1.2 * math.sin(a + 1)), "W")
    # an ink outline round the bright flame: it shows on pale skies and on hot castle walls
    return c.outlined()


def bomb_lit(frame):
    return _bomb(12, 5.5, 7, 4, 2, frame)


def blast(frame):
    c = Canvas(32, 32)
    cx = cy = 16
    if frame == 0:
        c.ellipse(cx, cy, 6, 6, "Y")
        c.ellipse(cx, cy, 3.5, 3.5, "W")
    elif frame == 1:
        c.ellipse(cx, cy, 11, 11, "O")
        c.ellipse(cx - 1, cy - 1, 8, 8, "y")
        c.ellipse(cx - 1, cy - 1, 4.5, 4.5, "W")
        for k in range(8):
            a = k * math.pi / 4
            c.ellipse(cx + 11 * math.cos(a), cy + 11 * math.sin(a), 2.2, 2.2, "O")
    elif frame == 2:
        for k in range(8):
            a = k * math.pi / 4 + 0.3
            c.ellipse(cx + 9 * math.cos(a), cy + 9 * math.sin(a), 5, 5, "R")
        c.ellipse(cx, cy, 10, 10, "O")
        c.ellipse(cx - 1, cy - 1, 6, 6, "y")
        c.ellipse(cx - 2, cy - 2, 2.5, 2.5, "Y")
    elif frame == 3:
        for k in range(7):
            a = k * 2 * math.pi / 7 + 0.5
            c.ellipse(cx + 10 * math.cos(a), cy + 10 * math.sin(a), 4.5, 4.5, "g")
            c.ellipse(cx + 10 * math.cos(a) - 1, cy + 10 * math.sin(a) - 1, 2.5, 2.5, "G")
        c.ellipse(cx, cy, 6, 6, "R")
        c.ellipse(cx, cy, 3, 3, "O")
    else:
        for k in range(6):
            a = k * 2 * math.pi / 6 + 0.9
            c.ellipse(cx + 12 * math.cos(a), cy + 12 * math.sin(a), 3, 3, "G")
            c.set(int(cx + 12 * math.cos(a)) - 1, int(cy + 12 * math.sin(a)) - 1, "W")
        return c.outlined("g")
    return c.outlined("r" if frame < 3 else "k")


def dust(frame):
    c = Canvas(4, 4)
    if frame == 0:
        c.rect(1, 0, 2, 4, "W")
        c.rect(0, 1, 4, 2, "W")
        c.set(3, 3, "G")
        c.set(2, 3, "G")
        c.set(3, 2, "G")
    else:
        c.rect(1, 1, 2, 2, "G")
        c.set(1, 1, "W")
    return c


def bubble():
    c = Canvas(6, 6)
    c.ring(3, 3, 1.7, 3.0, "A")
    c.set(2, 1, "W")
    c.set(1, 2, "W")
    return c


# ---------------------------------------------------------------- flag
EMBLEM = [  # Hop's cap, as a banner emblem
    "...yy...",
    "..WWWW..",
    ".WWWWWW.",
    ".WWWWWWWW",
]


def flag(frame):
    base = Canvas(16, 16)
    base.rect(0, 2, 14, 10, "T")
    base.hline(0, 13, 2, "c")
    base.hline(0, 13, 11, "t")
    star = Canvas(16, 16)
    pts = []
    for k in range(10):
        r = 4.6 if k % 2 == 0 else 2.0
        a = -math.pi / 2 + k * math.pi / 5
        pts.append((6.5 + r * math.cos(a), 7.4 + r * math.sin(a)))
    star.poly(pts, "y")
    star = star.shade("Y", "O")
    base.blit(star, 0, 0)
    # wave: shift each column vertically
    c = Canvas(16, 16)
    for x in range(16):
        dy = int(round(1.4 * math.sin(x * 0.55 - frame * math.pi / 2) * (x / 13.0)))
        for y in range(16):
            p = base.get(x, y)
            if p[3]:
                c.set(x, y + dy, p)
    return c.outlined()


def flag_pole():
    c = Canvas(4, 16)
    for y in range(16):
        c.set(0, y, "K")
        c.set(1, y, "W")
        c.set(2, y, "G")
        c.set(3, y, "K")
    return c


def flag_top():
    c = Canvas(8, 8)
    c.ellipse(4, 4, 3, 3, "y")
    c = c.shade("Y", "o")
    c.set(3, 2, "W")
    return c.outlined()


def flag_base():
    c = block_base("G", "W", "g")
    c.rect(5, 5, 6, 6, "g")
    c.rect(6, 6, 4, 4, "G")
    return c


# ---------------------------------------------------------------- enemies
def walker(frame):
    """Grumble: a grumpy acorn on little feet."""
    c = Canvas(16, 16)
    feet = Canvas(16, 16)
    if frame == 0:
        feet.rect(3, 13, 4, 2, "n")
        feet.rect(9, 13, 4, 2, "n")
    else:
        feet.rect(2, 13, 4, 2, "n")
        feet.rect(10, 12, 4, 2, "n")
    c.blit(feet.outlined(), 0, 0)
    nut = Canvas(16, 16)
    nut.ellipse(8, 8.5, 6, 5.5, "b")
    nut.poly([(6, 13), (10, 13), (8, 15)], "b")
    nut = nut.shade("B", "N")
    c.blit(nut.outlined(), 0, 0)
    cap = Canvas(16, 16)
    cap.ellipse(8, 5, 7, 4, "N")
    for y in range(7, 16):
        for x in range(16):
            cap.set(x, y, ".")
    for y in range(1, 7):
        for x in range(16):
            if cap.opaque(x, y) and (x + y) % 3 == 0:
                cap.set(x, y, "n")
    cap.rect(7, 0, 2, 1, "n")
    cap = cap.shade("b", None, base="N")
    c.blit(cap.outlined(), 0, 0)
    # angry brows and eyes
    c.set(4, 8, "K"); c.set(5, 8, "K"); c.set(6, 9, "K")
    c.set(11, 8, "K"); c.set(10, 8, "K"); c.set(9, 9, "K")
    c.set(5, 10, "K"); c.set(6, 10, "W"); c.set(10, 10, "K"); c.set(9, 10, "W")
    c.set(5, 11, "K"); c.set(10, 11, "K")
    # frown
    c.hline(7, 8, 12, "n")
    return c


def walker_flat():
    c = Canvas(16, 16)
    nut = Canvas(16, 16)
    nut.ellipse(8, 12.5, 7, 2.5, "b")
    nut = nut.shade("B", "N")
    c.blit(nut.outlined(), 0, 0)
    cap = Canvas(16, 16)
    cap.ellipse(8, 11, 7.5, 2, "N")
    for y in range(12, 16):
        for x in range(16):
            cap.set(x, y, ".")
    c.blit(cap.outlined(), 0, 0)
    c.hline(4, 6, 13, "K")
    c.hline(9, 11, 13, "K")
    return c


def _beetle_shell(w, h, cx, cy, rx, ry):
    s = Canvas(w, h)
    s.ellipse(cx, cy, rx, ry, "V")
    s = s.shade("p", "v")
    # plate seams
    s.vline(int(cx), int(cy - ry) + 1, int(cy + ry) - 1, "v")
    s.hline(int(cx - rx) + 1, int(cx + rx) - 1, int(cy), "v")
    s.set(int(cx - rx / 2), int(cy - ry / 2), "W")
    return s


def shell_walk(frame):
    c = Canvas(16, 24)
    legs = Canvas(16, 24)
    if frame == 0:
        legs.rect(4, 20, 3, 3, "y"); legs.rect(10, 20, 3, 3, "y")
    else:
        legs.rect(3, 19, 3, 3, "y"); legs.rect(10, 20, 4, 3, "y")
    c.blit(legs.shade(None, "o").outlined(), 0, 0)
    # head with antennae (facing right)
    head = Canvas(16, 24)
    head.ellipse(10.5, 6, 4, 3.8, "y")
    head = head.shade("Y", "o")
    ant = Canvas(16, 24)
    ant.line(9, 2, 8, 0, "k"); ant.line(12, 2, 14, 0, "k")
    c.blit(ant, 0, 0)
    c.blit(head.outlined(), 0, 0)
    c.set(11, 5, "K"); c.set(11, 6, "K"); c.set(13, 5, "K"); c.set(13, 6, "K")
    c.hline(10, 12, 4, "K")
    shell = _beetle_shell(16, 24, 7, 14.5, 6, 6)
    c.blit(shell.outlined(), 0, 0)
    arm = Canvas(16, 24)
    arm.rect(11 if frame == 0 else 12, 13, 3, 2, "y")
    c.blit(arm.outlined(), 0, 0)
    return c


def shell():
    c = Canvas(16, 16)
    s = Canvas(16, 16)
    s.ellipse(8, 8.5, 6.5, 5.5, "V")
    s = s.shade("p", "v")
    s.vline(8, 4, 13, "v")
    s.hline(3, 13, 9, "v")
    s.set(5, 5, "W")
    s.hline(2, 14, 13, "y")
    s.hline(3, 13, 14, "o")
    c.blit(s.outlined(), 0, 0)
    return c


def fish(frame):
    c = Canvas(16, 16)
    tail = Canvas(16, 16)
    if frame == 0:
        tail.poly([(5, 8), (0, 4), (1, 12)], "R")
    else:
        tail.poly([(5, 8), (1, 5), (0, 11)], "R")
    c.blit(tail.shade(None, "r").outlined(), 0, 0)
    body = Canvas(16, 16)
    body.ellipse(9, 8, 6, 4.8, "O")
    body = body.shade("Y", "R")
    body.hline(6, 12, 11, "p")
    body.hline(7, 11, 12, "p")
    fin = Canvas(16, 16)
    fin.poly([(6, 4.2), (10, 1.5), (11, 4.2)], "R")
    c.blit(fin.outlined(), 0, 0)
    c.blit(body.outlined(), 0, 0)
    c.set(12, 6, "W"); c.set(12, 7, "K"); c.set(13, 7, "K")
    c.set(11, 5, "K"); c.set(12, 5, "K")  # frown brow
    c.set(14, 9, "r")
    c.set(8, 7 if frame == 0 else 8, "R")
    c.set(7, 8, "R")
    return c


def flyer(frame):
    """A little bat."""
    c = Canvas(16, 16)
    wings = Canvas(16, 16)
    if frame == 0:
        wings.poly([(6, 8), (0, 2), (1, 6), (0, 9), (3, 9)], "v")
        wings.poly([(10, 8), (16, 2), (15, 6), (16, 9), (13, 9)], "v")
    else:
        wings.poly([(6, 8), (0, 11), (2, 12), (2, 14), (5, 11)], "v")
        wings.poly([(10, 8), (16, 11), (14, 12), (14, 14), (11, 11)], "v")
    wings = wings.shade("V", None)
    c.blit(wings.outlined(), 0, 0)
    body = Canvas(16, 16)
    body.ellipse(8, 9, 3.8, 3.6, "V")
    body.poly([(5, 6.5), (5, 3), (7, 6)], "V")
    body.poly([(11, 6.5), (11, 3), (9, 6)], "V")
    body = body.shade("p", "v")
    c.blit(body.outlined(), 0, 0)
    c.set(6, 8, "Y"); c.set(9, 8, "Y")
    c.set(7, 10, "W"); c.set(9, 10, "W")
    c.hline(7, 9, 9, "K") if False else None
    return c


def bombwalker(frame):
    c = Canvas(16, 16)
    feet = Canvas(16, 16)
    if frame == 0:
        feet.rect(3, 13, 4, 2, "y"); feet.rect(9, 13, 4, 2, "y")
    else:
        feet.rect(2, 12, 4, 2, "y"); feet.rect(10, 13, 4, 2, "y")
    c.blit(feet.outlined(), 0, 0)  # unshaded gold feet: they show on dark ground too
    b = _bomb(16, 8, 8.5, 5.5, 3, frame)
    c.blit(b, 0, 0)
    # angry white eyes
    for x0 in (5, 9):
        c.rect(x0, 7, 2, 3, "W")
        c.set(x0 + (1 if x0 == 5 else 0), 8, "K")
        c.set(x0 + (1 if x0 == 5 else 0), 9, "K")
    c.set(5, 6, "K"); c.set(6, 7, "K"); c.set(10, 6, "K"); c.set(9, 7, "K")
    return c


# ---------------------------------------------------------------- score
DIGITS3x5 = {
    "0": ["###", "#.#", "#.#", "#.#", "###"],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"],
    "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"],
    "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"],
    "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"],
    "9": ["###", "#.#", "###", "..#", "###"],
}


def score(text):
    w = len(text) * 4 - 1 + 2
    c = Canvas(w, 7)
    for k, ch in enumerate(text):
        for j, row in enumerate(DIGITS3x5[ch]):
            for i, px in enumerate(row):
                if px == "#":
                    c.set(1 + k * 4 + i, 1 + j, "W")
    return c.outlined("K")


def all_things():
    out = {}
    for i in range(4):
        out["block/question_%d" % i] = question(i)
    out["block/empty"] = empty_block()
    out["block/brick"] = brick()
    out["block/debris"] = debris()
    for i in range(6):
        out["coin/coin_%d" % i] = coin(i)
    out["item/power"] = item_power()
    out["item/fire"] = item_fire()
    out["item/bomb"] = item_bomb()
    out["item/magnet"] = item_magnet()
    for i in range(4):
        out["item/fireball_%d" % i] = fireball(i)
    for i in range(2):
        out["item/bomb_lit_%d" % i] = bomb_lit(i)
    for i in range(5):
        out["fx/blast_%d" % i] = blast(i)
    out["fx/dust_0"] = dust(0)
    out["fx/dust_1"] = dust(1)
    out["fx/bubble"] = bubble()
    for i in range(4):
        out["flag/flag_%d" % i] = flag(i)
    out["flag/pole"] = flag_pole()
    out["flag/top"] = flag_top()
    out["flag/base"] = flag_base()
    out["enemy/walker_0"] = walker(0)
    out["enemy/walker_1"] = walker(1)
    out["enemy/walker_flat"] = walker_flat()
    out["enemy/shell_walk_0"] = shell_walk(0)
    out["enemy/shell_walk_1"] = shell_walk(1)
    out["enemy/shell"] = shell()
    out["enemy/fish_0"] = fish(0)
    out["enemy/fish_1"] = fish(1)
    out["enemy/flyer_0"] = flyer(0)
    out["enemy/flyer_1"] = flyer(1)
    out["enemy/bombwalker_0"] = bombwalker(0)
    out["enemy/bombwalker_1"] = bombwalker(1)
    for t in ("50", "100", "150", "250"):
        out["score/" + t] = score(t)
    return out
