"""The enemies that fly, swim and shoot: the bomb walker's burning fuse, the torpedo with its
bubble trail and burst, the rotating cannon, its shot and muzzle smoke, the swooping hawk,
and their sounds (fuse, launch, cannon, splash, swoop). Drawn facing right, 16 px = 1 unit, in the
palette and outline style of things.py and enemies.py."""
import math

from .canvas import Canvas
from .things import bombwalker
from .synth import RATE, tone, noise_burst, mix_into, write_effects


# ---------------------------------------------------------------- bomb walker, fuse lit
def bombwalker_fuse(frame):
    """The bomb walker with its fuse burning: the body flushes red and the spark flares,
    brighter on each of the three frames."""
    c = bombwalker(frame % 2)
    glow = ["R", "O", "Y"][frame]
    for y in range(4, 14):
        for x in range(3, 14):
            if c.get(x, y) is not None and c.opaque(x, y) and c.get(x, y)[:3] == (0x3a, 0x3a, 0x58):
                c.set(x, y, "r")
    for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, -1), (0, 1)):
        c.set(12 + dx, 1 + dy, glow if (dx or dy) else "W")
    if frame == 2:
        c.set(14, 0, "Y"); c.set(10, 0, "O")
    return c


# ---------------------------------------------------------------- torpedo
def torpedo(frame):
    """A grey torpedo with a red nose; the propeller at its tail turns between the two
    frames."""
    c = Canvas(24, 16)
    body = Canvas(24, 16)
    body.ellipse(12, 8, 9, 3.6, "G")
    body.rect(7, 5, 12, 7, "G")
    body = body.shade("W", "g")
    c.blit(body.outlined(), 0, 0)
    nose = Canvas(24, 16)
    nose.ellipse(4.5, 8, 2.8, 3, "R")
    c.blit(nose.shade("p", "r").outlined(), 0, 0)
    fins = Canvas(24, 16)
    fins.poly([(17, 5), (21, 2), (21, 5)], "k")
    fins.poly([(17, 11), (21, 14), (21, 11)], "k")
    c.blit(fins.outlined(), 0, 0)
    if frame == 0:
        c.vline(22, 5, 11, "y")
    else:
        c.hline(21, 23, 8, "y"); c.set(22, 7, "y"); c.set(22, 9, "y")
    c.hline(9, 15, 8, "k")
    c.set(11, 6, "y"); c.set(13, 6, "y")
    # A pale rim inside the ink outline where the torpedo is dark (its fins and tail), so they
    # show in deep water too; the grey hull and the red nose keep their own colours.
    rim = c.rimmed("A")
    for i, p in enumerate(c.px):
        if p[3] and 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2] < 110:
            c.px[i] = rim.px[i]
    # Shown nose to the right: at rotation 0 a torpedo authored with a negative speed runs
    # right, at the hero it was launched towards.
    return c.flip_h()


def torpedo_hatch():
    """A launcher's hatch: a riveted iron grate with a dark tube mouth."""
    c = Canvas(16, 16)
    base = Canvas(16, 16)
    base.rrect(1, 9, 14, 7, 1, "g")
    base = base.shade("G", "k")
    c.blit(base.outlined(), 0, 0)
    c.ellipse(7.5, 9.5, 4.5, 1.6, "K")
    c.hline(4, 11, 9, "k")
    for x in (3, 7, 12):
        c.set(x, 13, "W")
    return c


def torpedo_mount():
    """The iron pylon a launcher's hatch sits on, four tiles tall: it stands down to the sea
    floor (and is drawn behind the ground, so a shorter drop just hides its foot)."""
    h = 64
    c = Canvas(16, h)
    post = Canvas(16, h)
    post.rect(4, 0, 8, h, "g")
    post.rect(1, 0, 14, 3, "g")        # the flange under the hatch
    post = post.shade("G", "k")
    c.blit(post.outlined(), 0, 0)
    for y in range(6, h, 10):          # cross bracing and rivets down the post
        c.line(5, y, 10, y + 5, "k")
        c.line(10, y, 5, y + 5, "k")
        c.set(5, y + 8, "W")
        c.set(10, y + 8, "W")
    for x in (3, 8, 12):
        c.set(x, 1, "W")
    return c


def torpedo_trail():
    """The bubbles that stream behind a running torpedo (its `bubble` child)."""
    c = Canvas(16, 16)
    for (x, y, r) in ((3, 8, 2.2), (8, 5, 1.6), (12, 10, 1.3), (7, 11, 1.0)):
        c.ring(x, y, r - 0.9, r, "A")
        c.set(int(x - r / 2), int(y - r / 2), "W")
    return c


def burst(frame):
    """A torpedo's burst under water: a ring of white foam that opens and thins out."""
    c = Canvas(16, 16)
    r = [3.0, 5.0, 7.0][frame]
    c.ring(8, 8, r - (2.2 if frame < 2 else 1.2), r, "A" if frame else "W")
    for k in range(6):
        a = math.radians(k * 60 + frame * 20)
        x, y = 8 + (r + 0.5) * math.cos(a), 8 + (r + 0.5) * math.sin(a)
        c.set(int(x), int(y), "W")
    if frame == 0:
        c.ellipse(8, 8, 2, 2, "Y")
    return c


# ---------------------------------------------------------------- cannon
def cannon():
    """A stone turret with four iron barrels, one to each side: it turns as a whole, so the
    barrels point where the muzzle points go."""
    c = Canvas(32, 32)
    barrels = Canvas(32, 32)
    barrels.rect(13, 1, 6, 10, "k"); barrels.rect(13, 21, 6, 10, "k")
    barrels.rect(1, 13, 10, 6, "k"); barrels.rect(21, 13, 10, 6, "k")
    barrels = barrels.shade("g", "K")
    c.blit(barrels.outlined(), 0, 0)
    for (x, y, w, h) in ((12, 0, 8, 2), (12, 30, 8, 2), (0, 12, 2, 8), (30, 12, 2, 8)):
        c.rect(x, y, w, h, "g")
    hub = Canvas(32, 32)
    hub.ellipse(15.5, 15.5, 9, 9, "G")
    hub = hub.shade("W", "g")
    c.blit(hub.outlined(), 0, 0)
    c.ring(15.5, 15.5, 4, 5.2, "g")
    c.ellipse(15.5, 15.5, 2.5, 2.5, "R")
    for a in (45, 135, 225, 315):
        x = 15.5 + 7 * math.cos(math.radians(a)); y = 15.5 + 7 * math.sin(math.radians(a))
        c.set(int(x), int(y), "k")
    return c


def cannon_shot():
    """An iron ball glowing hot at its heart."""
    c = Canvas(8, 8)
    c.ellipse(3.5, 3.5, 3, 3, "k")
    c = c.shade("g", "K")
    c.set(3, 3, "O"); c.set(4, 3, "R"); c.set(3, 4, "R")
    c.set(2, 2, "G")
    # the light rim keeps the black ball in sight on dark walls and in caves
    return c.outlined().rimmed("G")


def smoke(frame):
    """The puff at a muzzle as the cannon fires: a hot flash that turns to grey smoke."""
    c = Canvas(16, 16)
    if frame == 0:
        c.ellipse(8, 8, 3.5, 3.5, "Y")
        c.ellipse(8, 8, 2, 2, "W")
        for k in range(4):
            a = math.radians(45 + k * 90)
            c.line(8, 8, 8 + 6 * math.cos(a), 8 + 6 * math.sin(a), "O")
    else:
        for (x, y, r) in ((6, 8, 3.4), (10, 7, 3.0), (8, 10, 2.6)):
            c.ellipse(x + frame - 1, y - frame, r + frame * 0.5, r + frame * 0.5, "G" if frame == 1 else "g")
        c = c.shade("W", "k" if frame == 1 else None)
    return c


# ---------------------------------------------------------------- swooping hawk
def hawk(frame):
    """A sea hawk. Frame 0 is its perched look (folded wings), frames 1 and 2 the dive with
    the wings swept up and down."""
    c = Canvas(16, 16)
    wings = Canvas(16, 16)
    if frame == 0:
        wings.poly([(4, 7), (11, 7), (9, 12), (5, 11)], "n")
    elif frame == 1:
        wings.poly([(5, 8), (1, 1), (4, 2), (9, 8)], "n")
        wings.poly([(9, 8), (13, 1), (15, 3), (11, 9)], "n")
    else:
        wings.poly([(5, 8), (0, 13), (3, 13), (9, 9)], "n")
        wings.poly([(9, 8), (15, 13), (12, 14), (11, 9)], "n")
    c.blit(wings.shade("N", None).outlined(), 0, 0)
    body = Canvas(16, 16)
    body.ellipse(8, 9, 4, 3, "N")
    body.ellipse(12, 6.5, 2.6, 2.4, "W")
    body = body.shade("b", "n")
    c.blit(body.outlined(), 0, 0)
    c.poly([(14, 6), (16, 7), (14, 8)], "y")
    c.set(12, 6, "K")
    c.set(11, 5, "K"); c.set(12, 5, "K")
    c.hline(5, 7, 12, "y")
    # Facing left: the path flyer mirrors itself (rotation 180) to fly right.
    return c.flip_h()


def all_sprites():
    out = {}
    for f in range(3):
        out["enemy/bombwalker_fuse_%d" % f] = bombwalker_fuse(f)
        out["fx/burst_%d" % f] = burst(f)
        out["fx/smoke_%d" % f] = smoke(f)
        out["enemy/hawk_%d" % f] = hawk(f)
    for f in range(2):
        out["enemy/torpedo_%d" % f] = torpedo(f)
    out["fx/torpedo_trail"] = torpedo_trail()
    out["enemy/torpedo_hatch"] = torpedo_hatch()
    out["enemy/torpedo_mount"] = torpedo_mount()
    out["enemy/cannon"] = cannon()
    out["enemy/cannon_shot"] = cannon_shot()
    return out


# ---------------------------------------------------------------- sounds
def _buf(dur):
    return [0.0] * int(dur * RATE)


def fuse():
    """A fuse catching: a crackling hiss that rises."""
    b = _buf(0.45)
    mix_into(b, noise_burst(0.42, 0.6, seed=21, lp_start=0.5, lp_end=0.95, a=0.02, d=0.1, s=0.6, r=0.08, hp=0.6), 0)
    for k in range(6):
        mix_into(b, noise_burst(0.01, 0.8, seed=30 + k, lp_start=0.95, lp_end=0.9, d=0.005, s=0.1), int((0.03 + k * 0.06) * RATE))
    return b


def launch():
    """A torpedo leaving its tube: a dull thump and a bubbling whoosh."""
    b = _buf(0.5)
    mix_into(b, tone(0.12, 160, 60, "triangle", d=0.08, s=0.3), 0, 1.0)
    mix_into(b, noise_burst(0.4, 0.5, seed=22, lp_start=0.3, lp_end=0.1, a=0.02, d=0.2, s=0.3, r=0.1), int(0.03 * RATE))
    for k in range(5):
        f = 500 + 140 * k
        mix_into(b, tone(0.04, f, f * 1.6, "sine", d=0.03, s=0.2), int((0.1 + k * 0.07) * RATE), 0.35)
    return b


def cannon_shot_sound():
    """A cannon's volley: a deep boom with a crack on top."""
    b = _buf(0.5)
    mix_into(b, tone(0.4, 110, 40, "triangle", d=0.2, s=0.3, r=0.15, curve=0.6), 0, 1.0)
    mix_into(b, noise_burst(0.3, 0.9, seed=23, lp_start=0.8, lp_end=0.1, d=0.1, s=0.2, r=0.1), 0)
    return b


def splash():
    """Something dropping through the water: a plop and a spray of small bubbles."""
    b = _buf(0.4)
    mix_into(b, tone(0.08, 900, 300, "sine", d=0.05, s=0.3), 0, 0.7)
    mix_into(b, noise_burst(0.3, 0.5, seed=24, lp_start=0.7, lp_end=0.2, d=0.1, s=0.3, r=0.1), int(0.02 * RATE))
    for k in range(4):
        f = 1200 + 300 * k
        mix_into(b, tone(0.03, f, f * 1.3, "sine", d=0.02, s=0.2), int((0.08 + k * 0.06) * RATE), 0.3)
    return b


def swoop():
    """A bat dropping from its perch: a quick falling whistle over a flutter."""
    b = _buf(0.35)
    mix_into(b, tone(0.3, 1400, 500, "sine", d=0.15, s=0.4, r=0.08, curve=0.7), 0, 0.5)
    for k in range(5):
        mix_into(b, noise_burst(0.03, 0.4, seed=40 + k, lp_start=0.6, lp_end=0.4, d=0.02, s=0.1), int(k * 0.06 * RATE))
    return b


SOUNDS = {"fuse": fuse, "swoop": swoop, "launch": launch, "cannon": cannon_shot_sound, "splash": splash}


def write_sounds(folder):
    write_effects(folder, SOUNDS)
