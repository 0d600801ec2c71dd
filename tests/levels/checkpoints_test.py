#!/usr/bin/env python3
"""The checkpoint placer (tools/levelgen/checkpoints.py): where it puts a level's checkpoint in
small maps made for each rule, that a second run changes nothing and keeps everything else, the
errors for a broken map, that the shipped maps hold the checkpoints it would put there, and
that each has its replay.

  checkpoints_test.py ASSETS_DIR"""
import copy
import json
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from levelgen import checkpoints  # noqa: E402
from levelgen.tiled import dump_map  # noqa: E402

ASSETS = None
W, BAND, GROUND = 200, 18, 12  # the level maps' width, and the usual ground's band row


def point(oid, name, typ, x, y, **extra):
    o = {"id": oid, "name": name, "type": typ, "x": x * 16, "y": y * 16, "width": 0, "height": 0,
         "rotation": 0, "visible": True, "point": True}
    o.update(extra)
    return o


def layer(lid, name, objects):
    return {"id": lid, "name": name, "type": "objectgroup", "draworder": "topdown", "x": 0, "y": 0,
            "opacity": 1, "visible": True, "properties": [], "objects": objects}


def one_level(pits=(), things=(), blocks=(), steps=()):
    """A one-level map: flat ground from band row 12, the start at x 3.5 and the flag at 186.5.
    pits: (x0, x1) columns without ground, each with a deadly zone; things: (layer, x) objects
    on the ground's row above; blocks: x of a question block three rows up; steps: (x0, x1, r)
    ground raised to band row r."""
    rows = []
    for r in range(BAND):
        rows.append([1 if r >= GROUND else 0 for _ in range(W)])
    for x0, x1, r in steps:
        for x in range(x0, x1 + 1):
            for rr in range(r, GROUND):
                rows[rr][x] = 1
    zones = []
    for k, (x0, x1) in enumerate(pits):
        for x in range(x0, x1 + 1):
            for r in range(BAND):
                rows[r][x] = 0
        zones.append({"id": 100 + k, "name": "Pit0.%d" % k, "type": "deadly_zone", "x": x0 * 16, "y": 15 * 16,
                      "width": (x1 - x0 + 1) * 16, "height": 3 * 16, "rotation": 0, "visible": True})
    rows[0][0] = rows[0][W - 1] = 1
    by_layer = {}
    for k, (name, x) in enumerate(things):
        by_layer.setdefault(name, []).append(point(200 + k, "%s%d" % (name, k), "spike", x + 0.5, GROUND - 0.5))
    layers = [{"id": 1, "name": "Ground", "type": "tilelayer", "x": 0, "y": 0, "width": W, "height": BAND,
               "opacity": 1, "visible": True, "properties": [], "data": [v for row in rows for v in row]},
              layer(2, "Zones", zones),
              layer(3, "Start points", [point(1, "Start0", "start_point", 3.5, GROUND - 0.5)]),
              layer(4, "Level content", [point(2, "Flag0", "flag", 186.5, GROUND - 0.5)]),
              layer(5, "Blocks", [point(300 + k, "Block0.%d" % k, "question_block", x + 0.5, GROUND - 3.5)
                                  for k, x in enumerate(blocks)])]
    layers += [layer(10 + k, name, objs) for k, (name, objs) in enumerate(sorted(by_layer.items()))]
    return {"width": W, "height": BAND, "tilewidth": 16, "tileheight": 16, "nextlayerid": 20, "nextobjectid": 400,
            "layers": layers}


def spot(m):
    missed = checkpoints.add(m)
    objs = next(lay for lay in m["layers"] if lay["name"] == "Checkpoints")["objects"]
    if missed:
        return None
    (o,) = objs
    return o["x"] / 16, o["y"] / 16


class Placing(unittest.TestCase):
    def test_rules(self):
        mid = 95.5  # halfway from the start (3.5) to the flag (186.5), at the cell's centre
        cases = [
            # what is near the middle, and where the checkpoint must (not) be
            ("flat ground: the middle, half a tile over the ground", one_level(), lambda x: x == mid),
            ("a pit there: clear of its deadly zone", one_level(pits=[(93, 97)]),
             lambda x: x < 93 - 4 or x > 97 + 1 + 4),
            ("thorns there: five tiles away", one_level(things=[("Hazards", 95)]), lambda x: abs(x - 95.5) >= 5),
            ("a walker there: five tiles away", one_level(things=[("Enemies", 96)]), lambda x: abs(x - 96.5) >= 5),
            ("a spring there: five tiles away", one_level(things=[("Movers", 94)]), lambda x: abs(x - 94.5) >= 5),
            ("a block overhead: not under it", one_level(blocks=[95]), lambda x: abs(x - 95.5) >= 3),
            ("a step up there: on its flat top, not at its edge", one_level(steps=[(94, 120, 10)]),
             lambda x: x == 96.5),
        ]
        for what, m, ok in cases:
            with self.subTest(what):
                x, y = spot(m)
                self.assertTrue(ok(x), "x %s" % x)
                col = int(x)
                ground = next(r for r in range(BAND) if m["layers"][0]["data"][r * W + col])
                self.assertEqual(y, ground - 0.5, "half a tile over the ground it stands on")

    def test_a_level_with_no_safe_place_gets_none(self):
        # Thorns every four tiles from end to end: nowhere three tiles clear.
        m = one_level(things=[("Hazards", x) for x in range(8, 190, 4)])
        self.assertEqual(checkpoints.add(m), [0])
        self.assertFalse([lay for lay in m["layers"] if lay["name"] == "Checkpoints" and lay["objects"]])

    def test_again_changes_nothing_and_keeps_the_rest(self):
        m = one_level(things=[("Hazards", 95)])
        checkpoints.add(m)
        once = dump_map(m)
        # An author moves the checkpoint by hand and adds a coin: the coin stays, the
        # checkpoint goes back where the script puts it, with the same object id.
        edited = json.loads(once)
        cp_layer = next(lay for lay in edited["layers"] if lay["name"] == "Checkpoints")
        cp_layer["objects"][0]["x"] = 40 * 16
        edited["layers"][3]["objects"].append(point(edited["nextobjectid"], "Coin", "coin", 50.5, 9.5))
        edited["nextobjectid"] += 1
        want = copy.deepcopy(edited)
        checkpoints.add(edited)
        self.assertEqual(next(lay for lay in edited["layers"] if lay["name"] == "Checkpoints"),
                         next(lay for lay in json.loads(once)["layers"] if lay["name"] == "Checkpoints"))
        self.assertEqual([lay for lay in edited["layers"] if lay["name"] != "Checkpoints"],
                         [lay for lay in want["layers"] if lay["name"] != "Checkpoints"])
        self.assertEqual(edited["nextobjectid"], want["nextobjectid"])

    def test_broken_maps_name_the_file_and_the_fault(self):
        work = tempfile.mkdtemp()
        try:
            no_ground = one_level()
            no_ground["layers"] = no_ground["layers"][1:]
            no_flag = one_level()
            no_flag["layers"][3]["objects"] = []
            cases = [("no_ground.tmj", json.dumps(no_ground), 'no "Ground" tile layer'),
                     ("no_flag.tmj", json.dumps(no_flag), "level 0 has no flag"),
                     ("cut.tmj", json.dumps(one_level())[:500], "is not a Tiled JSON map"),
                     ("missing.tmj", None, "cannot read")]
            for name, text, why in cases:
                with self.subTest(name):
                    path = os.path.join(work, name)
                    if text is not None:
                        with open(path, "w") as f:
                            f.write(text)
                    with self.assertRaises(checkpoints.MapError) as e:
                        checkpoints.add_to_map(path)
                    self.assertIn(path, str(e.exception))
                    self.assertIn(why, str(e.exception))
                    if text is not None:
                        with open(path) as f:
                            self.assertEqual(f.read(), text, "a broken map is left as it was")
        finally:
            shutil.rmtree(work)


class ShippedMaps(unittest.TestCase):
    def test_every_level_has_the_checkpoint_the_script_puts_there(self):
        with open(os.path.join(ASSETS, "scenes", "build.json")) as f:
            scenes = [s for s in json.load(f)["scenes"] if "/level" in s]
        self.assertTrue(scenes)
        for s in scenes:
            path = os.path.join(ASSETS, "maps", os.path.basename(s).replace(".json", ".tmj"))
            with self.subTest(path):
                with open(path) as f:
                    text = f.read()
                m = json.loads(text)
                self.assertEqual(checkpoints.add(m, path), [], "every level gets one")
                self.assertEqual(dump_map(m), text,
                                 "the map's checkpoints are stale: run tools/make_level.py N --checkpoints")

    def test_every_checkpoint_has_its_replay(self):
        # Each level's checkpoint replay expects the spot its map holds now: a checkpoint moved
        # (the map changed, the script ran again) wants its replay recorded again.
        with open(os.path.join(ASSETS, "scenes", "build.json")) as f:
            scenes = json.load(f)["scenes"]
        for index, s in enumerate(scenes):
            if "/level" not in s:
                continue
            name = os.path.basename(s)[:-len(".json")]
            with open(os.path.join(ASSETS, "maps", name + ".tmj")) as f:
                m = json.load(f)
            for o in next(lay for lay in m["layers"] if lay["name"] == "Checkpoints")["objects"]:
                k = int(o["name"][len("Checkpoint"):])
                path = os.path.join(ASSETS, "replays", "%s_l%d_checkpoint.replay" % (name, k))
                with self.subTest(path):
                    self.assertTrue(os.path.exists(path), "no replay: run tools/record_checkpoint_replays.sh")
                    with open(path) as f:
                        lines = [line.split() for line in f]
                    self.assertIn(["scene", str(index)], lines)
                    self.assertIn(["level", str(k)], lines)
                    spots = [float(w[-1]) for w in lines
                             if w[:2] == ["expect", "at"] and w[3:6] == ["pref", "float", "xPosition"] and w[-1] != "0"]
                    self.assertEqual(spots, [o["x"] / 16],
                                     "it expects another spot: run tools/record_checkpoint_replays.sh")


if __name__ == "__main__":
    ASSETS = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    unittest.main()
