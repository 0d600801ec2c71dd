"""The walking enemies and their dying looks, the spinning shell, the hit sparks, and the brick
family (bomb brick fuse, monster brick, dissolving tile). Drawn facing right, 16 px = 1 unit, in
the palette and outline style of things.py."""
import math

from .canvas import Canvas
from .things import block_base, brick


def _feet(c, frame, colour, y=13):
    f = Canvas(c.w, c.h)
    if frame == 0:
        f.rect(3, y, 4, 2, colour)
        f.rect(9, y, 4, 2, colour)
    else:
        f.rect(2, y, 4, 2, colour)
        f.rect(10, y - 1, 4, 2, colour)
    c.blit(f.shade(None, "n" if colour != "n" else None).outlined(), 0, 0)


def _eyes(c, y, x0=6, x1=10, angry=True):
    for x in (x0, x1):
        c.set(x, y, "W")
        c.set(x + 1, y, "K")
        c.set(x + 1, y + 1, "K")
        c.set(x, y + 1, "W")
    if angry:
        c.set(x0 - 1, y - 1, "K"); c.set(x0, y - 1, "K")
        c.set(x1 + 1, y - 1, "K"); c.set(x1 + 2, y - 1, "K")


# ---------------------------------------------------------------- mushroom
def mushroom(frame):
    """Puffcap: a cross little toadstool with a spotted red cap."""
    c = Canvas(16, 16)
    _feet(c, frame, "n")
    stem = Canvas(16, 16)
    stem.rrect(4, 7, 8, 7, 2, "B")
    c.blit(stem.shade("W", "h").outlined(), 0, 0)
    cap = Canvas(16, 16)
    cap.ellipse(8, 5.5, 7.5, 4.5, "R")
    for y in range(7, 16):
        for x in range(16):
            if y > 6 and cap.opaque(x, y) and y >= 8:
                cap.set(x, y, ".")
    cap = cap.shade("p", "r")
    for (x, y) in ((4, 3), (5, 3), (10, 2), (11, 2), (11, 3), (7, 5), (13, 5)):
        cap.set(x, y, "W")
    c.blit(cap.outlined(), 0, -1 if frame else 0)
    _eyes(c, 9)
    c.hline(7, 9, 12, "n")
    return c


def mushroom_flat():
    c = Canvas(16, 16)
    stem = Canvas(16, 16)
    stem.rect(4, 13, 8, 2, "B")
    c.blit(stem.shade("W", "h").outlined(), 0, 0)
    cap = Canvas(16, 16)
    cap.ellipse(8, 12, 7.5, 2.2, "R")
    cap = cap.shade("p", "r")
    cap.set(5, 11, "W"); cap.set(10, 11, "W")
    c.blit(cap.outlined(), 0, 0)
    c.hline(5, 6, 14, "K"); c.hline(9, 10, 14, "K")
    return c


# ---------------------------------------------------------------- scorpion
def scorpion(frame):
    """A sand scorpion: low body, pincers ahead, tail curled over its back."""
    c = Canvas(16, 16)
    legs = Canvas(16, 16)
    for i, x in enumerate((4, 7, 10)):
        dx = (1 if (i + frame) % 2 else 0)
        legs.line(x, 12, x - 1 + dx, 14, "o")
    c.blit(legs.outlined(), 0, 0)
    body = Canvas(16, 16)
    body.ellipse(8, 11, 5.5, 2.6, "y")
    body.ellipse(12.5, 10.5, 2.4, 2.0, "y")          # head
    tail = [(3, 10), (2, 7), (3, 4), (6, 3), (8, 4)]
    for (x0, y0), (x1, y1) in zip(tail, tail[1:]):
        body.line(x0, y0, x1, y1, "y")
        body.line(x0 + 1, y0, x1 + 1, y1, "y")
    body.poly([(8, 4), (10, 3.5), (9, 6)], "O")      # the sting
    claw_y = 9 if frame == 0 else 10
    body.ellipse(15, claw_y, 1.4, 1.2, "y")
    body = body.shade("Y", "o")
    c.blit(body.outlined(), 0, 0)
    c.set(13, 10, "K"); c.set(12, 9, "K")
    c.set(9, 7, "r")
    return c


def scorpion_dead():
    c = Canvas(16, 16)
    body = Canvas(16, 16)
    body.ellipse(8, 13, 6, 1.8, "y")
    body.line(2, 13, 1, 11, "y")
    body = body.shade("Y", "o")
    c.blit(body.outlined(), 0, 0)
    c.set(11, 12, "K"); c.set(12, 13, "K"); c.set(12, 12, "K"); c.set(11, 13, "K")
    return c


# ---------------------------------------------------------------- spike walker
def spike(frame):
    """Thornback: a round grey walker under a crown of long white spikes; never land on it."""
    c = Canvas(16, 16)
    _feet(c, frame, "k")
    spikes = Canvas(16, 16)
    for bx, top in ((2.0, 4.5), (5.0, 1.5), (8.0, 0.0), (11.0, 1.5), (14.0, 4.5)):
        spikes.poly([(bx - 2.0, 9.0), (bx, top), (bx + 2.0, 9.0)], "W")
    c.blit(spikes.shade(None, "G").outlined(), 0, 0)
    body = Canvas(16, 16)
    body.ellipse(8, 10, 5, 4, "g")
    body = body.shade("G", "k")
    c.blit(body.outlined(), 0, 0)
    _eyes(c, 9)
    c.hline(7, 9, 12, "K")
    return c


def spike_dead():
    c = Canvas(16, 16)
    body = Canvas(16, 16)
    body.ellipse(8, 12.5, 6, 2.5, "g")
    body = body.shade("G", "k")
    c.blit(body.outlined(), 0, 0)
    for x in (6, 10):
        c.set(x, 12, "K"); c.set(x + 1, 13, "K"); c.set(x + 1, 12, "K"); c.set(x, 13, "K")
    return c


# ---------------------------------------------------------------- knight
def knight(frame):
    """A small armoured knight: steel helmet with a red plume and a visor slit."""
    c = Canvas(16, 16)
    _feet(c, frame, "k")
    body = Canvas(16, 16)
    body.rrect(4, 8, 8, 6, 1, "G")
    body = body.shade("W", "g")
    c.blit(body.outlined(), 0, 0)
    helm = Canvas(16, 16)
    helm.ellipse(8, 6, 5, 4.5, "G")
    helm.rect(3, 6, 10, 3, "G")
    helm = helm.shade("W", "g")
    c.blit(helm.outlined(), 0, 0)
    plume = Canvas(16, 16)
    plume.poly([(7, 2), (10, 0), (13, 1), (11, 3)], "R")
    c.blit(plume.shade("p", "r").outlined(), 0, 0)
    c.hline(8, 12, 7, "K")                            # the visor slit
    c.set(11, 7, "Y")
    c.set(5, 11, "y"); c.set(6, 11, "y")              # a buckle
    sword = Canvas(16, 16)
    top = 8 if frame == 0 else 7
    sword.vline(14, top, top + 5, "W")
    sword.hline(13, 15, top + 5, "y")
    c.blit(sword.outlined(), 0, 0)
    return c


def knight_dead():
    c = Canvas(16, 16)
    helm = Canvas(16, 16)
    helm.ellipse(8, 12.5, 5.5, 2.5, "G")
    helm = helm.shade("W", "g")
    c.blit(helm.outlined(), 0, 0)
    c.hline(5, 11, 12, "K")
    plume = Canvas(16, 16)
    plume.poly([(2, 13), (1, 10), (4, 11)], "R")
    c.blit(plume.outlined(), 0, 0)
    return c


# ---------------------------------------------------------------- ghost
def ghost(frame):
    """A sheet ghost with a wavy hem that ripples as it goes."""
    c = Canvas(16, 16)
    g = Canvas(16, 16)
    g.ellipse(8, 7, 6, 5.5, "A")
    g.rect(2, 7, 12, 6, "A")
    for x in range(2, 14):
        wave = (x + frame * 2) % 4
        for y in range(13, 15):
            if y == 13 or wave < 2:
                g.set(x, y, "A")
    g = g.shade("W", "a")
    c.blit(g.outlined("d"), 0, 0)
    # the menacing look it has while it can hurt: slanted brows, red eyes, a fanged grin (the
    # game cools it to a washed-out blue while it is harmless)
    for x in (7, 10):
        c.rect(x, 6, 2, 3, "d")
        c.set(x + (1 if x == 7 else 0), 7, "R")
    c.set(6, 5, "d"); c.set(7, 5, "d"); c.set(11, 5, "d"); c.set(12, 5, "d")
    c.hline(6, 12, 10, "d")
    c.hline(7, 11, 11, "d")
    for x in (7, 9, 11):
        c.set(x, 10, "W")
    return c


def ghost_dead():
    c = Canvas(16, 16)
    g = Canvas(16, 16)
    g.ellipse(8, 12, 6.5, 3, "A")
    g = g.shade("W", "a")
    c.blit(g.outlined("d"), 0, 0)
    for x in (6, 10):
        c.set(x, 11, "d"); c.set(x + 1, 12, "d"); c.set(x + 1, 11, "d"); c.set(x, 12, "d")
    return c


# ---------------------------------------------------------------- shell
def _shell(c, cy, frame=0, cx=7.5):
    s = Canvas(16, 16)
    s.ellipse(cx, cy, 6, 5, "V")
    s = s.shade("p", "v")
    ang = math.radians(frame * 45)
    for t in range(-4, 5):
        s.set(int(cx + t * math.cos(ang) + 0.5), int(cy - 0.5 + t * math.sin(ang) * 0.8 + 0.5), "v")
    s.set(int(cx) - 3, int(cy) - 3, "W")
    s.hline(int(cx) - 5, int(cx) + 5, int(cy + 4), "y")
    c.blit(s.outlined(), 0, 0)


def shell_walker(frame):
    """Domebug: a beetle under a purple dome that it can pull its head and legs into."""
    c = Canvas(16, 16)
    legs = Canvas(16, 16)
    if frame == 0:
        legs.rect(3, 13, 3, 2, "y"); legs.rect(9, 13, 3, 2, "y")
    else:
        legs.rect(2, 12, 3, 2, "y"); legs.rect(10, 13, 3, 2, "y")
    c.blit(legs.shade(None, "o").outlined(), 0, 0)
    _shell(c, 8.5, cx=6.5)
    head = Canvas(16, 16)
    hy = 8 if frame == 0 else 7.5
    head.ellipse(12.8, hy, 2.7, 2.6, "y")
    head = head.shade("Y", "o")
    c.blit(head.outlined(), 0, 0)
    c.set(13, int(hy) - 1, "W"); c.set(14, int(hy) - 1, "K"); c.set(14, int(hy), "K")
    return c


def shell_spin(frame):
    """The shell alone, legs and head pulled in; its seam turns an eighth of a turn a frame
    (frame 0 is also the resting and the dying look)."""
    c = Canvas(16, 16)
    _shell(c, 10, frame)
    return c


# ---------------------------------------------------------------- effects
def hit_spark(frame):
    """A white star burst that grows and breaks up: where a stomp, kick or clang lands."""
    c = Canvas(16, 16)
    r = [3, 5.5, 7][frame]
    for k in range(8):
        a = math.radians(k * 45 + (22 if frame == 2 else 0))
        inner = r * (0.35 if frame < 2 else 0.7)
        c.line(8 + inner * math.cos(a), 8 + inner * math.sin(a), 8 + r * math.cos(a), 8 + r * math.sin(a),
               "W" if k % 2 == 0 else "Y")
    if frame == 0:
        c.ellipse(8, 8, 2, 2, "W")
    return c


# ---------------------------------------------------------------- bricks
def bomb_brick(frame):
    """A brick with a bomb's face and a fuse on top: frame 2 is the cold look, the others the
    lit fuse (a spark that flickers and a face that glows)."""
    c = brick()
    face = Canvas(16, 16)
    face.ellipse(8, 9, 4.5, 4.5, "k")
    face = face.shade("g", "K")
    c.blit(face.outlined(), 0, 0)
    c.line(8, 4, 10, 1, "N")
    lit = frame != 2
    if lit:
        spark = [(10, 0), (11, 1), (10, 1)][frame if frame < 2 else 2]
        c.set(spark[0], spark[1], "Y")
        c.set(spark[0] + 1, spark[1], "O")
        c.set(spark[0], spark[1] + 1, "W")
    glow = {0: "R", 1: "O", 2: "k", 3: "Y"}[frame]
    c.set(6, 8, glow); c.set(10, 8, glow)
    c.hline(7, 9, 11, glow if lit else "g")
    return c


def monster_brick():
    """Looks like any brick, but for a thin crack and two eyes that peer out of it."""
    c = brick()
    c.line(5, 6, 8, 8, "n")
    c.line(8, 8, 11, 7, "n")
    c.set(7, 7, "Y"); c.set(9, 7, "Y")
    return c


def fading_tile():
    """A crumbly pale-sand tile that dissolves under the hero's feet."""
    c = block_base("S", "W", "s", rim="N")
    for (x, y) in ((4, 5), (9, 4), (6, 9), (11, 10), (3, 11)):
        c.set(x, y, "s")
        c.set(x + 1, y + 1, "b")
    return c


def all_sprites():
    out = {}
    for f in range(2):
        out["enemy/mushroom_%d" % f] = mushroom(f)
        out["enemy/scorpion_%d" % f] = scorpion(f)
        out["enemy/spike_%d" % f] = spike(f)
        out["enemy/knight_%d" % f] = knight(f)
        out["enemy/ghost_%d" % f] = ghost(f)
    out["enemy/mushroom_flat"] = mushroom_flat()
    out["enemy/scorpion_dead"] = scorpion_dead()
    out["enemy/spike_dead"] = spike_dead()
    out["enemy/knight_dead"] = knight_dead()
    out["enemy/ghost_dead"] = ghost_dead()
    for f in range(2):
        out["enemy/shellwalker_%d" % f] = shell_walker(f)
    for f in range(4):
        out["enemy/shell_spin_%d" % f] = shell_spin(f)
        out["block/brick_bomb_%d" % f] = bomb_brick(f)
    for f in range(3):
        out["fx/hit_%d" % f] = hit_spark(f)
    out["block/brick_monster"] = monster_brick()
    out["block/brick_fade"] = fading_tile()
    return out
