"""The in-level bonus buttons (the shop shows them too), trophies and their slots, and the
fanfare of a won trophy."""
from .canvas import Canvas
from . import things
from .synth import tone, concat, freq, mix_into, write_effects, RATE

# Trophy looks: body, its light, its shadow, and the gem's colour; trophy n takes look n.
TROPHY_LOOKS = [
    ("y", "Y", "o", "R"), ("G", "W", "g", "D"), ("O", "y", "o", "E"), ("y", "Y", "o", "T"),
    ("G", "W", "g", "R"), ("O", "y", "o", "V"), ("y", "Y", "o", "D"), ("G", "W", "g", "E"),
    ("O", "y", "o", "T"), ("y", "Y", "o", "V"), ("G", "W", "g", "O"), ("O", "y", "o", "D"),
    ("y", "Y", "o", "E"), ("G", "W", "g", "V"), ("O", "y", "o", "R"), ("y", "Y", "o", "c"),
]


def trophy(body, hi, lo, gem, size=16):
    """A cup on a stepped base with two handles and a gem on its front."""
    c = Canvas(size, size)
    c.rect(3, 1, 10, 2, body)
    c.ellipse(8, 3.5, 5, 5, body)
    c.rect(3, 1, 10, 3, body)
    c.ring(3, 5, 1.2, 2.4, body)
    c.ring(13, 5, 1.2, 2.4, body)
    c.rect(7, 8, 2, 3, body)
    c.rect(5, 11, 6, 2, body)
    c.rect(4, 13, 8, 2, lo)
    c = c.shade(hi, lo)
    c.set(8, 4, gem)
    c.set(7, 4, gem)
    c.set(5, 2, "W")
    return c.outlined("K")


def trophy_slot():
    """The empty look of a trophy's slot: its shape in shadow on a dark plate."""
    c = Canvas(16, 16)
    c.rrect(0, 0, 16, 16, 3, "k")
    shape = trophy("g", "g", "g", "g")
    for i, p in enumerate(shape.px):
        if p[3]:
            c.set(i % 16, i // 16, "K", 150)
    return c


def hint_sign():
    """A wooden signpost: a board with an exclamation mark on a post, standing on its cell's
    floor (the hint it gives is drawn as text when the hero comes near)."""
    c = Canvas(16, 16)
    c.rect(7, 8, 2, 8, "N")
    c.rect(7, 8, 1, 8, "b")
    c.rrect(1, 1, 14, 8, 1, "b")
    c.hline(2, 13, 7, "N")
    c.hline(2, 13, 2, "B")
    c.rect(7, 2, 2, 3, "K")
    c.rect(7, 6, 2, 1, "K")
    return c.outlined("K")


def bonus_slot(item):
    """A bonus-panel button: a sand face with the item on it (the whole button tints dim when
    none is left)."""
    c = Canvas(24, 24)
    c.rrect(0, 0, 24, 24, 5, "K")
    c.rrect(1, 1, 22, 22, 4, "b")
    c.rrect(1, 1, 22, 20, 4, "S")
    c.blit(item, 4, 3)
    return c


def all_sprites():
    out = {}
    items = {"bomb": things.item_bomb(), "power": things.item_power(), "fire": things.item_fire()}
    for name, img in items.items():
        out["ui/bonus_" + name] = bonus_slot(img)
    for n, look in enumerate(TROPHY_LOOKS):
        out["trophy/trophy_%d" % n] = trophy(*look)
    out["trophy/slot"] = trophy_slot()
    out["item/hint_sign"] = hint_sign()
    return out


def trophy_won():
    """A rising fanfare that rings on."""
    seq = [("C5", 0.08), ("E5", 0.08), ("G5", 0.08), ("C6", 0.08), ("E6", 0.08), ("G6", 0.45)]
    lead = concat(*[tone(d, freq(n), duty=0.25, s=0.7, r=0.03, vib=0.01 if d > 0.3 else 0) for n, d in seq])
    out = [0.0] * (len(lead) + int(0.1 * RATE))
    mix_into(out, lead, 0, 0.7)
    mix_into(out, tone(0.85, freq("C4"), wave_fn="triangle", s=0.8, r=0.2), 0, 0.5)
    return out


SOUNDS = {"trophy": trophy_won}


def write_sounds(folder):
    write_effects(folder, SOUNDS)
