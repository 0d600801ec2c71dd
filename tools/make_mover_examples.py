#!/usr/bin/env python3
"""Writes the Tiled maps of the example scenes for the things that move the hero
(assets/maps/examples/: one-way and carrying platforms, falling and rising platforms, the
platform lift, trampolines, moving blocks, the secret pipe and boxing gloves).

The movers sit on each map's "Movers" object layer with their settings as custom properties,
the way a level places them. Once a map has been edited in Tiled it is the source: running
this again overwrites it.

Usage:  python3 tools/make_mover_examples.py
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "maps", "examples")
T = 16          # pixels per tile
H = 16          # rows; the map's top-left corner is world (0, 9), so row 9 is the ground's top row
TOP, FILL = 1, 2  # land theme: top surface, fill (tileset row 0)


def px(x, y):
    """World point -> map pixels (y down from the map's top)."""
    return round(x * T, 3), round((9 - y) * T, 3)


def prop(name, value, ptype=None):
    if ptype is None:
        ptype = {bool: "bool", int: "int", float: "float", str: "string"}[type(value)]
    return {"name": name, "type": ptype, "value": value}


class Map:
    def __init__(self, width):
        self.w = width
        self.ground = [0] * (width * H)
        self.layers = {}
        self.next_id = 1

    def solid(self, x0, x1, top, bottom=-7):
        """Fills columns x0..x1-1 from world height `top` down to `bottom`."""
        for x in range(x0, x1):
            for y in range(bottom, top):
                row = 9 - y - 1
                self.ground[row * self.w + x] = TOP if y == top - 1 else FILL

    def obj(self, layer, cls, name, x, y, props=(), size=None):
        """A point (or, with size, a rectangle whose top-left is (x, y)) placing template `cls`."""
        ox, oy = px(x, y)
        o = {"id": self.next_id, "name": name, "type": cls, "x": ox, "y": oy, "width": 0, "height": 0,
             "rotation": 0, "visible": True}
        if size:
            o["width"], o["height"] = size[0] * T, size[1] * T
        else:
            o["point"] = True
        if props:
            o["properties"] = list(props)
        self.layers.setdefault(layer, []).append(o)
        self.next_id += 1
        return o["id"]

    def pit(self, x0, x1, name):
        """A deadly zone in the bottom rows under a gap."""
        self.obj("Zones", "deadly_zone", name, x0 - 0.5, -5, size=(x1 - x0 + 1, 2))

    def write(self, name):
        layers = [{"id": 1, "name": "Ground", "type": "tilelayer", "x": 0, "y": 0, "width": self.w, "height": H,
                   "opacity": 1, "visible": True, "properties": [prop("sortingOrder", 0)], "data": self.ground}]
        for i, (lname, objs) in enumerate(self.layers.items()):
            layers.append({"id": i + 2, "name": lname, "type": "objectgroup", "draworder": "topdown", "x": 0, "y": 0,
                           "opacity": 1, "visible": True, "properties": [], "objects": objs})
        m = {"compressionlevel": -1, "height": H, "width": self.w, "infinite": False, "orientation": "orthogonal",
             "renderorder": "right-down", "tiledversion": "1.8.2", "version": "1.8", "type": "map",
             "tilewidth": T, "tileheight": T, "nextlayerid": len(layers) + 1, "nextobjectid": self.next_id,
             "backgroundcolor": "#8ac8f0", "tilesets": [{"firstgid": 1, "source": "../../tilesets/tiles.tsj"}],
             "layers": layers}
        text = json.dumps(m, indent=1)
        # One tile row per line, as the other example maps have them.
        rows = [",".join(str(g) for g in self.ground[r * self.w:(r + 1) * self.w]) for r in range(H)]
        flat = json.dumps(self.ground, indent=1).replace("\n", "\n   ")
        text = text.replace("\"data\": " + flat, "\"data\": [\n    " + ",\n    ".join(rows) + "\n   ]")
        with open(os.path.join(OUT, name + ".tmj"), "w", newline="\n") as f:
            f.write(text + "\n")


def one_way_platforms():
    m = Map(40)
    m.solid(0, 40, 0)
    m.obj("Movers", "platform_oneway", "Ledge1", 8, 2.75)
    m.obj("Movers", "platform_oneway", "Ledge2", 12, 5.75, [prop("SpriteRenderer.sprite", "platform/cave", "string")])
    m.obj("Movers", "platform_oneway", "Ledge3", 20, 2.75, [prop("SpriteRenderer.sprite", "platform/castle", "string")])
    m.write("one_way_platforms")


def carrying_platforms():
    m = Map(40)
    m.solid(0, 11, 0)
    m.solid(25, 40, 0)
    m.pit(11, 24, "Pit")
    m.obj("Movers", "platform_circle", "Circle", 18, 1.5,
          [prop("PlatformCircle.radius", 3.0), prop("PlatformCircle.rotateSpeed", 40.0)])
    m.write("carrying_platforms")


def falling_and_rising():
    m = Map(44)
    m.solid(0, 12, 0)
    m.solid(18, 26, 6)
    m.solid(30, 44, 6)
    m.pit(12, 17, "PitLow")
    m.pit(26, 29, "PitHigh")
    m.obj("Movers", "platform_rising", "Lift", 15, 0.25)
    m.obj("Movers", "platform_falling", "Sinker", 28, 5.75)
    m.write("falling_and_rising")


def platform_lift():
    m = Map(40)
    m.solid(0, 12, 0)
    m.solid(18, 40, 5)
    m.pit(12, 17, "Pit")
    m.obj("Movers", "platform_spawner", "Lift", 15, -5,
          [prop("PlatformSpawner.delay", 2.5), prop("PlatformSpawner.speed", 1.5)])
    m.write("platform_lift")


def trampolines():
    m = Map(44)
    m.solid(0, 44, 0)
    m.solid(10, 17, 3)
    m.solid(38, 44, 4)
    m.obj("Movers", "trampoline", "SpringUp", 8, 0.5)
    m.obj("Movers", "trampoline", "SpringUp2", 14, 3.5)
    m.obj("Movers", "trampoline", "SpringLeft", 37.5, 0.5, [prop("Trampoline.dir", "left")])
    m.write("trampolines")


def moving_blocks():
    m = Map(40)
    m.solid(0, 6, 0)
    m.solid(17, 40, 0)
    m.pit(6, 16, "Pit")
    # The first block and every waypoint lie on the line y = 0 through the world's origin: the
    # bridge stands half a tile above the banks.
    waypoints = [[x + 0.5, 0, 0] for x in range(6, 17)]
    m.obj("Movers", "block_chain", "Chain", 5.5, 0,  # starts in the bank's last tile and slides out
          [prop("BlockMove.directs", json.dumps(waypoints)), prop("BlockMove.move", True)])
    m.write("moving_blocks")


def secret_pipe():
    m = Map(70)
    m.solid(0, 34, 0)
    m.solid(34, 37, 9, -7)   # the wall between the level and the room
    m.solid(37, 66, 0)
    m.solid(66, 70, 9, -7)
    exit_id = m.obj("Movers", "pipe_exit", "RoomDrop", 43, 5)
    m.obj("Movers", "secret_pipe", "EntrancePipe", 10, 1.5,
          [prop("SecLocT.point2", exit_id, "object"), prop("SecLocT.minX", 51.5), prop("SecLocT.maxX", 51.5)])
    m.obj("Movers", "secret_pipe", "ReturnPipe", 60, 1.5,
          [prop("SecLocT.up", True), prop("SecLocT.point2", "EntrancePipe/Entrance", "string"),
           prop("SecLocT.minX", 10.0), prop("SecLocT.maxX", 24.0)])
    for i, x in enumerate((46, 48, 50, 52, 54)):
        m.obj("Coins", "coin", "RoomCoin%d" % (i + 1), x, 0.5)
    m.write("secret_pipe")


def boxing_gloves():
    m = Map(44)
    m.solid(0, 44, 0)
    m.solid(12, 18, 4)
    m.solid(30, 31, 9, 0)    # a wall post for the side glove
    m.obj("Movers", "boxing_glove", "GloveUp", 9, 1)
    m.obj("Movers", "boxing_glove", "GloveLeft", 29, 0.5, [prop("BoxingGlove.direction", "left")])
    m.write("boxing_gloves")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for make in (one_way_platforms, carrying_platforms, falling_and_rising, platform_lift, trampolines,
                 moving_blocks, secret_pipe, boxing_gloves):
        make()
    print("wrote the mover example maps in", OUT)
