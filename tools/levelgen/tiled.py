"""The Tiled map of a level scene: tile layers Decor, Ground and Water, and the object layers
Zones, Start points, Coins, Level content and Blocks (docs/levels.md describes each)."""
import json

from .band import BAND, LEVELS, THEME_NAMES, W
from . import movers as mover_objects
from .hazards import FALLING_LOOK, MAGMA_ROW, ROOF_UNDERSIDE, SPIKE_LOOK, WALL_ROW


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


def sleeping_hazards(b):
    """The band's falling spikes, magma spawners and spike walls: (name, template, (x, band row,
    properties))."""
    out = []
    for i, (x, default) in enumerate(b.hanging):
        props = [] if default else [prop("FallingSpike.defaultGravity", "bool", False)]
        out.append(("Hanging%d.%d" % (b.n, i + 1), FALLING_LOOK[b.theme], (x + 0.5, ROOF_UNDERSIDE + 0.75, props)))
    for i, (x, start) in enumerate(b.magma):
        props = [prop("MagmaballSpawner.delayBeforeStart", "float", start)] if start else []
        # a band's last pools may throw their balls more often than the template's (past its first meetings)
        faster = getattr(b, "magma_faster", None)
        if faster and x >= faster[0]:
            props.append(prop("MagmaballSpawner.delay", "float", faster[1]))
        out.append(("Magma%d.%d" % (b.n, i + 1), "magmaball_spawner", (x, MAGMA_ROW + 0.5, props)))
    for i, (x, speed) in enumerate(b.walls):
        props = [prop("Spikewall.speed", "float", speed)] if speed else []
        out.append(("SpikeWall%d.%d" % (b.n, i + 1), "spike_wall", (x, WALL_ROW, props)))
    return out


def build_map(scene, bands, build_index=None):
    """The map of scene `scene`; its levels are numbered from its place in the build,
    `build_index` (the scene's number when not given)."""
    if build_index is None:
        build_index = scene
    ground, decor, front = [], [], []
    for b in bands:
        for r in range(BAND):
            ground += [b.tile(r, c) for c in range(W)]
            decor += b.decor[r]
            front += b.front[r]
    objs = Objects()
    zones, starts, coins, content = [], [], [], []
    T = 16
    for b in bands:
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
        names += [name for name, _, _ in sleeping_hazards(b)]
        for x, y in b.coins:
            coins.append(objs.make("coin", "", x * T, (top + y) * T))
        sx, sr = b.start
        starts.append(objs.make("start_point", "Start%d" % b.n, (sx + 0.5) * T, (top + sr - 0.5) * T))
        zones.append(objs.make("level_zone", "Level%d" % b.n, 0, top * T, W * T, BAND * T, [
            prop("Level.level", "int", b.n),
            prop("Level.levelInGame", "int", (build_index - 1) * LEVELS + b.n + 1),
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
    # Question blocks and pickups, then the hazards, after everything else so that the other
    # objects keep their ids.
    blocks = []
    for b in bands:
        top = b.n * BAND
        for i, (x, r, drop, look) in enumerate(b.blocks):
            props = [prop("Block.blockDrop", "string", drop)]
            if look != "box":
                props.append(prop("Block.blockDropType", "string", look))
            blocks.append(objs.make("question_block", "Block%d.%d" % (b.n, i + 1), (x + 0.5) * T, (top + r + 0.5) * T,
                                    props=props))
        for i, (templ, x, y) in enumerate(b.items):
            blocks.append(objs.make(templ, "%s%d.%d" % ({"magnet": "CoinMagnet"}.get(templ, templ), b.n, i + 1), x * T, (top + y) * T))
    hazards = []
    for b in bands:
        top = b.n * BAND
        for i, (x0, x1, r) in enumerate(b.hazards):
            for k, x in enumerate(range(x0, x1 + 1)):
                hazards.append(objs.make(SPIKE_LOOK[b.theme], "Spikes%d.%d.%d" % (b.n, i + 1, k + 1), (x + 0.5) * T,
                                         (top + r + 0.5) * T))
        for i, (x, r) in enumerate(b.fires):
            hazards.append(objs.make("firewall", "Fire%d.%d" % (b.n, i + 1), (x + 0.5) * T, (top + r + 1) * T))
        for i, (x, r) in enumerate(b.vents):
            hazards.append(objs.make("bubble_vent", "Vent%d.%d" % (b.n, i + 1), (x + 0.5) * T, (top + r + 0.5) * T))
        # What times itself (a spike let go as the hero passes, a spawner's rhythm) sleeps with
        # its level's content until the hero enters the level.
        for name, templ, (px, py, props) in sleeping_hazards(b):
            content.append(objs.make(templ, name, px * T, (top + py) * T, props=props))
        for i, (x, r, templ, props) in enumerate(b.bricks):
            blocks.append(objs.make(templ, "Brick%d.%d" % (b.n, i + 1), (x + 0.5) * T, (top + r + 0.5) * T,
                                    props=[prop(*p) for p in props]))
    # Enemies and spawners last, on a layer of their own.
    enemies = []
    for b in bands:
        top = b.n * BAND
        for i, (templ, x, r, props) in enumerate(b.enemies):
            name = ("Spawner%d.%d" if templ == "enemy_spawner" else "Enemy%d.%d") % (b.n, i + 1)
            enemies.append(objs.make(templ, name, (x + 0.5) * T, (top + r + 0.5) * T, props=[prop(*p) for p in props]))

    # Trophies after the enemies, so that adding one leaves every other object's id as it was.
    trophies = []
    for b in bands:
        top = b.n * BAND
        for n, x, y in b.trophies:
            trophies.append(objs.make("trophy", "Trophy%d" % n, x * T, (top + y) * T, props=[
                prop("TrophiesSc.trophyNumber", "int", n),
                prop("SpriteRenderer.sprite", "string", "trophy/trophy_%d" % n)]))

    # The things that move the hero after them, so that every other object keeps its id.
    movers = []
    for b in bands:
        movers += mover_objects.objects(objs, b, b.n * BAND, T, prop)
    for b in bands:
        movers += mover_objects.room_backdrops(objs, b, b.n * BAND, T)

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
    if blocks:
        layers.append(group(8, "Blocks", blocks))
    if hazards:
        layers.append(group(9, "Hazards", hazards))
    if enemies:
        layers.append(group(10, "Enemies", enemies))
    if trophies:
        layers.append(group(11, "Trophies", trophies))
    if movers:
        layers.append(group(12, "Movers", movers))
    m = {"compressionlevel": -1, "height": BAND * LEVELS, "width": W, "infinite": False,
         "orientation": "orthogonal", "renderorder": "right-down", "tiledversion": "1.8.2", "version": "1.8",
         "type": "map", "tilewidth": 16, "tileheight": 16, "nextlayerid": max(lay["id"] for lay in layers) + 1,
         "nextobjectid": objs.next_id,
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


