#!/usr/bin/env python3
"""Writes an asset directory whose level maps hold N times their content, to measure the game
with far more in a level than it ships with (docs/performance.md):

    tools/multiply_content.py 10 /tmp/brickhop-x10
    BRICKHOP_ASSETS=/tmp/brickhop-x10 build/brickhop --headless \\
        --replay assets/replays/level1_l0.replay --frame-stats
    tools/multiply_content.py 10 /tmp/brickhop-x10-all --every-kind

Every map object whose class is one of --classes (default: free coins and coin placeholders;
`--every-kind` adds enemies, spawners, cannons and hazards) gets N - 1 copies on a small ring around it (a third of a tile across), each named after the
original with " xK" added; a copy of an object that a level zone's `Level.Objects` list names
joins that list, so it wakes and spawns with the original. Everything else of the asset
directory is linked, not copied, and the shipped files are never touched.
"""
import argparse
import json
import math
import os
import sys

DEFAULT_CLASSES = ("coin", "coin_placeholder")
# What --every-kind copies besides the coins: whatever moves, spawns, shoots or hurts. Blocks,
# platforms, zones and the level's own markers stay single (ten of them in one spot mean nothing).
EVERY_KIND_PREFIXES = ("enemy_", "spike", "falling_spike")
EVERY_KIND_CLASSES = ("brick_monster", "magmaball_spawner", "cannon", "torpedo_launcher", "firewall", "bubble_vent")


def copied(cls, classes, every_kind):
    if cls in classes:
        return True
    return every_kind and (cls in EVERY_KIND_CLASSES or cls.startswith(EVERY_KIND_PREFIXES))
RING = 6.0  # pixels: the copies sit on a circle this far from the original (16 px = one tile)


def object_class(o):
    return o.get("class") or o.get("type") or ""


def multiply_map(m, factor, classes, every_kind=False):
    next_id = max([m.get("nextobjectid", 1)] + [o["id"] + 1 for L in m["layers"] for o in L.get("objects", [])])
    copies_of = {}  # original name -> names of its copies
    added = 0
    for layer in m["layers"]:
        if layer.get("type") != "objectgroup":
            continue
        extra = []
        for o in layer["objects"]:
            if not copied(object_class(o), classes, every_kind):
                continue
            for k in range(1, factor):
                c = json.loads(json.dumps(o))
                c["id"] = next_id
                next_id += 1
                angle = 2 * math.pi * k / (factor - 1)
                c["x"] = o["x"] + RING * math.cos(angle)
                c["y"] = o["y"] + RING * math.sin(angle)
                if o.get("name"):
                    c["name"] = f"{o['name']} x{k}"
                    copies_of.setdefault(o["name"], []).append(c["name"])
                extra.append(c)
        layer["objects"].extend(extra)
        added += len(extra)
    # Copies of a zone's content join the zone's list.
    for layer in m["layers"]:
        for o in layer.get("objects", []):
            for p in o.get("properties", []):
                if p["name"] != "Level.Objects":
                    continue
                names = json.loads(p["value"])
                grown = []
                for n in names:
                    grown.append(n)
                    grown.extend(copies_of.get(n, []))
                p["value"] = json.dumps(grown)
    m["nextobjectid"] = next_id
    return added


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("factor", type=int, help="how many times the content (2 or more)")
    ap.add_argument("out", help="directory to write (its maps/ is replaced)")
    ap.add_argument("--assets", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
    ap.add_argument("--classes", default=",".join(DEFAULT_CLASSES), help="map object classes to copy")
    ap.add_argument("--every-kind", action="store_true",
                    help="also copy enemies, spawners, cannons and hazards (classes enemy_*, spike*, ...)")
    a = ap.parse_args()
    if a.factor < 2:
        sys.exit("multiply_content: the factor must be 2 or more")
    assets = os.path.abspath(a.assets)
    classes = set(filter(None, a.classes.split(",")))
    os.makedirs(a.out, exist_ok=True)
    def link(src, dst):
        if os.path.islink(dst):
            os.remove(dst)
        elif os.path.exists(dst):
            sys.exit(f"multiply_content: {dst} exists and is not a link this script made")
        os.symlink(src, dst)

    for entry in sorted(os.listdir(assets)):
        if entry != "maps":
            link(os.path.join(assets, entry), os.path.join(a.out, entry))
    maps_out = os.path.join(a.out, "maps")
    if os.path.islink(maps_out):
        os.remove(maps_out)
    os.makedirs(maps_out, exist_ok=True)
    for name in sorted(os.listdir(os.path.join(assets, "maps"))):
        src = os.path.join(assets, "maps", name)
        dst = os.path.join(maps_out, name)
        if not name.endswith(".tmj"):
            link(src, dst)
            continue
        if os.path.islink(dst):
            os.remove(dst)
        with open(src) as f:
            m = json.load(f)
        added = multiply_map(m, a.factor, classes, a.every_kind)
        with open(dst, "w") as f:
            json.dump(m, f)
        print(f"{dst}: {added} copies added")


if __name__ == "__main__":
    main()
