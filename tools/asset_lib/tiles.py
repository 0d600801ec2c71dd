"""The one tileset: five theme rows, a row of special pieces and a row of pit tiles."""
import json
import math

from .canvas import Canvas
from .noise import hash01
from . import things

THEMES = ["land", "cave", "water", "castle", "desert"]

# per theme: fill colours (base, light, dark, edge), crest colours
STYLE = {
    "land": dict(base="N", light="b", dark="n", edge="K", crest=["e", "l", "E", "E"], crest_lo="e",
                 crest_hi="L", block=("b", "B", "N")),
    "cave": dict(base="k", light="g", dark="K", edge="K", crest=["K", "G", "g", "g"], crest_lo="k",
                 crest_hi="W", block=("g", "G", "k")),
    "water": dict(base="d", light="D", dark="K", edge="K", crest=["K", "p", "R", "R"], crest_lo="r",
                  crest_hi="W", block=("D", "a", "d")),
    # the castle's floors and ledges are dark slate flagstones under a pale capstone, a step
    # darker than the light grey bricks of the wall behind them, so what stands reads apart
    "castle": dict(base="k", light="g", dark="K", edge="K", crest=["K", "W", "G", "G"], crest_lo="K",
                   crest_hi="W", block=("G", "W", "g")),
    "desert": dict(base="s", light="S", dark="b", edge="n", crest=["n", "S", "s", "s"], crest_lo="b",
                   crest_hi="W", block=("b", "s", "N")),
}


def fill_tex(theme, x, y):
    """Colour key of the interior texture; periodic in 16 so fills tile."""
    st = STYLE[theme]
    h = hash01(x % 16, y % 16, THEMES.index(theme))
    if theme == "land":
        # dirt with pebbles
        if (x % 16, y % 16) in ((3, 5), (4, 5), (11, 11), (12, 11), (7, 14), (13, 3)):
            return "b"
        if (x % 16, y % 16) in ((3, 6), (4, 6), (11, 12), (12, 12), (13, 4)):
            return "n"
        return "n" if h < 0.12 else ("b" if h > 0.95 else "N")
    if theme == "cave":
        return _cave_rock(x % 16, y % 16)
    if theme == "water":
        xx, yy = x % 16, y % 16
        v = math.sin((xx + yy * 0.5) * math.pi / 8) + math.sin(yy * math.pi / 4)
        if v > 1.3:
            return "D"
        return "K" if h < 0.06 else "d"
    if theme == "castle":
        xx, yy = x % 16, y % 16
        row = yy // 8
        bx = (xx + (8 if row % 2 else 0)) % 16
        by = yy % 8
        if by == 7 or bx == 15:
            return "K"
        if by == 0 or bx == 0:
            return "g"
        return "K" if h < 0.05 else "k"
    if theme == "desert":
        yy = y % 16
        band = yy in (5, 6, 12)
        if band:
            return "b"
        if yy in (4, 11):
            return "S"
        return "b" if h < 0.07 else "s"
    return st["base"]


_CAVE_PTS = [(3, 3), (11, 2), (7, 8), (1, 11), (13, 10), (8, 14)]


def _cave_rock(x, y):
    """Periodic Voronoi stones: each stone lit on its top-left."""
    def nearest(px, py):
        best = []
        for i, (cx, cy) in enumerate(_CAVE_PTS):
            for ox in (-16, 0, 16):
                for oy in (-16, 0, 16):
                    d = ((px - cx - ox) ** 2 + (py - cy - oy) ** 2) ** 0.5
                    best.append((d, i))
        best.sort()
        return best
    b = nearest(x + 0.5, y + 0.5)
    if b[1][0] - b[0][0] < 1.1:
        return "K"
    me = b[0][1]
    up = nearest(x - 0.5, y - 0.5)[0][1]
    dn = nearest(x + 1.5, y + 1.5)[0][1]
    if up != me:
        return "g"
    if dn != me:
        return "K" if False else "v"
    return "k"


def _crest_depth(theme, x):
    # jagged lower edge of the crest, periodic in 16
    pattern = [4, 5, 4, 4, 5, 6, 5, 4, 4, 5, 4, 5, 6, 5, 4, 4]
    if theme in ("castle",):
        return 4
    if theme == "desert":
        return [4, 4, 5, 5, 5, 4, 4, 4, 3, 3, 4, 4, 5, 5, 4, 4][x % 16]
    return pattern[x % 16]


def ground_tile(theme, top=False, left=False, right=False, bottom=False):
    st = STYLE[theme]
    c = Canvas(16, 16)
    for y in range(16):
        for x in range(16):
            c.set(x, y, fill_tex(theme, x, y))
    if top:
        for x in range(16):
            d = _crest_depth(theme, x)
            for y in range(d):
                k = st["crest"][min(y, 3)]
                if theme == "land" and y >= 2 and (x * 7 + y) % 5 == 0:
                    k = "l"
                c.set(x, y, k)
            c.set(x, d, st["crest_lo"])
        # a few highlights along the lit top
        for x in (2, 7, 12):
            c.set(x, 1, st["crest_hi"])
    if left:
        for y in range(16):
            c.set(0, y, st["edge"])
            if not (top and y < _crest_depth(theme, 1)):
                c.set(1, y, st["light"])
    if right:
        for y in range(16):
            c.set(15, y, st["edge"])
            if not (top and y < _crest_depth(theme, 14)):
                c.set(14, y, st["dark"])
    if bottom:
        for x in range(16):
            c.set(x, 15, st["edge"])
            if not (left and x < 1) and not (right and x > 14):
                c.set(x, 14, st["dark"])
    # round off outer corners
    if top and left:
        c.set(0, 0, ".")
        c.set(1, 0, st["edge"])
        c.set(0, 1, st["edge"])
    if top and right:
        c.set(15, 0, ".")
        c.set(14, 0, st["edge"])
        c.set(15, 1, st["edge"])
    if bottom and left:
        c.set(0, 15, ".")
        c.set(1, 15, st["edge"])
        c.set(0, 14, st["edge"])
    if bottom and right:
        c.set(15, 15, ".")
        c.set(14, 15, st["edge"])
        c.set(15, 14, st["edge"])
    return c


def solid_block(theme):
    face, hi, lo = STYLE[theme]["block"]
    c = things.block_base(face, hi, lo)
    if theme == "land":
        # wooden crate planks
        c.hline(2, 13, 5, lo); c.hline(2, 13, 10, lo)
        c.line(3, 13, 12, 2, hi)
    elif theme == "cave":
        c.rect(5, 5, 6, 6, lo); c.rect(6, 6, 4, 4, face); c.set(6, 6, hi)
    elif theme == "water":
        c.ellipse(8, 8, 3.5, 3.5, lo); c.ellipse(7.5, 7.5, 2, 2, hi)
    elif theme == "castle":
        c.hline(2, 13, 7, lo); c.vline(8, 2, 6, lo); c.vline(5, 8, 13, lo); c.vline(11, 8, 13, lo)
    elif theme == "desert":
        c.hline(2, 13, 5, "s"); c.hline(2, 13, 10, "s")
        c.set(4, 7, lo); c.set(11, 8, lo); c.set(8, 12, lo)
    return c


def platform(theme):
    st = STYLE[theme]
    c = Canvas(16, 16)
    for x in range(16):
        for y in range(7):
            c.set(x, y, fill_tex(theme, x, y + 5))
        d = 3
        for y in range(d):
            c.set(x, y, st["crest"][min(y, 3)])
        c.set(x, d, st["crest_lo"])
        c.set(x, 6, st["edge"])
        c.set(x, 5, st["dark"])
    # hanging drips under the ledge to show it is thin
    for x in (3, 11):
        c.set(x, 7, st["edge"])
    for x in (2, 7, 12):
        c.set(x, 1, st["crest_hi"])
    if theme == "castle":
        for x in (0, 8):
            c.vline(x, 1, 5, "k")
    return c


def _on_ground(layer):
    return layer.outlined()


def decor(theme, which):
    c = Canvas(16, 16)
    if theme == "land":
        if which == 0:  # bush
            for (x, y, r) in ((4.5, 11.5, 3.6), (11, 11.5, 3.8), (8, 9, 4.4)):
                c.ellipse(x, y, r, r, "E")
            c.rect(1, 12, 14, 4, "E")
            c = c.shade("l", "e")
            c.set(6, 7, "L"); c.set(4, 10, "L")
            c = c.crop(0, 0, 16, 16)
            c2 = c.outlined()
            for x in range(16):
                c2.set(x, 15, "E" if c.opaque(x, 15) else c2.get(x, 15))
            return c2
        if which == 1:  # flowers
            st = Canvas(16, 16)
            for (x, h, k) in ((4, 6, "R"), (9, 8, "y"), (12, 5, "W")):
                st.vline(x, 16 - h, 15, "E")
                st.set(x + 1, 13, "l")
            c.blit(st, 0, 0)
            for (x, h, k) in ((4, 6, "R"), (9, 8, "y"), (12, 5, "W")):
                f = Canvas(16, 16)
                y = 16 - h - 1
                f.set(x, y - 1, k); f.set(x - 1, y, k); f.set(x + 1, y, k); f.set(x, y + 1, k)
                f.set(x, y, "Y" if k != "y" else "O")
                c.blit(f.outlined(), 0, 0)
            return c
        # mushroom pair
        m = Canvas(16, 16)
        m.rect(5, 11, 3, 5, "S")
        m.ellipse(6.5, 10.5, 4, 2.6, "T")
        for y in range(11, 14):
            for x in range(16):
                if y > 10 and m.get(x, y)[:3] == (0x24, 0xa8, 0xa4):
                    m.set(x, y, ".") if y > 11 else None
        m.set(5, 9, "W"); m.set(8, 10, "W")
        m.rect(11, 13, 2, 3, "S")
        m.ellipse(12, 12.5, 2.5, 1.6, "O")
        m.set(11, 12, "Y")
        return m.outlined()
    if theme == "cave":
        if which == 0:  # stalagmite
            c.poly([(3, 16), (7, 3), (9, 7), (10, 5), (13, 16)], "g")
            c = c.shade("G", "k")
            return c.outlined()
        if which == 1:  # crystals: blunt, flat-topped prisms, so they never read as the spikes
            c.rect(4, 7, 4, 9, "c")
            c.rect(9, 10, 3, 6, "T")
            c.rect(1, 12, 3, 4, "T")
            c.hline(4, 7, 7, "W"); c.hline(9, 11, 10, "c"); c.hline(1, 3, 12, "c")
            c.vline(5, 8, 14, "W")
            return c.outlined("t")
        c.rect(6, 11, 2, 5, "G")  # glow mushroom
        c.ellipse(7, 10.5, 3.6, 2.4, "c")
        c.set(5, 9, "W")
        c.rect(11, 13, 1, 3, "G")
        c.ellipse(11.5, 12.5, 2, 1.4, "T")
        return c.outlined("t")
    if theme == "water":
        if which == 0:  # seaweed
            for base_x, ph, hgt, k in ((5, 0.0, 14, "E"), (10, 2.0, 10, "l")):
                for y in range(16 - hgt, 16):
                    x = int(round(base_x + 1.0 * math.sin(y * 0.45 + ph)))
                    c.set(x, y, k)
                    c.set(x + 1, y, k)
                    if y % 4 == 1 and y < 14:
                        c.set(x + (2 if (y // 4) % 2 else -1), y, k)
            c = c.shade("L", None)
            return c.outlined("e")
        if which == 1:  # coral
            c.rect(7, 8, 2, 8, "p")
            c.rect(3, 6, 2, 7, "p"); c.rect(3, 12, 5, 2, "p")
            c.rect(11, 4, 2, 7, "p"); c.rect(9, 10, 4, 2, "p")
            c.set(3, 6, "W"); c.set(11, 4, "W"); c.set(7, 8, "W")
            c = c.shade(None, "R")
            return c.outlined("r")
        # starfish on a shell
        pts = []
        for k in range(10):
            r = 5 if k % 2 == 0 else 2.2
            a = -math.pi / 2 + k * math.pi / 5
            pts.append((8 + r * math.cos(a), 11 + r * math.sin(a)))
        c.poly(pts, "O")
        c = c.shade("Y", "o")
        c.set(7, 10, "o"); c.set(9, 11, "o")
        return c.outlined()
    if theme == "castle":
        if which == 0:  # wall torch
            c.rect(7, 8, 2, 6, "N")
            c.rect(6, 7, 4, 2, "k")
            fl = Canvas(16, 16)
            fl.poly([(5, 7), (8, 0.5), (11, 7)], "O")
            fl.poly([(6.5, 7), (8, 3), (9.5, 7)], "Y")
            c.blit(fl, 0, 0)
            return c.outlined()
        if which == 1:  # banner
            c.rect(3, 1, 10, 1, "N")
            c.rect(4, 2, 8, 11, "R")
            c.poly([(4, 13), (12, 13), (12, 15), (8, 13.5), (4, 15)], "R")
            c.vline(5, 2, 13, "p")
            c.rect(7, 5, 2, 4, "y")
            c.rect(6, 6, 4, 2, "y")
            return c.outlined()
        # barred window
        c.rrect(3, 2, 10, 12, 4, "K")
        c.rrect(4, 3, 8, 11, 3, "d")
        c.rect(4, 11, 8, 3, "d")
        for x in (6, 9):
            c.vline(x, 3, 13, "g")
        c.hline(4, 11, 8, "g")
        c.set(5, 5, "D")
        c.hline(3, 12, 14, "G")
        return c
    if theme == "desert":
        if which == 0:  # cactus
            c.rect(6, 3, 4, 13, "E")
            c.rect(2, 7, 2, 5, "E"); c.rect(2, 11, 4, 2, "E")
            c.rect(12, 5, 2, 5, "E"); c.rect(10, 9, 4, 2, "E")
            c.set(6, 3, "."); c.set(9, 3, ".")
            c = c.shade("l", "e")
            for (x, y) in ((7, 6), (8, 10), (7, 13), (3, 8), (12, 6)):
                c.set(x, y, "L")
            c = c.outlined()
            # a bloom on top: a plant in flower, scenery, not a thorn to avoid
            c.rect(7, 1, 2, 2, "p"); c.set(7, 1, "W")
            return c
        if which == 1:  # a round sage bush in flower: soft and leafy, nothing like a point
            for (x, y, r) in ((5, 12.5, 3.2), (11, 12.5, 3.2), (8, 10.5, 4)):
                c.ellipse(x, y, r, r, "l")
            c.rect(2, 13, 12, 3, "l")
            c = c.shade("L", "E")
            for (x, y) in ((6, 9), (10, 11), (4, 12)):
                c.set(x, y, "p"); c.set(x + 1, y, "W")
            return c.outlined("e")
        # rock pile
        c.ellipse(6, 12.5, 4.5, 3.5, "b")
        c.ellipse(11.5, 13.5, 3, 2.5, "s")
        c = c.shade("S", "N")
        return c.outlined("n")
    return c


def water_surface():
    c = Canvas(16, 16)
    for x in range(16):
        crest = 3 + int(round(1.2 * math.sin(x * 2 * math.pi / 16)))
        for y in range(16):
            if y < crest:
                continue
            if y == crest:
                c.set(x, y, "A", 220)
            elif y == crest + 1:
                c.set(x, y, "a", 170)
            else:
                c.set(x, y, "D", 110)
    for x in (3, 10):
        c.set(x, 7, "A", 150)
        c.set(x + 1, 7, "A", 150)
    return c


def water_body():
    c = Canvas(16, 16, ("D", 110) and None)
    for y in range(16):
        for x in range(16):
            c.set(x, y, "D", 110)
    for (x, y) in ((2, 4), (3, 4), (10, 11), (11, 11)):
        c.set(x, y, "a", 130)
    return c


def pipe(part):
    c = Canvas(16, 16)
    # a 32-px wide pipe; part 0/1 = lip left/right, 2/3 = body left/right
    lip = part < 2
    right = part % 2 == 1
    for y in range(16):
        for x in range(16):
            gx = x + (16 if right else 0)
            if lip:
                x0, x1 = 0, 31
                if y in (0, 11) or gx in (x0, x1):
                    k = "K"
                elif y > 11:
                    x0, x1 = 2, 29
                    if gx < x0 or gx > x1:
                        continue
                    k = "K" if gx in (x0, x1) else ("t" if y == 12 else _pipe_shade(gx, x0, x1))
                else:
                    k = _pipe_shade(gx, x0, x1)
                    if y == 1:
                        k = "c" if k != "t" else "T"
                    if y == 10:
                        k = "t"
            else:
                x0, x1 = 2, 29
                if gx < x0 or gx > x1:
                    continue
                k = "K" if gx in (x0, x1) else _pipe_shade(gx, x0, x1)
            c.set(x, y, k)
    return c


def _pipe_shade(gx, x0, x1):
    t = (gx - x0) / float(x1 - x0)
    if t < 0.12:
        return "T"
    if t < 0.28:
        return "c"
    if t < 0.36:
        return "W" if False else "c"
    if t < 0.7:
        return "T"
    return "t"


def spikes():
    c = Canvas(16, 16)
    for i in range(4):
        x0 = i * 4
        c.poly([(x0, 16), (x0 + 2, 6), (x0 + 4, 16)], "G")
        c.line(x0 + 1, 15, x0 + 2, 7, "W")
    c.rect(0, 14, 16, 2, "g")
    c = c.outlined()
    c.hline(0, 15, 15, "K")
    return c


def lava(top):
    c = Canvas(16, 16)
    for y in range(16):
        for x in range(16):
            v = math.sin((x + y * 0.5) * math.pi / 8) + math.cos(y * math.pi / 4 + x * math.pi / 8)
            k = "R" if v < 0.4 else ("O" if v < 1.3 else "y")
            c.set(x, y, k)
    if top:
        for x in range(16):
            crest = 3 + int(round(1.0 * math.sin(x * 2 * math.pi / 16 + 1)))
            for y in range(crest):
                c.set(x, y, ".")
            c.set(x, crest, "Y")
            c.set(x, crest + 1, "y")
        c.set(5, 0, "O"); c.set(12, 1, "y")
    return c


PIT_ROW = 6  # pit mouths (columns 0-4), depths (5-9) and floors (10-14), by theme


def build_tileset():
    sheet = Canvas(256, 112)
    for r, th in enumerate(THEMES):
        tiles = [
            ground_tile(th, top=True),
            ground_tile(th),
            ground_tile(th, top=True, left=True),
            ground_tile(th, top=True, right=True),
            ground_tile(th, left=True),
            ground_tile(th, right=True),
            ground_tile(th, bottom=True, left=True),
            ground_tile(th, bottom=True, right=True),
            ground_tile(th, bottom=True),
            solid_block(th),
            platform(th),
            decor(th, 0),
            decor(th, 1),
            decor(th, 2),
            water_surface(),
            water_body(),
        ]
        for i, t in enumerate(tiles):
            sheet.blit(t, i * 16, r * 16)
    specials = [pipe(0), pipe(1), pipe(2), pipe(3), things.question(0), things.brick(),
                things.empty_block(), spikes(), lava(True), lava(False)]
    for i, t in enumerate(specials):
        sheet.blit(t, i * 16, 5 * 16)
    from . import hazards
    for i, t in enumerate(hazards.pit_tiles()):
        sheet.blit(t, i * 16, PIT_ROW * 16)
    return sheet


def tileset_json():
    tiles = []
    decor = [r * 16 + col for r in range(5) for col in range(11, 16)] + [PIT_ROW * 16 + col for col in range(15)]
    for tid in decor:
        tiles.append({"id": tid, "properties": [{"name": "decor", "type": "bool", "value": True}]})
    data = {
        "type": "tileset", "version": "1.8", "tiledversion": "1.8.2", "name": "tiles",
        "image": "tiles.png", "imagewidth": 256, "imageheight": 112,
        "tilewidth": 16, "tileheight": 16, "tilecount": 112, "columns": 16,
        "margin": 0, "spacing": 0, "tiles": tiles,
    }
    return json.dumps(data, indent=1, sort_keys=False) + "\n"
