"""Checkpoint flags for the levels of a map: one midway through each level, on the "Checkpoints"
layer, found from the map as it is (drafted or edited in Tiled by hand).

    python3 tools/make_level.py N --checkpoints        # into assets/maps/levelN.tmj
    python3 tools/levelgen/checkpoints.py MAP.tmj ...  # into any maps

A checkpoint goes where a retry can start without a surprise: on flat ground five columns wide
with room to stand and jump over it, no pit, deadly zone or water trench within a few columns,
no hazard, enemy or mover within five tiles behind or eight ahead (the hero stands still there
while the start panel fades, and sets off from a standstill), and under nothing that a standing
hero would bump. The search starts halfway between
the level's start point and its flag and works outwards, a quarter of the way either side (a
third, with three tiles to the nearest hazard, where that finds nothing).
Running it again replaces the layer's objects and touches nothing else; a level with no such
place gets none, and the script says so.
"""
import json
import os
import sys

BAND = 18          # map rows per level
TILE = 16          # pixels per tile
CLEAR_FLAT = 2     # columns either side that must stand at the same height
CLEAR_PIT = 4      # columns to the nearest pit or deadly zone
CLEAR_THING = 5    # tiles to the nearest hazard, enemy or mover (3 where nothing keeps 5 clear)
CLEAR_AHEAD = 8    # ... and ahead, where the hero sets off from a standstill
HEADROOM = 5       # free rows over the spot (a standing hero, and a jump's take-off)
LAYER = "Checkpoints"

# Object layers whose objects a retry should not start next to.
THREAT_LAYERS = ("Hazards", "Enemies", "Movers")
# "Level content" holds the flag and coins too; only these of its templates are threats.
THREAT_CONTENT = ("falling_spike", "falling_spike_castle", "magmaball_spawner", "spike_wall")


class MapError(Exception):
    pass


def _layer(m, name):
    for lay in m["layers"]:
        if lay["name"] == name:
            return lay
    return None


def _objects(m, name):
    lay = _layer(m, name)
    return lay.get("objects", []) if lay else []


def _cell(o):
    """The (column, row) of a point object's position, or of a rectangle's top-left corner."""
    return o["x"] / TILE, o["y"] / TILE


def _rects(m, types):
    out = []
    for o in _objects(m, "Zones"):
        if o.get("type") in types:
            out.append((o["x"] / TILE, o["y"] / TILE, (o["x"] + o["width"]) / TILE, (o["y"] + o["height"]) / TILE))
    return out


def _prop(o, name):
    for p in o.get("properties", []):
        if p["name"] == name:
            return p["value"]
    return None


class Level:
    """What the search needs of one level (band n) of the map."""

    def __init__(self, m, n, solid):
        self.n, self.solid, self.width = n, solid, m["width"]
        top = n * BAND
        self.top = top

        def in_band(o):
            return top <= o["y"] / TILE < top + BAND

        starts = [o for o in _objects(m, "Start points") if o.get("name") == "Start%d" % n]
        flags = [o for o in _objects(m, "Level content") if o.get("type") == "flag" and in_band(o)]
        if not starts:
            raise MapError("level %d has no start point Start%d" % (n, n))
        if not flags:
            raise MapError("level %d has no flag on its \"Level content\" layer" % n)
        self.start_x = _cell(starts[0])[0]
        self.flag_x = _cell(flags[0])[0]
        self.threats = []
        for name in THREAT_LAYERS:
            self.threats += [_cell(o) for o in _objects(m, name) if in_band(o)]
        self.threats += [_cell(o) for o in _objects(m, "Level content")
                         if in_band(o) and o.get("type") in THREAT_CONTENT]
        self.blocks = [_cell(o) for o in _objects(m, "Blocks") if in_band(o)]
        self.deadly = [r for r in _rects(m, ("deadly_zone",)) if r[1] < top + BAND and r[3] > top]

    def free(self, x, r):
        return 0 <= x < self.width and self.solid[self.top + r][x] == 0 if 0 <= r < BAND else r < 0

    def surfaces(self, x):
        """Band rows of the cells in column x a hero can stand on (solid, free above), top down."""
        return [r for r in range(1, BAND) if not self.free(x, r) and self.free(x, r - 1)]

    def spot(self, x, clear_thing=CLEAR_THING, clear_ahead=CLEAR_AHEAD):
        """(column, band row of the ground) for a checkpoint at column x, or None."""
        if not (0 < x - CLEAR_PIT and x + CLEAR_PIT < self.width):
            return None
        # The lowest standing place of the column: the level's own way (a ledge or island above
        # is a detour, a cave roof is no floor); a pit's bottom is a deadly zone, below.
        rows = self.surfaces(x)
        if not rows:
            return None
        r = rows[-1]
        if any(not self.free(x, r - k) for k in range(1, HEADROOM + 1)):
            return None
        for dx in range(-CLEAR_FLAT, CLEAR_FLAT + 1):
            if self.free(x + dx, r) or not self.free(x + dx, r - 1) or not self.free(x + dx, r - 2):
                return None
        for dx in range(-CLEAR_PIT, CLEAR_PIT + 1):
            if not self.surfaces(x + dx):  # a pit: no floor in the band at all
                return None
        cx, cy = x + 0.5, self.top + r - 0.5
        for x0, y0, x1, y1 in self.deadly:
            if x0 - CLEAR_PIT < cx < x1 + CLEAR_PIT:
                return None
        for tx, ty in self.threats:
            if -clear_thing < tx - cx < (clear_ahead if tx > cx else clear_thing) and abs(ty - cy) < BAND / 2:
                return None
        for bx, by in self.blocks:
            if abs(bx - cx) < CLEAR_FLAT + 1 and cy - HEADROOM - 1 < by < cy + 1:
                return None
        return x, r

    def place(self):
        """The checkpoint's (x, y) in tiles (a point half a tile over the ground), or None."""
        a, b = sorted((self.start_x, self.flag_x))
        mid = int((a + b) / 2)
        # Near the middle with everything well clear; else farther out, or nearer a harmless
        # neighbour (a vent, a mover) rather than none at all.
        for clear, ahead, reach in ((CLEAR_THING, CLEAR_AHEAD, (b - a) / 4), (3, 3, (b - a) / 3)):
            for d in range(0, int(reach) + 1):
                for x in (mid + d, mid - d):
                    found = self.spot(x, clear, ahead)
                    if found:
                        x, r = found
                        return x + 0.5, self.top + r - 0.5
        return None


def ground_cells(m, path):
    ground = _layer(m, "Ground")
    if not ground or "data" not in ground:
        raise MapError("%s has no \"Ground\" tile layer" % path)
    w, h = m["width"], m["height"]
    data = ground["data"]
    if len(data) != w * h:
        raise MapError("%s: the \"Ground\" layer holds %d tiles, not %d x %d" % (path, len(data), w, h))
    return [data[r * w:(r + 1) * w] for r in range(h)]


def add(m, path="the map"):
    """Puts one checkpoint into each level of map `m` (a Tiled map as a dict), on the
    "Checkpoints" layer, made or with its objects replaced. Returns the levels that got none."""
    solid = ground_cells(m, path)
    levels = m["height"] // BAND
    objects, missed = [], []
    old = _layer(m, LAYER)
    # Object ids are the map's to hand out; the layer's old ones are given again.
    free_ids = sorted(o["id"] for o in old.get("objects", [])) if old else []
    for n in range(levels):
        try:
            spot = Level(m, n, solid).place()
        except MapError as e:
            raise MapError("%s: %s" % (path, e))
        if spot is None:
            missed.append(n)
            continue
        if free_ids:
            oid = free_ids.pop(0)
        else:
            oid = m["nextobjectid"]
            m["nextobjectid"] += 1
        objects.append({"id": oid, "name": "Checkpoint%d" % n, "type": "checkpoint",
                        "x": spot[0] * TILE, "y": spot[1] * TILE, "width": 0, "height": 0, "rotation": 0,
                        "visible": True, "point": True})
    if old is not None:
        old["objects"] = objects
    elif objects:
        lid = max(lay["id"] for lay in m["layers"]) + 1
        m["layers"].append({"id": lid, "name": LAYER, "type": "objectgroup", "draworder": "topdown", "x": 0, "y": 0,
                            "opacity": 1, "visible": True, "properties": [], "objects": objects})
        m["nextlayerid"] = max(m.get("nextlayerid", 1), lid + 1)
    return missed


def add_to_map(map_path):
    """Rewrites the map file with its checkpoints. Returns (placed, levels without one)."""
    try:
        with open(map_path) as f:
            m = json.load(f)
    except OSError as e:
        raise MapError("cannot read %s: %s" % (map_path, e.strerror))
    except ValueError as e:
        raise MapError("%s is not a Tiled JSON map: %s" % (map_path, e))
    missed = add(m, map_path)
    from levelgen.tiled import dump_map  # the map writer's own layout, a tile row a line
    with open(map_path, "w") as f:
        f.write(dump_map(m))
    return len(_objects(m, LAYER)), missed


def main(argv):
    if not argv or argv[0] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if argv else 2
    status = 0
    for path in argv:
        try:
            placed, missed = add_to_map(path)
        except MapError as e:
            print("checkpoints: %s" % e, file=sys.stderr)
            status = 1
            continue
        print("put %d checkpoints into %s%s" % (placed, path, "" if not missed else
              "; no safe place in level%s %s" % ("s" if len(missed) > 1 else "", ", ".join(map(str, missed)))))
    return status


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    sys.exit(main(sys.argv[1:]))
