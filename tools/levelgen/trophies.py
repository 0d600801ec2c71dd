"""Trophies hidden in a level scene: two in each, numbered from the scene (trophy n lies in
level scene n // 2 + 1, so the menu's trophy page has a slot for every trophy the build holds).

A scene author places them by hand with `place` (scene 1 does, below), or lets `hide` put one
in a coin room only a powered hero gets into and one on a high ledge, where only a player who
explores finds them. Trophies have no body: placing one never changes how a level plays, so the
level's replays stay as they are.
"""
import json

from .band import BAND, W

PER_SCENE = 2
# The trophy page has a picture (and a slot) for each of the game's forty levels' trophies
# (asset_lib/meta.py TROPHY_LOOKS): a draft past the game's eight level scenes hides none.
PICTURES = 16


def number(scene, k):
    """The number of the k-th trophy (0 or 1) of level scene `scene`."""
    return (scene - 1) * PER_SCENE + k


def place(b, n, x, r):
    """Trophy n at the centre of cell (x, r) of band b."""
    b.trophies.append((n, x + 0.5, r + 0.5))


def _free(b, x, r):
    return 0 <= r < BAND and b.solid[r][x] is None


def highest_ledge(b, x0=8, x1=W - 12):
    """(x, r) of the cell above the highest standing place from x0 to x1 (walls and ceilings
    left out): three free cells over it, and the row itself below the band's top rows."""
    best = None
    for x in range(x0, x1 + 1):
        for r in range(4, BAND):
            if b.solid[r][x] is not None:
                if r >= 5 and all(_free(b, x, r - k) for k in (1, 2, 3)) and (best is None or r < best[1] + 1):
                    best = (x, r - 1)
                break
    return best


def coin_room(b):
    """(x, r) inside the band's first thorn cage (drafts.thorn_cage: a closed ledge with coins
    at its back that only a powered hero gets into), over its coins; None without one."""
    for x0, x1, r in b.hazards:
        if r == 8 and b.solid[6][x0] is not None and b.solid[9][x0] is not None:
            return x0 + 5, 7
    return None


def hide(scene, bands):
    """Puts the scene's first trophy in a coin room (a thorn cage) if one of its bands has one,
    else on the highest ledge of its second band; the second on the highest ledge of its fourth
    band (or the last it has)."""
    rooms = [(b, spot) for b in bands for spot in [coin_room(b)] if spot]
    first = rooms[0] if rooms else (bands[min(1, len(bands) - 1)], highest_ledge(bands[min(1, len(bands) - 1)]))
    last = bands[min(3, len(bands) - 1)]
    for k, (b, spot) in enumerate([first, (last, highest_ledge(last))]):
        if spot and number(scene, k) < PICTURES:
            place(b, number(scene, k), *spot)


def scene1(bands):
    """Scene 1's trophies: one on the land level's highest sky island, one in the cave's low
    tunnel under the sagging roof."""
    place(bands[0], number(1, 0), 110, 3)
    place(bands[1], number(1, 1), 66, 11)


def add_to_map(map_path, bands):
    """Writes the bands' trophies into a map already edited in Tiled or by hand, on its
    "Trophies" layer (made, or its objects replaced), leaving every other object as it is."""
    from .tiled import dump_map, prop  # the map writer's own helpers
    with open(map_path) as f:
        m = json.load(f)
    layers = [lay for lay in m["layers"] if lay["name"] != "Trophies"]
    objects = []
    for b in bands:
        for n, x, y in b.trophies:
            objects.append({"id": m["nextobjectid"], "name": "Trophy%d" % n, "type": "trophy",
                            "x": x * 16, "y": (b.n * BAND + y) * 16, "width": 0, "height": 0, "rotation": 0,
                            "visible": True, "point": True,
                            "properties": [prop("TrophiesSc.trophyNumber", "int", n),
                                           prop("SpriteRenderer.sprite", "string", "trophy/trophy_%d" % n)]})
            m["nextobjectid"] += 1
    if objects:
        lid = max(lay["id"] for lay in layers) + 1
        layers.append({"id": lid, "name": "Trophies", "type": "objectgroup", "draworder": "topdown", "x": 0, "y": 0,
                       "opacity": 1, "visible": True, "properties": [], "objects": objects})
        m["nextlayerid"] = max(m["nextlayerid"], lid + 1)
    m["layers"] = layers
    with open(map_path, "w") as f:
        f.write(dump_map(m))
    return len(objects)
