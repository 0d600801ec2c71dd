"""The looks within a theme: dusk, night and autumn land; ice and crystal caves; storm and deep
sea; red and flooded castles; sandstorm and desert night. Each is a set of parallax layers the
same size as the theme's own (320x180, or 320x48 for the near strip), tileable across, drawn
from the theme's layers by a palette swap where the shapes stay, and redrawn where the sky or
the weather changes. A level scene picks a look by naming these sprites for its bands."""
import math

from .canvas import Canvas
from .noise import hash01
from . import backgrounds as bg
from .backgrounds import W, H, dith, gradient, wave


def _wrap_blit(c, img, x, y):
    for ox in (-c.w, 0, c.w):
        c.blit(img, x + ox, y)


def _clouds(c, recolor, spots):
    for i, (x, y, s) in enumerate(spots):
        w, h = int(48 * s * 1.4), int(24 * s * 1.4)
        _wrap_blit(c, bg.cloud_shape(w, h, i).recolor(recolor), x - w // 2, y - h // 2)


def _stars(c, count, seed, y_max):
    """Pin-prick stars, a few of them with a cross of light; fewer near the horizon."""
    for i in range(count):
        x = int(hash01(i, seed) * W)
        y = int(hash01(i, seed + 1) ** 1.6 * y_max)
        bright = hash01(i, seed + 2)
        c.set(x, y, "W" if bright > 0.55 else "G")
        if bright > 0.9:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                c.set((x + dx) % W, y + dy, "A")


def _moon(c, x, y, r):
    c.ellipse(x, y, r + 2, r + 2, "d")
    c.ellipse(x, y, r, r, "W")
    c.ellipse(x + 2, y + 1, r - 1, r - 1, "S")
    c.ellipse(x - 3, y - 2, 2, 2, "G")
    c.ellipse(x + 4, y + 4, 1.5, 1.5, "G")


# ---------------------------------------------------------------- land
LAND_LOOKS = ("dusk", "night", "autumn")

# Palette swaps of the land's mountains, hills and near strip.
MOUNTAINS = {
    "dusk": {"a": "V", "D": "v", "A": "p", "W": "p"},
    "night": {"a": "d", "D": "K", "A": "g", "W": "G"},
    "autumn": {"a": "g", "D": "k", "A": "G", "W": "W"},
}
HILLS = {
    "dusk": {"l": "V", "E": "v", "e": "K", "L": "p", "n": "K"},
    "night": {"l": "t", "E": "d", "e": "K", "L": "T", "n": "K"},
    "autumn": {"l": "y", "E": "O", "e": "o", "L": "Y", "n": "n"},
}
FRONT = {
    "dusk": {"e": "K", "E": "v"},
    "night": {"e": "K", "E": "t"},
    "autumn": {"e": "n", "E": "o"},
}
CLOUD = {
    "dusk": {"W": "p", "A": "V", "a": "v"},
    "night": {"W": "g", "A": "k", "a": "k"},
    "autumn": {},
    "dust": {"W": "S", "A": "s", "a": "b"},
}


def dusk_sky():
    """The sun going down behind the mountains: violet overhead to gold at the horizon."""
    c = Canvas(W, H)
    gradient(c, 0, H, ["v", "V", "p", "O", "y"])
    c.ellipse(236, 122, 18, 18, "y")
    c.ellipse(236, 122, 14, 14, "Y")
    _clouds(c, CLOUD["dusk"], ((40, 34, 1.0), (150, 58, 0.7), (250, 28, 1.1), (310, 84, 0.5)))
    return c


def night_sky():
    """A clear night: deep blue with stars and a full moon (the desert night's sky too)."""
    c = Canvas(W, H)
    gradient(c, 0, H, ["K", "d", "d", "D"])
    _stars(c, 90, 60, 130)
    _moon(c, 254, 34, 11)
    return c


def autumn_sky():
    """A pale, hazy autumn day: the land's sky washed towards gold near the horizon."""
    c = Canvas(W, H)
    gradient(c, 0, H, ["a", "A", "A", "S"])
    _clouds(c, {}, ((30, 30, 1.0), (140, 55, 0.7), (230, 22, 1.2), (300, 80, 0.6)))
    return c


def autumn_hills():
    """The hills in autumn: the land's hills in gold and rust, with falling leaves."""
    c = bg.land_hills().recolor(HILLS["autumn"])
    for i in range(40):
        x = int(hash01(i, 70) * W)
        y = int(60 + hash01(i, 71) * 90)
        if not c.opaque(x, y):
            c.set(x, y, "O" if i % 2 else "y")
    return c


# ---------------------------------------------------------------- cave
def ice_back():
    """An ice cave's wall: frozen blue with pale veins of frost."""
    c = bg.cave_back().recolor({"K": "d", "v": "D", "k": "t", "t": "A", "T": "W"})
    for i in range(24):
        x0 = int(hash01(i, 80) * W)
        y0 = int(hash01(i, 81) * H)
        for j in range(int(4 + 8 * hash01(i, 82))):
            c.set((x0 + j) % W, y0 + j // 2, "a")
    return c


def ice_rocks():
    """Icicles and ice mounds: the cave's rocks frozen, lit pale on their left side."""
    return bg.cave_rocks().recolor({"k": "D", "g": "A"})


def ice_front():
    return bg.cave_front().recolor({"K": "d", "k": "a"})


def _crystal(c, x, y, h, body, light):
    """A cluster of three upright crystals, their foot at (x, y)."""
    for dx, s in ((-3, 0.6), (0, 1.0), (3, 0.7)):
        hh = h * s
        cx = x + dx
        c.poly([(cx - 1.5, y), (cx - 1.5, y - hh + 2), (cx, y - hh), (cx + 1.5, y - hh + 2), (cx + 1.5, y)], body)
        c.vline(int(cx - 1), int(y - hh + 2), int(y - 1), light)


def crystal_back():
    """A crystal cave: the dark wall studded with teal crystal clusters that catch the light."""
    c = bg.cave_back()
    for i in range(16):
        x = int(hash01(i, 90) * W)
        y = int(30 + hash01(i, 91) * 140)
        h = 6 + 8 * hash01(i, 92)
        _crystal(c, x, y, h, "t" if i % 3 else "T", "c")
        if x < 8 or x > W - 8:
            _crystal(c, x + (W if x < 8 else -W), y, h, "t" if i % 3 else "T", "c")
    return c


def crystal_rocks():
    """The cave's rocks in purple, their lit side teal like the crystals."""
    return bg.cave_rocks().recolor({"k": "v", "g": "T"})


def crystal_front():
    return bg.cave_front().recolor({"K": "v", "k": "V"})


# ---------------------------------------------------------------- sea
def deep_sea():
    """Deep water: darker than the shallows, a last ray of light, and glowing plankton."""
    c = Canvas(W, H)
    gradient(c, 0, H, ["d", "d", "K", "K"])
    for y in range(H):
        fade = max(0.0, 1.0 - y / 110.0)
        for x in range(W):
            u = (x + y * 0.35) % W
            v = 0.5 + 0.5 * math.sin(2 * math.pi * 3 * u / W)
            if v > 0.9 and dith(x, y, fade * (v - 0.9) * 6):
                c.set(x, y, "D")
    for i in range(40):
        x = int(hash01(i, 100) * W)
        y = int(hash01(i, 101) * (H - 24))
        c.set(x, y, "c" if i % 3 else "T")
    for x in range(W):
        top = int(H - 22 - wave(x, [(2, 8, 1.5), (7, 3, 0.2)]))
        for y in range(top, H):
            c.set(x, y, "K" if y - top > 0 else "t")
    return c


def storm_sea():
    """Storm-tossed water: grey-green and churned, the rays of light gone to murk."""
    return bg.water_back().recolor({"D": "T", "d": "t", "a": "c", "A": "G"})


def storm_sky():
    """A storm over the sea: low grey clouds, slanting rain and a bolt of lightning."""
    c = Canvas(W, H)
    gradient(c, 0, H, ["K", "k", "k", "g"])
    _clouds(c, {"W": "g", "A": "k", "a": "K"}, ((30, 24, 1.3), (120, 40, 1.0), (200, 18, 1.4), (290, 36, 1.1)))
    for i in range(160):
        x = int(hash01(i, 110) * W)
        y = int(hash01(i, 111) * H)
        for j in range(5):
            c.set((x - j // 2) % W, y + j, "G" if j < 4 else "g")
    bolt = [(176, 30), (170, 52), (178, 54), (168, 82)]
    for (x0, y0), (x1, y1) in zip(bolt, bolt[1:]):
        c.line(x0, y0, x1, y1, "Y")
        c.line(x0 + 1, y0, x1 + 1, y1, "W")
    return c


# ---------------------------------------------------------------- castle
def red_castle():
    """A castle of red stone, its windows glowing with the fires below (shown untinted)."""
    return bg.castle_back().recolor({"g": "r", "G": "p", "k": "n", "W": "p", "d": "o", "D": "O"})


def flooded_castle():
    """A flooded castle hall: the lower half of the wall under still, dark water."""
    c = bg.castle_back()
    for x in range(W):
        top = int(112 + wave(x, [(6, 1.5, 0.0), (13, 0.8, 1.0)]))
        for y in range(top, H):
            if y == top:
                c.set(x, y, "c")
            elif y == top + 1 or dith(x, y, 0.6):
                c.set(x, y, "t")
            elif dith(x, y, 0.3):
                c.set(x, y, "d")
    for i in range(14):
        x = int(hash01(i, 120) * W)
        y = int(124 + hash01(i, 121) * 50)
        for j in range(6):
            c.set((x + j) % W, y, "T")
    return c


# ---------------------------------------------------------------- desert
def sandstorm_sky():
    """A sandstorm: the sky choked with dust, a pale sun behind it, streaks blowing across."""
    c = Canvas(W, H)
    gradient(c, 0, H, ["N", "b", "b", "s"])
    c.ellipse(70, 40, 12, 12, "s")
    c.ellipse(70, 40, 9, 9, "S")
    for i in range(70):
        x = int(hash01(i, 130) * W)
        y = int(hash01(i, 131) * H)
        n = int(10 + 20 * hash01(i, 132))
        for j in range(n):
            c.set((x + j) % W, y + j // 8, "s" if i % 2 else "N")
    return c


def sandstorm_dunes():
    """The dunes through blowing dust: the far ones half lost in the haze."""
    c = bg.desert_dunes()
    for y in range(H):
        for x in range(W):
            if c.opaque(x, y) and dith(x, y, max(0.0, 0.5 - y / 360.0)):
                c.set(x, y, "s")
    return c


def night_dunes():
    """The dunes by moonlight: silver crests over blue shadow."""
    return bg.desert_dunes().recolor({"S": "G", "s": "g", "b": "k", "N": "K", "W": "A"})


def all_sprites():
    out = {
        "bg/land_sky_dusk": dusk_sky(),
        "bg/land_sky_night": night_sky(),
        "bg/land_sky_autumn": autumn_sky(),
        "bg/land_hills_autumn": autumn_hills(),
        "bg/cave_back_ice": ice_back(),
        "bg/cave_rocks_ice": ice_rocks(),
        "bg/cave_front_ice": ice_front(),
        "bg/cave_back_crystal": crystal_back(),
        "bg/cave_rocks_crystal": crystal_rocks(),
        "bg/cave_front_crystal": crystal_front(),
        "bg/water_back_deep": deep_sea(),
        "bg/water_back_storm": storm_sea(),
        "bg/sky_storm": storm_sky(),
        "bg/castle_back_red": red_castle(),
        "bg/castle_back_flooded": flooded_castle(),
        "bg/desert_sky_sandstorm": sandstorm_sky(),
        "bg/desert_dunes_sandstorm": sandstorm_dunes(),
        "bg/desert_dunes_night": night_dunes(),
    }
    for look in ("dusk", "night"):
        out["bg/land_hills_" + look] = bg.land_hills().recolor(HILLS[look])
    for look in LAND_LOOKS:
        out["bg/land_mountains_" + look] = bg.land_mountains().recolor(MOUNTAINS[look])
        out["bg/land_front_" + look] = bg.land_front().recolor(FRONT[look])
    for look in ("dusk", "night", "dust"):
        out["bg/cloud_" + look] = bg.cloud().recolor(CLOUD[look])
    return out
