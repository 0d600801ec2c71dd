"""Hazards: spike traps per theme, hanging spikes, the spike wall, fire walls, magma balls, the
bubble's wobble, the spark of a fireball bursting on a spike, the pit tiles that make every pit
read as deadly, and the fall and fire sounds."""
import math

from .canvas import Canvas
from .noise import hash01
from .synth import RATE, tone, noise_burst, mix_into, write_effects

THEMES = ["land", "cave", "water", "castle", "desert"]

# Spike colours per theme: (body, light edge, dark edge, glint, base, rim). The rim runs just
# inside the ink outline: the outline shows the trap on a light backdrop, the rim on a dark one.
SPIKE_STYLE = {
    "land": ("N", "b", "n", "B", "e", "B"),     # sharpened stakes in a tuft of dark grass
    "cave": ("V", "p", "v", "W", "k", "p"),     # amethyst shards from a rock
    "water": ("V", "p", "v", "W", "t", "p"),    # urchin spines over a reef
    "castle": ("G", "W", "g", "W", "k", "W"),   # iron spikes on a plate
    "desert": ("S", "W", "s", "W", "b", "W"),   # bleached bone points in sand
}
FRAMES = 3


def _spike_row(body, light, dark):
    """Four spikes side by side, standing on the bottom of the tile: their points at row 5."""
    c = Canvas(16, 16)
    for i in range(4):
        x0 = i * 4
        c.poly([(x0, 15), (x0 + 2, 5), (x0 + 4, 15)], body)
        c.line(x0 + 1, 14, x0 + 2, 6, light)
        c.line(x0 + 3, 14, x0 + 3, 10, dark)
    return c


def spike(theme, frame):
    """A spike trap of the theme. The frames run a glint along the points (never drawn away or
    retracted: the trap is always sharp and looks it)."""
    body, light, dark, glint, base, rim = SPIKE_STYLE[theme]
    c = _spike_row(body, light, dark)
    if theme == "water":
        # an urchin: a round body with spines all round, sitting on the reef
        c = Canvas(16, 16)
        for k in range(9):
            a = math.pi + k * math.pi / 8
            c.line(8, 11, 8 + 7 * math.cos(a), 11 + 7 * math.sin(a), body)
        c.ellipse(8, 12, 4.5, 3.5, "v")
        c.ellipse(7, 11, 2, 1.5, "V")
    # the base the spikes stand in
    c.rect(0, 14, 16, 2, base)
    if theme == "land":
        for x in (1, 6, 9, 14):
            c.set(x, 13, "E")
    c = c.outlined()
    c.hline(0, 15, 15, "K")
    c.vline(0, 14, 15, "K")
    c.vline(15, 14, 15, "K")
    c = c.rimmed(rim)
    # the glint: one point at a time catches the light
    tips = [(2, 5), (6, 5), (10, 5), (14, 5)] if theme != "water" else [(1, 11), (8, 4), (15, 11)]
    for k, (x, y) in enumerate(tips):
        if k % FRAMES == frame:
            c.set(x, y, glint)
            c.set(x, y + 1, glint)
            c.set(x - 1, y + 2, light)
    return c


def falling_spike(theme):
    """A spike hanging point down, 1 x 1.5 tiles, its point at the bottom row: an icicle-pale
    stalactite cracked loose at its root in the cave (paler than the rock's own, so it reads as
    the one that falls), an iron spike under a bracket in the castle."""
    c = Canvas(16, 24)
    if theme == "cave":
        c.poly([(2, 0), (14, 0), (9, 23), (7, 23)], "a")
        c.poly([(4, 0), (8, 0), (8, 20)], "A")
        c.line(6, 2, 8, 17, "W")
        c.line(11, 1, 9, 18, "D")
        # the crack it hangs by
        for (x, y) in ((3, 2), (4, 3), (5, 3), (6, 4), (7, 4), (8, 3), (9, 4), (10, 4), (11, 3), (12, 2)):
            c.set(x, y, "K")
    else:
        c.rect(2, 0, 12, 4, "k")
        c.hline(2, 13, 0, "g")
        c.set(4, 2, "G")
        c.set(11, 2, "G")
        c.poly([(4, 4), (12, 4), (8.5, 23), (7.5, 23)], "G")
        c.line(6, 5, 8, 20, "W")
        c.line(10, 5, 9, 18, "g")
    c = c.outlined()
    # the root it hangs from, inked too: it is seen against the backdrop where the ceiling ends
    for x in range(16):
        if c.opaque(x, 0):
            c.set(x, 0, "K")
    return c.rimmed("W" if theme == "castle" else "A")


def spike_wall():
    """The spike wall: a dark iron slab two tiles wide and eighteen tall (a whole level band),
    studded with rivets, with a row of spikes on its right edge pointing the way it travels."""
    h = 18 * 16
    c = Canvas(32, h)
    c.rect(0, 0, 20, h, "k")
    c.vline(0, 0, h - 1, "K")
    c.vline(1, 0, h - 1, "G")  # a pale back edge: the slab shows on a dark backdrop too
    c.vline(19, 0, h - 1, "K")
    for y in range(0, h, 16):
        c.hline(1, 18, y, "K")
        c.hline(2, 17, y + 1, "g")
        for x in (5, 14):
            c.set(x, y + 5, "G")
            c.set(x, y + 11, "G")
            c.set(x + 1, y + 6, "K")
            c.set(x + 1, y + 12, "K")
    spikes = Canvas(32, h)
    for y in range(0, h, 8):
        spikes.poly([(20, y), (30, y + 4), (20, y + 8)], "G")
        spikes.line(20, y + 1, 29, y + 4, "W")
        spikes.line(20, y + 7, 28, y + 5, "g")
        spikes.set(30, y + 4, "W")
    # inked, with a pale rim, so the points show against a dark wall and a pale sky alike
    c.blit(spikes.outlined().rimmed("W"), 0, 0)
    for y in range(0, h, 8):
        c.set(20, y, "K")
    return c


def fire(frame):
    """A wall of fire a tile wide and two tall: tongues of flame that lick up and fall back."""
    c = Canvas(16, 32)
    for i in range(5):
        x = 1.5 + i * 3.2
        phase = frame * math.pi / 2 + i * 1.7
        top = 7 + 5 * (0.5 + 0.5 * math.sin(phase))
        c.poly([(x - 3, 32), (x - 1.2, top + 8), (x, top), (x + 1.2, top + 8), (x + 3, 32)], "R")
    for i in range(4):
        x = 3 + i * 3.4
        phase = frame * math.pi / 2 + i * 2.3 + 1
        top = 14 + 4 * (0.5 + 0.5 * math.sin(phase))
        c.poly([(x - 2.2, 32), (x, top), (x + 2.2, 32)], "O")
    for i in range(3):
        x = 4.5 + i * 3.5
        phase = frame * math.pi / 2 + i * 1.1 + 2
        top = 21 + 3 * (0.5 + 0.5 * math.sin(phase))
        c.poly([(x - 1.5, 32), (x, top), (x + 1.5, 32)], "y")
    c.rect(2, 29, 12, 3, "Y")
    # sparks flying off the top
    for k in range(2):
        sx = int(3 + 10 * hash01(frame, k, 41))
        sy = int(2 + 6 * hash01(k, frame, 43))
        c.set(sx, sy, "y" if k else "O")
    # The flames gather towards the middle, so a row of fire walls reads as tongues of flame
    # with a notch between each two. A dark red outline with a glowing gold rim inside it
    # reads as hot on a pale sky and shows the shape on a dark wall.
    for y in range(32):
        half = 6.6 - (31 - y) * 0.16
        for x in range(16):
            if abs(x + 0.5 - 8) > half and not (y < 6 and abs(x + 0.5 - 8) < 6):
                c.set(x, y, ".")
    c = c.outlined("r")
    for x in range(16):
        if c.opaque(x, 31):
            c.set(x, 31, "r")
    return c.rimmed("y", outline="r")


def _hot_rim(c):
    """An ink outline with a glowing rim inside it: the ball shows on pale skies and dark walls."""
    return c.outlined().rimmed("O")


def magma(frame, slow):
    """A magma ball. Fast frames stretch it, with its trail below (it is drawn upside down once it
    falls, so the trail always follows it); slow frames are round and pulse near the top."""
    c = Canvas(16, 16)
    if slow:
        r = 5.0 + 0.6 * frame
        c.ellipse(8, 8, r, r, "R")
        c.ellipse(7.5, 7.5, r - 1.5, r - 1.5, "O")
        c.ellipse(7, 7, r - 3, r - 3, "y")
        c.set(6, 6, "Y")
        c.set(7, 5, "W")
        return _hot_rim(c)
    c.poly([(4, 8), (8, 15.5 - frame), (12, 8)], "R")
    c.poly([(6, 8), (8, 13.5 - frame), (10, 8)], "O")
    c.ellipse(8, 6.5, 4.5, 4.5, "R")
    c.ellipse(7.5, 6, 3.2, 3.2, "O")
    c.ellipse(7, 5.5, 1.8, 1.8, "y")
    c.set(6, 4, "Y")
    c.set(9 + frame, 12, "y")
    return _hot_rim(c)


def spark(frame):
    """The burst where a fireball meets a spike: a star of sparks that opens and fades."""
    c = Canvas(12, 12)
    r = 2 + 2 * frame
    for k in range(8):
        a = k * math.pi / 4 + frame * 0.3
        x, y = 6 + r * math.cos(a), 6 + r * math.sin(a)
        c.set(x, y, "Y" if frame < 2 else "O")
        if frame == 0:
            c.set(6 + (r - 1) * math.cos(a), 6 + (r - 1) * math.sin(a), "W")
    if frame == 0:
        c.ellipse(6, 6, 2, 2, "W")
    elif frame == 1:
        c.ellipse(6, 6, 1.2, 1.2, "y")
    return c


def bubble(frame):
    """An air bubble, round or squashed a little as it wobbles up."""
    c = Canvas(6, 6)
    if frame == 0:
        c.ring(3, 3, 1.7, 3.0, "A")
        c.set(2, 1, "W")
        c.set(1, 2, "W")
    else:
        c.ring(3, 3.3, 1.6, 2.8, "A")
        c.set(1, 2, "W")
        c.set(2, 2, "W")
    return c


def all_sprites():
    out = {}
    for th in THEMES:
        for f in range(FRAMES):
            out["hazard/spike_%s_%d" % (th, f)] = spike(th, f)
    for th in ("cave", "castle"):
        out["hazard/falling_spike_%s" % th] = falling_spike(th)
    out["hazard/spike_wall"] = spike_wall()
    for f in range(4):
        out["hazard/fire_%d" % f] = fire(f)
    for f in range(2):
        out["hazard/magma_fast_%d" % f] = magma(f, False)
        out["hazard/magma_slow_%d" % f] = magma(f, True)
    for f in range(3):
        out["fx/spark_%d" % f] = spark(f)
    out["fx/bubble_1"] = bubble(1)
    return out


# ---------------------------------------------------------------- pit tiles
# A pit shows the abyss, not the backdrop: a mouth that darkens as it goes down, then the dark,
# with a row of spikes at the bottom of the view in the themes that have one. The castle's dark
# glows with embers from the lava under it.
PIT_DARK = {"land": "n", "cave": "K", "water": "d", "castle": "r", "desert": "n"}


def pit_mouth(theme):
    dark = PIT_DARK[theme]
    c = Canvas(16, 16)
    if theme == "castle":
        # a castle pit is a lava pool: the same lava as every other pool, its surface half a
        # tile down in the dark of the mouth
        from .tiles import lava
        c.blit(lava(True), 0, 6)
        for y in range(6):
            for x in range(16):
                if y > 2 or hash01(x, y, 7) < (y + 1) / 4.0:
                    c.set(x, y, dark if y < 4 or hash01(x, y, 9) < 0.5 else "K")
        return c
    for y in range(16):
        for x in range(16):
            t = (y + 1) / 16.0
            # dithered fade from the backdrop into the dark
            if t > 0.5 or hash01(x, y, 7) < t * 1.6:
                c.set(x, y, dark if t < 0.8 or hash01(x, y, 9) < 0.5 else "K")
    return c


def pit_depth(theme):
    if theme == "castle":
        from .tiles import lava
        return lava(False)
    dark = PIT_DARK[theme]
    c = Canvas(16, 16, "K")
    for y in range(16):
        for x in range(16):
            if hash01(x, y, 11) < 0.12:
                c.set(x, y, dark)
    if theme == "castle":
        for (x, y) in ((3, 4), (11, 9), (7, 13)):
            c.set(x, y, "O")
    return c


def pit_floor(theme):
    """The bottom of the view over a pit: spikes' silhouettes in the dark (the deadly zone is
    just below), or, in the castle, the glow of lava rising."""
    c = pit_depth(theme)
    if theme == "castle":
        return c
    body, edge = {"land": ("g", "G"), "cave": ("g", "G"), "water": ("t", "T"), "desert": ("n", "b")}[theme]
    for i in range(4):
        x0 = i * 4
        c.poly([(x0, 16), (x0 + 2, 3), (x0 + 4, 16)], body)
        c.line(x0 + 1, 15, x0 + 2, 4, edge)
    return c


def pit_tiles():
    """Row 6 of the tileset: mouths (columns 0-4), depths (5-9) and floors (10-14) by theme."""
    out = []
    for th in THEMES:
        out.append(pit_mouth(th))
    for th in THEMES:
        out.append(pit_depth(th))
    for th in THEMES:
        out.append(pit_floor(th))
    return out


# ---------------------------------------------------------------- sounds
def _buf(dur):
    return [0.0] * int(dur * RATE)


def fall():
    """A hanging spike let go: a stony crack, then a falling whistle."""
    b = _buf(0.45)
    mix_into(b, noise_burst(0.08, 1.0, seed=21, lp_start=0.9, lp_end=0.3, d=0.03, s=0.2, step=3), 0)
    mix_into(b, tone(0.06, 200, 90, "triangle", d=0.03, s=0.3), 0, 0.7)
    mix_into(b, tone(0.36, 1400, 500, "sine", a=0.02, d=0.1, s=0.6, r=0.1, curve=0.8), int(0.07 * RATE), 0.45)
    return b


def fire_sound():
    """A magma ball thrown up: a deep whoosh with a sizzle on top."""
    b = _buf(0.5)
    mix_into(b, noise_burst(0.48, 1.0, seed=22, lp_start=0.08, lp_end=0.35, a=0.05, d=0.1, s=0.6, r=0.2, step=2), 0)
    mix_into(b, noise_burst(0.4, 0.35, seed=23, lp_start=0.9, lp_end=0.8, a=0.02, d=0.1, s=0.4, r=0.2, hp=0.7),
             int(0.05 * RATE))
    mix_into(b, tone(0.3, 70, 140, "triangle", a=0.03, d=0.1, s=0.5, r=0.1), 0, 0.5)
    return b


SOUNDS = {"fall": fall, "fire": fire_sound}


def write_sounds(folder):
    write_effects(folder, SOUNDS)
