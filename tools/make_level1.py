#!/usr/bin/env python3
"""Writes the first draft of level scene 1: assets/maps/level1.tmj and assets/scenes/level1.json.

The map and the scene file are the source of truth once written: open the map in Tiled and edit
the scene file by hand. Running this again overwrites both, so only do it while the layouts
below are still the place where the levels are designed (see docs/levels.md).

    python3 tools/make_level1.py

Five levels share one map, stacked 18 rows apart: level n owns map rows 18n .. 18n+17, which the
scene places at world y 9-18n down to -9-18n (map origin (0, 9)), and its camera sits at
y = -18n. In the layouts, rows are band-local (0..17) and the standard ground surface is row 12,
whose top edge is world y -18n-3.
"""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
W = 200          # map width in tiles, shared by all levels
BAND = 18        # rows per level
LEVELS = 5
GROUND = 12      # the usual surface row
CAM_MIN_X, CAM_MAX_X = 12, 186
FLIP_V = 0x40000000

LAND, CAVE, WATER, CASTLE, DESERT = range(5)
THEME_NAMES = ["land", "cave", "water", "castle", "desert"]


def gid(index):
    return index + 1


class Band:
    def __init__(self, n, theme):
        self.n = n
        self.theme = theme
        self.solid = [[None] * W for _ in range(BAND)]  # None, "g" (autotiled), "b" (block), or a gid
        self.decor = [[0] * W for _ in range(BAND)]
        self.front = [[0] * W for _ in range(BAND)]      # water, drawn over the tiles and under coins and hero
        self.coins = []        # (x, y) in band-local tile units (cell centres)
        self.placeholders = []
        self.deadly = []       # (x0, x1, r0, r1) cells
        self.water = []        # (x0, x1, r0, r1) cells
        self.start = (3, GROUND)
        self.flag_x = 186

    # ---- terrain
    def ground(self, x0, x1, top, bottom=BAND - 1):
        for x in range(x0, x1 + 1):
            for r in range(top, bottom + 1):
                self.solid[r][x] = "g"

    def rect(self, x0, x1, r0, r1, kind="g"):
        for x in range(x0, x1 + 1):
            for r in range(r0, r1 + 1):
                self.solid[r][x] = kind

    def clear(self, x0, x1, r0=0, r1=BAND - 1):
        for x in range(x0, x1 + 1):
            for r in range(r0, r1 + 1):
                self.solid[r][x] = None

    def gap(self, x0, x1, top=6):
        """A pit through the ground, with a deadly zone in its bottom rows (out of view)."""
        self.clear(x0, x1, top, BAND - 1)
        self.deadly.append((x0, x1, 15, BAND - 1))

    def pipe(self, x, top, bottom=GROUND - 1):
        self.solid[top][x], self.solid[top][x + 1] = gid(80), gid(81)
        for r in range(top + 1, bottom + 1):
            self.solid[r][x], self.solid[r][x + 1] = gid(82), gid(83)

    def lift_ceiling(self, room=6):
        """Clears the ceiling (rows 0-5) wherever a jump from the surface below would bump it: a
        jump lifts the head 5 rows, so every surface gets `room` free rows above it, also for a
        few columns on either side where the jump's arc passes."""
        tops = []
        for x in range(W):
            tops.append(next((r for r in range(6, GROUND + 1) if self.solid[r][x] is not None), GROUND))
        for x in range(W):
            if self.solid[5][x] is not None:
                continue                           # a wall or a hanging rock: joined to the roof
            for c in range(max(0, x - 3), min(W, x + 7)):
                for r in range(max(0, tops[x] - room), 6):
                    self.solid[r][c] = None

    # ---- look
    def deco(self, x, r, which, hanging=False):
        g = gid(self.theme * 16 + 11 + which)
        self.decor[r][x] = g | (FLIP_V if hanging else 0)

    def on_ground(self, x, which):
        """A decoration standing on the ground surface of column x."""
        r = self.surface(x)
        if r is not None and r > 0:
            self.deco(x, r - 1, which)

    def surface(self, x, below=5):
        for r in range(below, BAND):
            if self.solid[r][x] is not None:
                return r
        return None

    def coin_row(self, x0, x1, r, placeholder=False):
        for x in range(x0, x1 + 1):
            (self.placeholders if placeholder else self.coins).append((x + 0.5, r + 0.5))

    def coin_arc(self, x0, x1, r, rise=2, placeholder=False):
        n = x1 - x0
        for i, x in enumerate(range(x0, x1 + 1)):
            t = (i / n) * 2 - 1 if n else 0
            y = r + 0.5 - rise * (1 - t * t)
            (self.placeholders if placeholder else self.coins).append((x + 0.5, round(y * 2) / 2))

    # ---- tiles
    def is_solid(self, r, c):
        if c < 0 or c >= W or r >= BAND:
            return True
        if r < 0:
            return self.solid[0][c] is not None
        return self.solid[r][c] is not None

    def tile(self, r, c):
        k = self.solid[r][c]
        if k is None:
            return 0
        if isinstance(k, int):
            return k
        base = self.theme * 16
        if k == "b":
            return gid(base + 9)
        top = not self.is_solid(r - 1, c)
        bottom = not self.is_solid(r + 1, c)
        left = not self.is_solid(r, c - 1)
        right = not self.is_solid(r, c + 1)
        if top:
            col = 0 if left == right else (2 if left else 3)
        elif bottom:
            col = 8 if left == right else (6 if left else 7)
        elif left and not right:
            col = 4
        elif right and not left:
            col = 5
        else:
            col = 1
        return gid(base + col)


# ------------------------------------------------------------------ the five levels

def level_land():
    b = Band(0, LAND)
    b.ground(0, W - 1, GROUND)
    b.rect(0, 1, 0, GROUND - 1)                    # the cliff at the far left
    for x, w in ((6, 0), (9, 1), (15, 2), (19, 0)):
        b.on_ground(x, w)
    b.coin_row(10, 13, 9)
    # a gentle two-step hill
    b.rect(23, 25, 11, 11)
    b.rect(26, 29, 10, 11)
    b.rect(30, 31, 11, 11)
    b.coin_row(26, 29, 8)
    b.gap(35, 37)
    b.coin_arc(34, 38, 9)
    # floating island over flat ground, coins on top
    b.rect(43, 47, 9, 9)
    b.coin_row(44, 46, 8, placeholder=True)
    b.on_ground(41, 0)
    b.pipe(49, 10)
    b.gap(56, 60)
    b.rect(57, 59, 10, 10)                          # stepping stone in the wide pit
    b.coin_row(57, 59, 8, placeholder=True)
    b.pipe(64, 9)
    b.on_ground(68, 1)
    b.pipe(72, 9)
    b.coin_arc(66, 71, 8, rise=1)
    b.gap(77, 79)
    # the staircase hill and the drop after it
    for i in range(4):
        b.rect(84 + i, 84 + i, 11 - i, 11)
    b.rect(88, 91, 8, 11)
    b.coin_row(88, 91, 6, placeholder=True)
    b.gap(92, 95)
    b.coin_arc(92, 96, 7, rise=1)
    b.on_ground(99, 2)
    b.on_ground(100, 1)
    # islands climbing into the sky
    b.rect(103, 106, 9, 9)
    b.rect(109, 112, 6, 6)
    b.coin_row(109, 112, 5, placeholder=True)
    b.rect(115, 118, 9, 9)
    b.gap(122, 124)
    b.rect(129, 137, 10, 11)                       # a raised meadow
    for x, w in ((130, 0), (132, 1), (135, 2)):
        b.deco(x, 9, w)
    b.coin_row(130, 136, 8, placeholder=True)
    b.gap(142, 146)
    b.rect(144, 144, 10, 10)
    b.coin_arc(141, 148, 9, rise=2)
    b.rect(153, 154, 10, 11)
    b.on_ground(157, 0)
    for x, top in ((161, 11), (162, 10), (163, 9), (164, 9), (165, 10), (166, 11)):
        b.rect(x, x, top, 11)
    b.coin_row(162, 165, 7, placeholder=True)
    b.gap(171, 173)
    for x, w in ((177, 0), (180, 1), (191, 2), (193, 0)):
        b.on_ground(x, w)
    b.rect(196, 199, 0, GROUND - 1)               # the end wall
    return b


def level_cave():
    b = Band(1, CAVE)
    b.ground(0, W - 1, GROUND)
    b.rect(0, W - 1, 0, 3)                         # the ceiling
    b.rect(0, 1, 0, GROUND - 1)
    # the ceiling sags and lifts along the way
    for x0, x1, r in ((14, 19, 4), (10, 12, 5), (40, 44, 5), (60, 63, 4), (90, 97, 5), (122, 126, 4), (150, 152, 5),
                      (176, 182, 5)):
        b.rect(x0, x1, 4, r)
    for x, w in ((5, 1), (9, 2), (21, 0), (26, 1), (50, 2), (58, 1), (84, 0), (102, 2), (133, 1), (158, 2),
                 (181, 1), (192, 0)):
        b.on_ground(x, w)
    b.coin_row(9, 12, 10)
    b.gap(16, 18)
    b.coin_row(16, 18, 10)
    # stone pillars to hop over
    b.rect(25, 26, 10, 11)
    b.rect(32, 33, 9, 11)
    b.coin_row(27, 31, 9, placeholder=True)
    b.gap(38, 42)
    b.rect(39, 41, 9, 9, "b")
    b.coin_row(39, 41, 8, placeholder=True)
    b.rect(49, 53, 10, 11)
    b.gap(57, 60)
    b.coin_arc(56, 61, 10, rise=2)
    # a low tunnel under a sagging roof, then a ledge climb
    b.rect(64, 69, 4, 8)
    b.coin_row(64, 69, 11, placeholder=True)
    b.rect(74, 76, 10, 11)
    b.rect(77, 80, 9, 11)
    b.coin_row(77, 80, 8, placeholder=True)
    b.gap(81, 85)
    b.rect(87, 88, 10, 11)
    b.gap(93, 95)
    b.coin_arc(92, 96, 10, rise=1)
    b.rect(101, 104, 9, 9, "b")
    b.rect(107, 110, 8, 8, "b")
    b.coin_row(107, 110, 7, placeholder=True)
    b.gap(113, 117)
    b.rect(119, 121, 10, 11)
    b.gap(127, 129)
    b.rect(134, 137, 10, 11)
    b.rect(138, 143, 9, 11)
    b.coin_row(138, 143, 8, placeholder=True)
    b.gap(144, 148)
    b.rect(146, 146, 10, 10, "b")
    b.coin_row(149, 152, 11, placeholder=True)
    b.rect(155, 156, 10, 11)
    b.gap(162, 165)
    b.coin_arc(161, 166, 10, rise=2)
    b.rect(168, 169, 10, 11)
    b.gap(174, 176)
    b.rect(196, 199, 0, GROUND - 1)
    b.lift_ceiling()
    for x in (8, 12, 23, 36, 47, 55, 67, 82, 100, 115, 131, 147, 160, 178, 190):
        r = next(r for r in range(BAND) if b.solid[r][x] is None)
        b.deco(x, r, 0, hanging=True)              # stalactites
    return b


def level_water():
    b = Band(2, WATER)
    SURF = 6                                       # the water's top row
    b.ground(0, 9, GROUND)                         # the diving rock at the start
    b.rect(0, 1, 0, GROUND - 1)
    floor = {}
    profile = [(10, 14, 14), (15, 30, 15), (31, 38, 14), (39, 52, 15), (53, 60, 13), (61, 80, 15), (81, 90, 14),
               (91, 110, 15), (111, 118, 13), (119, 140, 15), (141, 150, 14), (151, 168, 15), (169, 174, 13),
               (175, 177, 11), (178, 180, 9)]
    for x0, x1, r in profile:
        b.ground(x0, x1, r)
        for x in range(x0, x1 + 1):
            floor[x] = r
    b.ground(181, W - 1, SURF)                     # the beach at the end, level with the water
    # reefs rising from the sea floor and rocks to swim around
    for x0, x1, top in ((24, 26, 10), (45, 47, 9), (70, 71, 8), (98, 100, 10), (126, 128, 9), (158, 160, 9)):
        b.rect(x0, x1, top, floor[x0] - 1)
    for x0, x1, r0, r1 in ((34, 37, 8, 9), (58, 62, 7, 8), (84, 88, 8, 8), (112, 116, 7, 8), (144, 148, 8, 9)):
        b.rect(x0, x1, r0, r1)
    # two trenches with a deadly bottom
    for x0, x1 in ((76, 79), (133, 137)):
        b.clear(x0, x1, 15, BAND - 1)
        b.deadly.append((x0, x1, 16, BAND - 1))
    # the sea: the zone (trigger) and its look (tiles drawn over the hero)
    b.water.append((2, 180, SURF, BAND - 1))
    for x in range(2, 181):
        for r in range(SURF, BAND):
            if b.solid[r][x] is None:
                b.front[r][x] = gid(WATER * 16 + (14 if r == SURF else 15))
    for x, w in ((12, 0), (18, 1), (22, 2), (29, 0), (33, 1), (42, 0), (50, 2), (56, 0), (66, 1), (74, 0),
                 (83, 2), (93, 0), (104, 1), (108, 0), (121, 2), (131, 0), (140, 1), (153, 0), (164, 2), (172, 0)):
        b.on_ground(x, w)
    b.on_ground(185, 1)
    b.on_ground(190, 2)
    b.coin_row(14, 18, 11)
    b.coin_row(24, 26, 8)
    b.coin_arc(40, 50, 10, rise=2, placeholder=True)
    b.coin_row(58, 62, 10, placeholder=True)
    b.coin_row(70, 71, 6, placeholder=True)
    b.coin_row(84, 88, 10, placeholder=True)
    b.coin_arc(92, 106, 11, rise=3, placeholder=True)
    b.coin_row(112, 116, 10, placeholder=True)
    b.coin_row(126, 128, 7, placeholder=True)
    b.coin_arc(141, 151, 11, rise=3, placeholder=True)
    b.coin_row(158, 160, 7, placeholder=True)
    b.coin_row(166, 172, 9, placeholder=True)
    b.rect(196, 199, 0, SURF - 1)
    b.flag_x = 188
    return b


def level_castle():
    b = Band(3, CASTLE)
    b.ground(0, W - 1, GROUND)
    b.rect(0, W - 1, 0, 3)                         # the vault
    b.rect(0, 1, 0, GROUND - 1)
    for x in (4, 24, 44, 64, 84, 104, 124, 144, 164, 184):
        b.deco(x, 7, 0)                            # torches
    for x in (14, 54, 94, 134, 174):
        b.deco(x, 6, 1)                            # banners
    for x in (34, 74, 114, 154):
        b.deco(x, 6, 2)                            # windows

    def lava(x0, x1):
        b.gap(x0, x1, GROUND)
        for x in range(x0, x1 + 1):
            b.decor[14][x] = gid(5 * 16 + 8)
            for r in range(15, BAND):
                b.decor[r][x] = gid(5 * 16 + 9)
        b.deadly[-1] = (x0, x1, 14, BAND - 1)

    b.coin_row(8, 11, 10)
    lava(15, 17)
    b.coin_arc(14, 18, 10, rise=2)
    b.rect(22, 23, 10, 11)
    b.rect(28, 29, 9, 11)
    b.coin_row(24, 27, 8, placeholder=True)
    lava(33, 37)
    b.rect(35, 35, 10, 10, "b")
    b.coin_row(35, 35, 9, placeholder=True)
    b.rect(43, 48, 10, 11)
    b.rect(45, 46, 8, 9)
    b.coin_row(45, 46, 7, placeholder=True)
    lava(52, 55)
    b.rect(60, 62, 9, 9, "b")
    b.rect(66, 68, 7, 7, "b")
    b.coin_row(66, 68, 6, placeholder=True)
    lava(72, 74)
    b.rect(76, 79, 9, 11)
    lava(80, 84)
    b.rect(85, 88, 9, 11)
    b.coin_arc(79, 86, 8, rise=2, placeholder=True)
    b.rect(92, 100, 4, 8)                           # a low passage
    b.coin_row(92, 100, 11, placeholder=True)
    lava(104, 107)
    b.rect(111, 114, 10, 11)
    b.rect(115, 120, 8, 11)
    b.coin_row(115, 120, 7, placeholder=True)
    lava(121, 125)
    b.rect(123, 123, 9, 9, "b")
    b.rect(128, 129, 10, 11)
    lava(133, 135)
    b.coin_arc(132, 136, 10, rise=2)
    b.rect(140, 142, 9, 9, "b")
    b.rect(146, 148, 9, 9, "b")
    b.coin_row(140, 148, 8, placeholder=True)
    lava(150, 153)
    for x, top in ((157, 11), (158, 10), (159, 9), (160, 8), (161, 8)):
        b.rect(x, x, top, 11)
    lava(162, 166)
    b.rect(167, 168, 8, 11)
    b.coin_arc(161, 168, 7, rise=1, placeholder=True)
    b.rect(196, 199, 0, GROUND - 1)
    b.lift_ceiling()
    for x in range(6, 196, 10):                    # vault ribs, kept clear of anything to jump from
        if all(b.solid[r][c] is None for r in range(5, GROUND) for c in range(x - 4, x + 6)):
            b.rect(x, x + 1, 4, 4)
    return b


def level_desert():
    b = Band(4, DESERT)
    b.ground(0, W - 1, GROUND)
    b.rect(0, 1, 0, GROUND - 1)
    for x, w in ((7, 0), (11, 1), (19, 2), (27, 0), (38, 1), (49, 2), (63, 0), (80, 1), (97, 0), (106, 2),
                 (127, 0), (139, 1), (152, 2), (176, 0), (183, 1), (192, 2)):
        b.on_ground(x, w)
    b.coin_row(9, 13, 9)
    b.gap(16, 18)
    b.coin_arc(15, 19, 10, rise=2)

    def pyramid(x0, steps, flat=2):
        for i in range(steps):
            b.rect(x0 + i, x0 + 2 * steps + flat - 1 - i, 11 - i, 11 - i, "g")

    pyramid(23, 3)
    b.coin_row(26, 27, 7, placeholder=True)
    b.gap(35, 38)
    b.rect(36, 37, 9, 9, "b")
    b.rect(42, 43, 10, 11)
    b.rect(47, 48, 9, 11)
    b.coin_row(44, 46, 8, placeholder=True)
    b.gap(53, 56)
    b.coin_arc(52, 57, 10, rise=2)
    pyramid(59, 4, 2)
    b.coin_row(63, 64, 6, placeholder=True)
    b.gap(72, 75)
    b.rect(76, 78, 9, 9, "b")
    b.rect(82, 84, 7, 7, "b")
    b.coin_row(82, 84, 6, placeholder=True)
    b.rect(88, 90, 9, 9, "b")
    b.gap(93, 97)
    b.rect(95, 95, 10, 10, "b")
    b.rect(101, 102, 10, 11)
    pyramid(108, 3, 4)
    b.coin_row(111, 114, 7, placeholder=True)
    b.gap(121, 123)
    b.coin_arc(120, 124, 10, rise=2)
    b.rect(126, 129, 9, 11)
    b.gap(130, 134)
    b.rect(135, 138, 9, 11)
    b.coin_row(130, 134, 8, placeholder=True)
    pyramid(142, 4, 1)
    b.gap(154, 157)
    b.coin_arc(153, 158, 10, rise=2, placeholder=True)
    b.rect(160, 162, 9, 9, "b")
    b.gap(165, 169)
    b.rect(167, 167, 10, 10, "b")
    b.coin_row(172, 176, 10, placeholder=True)
    b.rect(196, 199, 0, GROUND - 1)
    return b


BANDS = [level_land(), level_cave(), level_water(), level_castle(), level_desert()]


# ------------------------------------------------------------------ the Tiled map

def tile_layer(lid, name, data, props, visible=True):
    return {"id": lid, "name": name, "type": "tilelayer", "x": 0, "y": 0, "width": W, "height": BAND * LEVELS,
            "opacity": 1, "visible": visible, "properties": props, "data": data}


def prop(name, ptype, value):
    return {"name": name, "type": ptype, "value": value}


class Objects:
    def __init__(self):
        self.next_id = 1

    def make(self, cls, name, x, y, w=0, h=0, props=()):
        o = {"id": self.next_id, "name": name, "type": cls, "x": round(x, 3), "y": round(y, 3),
             "width": w, "height": h, "rotation": 0, "visible": True}
        if w == 0 and h == 0:
            o["point"] = True
        if props:
            o["properties"] = list(props)
        self.next_id += 1
        return o


def build_map():
    ground, decor, front = [], [], []
    for b in BANDS:
        for r in range(BAND):
            ground += [b.tile(r, c) for c in range(W)]
            decor += b.decor[r]
            front += b.front[r]
    objs = Objects()
    zones, starts, coins, content = [], [], [], []
    T = 16
    for b in BANDS:
        top = b.n * BAND
        names = []
        flag = "Flag%d" % b.n
        fr = b.surface(b.flag_x) - 1
        content.append(objs.make("flag", flag, (b.flag_x + 0.5) * T, (top + fr + 0.5) * T))
        names.append(flag)
        for i, (x, y) in enumerate(b.placeholders):
            name = "L%d Coin %d" % (b.n, i + 1)
            content.append(objs.make("coin_placeholder", name, x * T, (top + y) * T))
            names.append(name)
        for x, y in b.coins:
            coins.append(objs.make("coin", "", x * T, (top + y) * T))
        sx, sr = b.start
        starts.append(objs.make("start_point", "Start%d" % b.n, (sx + 0.5) * T, (top + sr - 0.5) * T))
        zones.append(objs.make("level_zone", "Level%d" % b.n, 0, top * T, W * T, BAND * T, [
            prop("Level.level", "int", b.n),
            prop("Level.levelInGame", "int", b.n + 1),
            prop("Level.background", "string", THEME_NAMES[b.theme]),
            prop("Level.flag", "string", flag + "/Flag"),
            prop("Level.Objects", "string", json.dumps(names)),
        ]))
        for x0, x1, r0, r1 in b.water:
            zones.append(objs.make("water_zone", "Water%d" % b.n, x0 * T, (top + r0) * T,
                                   (x1 - x0 + 1) * T, (r1 - r0 + 1) * T))
        for i, (x0, x1, r0, r1) in enumerate(b.deadly):
            # One tile wider on each side, so a hero skimming a pit's wall still meets it.
            zones.append(objs.make("deadly_zone", "Pit%d.%d" % (b.n, i + 1), (x0 - 0.5) * T, (top + r0) * T,
                                   (x1 - x0 + 2) * T, (r1 - r0 + 1) * T))
    def group(lid, name, objects, props=()):
        return {"id": lid, "name": name, "type": "objectgroup", "draworder": "topdown", "x": 0, "y": 0,
                "opacity": 1, "visible": True, "properties": list(props), "objects": objects}
    layers = [
        tile_layer(1, "Decor", decor, [prop("collide", "bool", False), prop("sortingOrder", "int", -1)]),
        tile_layer(2, "Ground", ground, [prop("sortingOrder", "int", 0)]),
        tile_layer(3, "Water", front, [prop("collide", "bool", False), prop("sortingOrder", "int", 3)]),
        group(4, "Zones", zones),
        group(5, "Start points", starts),
        group(6, "Coins", coins),
        group(7, "Level content", content, [prop("active", "bool", False)]),
    ]
    m = {"compressionlevel": -1, "height": BAND * LEVELS, "width": W, "infinite": False,
         "orientation": "orthogonal", "renderorder": "right-down", "tiledversion": "1.8.2", "version": "1.8",
         "type": "map", "tilewidth": 16, "tileheight": 16, "nextlayerid": 8, "nextobjectid": objs.next_id,
         "backgroundcolor": "#8ac8f0",
         "tilesets": [{"firstgid": 1, "source": "../tilesets/tiles.tsj"}], "layers": layers}
    return m


def dump_map(m):
    """Tiled-like JSON, with each tile row on one line so that diffs stay readable."""
    out = json.dumps(m, indent=1)
    lines, res = out.split("\n"), []
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.strip() == '"data": [':
            indent = line[: len(line) - len(line.lstrip())]
            vals = []
            i += 1
            while lines[i].strip() not in ("]", "],"):
                vals.append(lines[i].strip().rstrip(","))
                i += 1
            end = lines[i].strip()
            res.append(indent + '"data": [')
            for k in range(0, len(vals), W):
                row = ",".join(vals[k:k + W])
                res.append(indent + " " + row + ("," if k + W < len(vals) else ""))
            res.append(indent + end)
        else:
            res.append(line)
        i += 1
    return "\n".join(res) + "\n"


# ------------------------------------------------------------------ the scene file

COPIES = ["L2", "L1", "R1", "R2"]


def with_copies(name):
    return [name] + [name + "/" + c for c in COPIES]


def ui(name, anchor, pivot, pos, size, comps=(), children=(), active=True, anchor_max=None):
    rect = {"type": "UIRect", "anchor": anchor, "pivot": pivot, "position": pos, "size": size}
    if anchor_max:
        rect["anchorMax"] = anchor_max
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = [rect] + list(comps)
    if children:
        o["children"] = list(children)
    return o


def image(sprite=None, color=None, raycast=None):
    c = {"type": "Image", "sprite": sprite}
    if color:
        c["color"] = color
    if raycast is not None:
        c["raycastTarget"] = raycast
    return c


def text(s, size, align="center", color="#f6f4ee"):
    return {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": color}


def button(press, release=None):
    c = {"type": "Button", "onPress": press}
    if release:
        c["onRelease"] = release
    return c


def full(name, comps=(), children=(), active=True):
    return ui(name, [0, 0], [0.5, 0.5], [0, 0], [0, 0], comps, children, active, anchor_max=[1, 1])


def build_scene():
    objs = []
    cams = [-BAND * n for n in range(LEVELS)]
    parallax_roots = []
    objs.append({
        "name": "Main Camera", "position": [CAM_MIN_X, 0, -10],
        "components": [
            {"type": "Camera", "orthographicSize": 5.625, "backgroundColor": "#8ac8f0"},
            {"type": "CameraFollow", "minX": CAM_MIN_X, "maxX": CAM_MAX_X, "minY": -3.375, "maxY": 3.375,
             "offset": [0, 0, -10], "newCoord": [CAM_MIN_X, 0, -10], "parallax": "@PARALLAX@"},
            {"type": "CameraShake", "power": 0.1, "duration": 0.25},
            {"type": "CameraConstant", "WidthOfHeigh": 1},
        ]})
    # Shared backdrops: one of each per level band; the theme operations retexture them all.
    for n, cy in enumerate(cams):
        big = 1.6 if BANDS[n].theme == WATER else 1   # the sea band's camera moves up and down
        sky = {"name": "Sky%d" % n, "template": "parallax_sky", "position": [0, cy, 0]}
        if big != 1:
            sky["scale"] = [big, big]
        objs.append(sky)
        objs.append({"name": "Second%d" % n, "template": "parallax_second", "position": [0, cy - 0.4, 0]})
        objs.append({"name": "Front%d" % n, "template": "parallax_front", "position": [0, cy - 2.0, 0]})
        parallax_roots += ["Sky%d" % n, "Second%d" % n, "Front%d" % n]
    # Above the sea's surface the sky shows (the sea band's camera rises with the swimmer).
    objs.append({"name": "SeaSky", "template": "parallax_sky", "position": [0, cams[2] + 3 + 5.625, 0],
                 "overrides": dict([("SpriteRenderer.sortingOrder", -29)] +
                                   [(c + "/SpriteRenderer.sortingOrder", -29) for c in COPIES])})
    parallax_roots.append("SeaSky")
    # Theme layers: each group holds its pieces in the bands whose theme draws them.
    objs.append({"name": "MountainsLayer", "active": False, "children": [
        {"name": "Mountains0", "template": "parallax_mountains", "position": [0, cams[0] + 0.6, 0]}]})
    objs.append({"name": "LandLayer", "active": False, "children": [
        {"name": "Hills0", "template": "parallax_hills", "position": [0, cams[0] - 0.9, 0]}]})
    objs.append({"name": "CaveLayer", "active": False, "children": [
        {"name": "Rocks1", "template": "parallax_cave_rocks", "position": [0, cams[1], 0]}]})
    parallax_roots += ["MountainsLayer/Mountains0", "LandLayer/Hills0", "CaveLayer/Rocks1"]
    for n, xs in ((0, ((3, 3.6), (11, 2.4), (19, 4.2), (26, 3.0))), (4, ((6, 3.8), (17, 2.9), (25, 4.4)))):
        for i, (x, dy) in enumerate(xs):
            objs.append({"name": "Cloud%d.%d" % (n, i + 1), "template": "cloud", "position": [x, cams[n] + dy, 0]})

    s0 = BANDS[0].start
    objs.append({"name": "Hero", "template": "hero", "position": [s0[0] + 0.5, 9 - s0[1] + 0.5, 0],
                 "overrides": {"Player": {"panel1": "GameOverPanel", "panel2": "GameOverDim",
                                          "waterCntrlBtn": "SwimButtons", "jumpBtn": "JumpBtn"}}})

    objs.append({"name": "Managers", "components": [
        {"type": "LevelManager",
         "levels": ["Start%d" % n for n in range(LEVELS)],
         "startPanel": "StartPanel", "startPanelG": "StartPanel", "controlButtons": "Controls",
         "jumpBtn": "JumpBtn", "swimBtn": "SwimButtons", "menuBtn": "PauseBtn", "scoreTexts": "ScoreTexts",
         "startTextPanel": "StartText", "endPanel": "EndPanel", "levelNumber": "LevelLabel",
         "music": ["music/land", "music/cave", "music/water"],
         "forground": sum((with_copies("Front%d" % n) for n in range(LEVELS)), []),
         "secondForground": sum((with_copies("Second%d" % n) for n in range(LEVELS)), []),
         "background": sum((with_copies("Sky%d" % n) for n in range(LEVELS)), []),
         "spriteBackgroundWater": "bg/water_back", "spriteForgroundLand": "bg/land_front",
         "spriteBackgroundLand": "bg/land_sky", "spriteForgroundCave": "bg/cave_front",
         "spriteBackgroundCave": "bg/cave_back", "spriteBackgroundCastle": "bg/castle_back",
         "spriteForegroundDesert": "bg/desert_dunes",
         "landSecondLayer": "LandLayer", "mountainsLayer": "MountainsLayer", "caveSecondLayer": "CaveLayer",
         "landColor": "#8ac8f0", "caveColor": "#1b162a", "castleColor": [0.78, 0.74, 0.9, 1],
         "lastLevel": True},
        {"type": "MenuInLevel", "menuP": "PausePanel", "nextLvlBtn": "NextBtn", "scoreL": "ScoreLabel",
         "coinL": "CoinLabel", "menuBtn": "PauseBtn", "bonusBtn": "BonusBtn", "bonusPanel": "BonusPanel",
         "b1": "ui/bonus_closed", "b2": "ui/bonus_open"},
    ]})
    objs.append({"name": "Sounds", "components": [
        {"type": "SoundManager", "coin_AudioS": "Sounds/Coin", "jump_AudioS": "Sounds/Jump",
         "playerPoweredUp_AudioS": "Sounds/PowerUp", "blockDestoyed_AudioS": "Sounds/Brick",
         "musicSource": "Sounds/Music"}],
        "children": [
            {"name": "Coin", "components": [{"type": "AudioSource", "clip": "coin", "volume": 0.7}]},
            {"name": "Jump", "components": [{"type": "AudioSource", "clip": "jump", "volume": 0.6}]},
            {"name": "PowerUp", "components": [{"type": "AudioSource", "clip": "powerup", "volume": 0.8}]},
            {"name": "Brick", "components": [{"type": "AudioSource", "clip": "brick", "volume": 0.8}]},
            {"name": "Music", "components": [{"type": "AudioSource", "clip": "music/land", "volume": 0.5,
                                              "loop": True}]},
        ]})
    objs.append({"name": "Services", "components": [{"type": "a"}, {"type": "r"}]})

    ink = "#1b162a"
    backing = [0.106, 0.086, 0.165, 0.55]
    panel_btn = 96
    canvas_children = [
        # score and coins, top-left, each on a soft dark backing so white digits read on any sky
        ui("ScoreTexts", [0, 1], [0, 1], [16, -16], [300, 144], [
            {"type": "ScoreText", "scoreT": "ScoreValue", "coinT": "CoinCount", "coinSprite": "CoinIcon",
             "coinSprites": ["ui/coin_icon_%d" % i for i in range(6)], "minusTime": 0.5}], [
            ui("ScoreLabel", [0, 1], [0, 1], [0, 0], [272, 68], [image(None, backing, raycast=False)], [
                ui("ScoreValue", [0, 0.5], [0, 0.5], [16, 0], [250, 56], [text("000000", 48, "left")])]),
            ui("CoinLabel", [0, 0], [0, 0], [0, 0], [200, 68], [image(None, backing, raycast=False)], [
                ui("CoinIcon", [0, 0.5], [0, 0.5], [16, 0], [48, 48], [image("ui/coin_icon_0", raycast=False)]),
                ui("CoinCount", [0, 0.5], [0, 0.5], [76, 0], [120, 48], [text("0000", 40, "left")]),
            ]),
        ]),
        # pause, top-right; the bonus button and its panel ride on it, so that pausing and dying
        # hide them with it
        ui("PauseBtn", [1, 1], [1, 1], [-24, -24], [96, 96], [image("ui/btn_pause"), button(["MenuInLevel.menuOn"])], [
            ui("BonusBtn", [0, 0.5], [1, 0.5], [-16, 0], [96, 96],
               [image("ui/bonus_closed"), button(["MenuInLevel.bonusMenu"])]),
            ui("BonusPanel", [1, 0], [1, 1], [0, -16], [192, 192], [image("ui/panel")], active=False),
        ]),
        full("Controls", [], [
            ui("LeftBtn", [0, 0], [0, 0], [40, 40], [128, 128],
               [image("ui/btn_left"), button(["Player.ML"], ["Player.MStop"])]),
            ui("RightBtn", [0, 0], [0, 0], [200, 40], [128, 128],
               [image("ui/btn_right"), button(["Player.MR"], ["Player.MStop"])]),
            ui("JumpBtn", [1, 0], [1, 0], [-40, 40], [128, 128], [image("ui/btn_jump"), button(["Player.MJ"])]),
            full("SwimButtons", [], [
                ui("SwimUpBtn", [1, 0], [1, 0], [-40, 200], [128, 128],
                   [image("ui/btn_up"), button(["Player.WMU"], ["Player.VStop"])]),
                ui("SwimDownBtn", [1, 0], [1, 0], [-40, 40], [128, 128],
                   [image("ui/btn_down"), button(["Player.WMD"], ["Player.VStop"])]),
            ], active=False),
        ], active=False),
        ui("EndPanel", [0.5, 0.5], [0.5, 0.5], [0, 0], [384, 384], [image("ui/panel")], [
            ui("EndTitle", [0.5, 1], [0.5, 1], [0, -56], [360, 48], [text("LEVEL CLEAR!", 40, color=ink)]),
            ui("EndNote", [0.5, 1], [0.5, 1], [0, -120], [360, 32], [text("coins banked", 24, color="#5e6784")]),
            ui("NextBtn", [0.5, 0], [0.5, 0], [112, 72], [panel_btn, panel_btn],
               [image("ui/btn_next"), button(["MenuInLevel.next"])]),
            ui("EndRestartBtn", [0.5, 0], [0.5, 0], [0, 72], [panel_btn, panel_btn],
               [image("ui/btn_restart"), button(["MenuInLevel.restart"])]),
            ui("EndMenuBtn", [0.5, 0], [0.5, 0], [-112, 72], [panel_btn, panel_btn],
               [image("ui/btn_menu"), button(["MenuInLevel.menu"])]),
        ], active=False),
        full("GameOverDim", [image(None, [0, 0, 0, 0.45])], active=False),
        ui("GameOverPanel", [0.5, 0.5], [0.5, 0.5], [0, 0], [384, 384], [
            image("ui/panel"),
            {"type": "Animator", "parameter": "panel",
             "whenFalse": {"offset": [0, 0, 0], "duration": 0},
             "whenTrue": {"offset": [0, 760, 0], "duration": 0.4}}], [
            ui("GameOverTitle", [0.5, 1], [0.5, 1], [0, -64], [360, 48], [text("OOPS!", 48, color=ink)]),
            ui("GameOverNote", [0.5, 1], [0.5, 1], [0, -128], [360, 32], [text("try again?", 24, color="#5e6784")]),
            ui("RetryBtn", [0.5, 0], [0.5, 0], [64, 72], [panel_btn, panel_btn],
               [image("ui/btn_restart"), button(["Player.sceneL"])]),
            ui("GameOverMenuBtn", [0.5, 0], [0.5, 0], [-64, 72], [panel_btn, panel_btn],
               [image("ui/btn_menu"), button(["Player.sceneM"])]),
        ], active=False),
        full("PausePanel", [image(None, [0, 0, 0, 0.5])], [
            ui("PauseBox", [0.5, 0.5], [0.5, 0.5], [0, 0], [384, 384], [image("ui/panel")], [
                ui("PauseTitle", [0.5, 1], [0.5, 1], [0, -64], [360, 48], [text("PAUSED", 48, color=ink)]),
                # A scene change from the paused state resumes first: the time scale outlives the scene.
                ui("PauseResumeBtn", [0.5, 0], [0.5, 0], [112, 72], [panel_btn, panel_btn],
                   [image("ui/btn_resume"), button(["MenuInLevel.resumeL"])]),
                ui("PauseRestartBtn", [0.5, 0], [0.5, 0], [0, 72], [panel_btn, panel_btn],
                   [image("ui/btn_restart"), button(["MenuInLevel.resumeL", "MenuInLevel.restart"])]),
                ui("PauseMenuBtn", [0.5, 0], [0.5, 0], [-112, 72], [panel_btn, panel_btn],
                   [image("ui/btn_menu"), button(["MenuInLevel.resumeL", "MenuInLevel.menu"])]),
            ]),
        ], active=False),
        full("StartPanel", [image(None, [0, 0, 0, 1])]),
        full("StartText", [], [
            ui("LevelLabel", [0.5, 0.5], [0.5, 0.5], [0, 24], [800, 80], [text("Level", 64)]),
            ui("LevelHint", [0.5, 0.5], [0.5, 0.5], [0, -56], [800, 40], [text("get to the flag!", 32, color="#ffe87c")]),
        ]),
    ]
    objs.append({"name": "UI", "components": [
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1}],
        "children": canvas_children})

    scene = {"name": "Level 1", "map": {"file": "maps/level1.tmj", "origin": [0, 9]}, "objects": objs}
    return scene, parallax_roots


def dump_scene(scene, parallax_roots):
    """Readable JSON: one line per component, object trees indented."""
    def comp_line(c):
        return json.dumps(c, separators=(", ", ": "))

    def obj(o, ind):
        pad = " " * ind
        keys = [k for k in o if k not in ("components", "children")]
        head = ", ".join("%s: %s" % (json.dumps(k), json.dumps(o[k], separators=(", ", ": "))) for k in keys)
        parts = [head] if head else []
        s = pad + "{" + head
        if "components" in o:
            comps = ",\n".join(pad + "   " + comp_line(c) for c in o["components"])
            s += (", " if head else "") + '"components": [\n' + comps + "\n" + pad + " ]"
        if "children" in o:
            ch = ",\n".join(obj(c, ind + 3) for c in o["children"])
            s += (", " if head or "components" in o else "") + '"children": [\n' + ch + "\n" + pad + " ]"
        return s + "}"

    body = ",\n".join(obj(o, 2) for o in scene["objects"])
    text_ = ("// Level scene 1: five levels (land, cave, sea, castle, desert) on maps/level1.tmj.\n"
             "// docs/levels.md explains how it is put together.\n"
             "{\n \"name\": %s,\n \"map\": %s,\n \"objects\": [\n%s\n ]\n}\n" %
             (json.dumps(scene["name"]), json.dumps(scene["map"]), body))
    return text_.replace('"@PARALLAX@"', json.dumps(parallax_roots))


def main():
    m = build_map()
    with open(os.path.join(ROOT, "maps", "level1.tmj"), "w") as f:
        f.write(dump_map(m))
    scene, roots = build_scene()
    with open(os.path.join(ROOT, "scenes", "level1.json"), "w") as f:
        f.write(dump_scene(scene, roots))
    for b in BANDS:
        print("level %d (%s): %d coins, %d placeholders, %d deadly zones" %
              (b.n, THEME_NAMES[b.theme], len(b.coins), len(b.placeholders), len(b.deadly)))


if __name__ == "__main__":
    sys.exit(main())
