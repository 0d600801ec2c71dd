#!/usr/bin/env python3
"""Writes the Tiled maps of the hazard example scenes (assets/maps/examples/): spikes, falling
spikes, the spike wall, fire walls and magma balls, and bubbles.

The hazards sit on each map's "Hazards" object layer (point objects whose class names the
template, with their settings as custom properties), the way a level places them; pits get
their deadly zones and their dark look. Once a map has been edited in Tiled it is the source:
running this again overwrites it.

Usage:  python3 tools/make_hazard_examples.py
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "maps", "examples")
T = 16       # pixels per tile
H = 16       # rows; the map's top-left corner is world (0, 9): row r spans world y 8-r .. 9-r
THEMES = ["land", "cave", "water", "castle", "desert"]
PIT_ROW = 6  # the tileset's row of pit tiles: mouths, depths and floors by theme


def gid(index):
    return index + 1


def row_of(y):
    """The map row whose cell has its top edge at world height y."""
    return 9 - y


def prop(name, value, ptype=None):
    if ptype is None:
        ptype = {bool: "bool", int: "int", float: "float", str: "string"}[type(value)]
    return {"name": name, "type": ptype, "value": value}


class Map:
    def __init__(self, width, theme):
        self.w = width
        self.theme = THEMES.index(theme)
        self.solid = [[False] * width for _ in range(H)]
        self.decor = [[0] * width for _ in range(H)]
        self.water = [[0] * width for _ in range(H)]
        self.layers = {}
        self.next_id = 1

    # ---- terrain, in world units: x columns, heights of cell tops
    def fill(self, x0, x1, top, bottom=-7):
        """Solid columns x0..x1-1 from world height `top` down to `bottom`."""
        for x in range(x0, x1):
            for y in range(bottom, top):
                self.solid[row_of(y) - 1][x] = True

    def clear(self, x0, x1, top, bottom=-7):
        for x in range(x0, x1):
            for y in range(bottom, top):
                self.solid[row_of(y) - 1][x] = False

    def pit(self, x0, x1, top=0):
        """A pit through the ground from world height `top`: dark inside, spikes at the bottom of
        the view, and a deadly zone under it."""
        self.clear(x0, x1, top)
        mouth, depth, floor = (gid(PIT_ROW * 16 + k * 5 + self.theme) for k in range(3))
        for x in range(x0, x1):
            for r in range(row_of(top), H):
                self.decor[r][x] = mouth if r == row_of(top) else (floor if r == row_of(top) + 3 else depth)
        self.obj("Zones", "deadly_zone", "Pit%d" % x0, x0 - 0.5, top - 4, size=(x1 - x0 + 1, 3))

    def lava(self, x0, x1, top=0):
        """A lava pool: its surface two rows below the ground, deadly from there down."""
        self.clear(x0, x1, top)
        for x in range(x0, x1):
            for y in range(-7, top - 2):
                self.decor[row_of(y) - 1][x] = gid(5 * 16 + (8 if y == top - 3 else 9))
        self.obj("Zones", "deadly_zone", "Lava%d" % x0, x0 - 0.5, top - 2, size=(x1 - x0 + 1, 5))

    def pool(self, x0, x1, surface, bottom):
        """Water from world height `surface` down to `bottom`: its look and its zone."""
        for x in range(x0, x1):
            for y in range(bottom, surface):
                r = row_of(y) - 1
                if not self.solid[r][x]:
                    self.water[r][x] = gid(2 * 16 + (14 if y == surface - 1 else 15))
        self.obj("Zones", "water_zone", "Pool", x0, surface, size=(x1 - x0, surface - bottom))

    # ---- objects
    def obj(self, layer, cls, name, x, y, props=(), size=None):
        """A point (or, with size, a rectangle whose top-left corner is (x, y)) placing template
        `cls`; x, y in world units."""
        o = {"id": self.next_id, "name": name, "type": cls, "x": round(x * T, 3), "y": round((9 - y) * T, 3),
             "width": 0, "height": 0, "rotation": 0, "visible": True}
        if size:
            o["width"], o["height"] = size[0] * T, size[1] * T
        else:
            o["point"] = True
        if props:
            o["properties"] = list(props)
        self.layers.setdefault(layer, []).append(o)
        self.next_id += 1
        return o

    # ---- output
    def tile(self, r, c):
        if not self.solid[r][c]:
            return 0

        def s(rr, cc):
            return cc < 0 or cc >= self.w or rr >= H or (rr >= 0 and self.solid[rr][cc])
        top, bottom = not s(r - 1, c), not s(r + 1, c)
        left, right = not s(r, c - 1), not s(r, c + 1)
        if top:
            col = 0 if left == right else (2 if left else 3)
        elif bottom:
            col = 8 if left == right else (6 if left else 7)
        elif left != right:
            col = 4 if left else 5
        else:
            col = 1
        return gid(self.theme * 16 + col)

    def write(self, name, background="#8ac8f0"):
        def tiles(lid, lname, grid, props):
            return {"id": lid, "name": lname, "type": "tilelayer", "x": 0, "y": 0, "width": self.w, "height": H,
                    "opacity": 1, "visible": True, "properties": props, "data": [v for row in grid for v in row]}
        ground = [[self.tile(r, c) for c in range(self.w)] for r in range(H)]
        layers = [
            tiles(1, "Decor", self.decor, [prop("collide", False), prop("sortingOrder", -1)]),
            tiles(2, "Ground", ground, [prop("sortingOrder", 0)]),
        ]
        if any(any(row) for row in self.water):
            layers.append(tiles(3, "Water", self.water, [prop("collide", False), prop("sortingOrder", 3)]))
        lid = 4
        for lname, objects in self.layers.items():
            layer = {"id": lid, "name": lname, "type": "objectgroup", "draworder": "topdown", "x": 0, "y": 0,
                     "opacity": 1, "visible": True, "properties": [], "objects": objects}
            if lname == "Level content":
                layer["properties"] = [prop("active", False)]
            layers.append(layer)
            lid += 1
        m = {"compressionlevel": -1, "height": H, "width": self.w, "infinite": False, "orientation": "orthogonal",
             "renderorder": "right-down", "tiledversion": "1.8.2", "version": "1.8", "type": "map",
             "tilewidth": T, "tileheight": T, "nextlayerid": lid, "nextobjectid": self.next_id,
             "backgroundcolor": background, "tilesets": [{"firstgid": 1, "source": "../../tilesets/tiles.tsj"}],
             "layers": layers}
        text = json.dumps(m, indent=1)
        # one tile row per line, as the other example maps keep them
        lines, out, i = text.split("\n"), [], 0
        while i < len(lines):
            out.append(lines[i])
            if lines[i].strip() == '"data": [':
                indent = lines[i][: len(lines[i]) - len(lines[i].lstrip())] + " "
                vals = []
                i += 1
                while lines[i].strip() not in ("]", "],"):
                    vals.append(lines[i].strip().rstrip(","))
                    i += 1
                for k in range(0, len(vals), self.w):
                    out.append(indent + ",".join(vals[k:k + self.w]) + ("," if k + self.w < len(vals) else ""))
                out.append(lines[i])
            i += 1
        path = os.path.join(OUT, name + ".tmj")
        with open(path, "w") as f:
            f.write("\n".join(out) + "\n")
        print("wrote", os.path.relpath(path, ROOT))


def walls(m):
    m.fill(0, 1, 9)
    m.fill(m.w - 1, m.w, 9)


def spikes():
    """Spike traps: one to throw a fireball at and walk through powered, a bed of two to jump in
    the normal form, one more to die on, and every themed look on a shelf."""
    m = Map(44, "castle")
    m.fill(0, 44, 0)
    walls(m)
    m.obj("Hazards", "spike", "SpikeA", 8.5, 0.5)
    m.obj("Hazards", "spike", "SpikeB1", 18.5, 0.5)
    m.obj("Hazards", "spike", "SpikeB2", 19.5, 0.5)
    m.obj("Hazards", "spike", "SpikeC", 30.5, 0.5)
    m.fill(33, 40, 6, 5)                                  # the shelf of looks, out of reach
    for k, look in enumerate(["spike", "spike_land", "spike_cave", "spike_water", "spike_desert"]):
        m.obj("Hazards", look, "Look%d" % (k + 1), 34.5 + k, 6.5)
    m.write("spikes")


def falling_spikes():
    """Stalactites under a cave roof: one let go by stepping within 1.5 units, landing on the
    floor to stay; a slow one with a short shake; one over a pit that falls out of view."""
    m = Map(48, "cave")
    m.fill(0, 48, 0)
    m.fill(0, 48, 9, 5)                                   # the roof: its underside at height 5
    walls(m)
    m.pit(30, 34)
    m.obj("Hazards", "falling_spike", "Stalactite1", 12.5, 4.25)
    m.obj("Hazards", "falling_spike", "Stalactite2", 22.5, 4.25,
          [prop("FallingSpike.defaultGravity", False), prop("FallingSpike.slowDownAmount", 2.0)])
    m.obj("Hazards", "falling_spike_castle", "Stalactite3", 30.5, 4.25)
    m.write("falling_spikes", "#1b162a")


def spike_wall():
    """A level zone with its flag at the far end, and the spike wall coming on from behind."""
    m = Map(64, "castle")
    m.fill(0, 64, 0)
    walls(m)
    m.pit(24, 28)
    m.fill(38, 42, 2)                                     # a step up and down again
    m.obj("Hazards", "spike", "Spike1", 47.5, 0.5)
    m.obj("Zones", "level_zone", "Level0", 1, 9, size=(62, 16), props=[
        prop("Level.level", 0), prop("Level.levelInGame", 4), prop("Level.background", "castle"),
        prop("Level.flag", "Flag0/Flag"), prop("Level.Objects", '["Flag0", "SpikeWall"]')])
    m.obj("Level content", "flag", "Flag0", 56.5, 0.5)
    m.obj("Level content", "spike_wall", "SpikeWall", -3, 0)
    m.write("spike_wall")


def fire_walls():
    """Fire walls to jump, one and two wide, and a lava pool with a magma ball spawner between
    them and a second pool whose spawner takes turns with the first."""
    m = Map(56, "castle")
    m.fill(0, 56, 0)
    walls(m)
    m.obj("Hazards", "firewall", "FireA", 9.5, 1)
    m.obj("Hazards", "firewall", "FireB1", 17.5, 1)
    m.obj("Hazards", "firewall", "FireB2", 18.5, 1)
    m.lava(26, 30)
    m.obj("Hazards", "magmaball_spawner", "SpawnerA", 28, -2.5, [prop("MagmaballSpawner.delayBeforeStart", 1.0)])
    m.lava(38, 42)
    m.obj("Hazards", "magmaball_spawner", "SpawnerB", 40, -2.5, [prop("MagmaballSpawner.delayBeforeStart", 2.5)])
    m.write("fire_walls", "#3a3a58")


def bubbles():
    """A pool with a bubble vent on its floor, a vent on the dry bank (its bubbles vanish at
    once), and the hero breathing out bubbles while it swims."""
    m = Map(40, "water")
    m.fill(0, 10, 0)
    m.fill(10, 30, -4)
    m.fill(30, 40, 0)
    walls(m)
    m.pool(10, 30, 0, -4)
    m.obj("Hazards", "bubble_vent", "Vent", 20.5, -3.5)
    m.obj("Hazards", "bubble_vent", "DryVent", 5.5, 0.5)
    m.write("bubbles")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for make in (spikes, falling_spikes, spike_wall, fire_walls, bubbles):
        make()
