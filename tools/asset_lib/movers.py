"""Things that move the hero: platform looks per theme, the spring, the boxing glove, the
secret pipe's top and its arrow button, and their sounds."""
from .canvas import Canvas
from . import tiles, ui
from .synth import RATE, tone, noise_burst, mix_into, write_effects

WIDTH = 48  # platforms are three tiles wide


# ---------------------------------------------------------------- platforms
def one_way(theme):
    """A thin ledge the hero jumps up through: the tileset's ledge top, three tiles long."""
    st = tiles.STYLE[theme]
    ledge = tiles.platform(theme)
    c = Canvas(WIDTH, 8)
    for i in range(3):
        c.blit(ledge.crop(0, 0, 16, 8), i * 16, 0)
    # rounded ends
    for x in (0, WIDTH - 1):
        c.set(x, 0, ".")
        c.set(x, 6, ".")
        for y in range(1, 6):
            c.set(x, y, st["edge"])
    return c


def _plank(theme):
    """A sturdy floating plank: the look of every platform that moves."""
    face, hi, lo = tiles.STYLE[theme]["block"]
    c = Canvas(WIDTH, 8)
    c.rrect(0, 0, WIDTH, 8, 2, "K")
    c.rect(1, 1, WIDTH - 2, 6, face)
    c.hline(2, WIDTH - 3, 1, hi)
    c.hline(1, WIDTH - 2, 6, lo)
    # plank seams and end bolts
    for x in (16, 32):
        c.vline(x, 2, 5, lo)
        c.set(x - 1, 2, hi)
    for x in (3, WIDTH - 4):
        c.set(x, 3, "K")
        c.set(x, 4, lo)
    if theme == "land":
        for x in (6, 22, 39):
            c.hline(x, x + 3, 4, lo)
    return c


def _chevrons(c, pointing_up):
    """Three small arrows in the middle: which way the platform goes under the hero."""
    for cx in (18, 24, 30):
        for i in range(3):
            y = (2 + i) if pointing_up else (4 - i)  # narrow end first: the arrow's point
            c.hline(cx - i, cx + i, y, "y")
        c.set(cx, 1 if pointing_up else 5, "o")
    return c


def all_platforms():
    out = {}
    for th in tiles.THEMES:
        out["platform/%s" % th] = one_way(th)
        out["platform/%s_moving" % th] = _plank(th)
        out["platform/%s_falling" % th] = _chevrons(_plank(th), False)
        out["platform/%s_rising" % th] = _chevrons(_plank(th), True)
    return out


# ---------------------------------------------------------------- spring
SPRING_TOPS = [6, 10, 1, 4]  # top row of the pad per frame: rest, squashed, thrown, settling


def spring(frame):
    c = Canvas(16, 16)
    top = SPRING_TOPS[frame]
    pad_bottom = top + 3
    base_top = 13
    # the coil between the pad and the base, as a zigzag
    coil = max(1, base_top - pad_bottom)
    for i in range(coil):
        y = pad_bottom + i
        t = i / float(coil)
        off = int(round(3 * (1 if (i * 4 // max(coil, 1)) % 2 == 0 else -1) * (1 - abs(2 * t - 1)) + 0.0))
        c.hline(5 + off, 10 + off, y, "G")
        c.set(5 + off, y, "g")
    # base plate
    c.rect(2, base_top, 12, 3, "g")
    c.hline(3, 12, base_top, "G")
    # pad
    c.rrect(1, top, 14, 3, 1, "R")
    c.hline(2, 13, top, "p")
    c.hline(2, 13, top + 2, "r")
    return c.outlined()


# ---------------------------------------------------------------- boxing glove
GLOVE_TOPS = [12, 5, 1, 8]  # top row of the fist per frame: rest, punching, full reach, back


def glove(frame):
    """Drawn facing up (the glove turns itself to face its punch): a mount at the bottom, a
    folding arm and the fist."""
    c = Canvas(16, 32)
    top = GLOVE_TOPS[frame]
    fist_bottom = top + 10
    mount_top = 26
    # folding arm: crossed struts between the fist's cuff and the mount
    arm = mount_top - fist_bottom
    if arm > 0:
        for i in range(arm + 1):
            y = fist_bottom + i
            k = (i * 4) // max(arm, 1)
            x = 5 + (k % 2) * 4 if arm > 2 else 7
            c.hline(x, x + 2, y, "G")
            c.set(x, y, "g")
    # mount
    c.rect(2, mount_top, 12, 6, "k")
    c.hline(3, 12, mount_top, "g")
    c.set(4, mount_top + 3, "G")
    c.set(11, mount_top + 3, "G")
    # fist: cuff, then the glove with its thumb on the right
    c.rect(4, fist_bottom - 3, 8, 3, "W")
    c.hline(4, 11, fist_bottom - 1, "G")
    c.rrect(2, top, 12, 7, 3, "R")
    c.rrect(11, top + 2, 3, 4, 1, "R")
    c.hline(4, 10, top + 1, "p")
    c.hline(3, 12, top + 6, "r")
    c.vline(8, top + 2, top + 4, "r")
    return c.outlined()


# ---------------------------------------------------------------- secret pipe
def pipe_tall():
    """The secret pipe: its lip and two tiles of body, drawn over the sliding hero."""
    c = Canvas(32, 48)
    for row, parts in enumerate(((0, 1), (2, 3), (2, 3))):
        for col, part in enumerate(parts):
            c.blit(tiles.pipe(part), col * 16, row * 16)
    return c


def pipe_arrow_glyph(size=32):
    """A bold arrow pointing left; the pipe turns its button to point down or up."""
    g = Canvas(size, size)
    g.poly([(6, 16), (16, 7), (16, 25)], "W")
    g.rect(15, 13, 11, 6, "W")
    return g


def all_sprites():
    out = all_platforms()
    for i in range(4):
        out["mover/spring_%d" % i] = spring(i)
        out["mover/glove_%d" % i] = glove(i)
    out["mover/pipe"] = pipe_tall()
    out["ui/btn_pipe"] = ui.round_button(pipe_arrow_glyph())
    return out


# ---------------------------------------------------------------- sounds
def spring_sound():
    """A springy boing: a wobbling tone that rises and settles."""
    return tone(0.32, 180, 520, "triangle", d=0.2, s=0.4, r=0.08, vib=0.08, curve=0.4)


def punch_sound():
    """A padded thwack."""
    b = [0.0] * int(0.18 * RATE)
    mix_into(b, noise_burst(0.1, 1.0, seed=21, lp_start=0.5, lp_end=0.1, d=0.05, s=0.2, r=0.03), 0)
    mix_into(b, tone(0.14, 220, 80, "triangle", d=0.07, s=0.3, r=0.04), 0, 0.9)
    return b


def pipe_sound():
    """Sliding down the pipe: three falling steps."""
    b = [0.0] * int(0.5 * RATE)
    for i, (f0, f1) in enumerate(((620, 420), (470, 300), (340, 190))):
        mix_into(b, tone(0.13, f0, f1, duty=0.5, d=0.08, s=0.4, r=0.03), int(i * 0.15 * RATE), 0.8)
    return b


SOUNDS = {"spring": spring_sound, "punch": punch_sound, "pipe": pipe_sound}


def write_sounds(folder):
    write_effects(folder, SOUNDS)
