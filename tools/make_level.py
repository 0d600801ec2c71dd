#!/usr/bin/env python3
"""Writes the first draft of a level scene: maps/levelN.tmj and scenes/levelN.json.

    python3 tools/make_level.py N [--assets DIR] [--not-last] [--force]

Scene 1 is the game's first five levels as they were drafted (levelgen/scene1.py); scene 5 the
movement levels (levelgen/scene5.py), scene 6 the hazard levels (levelgen/scene6.py); scenes 7
and 8, the game's last ten, are laid out piece by piece (levelgen/scene7.py, scene8.py). Every other
number gets five new levels, one of each theme (land, cave, sea, castle, desert) in an order
and with layouts of their own, made from the scene number (levelgen/drafts.py): the same
number always gives the same draft, another number a different one. Each draft is playable
from its start point to its flag and keeps the rules of docs/levels.md (a deadly zone under
every pit, at most five tiles between footholds, room to jump).

The draft is only a start: open the map in Tiled and edit it, then list the scene in
scenes/build.json and record a replay per level (docs/levels.md). Once written, the files are
the source; the script refuses to overwrite them unless --force is given.

  --assets DIR  the asset directory to write into (default: the repository's assets/)
  --not-last    the scene is not the last of the build: the end panel of its last level keeps
                the next button (the default writes "LevelManager.lastLevel": true)
  --force       overwrite existing files
  --trophies    only put the draft's two trophies into maps/levelN.tmj as it is now (a map
                edited in Tiled keeps everything else; levelgen/trophies.py)
  --checkpoints only put a checkpoint flag midway into each level of maps/levelN.tmj as it is
                now, replacing the ones it put there before (levelgen/checkpoints.py); a draft
                gets them as it is written
"""
import argparse
import json
import os
import random
import sys

from levelgen import checkpoints, drafts, finale, flyers, hazards, scene1, scene5, scene6, scene7, scene8, trophies
from levelgen.band import GROUND, LEVELS, THEME_NAMES
from levelgen.scene import build_scene
from levelgen.tiled import build_map, dump_map

# The scenes whose levels are laid out by hand, piece by piece, rather than drafted.
SHAPED = {7: scene7, 8: scene8}
ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))


def bands_for(scene, build_index=None):
    """The scene's bands; `build_index` (its place in the build, the scene's number when not
    given) numbers what the build counts, such as scene 5's trophies."""
    if scene == 1:
        bands = [layout() for layout in scene1.LAYOUTS]
        hazards.scene1(bands)
        trophies.scene1(bands)
    elif scene == 5:
        bands = scene5.bands(scene if build_index is None else build_index)
    elif scene == scene6.SCENE:
        bands = scene6.bands()
        trophies.hide(scene, bands)
    elif scene in SHAPED:
        bands = SHAPED[scene].bands()
        # The last levels meet the enemies that fly, swim and shoot too, where their pieces fit.
        for b in bands:
            flyers.dress(b, random.Random(scene * 6151 + 37 * (b.n + 1)),
                         bomb_walls=b.n not in getattr(SHAPED[scene], "NO_BOMB_WALL", ()))
            finale.settle(b)     # their first meetings kept safe
        # The trophies wait in the coin rooms down the secret pipes, a jump above the floor.
        for k, n in enumerate(SHAPED[scene].TROPHY_LEVELS):
            trophies.place(bands[n], trophies.number(scene, k), (finale.ROOM[0] + finale.ROOM[1]) // 2, GROUND - 4)
    else:
        bands = drafts.draft_scene(scene)
        for b in bands:
            hazards.dress(b, random.Random(scene * 7919 + 101 * (b.n + 1) + 53))
        if scene >= 4:  # the enemies that fly, swim and shoot join from scene 4 on
            for b in bands:
                flyers.dress(b, random.Random(scene * 6151 + 37 * (b.n + 1)))
        for b in bands:
            finale.settle(b)     # the pieces keep their first meetings safe; the dressing yields
        trophies.hide(scene, bands)
    for b in bands:
        hazards.pit_looks(b)
    return bands


def place_in_build(assets, scene):
    """The scene's build index, which numbers its levels: where build.json lists
    scenes/levelN.json, else the place it takes there: index N, or the end of a shorter build.
    While earlier scenes are still to come, a scene's place can be lower than its number."""
    try:
        with open(os.path.join(assets, "scenes", "build.json")) as f:
            listed = json.load(f)["scenes"]
    except (OSError, ValueError, KeyError, TypeError):
        return scene
    name = "scenes/level%d.json" % scene
    return listed.index(name) if name in listed else max(min(scene, len(listed)), 1)


def main(argv=None):
    ap = argparse.ArgumentParser(description="Writes the first draft of level scene N (map and scene file).")
    ap.add_argument("scene", type=int, help="the scene's build index, 1 or more")
    ap.add_argument("--assets", default=ASSETS, help="asset directory to write into")
    ap.add_argument("--not-last", action="store_true", help="the scene is not the last of the build")
    ap.add_argument("--force", action="store_true", help="overwrite existing files")
    ap.add_argument("--trophies", action="store_true", help="only add the draft's trophies to the existing map")
    ap.add_argument("--checkpoints", action="store_true",
                    help="only put a checkpoint into each level of the existing map (again)")
    args = ap.parse_args(argv)
    if args.scene < 1:
        ap.error("the scene number is a build index of 1 or more (0 is the menu)")
    map_path = os.path.join(args.assets, "maps", "level%d.tmj" % args.scene)
    scene_path = os.path.join(args.assets, "scenes", "level%d.json" % args.scene)
    if args.trophies:
        placed = trophies.add_to_map(map_path, bands_for(args.scene, place_in_build(args.assets, args.scene)))
        print("put %d trophies into %s" % (placed, map_path))
        return 0
    if args.checkpoints:
        try:
            placed, missed = checkpoints.add_to_map(map_path)
        except checkpoints.MapError as e:
            print("make_level: %s" % e, file=sys.stderr)
            return 1
        print("put %d checkpoints into %s%s" % (placed, map_path, "" if not missed else
              "; no safe place in level(s) %s" % ", ".join(map(str, missed))))
        return 0
    existing = [p for p in (map_path, scene_path) if os.path.exists(p)]
    if existing and not args.force:
        print("make_level: %s already exist%s and may hold work done in Tiled or by hand; pass --force to "
              "overwrite" % (" and ".join(existing), "s" if len(existing) == 1 else ""), file=sys.stderr)
        return 1

    place = place_in_build(args.assets, args.scene)
    bands = bands_for(args.scene, place)
    assert len(bands) == LEVELS
    for p in (map_path, scene_path):
        os.makedirs(os.path.dirname(p), exist_ok=True)
    drawn = finale.attach(build_map(args.scene, bands, place), bands)
    checkpoints.add(drawn, map_path)
    with open(map_path, "w") as f:
        f.write(dump_map(drawn))
    with open(scene_path, "w") as f:
        f.write(build_scene(args.scene, bands, last=not args.not_last,
                            camera_min_x=scene5.CAMERA_MIN_X if args.scene == 5 else
                            finale.CAMERA_MIN_X if args.scene in SHAPED else None))
    for b in bands:
        print("level %d (%s): %d coins, %d placeholders, %d deadly zones, %d spike beds, %d hanging spikes, "
              "%d fire walls, %d magma spawners, %d spike walls, %d bubble vents" %
              (b.n, THEME_NAMES[b.theme], len(b.coins), len(b.placeholders), len(b.deadly), len(b.hazards),
               len(b.hanging), len(b.fires), len(b.magma), len(b.walls), len(b.vents)))
    print("wrote %s and %s" % (map_path, scene_path))
    return 0


if __name__ == "__main__":
    sys.exit(main())
