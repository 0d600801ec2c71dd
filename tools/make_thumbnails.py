#!/usr/bin/python3
"""Draws a thumbnail of every level of the build's level scenes, from their Tiled maps.

    /usr/bin/python3 tools/make_thumbnails.py [--assets DIR] [--out DIR] [--docs FILE]
    /usr/bin/python3 tools/make_thumbnails.py --check     (the table only, no pictures drawn)

Each level's band (its level zone's rectangle, else its 18 rows) is drawn tile by tile from the
tileset's image over a sky of its theme's colour, shrunk to four pixels a tile, and the map's
objects go on top as small marks: coins gold, enemies red, hazards orange, things that move the
hero cyan, blocks yellow or brown, the trophy magenta, the start white and the flag green. The
pictures land in docs/levels/thumbs/levelNN.png, NN the level's number in the game. The same
maps always give the same pictures, byte for byte: run it again after a map changes.

It also rewrites the table of docs/levels.md's "The forty levels" (number, name, idea,
thumbnail) between its two marker lines, from the scene files' "levels" lists; `--check` fails
when that table is not what the scene files say (CTest runs it as docs.levels_table).
"""
import argparse
import json
import os
import re
import sys

TABLE_START = "<!-- The table below is written by tools/make_thumbnails.py: edit the scene files' \"levels\". -->"
TABLE_END = "<!-- End of the written table. -->"

TILE = 16          # map pixels a tile
THUMB_TILE = 4     # thumbnail pixels a tile
BAND_ROWS = 18     # rows of a level band
LEVELS_PER_SCENE = 5

FLIP_H, FLIP_V, FLIP_D = 0x80000000, 0x40000000, 0x20000000
GID_MASK = 0x0FFFFFFF

SKY = {
    "land": (120, 180, 236), "cave": (38, 32, 52), "water": (40, 96, 168),
    "castle": (64, 60, 78), "desert": (236, 204, 150),
}
DEFAULT_SKY = (120, 180, 236)

GOLD, RED, ORANGE, CYAN = (255, 212, 40), (220, 40, 48), (255, 128, 24), (60, 230, 230)
# What each kind of object looks like: colour and size in thumbnail pixels (w, h), drawn with
# its foot on the object's point. Kinds not listed (waypoints, zones, backdrops) are not drawn.
MARKS = {
    "coin": (GOLD, 2, 2), "coin_placeholder": (GOLD, 2, 2),
    "question_block": ((250, 190, 30), 4, 4), "magnet": ((250, 190, 30), 4, 4),
    "brick_block": ((176, 82, 32), 4, 4), "brick_monster": ((176, 82, 32), 4, 4),
    "trophy": ((232, 40, 232), 4, 4), "start_point": ((255, 255, 255), 2, 6),
    "flag": ((40, 200, 64), 2, 20),
    "spike": (ORANGE, 4, 2), "spike_cave": (ORANGE, 4, 2), "spike_desert": (ORANGE, 4, 2),
    "spike_land": (ORANGE, 4, 2), "spike_water": (ORANGE, 4, 2), "firewall": (ORANGE, 2, 10),
    "falling_spike": (ORANGE, 2, 3), "falling_spike_castle": (ORANGE, 2, 3),
    "magmaball_spawner": ((255, 80, 16), 3, 3), "bubble_vent": ((200, 240, 255), 3, 2),
    "spike_wall": ((150, 20, 20), 3, BAND_ROWS * THUMB_TILE),
    "cannon": (RED, 4, 4), "torpedo_launcher": (RED, 4, 3), "enemy_spawner": (RED, 2, 2),
    "platform_circle": (CYAN, 8, 2), "platform_falling": (CYAN, 8, 2), "platform_oneway": (CYAN, 8, 2),
    "platform_rising": (CYAN, 8, 2), "trampoline": (CYAN, 3, 3), "boxing_glove": (CYAN, 3, 3),
    "secret_pipe": ((40, 170, 60), 4, 6), "pipe_exit": ((40, 170, 60), 4, 6),
}
ENEMY_MARK = (RED, 3, 3)  # every enemy_* template


def read_json(path):
    """JSON that may carry // comment lines, as the scene files do."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    try:
        return json.loads(re.sub(r"^\s*//.*$", "", text, flags=re.M))
    except json.JSONDecodeError as e:
        sys.exit(f"{path}: not valid JSON: {e}")


def properties(obj):
    return {p["name"]: p["value"] for p in obj.get("properties", [])}


def pil():
    try:
        from PIL import Image, ImageDraw
    except ImportError:
        sys.exit("drawing the thumbnails needs PIL: run it with /usr/bin/python3 (Debian's python3-pil)")
    return Image, ImageDraw


class Tileset:
    def __init__(self, path, firstgid):
        ts = read_json(path)
        self.firstgid = firstgid
        self.columns = ts["columns"]
        self.count = ts["tilecount"]
        image = os.path.join(os.path.dirname(path), ts["image"])
        if not os.path.exists(image):
            sys.exit(f"{path}: its image {ts['image']} is missing")
        Image, _ = pil()
        self.image = Image.open(image).convert("RGBA")
        self.cache = {}

    def tile(self, gid):
        Image, _ = pil()
        key = gid
        if key in self.cache:
            return self.cache[key]
        index = (gid & GID_MASK) - self.firstgid
        x, y = (index % self.columns) * TILE, (index // self.columns) * TILE
        t = self.image.crop((x, y, x + TILE, y + TILE))
        if gid & FLIP_D:
            t = t.transpose(Image.Transpose.TRANSPOSE)
        if gid & FLIP_H:
            t = t.transpose(Image.Transpose.FLIP_LEFT_RIGHT)
        if gid & FLIP_V:
            t = t.transpose(Image.Transpose.FLIP_TOP_BOTTOM)
        self.cache[key] = t
        return t


def load_tilesets(map_path, tmj):
    sets = []
    for ref in tmj.get("tilesets", []):
        if "source" not in ref:
            sys.exit(f"{map_path}: embedded tilesets are not used here; name a .tsj")
        sets.append(Tileset(os.path.normpath(os.path.join(os.path.dirname(map_path), ref["source"])), ref["firstgid"]))
    sets.sort(key=lambda s: s.firstgid)
    return sets


def tileset_for(sets, gid):
    found = None
    for s in sets:
        if (gid & GID_MASK) >= s.firstgid:
            found = s
    return found


def level_zones(tmj):
    """Level number within the map -> (x, y, w, h) in map pixels, and its theme."""
    zones = {}
    for layer in tmj["layers"]:
        if layer.get("type") != "objectgroup":
            continue
        for o in layer["objects"]:
            if (o.get("type") or o.get("class")) != "level_zone":
                continue
            p = properties(o)
            zones[int(p.get("Level.level", 0))] = ((o["x"], o["y"], o["width"], o["height"]),
                                                  p.get("Level.background", "land"))
    return zones


def draw_level(map_path, tmj, sets, level):
    Image, ImageDraw = pil()
    zones = level_zones(tmj)
    width_px = tmj["width"] * TILE
    rect, theme = zones.get(level, ((0, level * BAND_ROWS * TILE, width_px, BAND_ROWS * TILE), "land"))
    x0, y0 = int(rect[0]), int(rect[1])
    w, h = int(rect[2]), int(rect[3])
    canvas = Image.new("RGBA", (w, h), SKY.get(theme, DEFAULT_SKY) + (255,))
    c0, r0 = x0 // TILE, y0 // TILE
    cols, rows = (w + TILE - 1) // TILE, (h + TILE - 1) // TILE
    for layer in tmj["layers"]:
        if layer.get("type") != "tilelayer" or not layer.get("visible", True):
            continue
        data, lw = layer["data"], layer["width"]
        if not isinstance(data, list):
            sys.exit(f"{map_path}: layer {layer['name']!r} is encoded; save the map with CSV tile data")
        for r in range(r0, min(r0 + rows, layer["height"])):
            for c in range(c0, min(c0 + cols, lw)):
                gid = data[r * lw + c]
                if not gid & GID_MASK:
                    continue
                s = tileset_for(sets, gid)
                if s is None or (gid & GID_MASK) - s.firstgid >= s.count:
                    sys.exit(f"{map_path}: layer {layer['name']!r} row {r} column {c} holds tile {gid & GID_MASK}, "
                             "which no tileset has")
                canvas.alpha_composite(s.tile(gid), ((c - c0) * TILE, (r - r0) * TILE))
    scale = THUMB_TILE / TILE
    thumb = canvas.resize((round(w * scale), round(h * scale)), Image.Resampling.BOX).convert("RGB")
    pen = ImageDraw.Draw(thumb)
    for layer in tmj["layers"]:
        if layer.get("type") != "objectgroup":
            continue
        for o in layer["objects"]:
            kind = o.get("type") or o.get("class") or ""
            mark = MARKS.get(kind) or (ENEMY_MARK if kind.startswith("enemy_") and kind != "enemy_spawner" else None)
            if not mark:
                continue
            ox, oy = o["x"] - x0, o["y"] - y0
            if not (0 <= ox < w and 0 <= oy <= h):
                continue
            colour, mw, mh = mark
            px, py = round(ox * scale), round(oy * scale)
            if kind == "spike_wall":
                py = round(h * scale)
            pen.rectangle((px - mw // 2, py - mh, px - mw // 2 + mw - 1, py - 1), fill=colour)
    return thumb


def level_titles(scene_path, scene, first_number):
    """The five (number, name, idea) of a scene, "LEVEL n" where its list is short."""
    listed = scene.get("levels", [])
    if not isinstance(listed, list):
        sys.exit(f"{scene_path}: \"levels\" must be a list")
    out = []
    for level in range(LEVELS_PER_SCENE):
        entry = listed[level] if level < len(listed) and isinstance(listed[level], dict) else {}
        number = first_number + level
        out.append((number, entry.get("name", f"LEVEL {number}"), entry.get("idea", "")))
    return out


def table(titles):
    rows = ["| level | name | idea | the whole level |", "|---|---|---|---|"]
    for number, name, idea in titles:
        cell = lambda t: t.replace("|", "\\|")
        rows.append(f"| {number} | {cell(name)} | {cell(idea.capitalize())} | "
                    f"![level {number}](levels/thumbs/level{number:02d}.png) |")
    return "\n".join(rows)


def with_table(docs_path, text, titles):
    start, end = text.find(TABLE_START), text.find(TABLE_END)
    if start < 0 or end < start:
        sys.exit(f"{docs_path}: the marker lines of the levels table are missing:\n{TABLE_START}\n{TABLE_END}")
    return text[:start + len(TABLE_START)] + "\n" + table(titles) + "\n" + text[end:]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=os.path.join(here, "..", "assets"))
    ap.add_argument("--out", default=os.path.join(here, "..", "docs", "levels", "thumbs"))
    ap.add_argument("--docs", default=os.path.join(here, "..", "docs", "levels.md"))
    ap.add_argument("--check", action="store_true", help="only check the docs' table against the scene files")
    args = ap.parse_args()
    build = read_json(os.path.join(args.assets, "scenes", "build.json"))
    titles = []
    for index, scene_file in enumerate(build.get("scenes", [])[1:], start=1):
        scene_path = os.path.join(args.assets, scene_file)
        titles += level_titles(scene_path, read_json(scene_path), (index - 1) * LEVELS_PER_SCENE + 1)
    with open(args.docs, encoding="utf-8") as f:
        docs = f.read()
    wanted = with_table(args.docs, docs, titles)
    if args.check:
        if wanted != docs:
            sys.exit(f"{args.docs}: the levels table differs from the scene files' \"levels\"; "
                     "run /usr/bin/python3 tools/make_thumbnails.py")
        print("the levels table matches the scene files")
        return
    if wanted != docs:
        with open(args.docs, "w", encoding="utf-8") as f:
            f.write(wanted)
    os.makedirs(args.out, exist_ok=True)
    written = 0
    for index, scene_file in enumerate(build.get("scenes", [])[1:], start=1):
        scene_path = os.path.join(args.assets, scene_file)
        scene = read_json(scene_path)
        map_ref = scene.get("map", {}).get("file")
        if not map_ref:
            sys.exit(f"{scene_path}: names no map")
        map_path = os.path.join(args.assets, map_ref)
        if not os.path.exists(map_path):
            sys.exit(f"{scene_path}: its map {map_ref} is missing")
        tmj = read_json(map_path)
        sets = load_tilesets(map_path, tmj)
        for level in range(LEVELS_PER_SCENE):
            number = (index - 1) * LEVELS_PER_SCENE + level + 1
            out = os.path.join(args.out, f"level{number:02d}.png")
            # No time stamp or other chunk that changes between runs.
            draw_level(map_path, tmj, sets, level).save(out, optimize=True)
            written += 1
    print(f"wrote {written} thumbnails to {os.path.relpath(args.out)}")


if __name__ == "__main__":
    main()
