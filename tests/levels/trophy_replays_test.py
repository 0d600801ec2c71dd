#!/usr/bin/env python3
"""Every trophy the build's level scenes hold has a replay that wins it from its level's start.

    trophy_replays_test.py ASSETS_DIR

A trophy is a `Trophies` object of a level scene's map (its `TrophiesSc.trophyNumber`); the
replay is any file in replays/ whose `scene` line names that scene and which expects the trophy
saved (`pref string trS<n> == "tr<n>"`). The replays test plays every one of them, so here it is
enough that one exists per trophy and that it starts in the trophy's own scene.
"""
import json
import os
import re
import sys


def trophies(assets):
    """{trophy number: build index of the scene whose map holds it}."""
    build = json.load(open(os.path.join(assets, "scenes", "build.json")))["scenes"]
    found = {}
    for index, scene_path in enumerate(build):
        text = open(os.path.join(assets, scene_path)).read()
        # Scene files may carry // comments before the JSON.
        text = "\n".join(line for line in text.splitlines() if not line.lstrip().startswith("//"))
        scene = json.loads(text)
        if "map" not in scene:
            continue
        map_path = os.path.normpath(os.path.join(assets, scene["map"]["file"]))
        for layer in json.load(open(map_path))["layers"]:
            if layer.get("name") != "Trophies":
                continue
            for obj in layer.get("objects", []):
                for p in obj.get("properties", []):
                    if p["name"] == "TrophiesSc.trophyNumber":
                        found[p["value"]] = index
    return found


def winners(assets):
    """{trophy number: [(replay file, scene index)]} of the replays that expect it won."""
    out = {}
    replays = os.path.join(assets, "replays")
    for name in sorted(os.listdir(replays)):
        if not name.endswith(".replay"):
            continue
        text = open(os.path.join(replays, name)).read()
        scene = re.search(r"^scene (\d+)$", text, re.M)
        for n in set(re.findall(r'pref string trS(\d+) == "tr\1"', text)):
            out.setdefault(int(n), []).append((name, int(scene.group(1)) if scene else None))
    return out


def main():
    assets = sys.argv[1]
    held = trophies(assets)
    won = winners(assets)
    faults = []
    if not held:
        faults.append("the build's maps hold no trophies")
    for n, scene in sorted(held.items()):
        mine = [name for name, s in won.get(n, []) if s == scene]
        if not mine:
            others = [name for name, _ in won.get(n, [])]
            faults.append("trophy %d (scene %d): no replay starting in scene %d wins it%s" %
                          (n, scene, scene, " (only %s, elsewhere)" % ", ".join(others) if others else ""))
        else:
            print("trophy %d (scene %d): %s" % (n, scene, ", ".join(mine)))
    for fault in faults:
        print("FAIL: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
