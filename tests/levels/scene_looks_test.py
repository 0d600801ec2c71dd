#!/usr/bin/env python3
"""The looks tool: it rewrites only a scene's backdrop lines, keeps what else they say, refuses a
look that stands on another theme's level or two looks that disagree on the scene's sprites, and
moves a replay's theme-backdrop expectation but no other sprite check.

Usage: scene_looks_test.py"""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True
import scene_looks  # noqa: E402
from levelgen import looks  # noqa: E402

TEMPLATES = os.path.join(HERE, "..", "..", "assets", "templates")

SCENE = "\n".join([
    '{',
    ' "name": "Level 6",',
    ' "objects": [',
    '  {"name": "Sky1", "template": "parallax_sky", "position": [0, -18, 0]},',
    '  {"name": "Sky2", "template": "parallax_sky", "position": [0, -36, 0]},',
    '  {"name": "Sky4", "template": "parallax_sky_sea", "position": [0, -72, 0]},',
    '  {"name": "SeaSky", "template": "parallax_sea_sky", "position": [0, -63.375, 0]},',
    '  {"name": "MountainsLayer", "active": false, "children": [',
    '     {"name": "Mountains1", "template": "parallax_mountains", "position": [0, -17.4, 0]}',
    '   ]},',
    '  {"name": "Cloud1.1", "template": "cloud", "position": [3, -14.4, 0]},',
    '  {"name": "Coin1", "template": "coin", "position": [3, -14.4, 0]},',
    '  {"template": "level_managers", "overrides": {"LevelManager.lastLevel": true}},',
    '  {"template": "level_ui"}',
    ' ]',
    '}',
])


class RewriteScene(unittest.TestCase):
    def test_backdrops_take_the_looks_and_the_rest_stays(self):
        out = scene_looks.rewrite(6, SCENE).split("\n")
        src = SCENE.split("\n")
        self.assertEqual(len(out), len(src))
        changed = {s: o for s, o in zip(src, out) if s != o}
        # scene 6: band 1 night, band 2 desert night, band 4 storm at sea
        self.assertIn('"template": "parallax_mountains_night"', "".join(changed.values()))
        stripped = [line.strip() for line in out]
        self.assertIn('{"name": "Sky2", "template": "parallax_sky_night", "position": [0, -36, 0]},', stripped)
        self.assertIn('{"name": "SeaSky", "template": "parallax_sea_sky_storm", "position": [0, -63.375, 0]},',
                      stripped)
        self.assertIn('{"name": "Cloud1.1", "template": "cloud_night", "position": [3, -14.4, 0]},', stripped)
        # the land band's sky is the manager's to set; the sea band's keeps its scale; a coin is no backdrop
        for kept in ('"Sky1", "template": "parallax_sky",', '"Sky4", "template": "parallax_sky_sea"', '"Coin1"'):
            self.assertTrue(any(kept in line for line in out if line in src), kept)
        managers = [line for line in out if "level_managers" in line][0]
        self.assertIn('"LevelManager.lastLevel": true', managers)
        self.assertIn('"LevelManager.spriteBackgroundLand": "bg/land_sky_night"', managers)
        self.assertTrue(managers.endswith("},"))

    def test_idempotent_and_a_scene_without_looks_is_left_alone(self):
        once = scene_looks.rewrite(6, SCENE)
        self.assertEqual(scene_looks.rewrite(6, once), once)
        self.assertEqual(scene_looks.rewrite(2, SCENE), SCENE)
        # taking the looks away again gives the theme's own templates back
        self.assertEqual(scene_looks.rewrite(2, once).replace('"LevelManager.lastLevel": true', ""),
                         SCENE.replace('"LevelManager.lastLevel": true', ""))


class Refusals(unittest.TestCase):
    def test_a_look_on_another_themes_level(self):
        themes = {6: ["cave", "land", "desert", "castle", "water"]}
        self.assertEqual(looks.check(themes), [])
        themes = {6: ["cave", "cave", "desert", "castle", "water"]}
        errors = looks.check(themes)
        self.assertEqual(len(errors), 1)
        self.assertIn("band 1", errors[0])
        self.assertIn("'night' is for land levels, the band is cave", errors[0])

    def test_two_bands_that_disagree_on_the_scene_sprites(self):
        saved = dict(looks.SCENE_LOOKS)
        try:
            looks.SCENE_LOOKS[9] = ["dusk", None, None, None, "night"]
            with self.assertRaises(ValueError) as e:
                looks.manager_overrides(9)
            self.assertIn("spriteBackgroundLand", str(e.exception))
            looks.SCENE_LOOKS[9] = ["dusk", None, None, None, "autumn evening"]
            self.assertEqual(looks.manager_overrides(9)["LevelManager.spriteBackgroundLand"], "bg/land_sky_dusk")
        finally:
            looks.SCENE_LOOKS.clear()
            looks.SCENE_LOOKS.update(saved)


class Replays(unittest.TestCase):
    def test_only_the_theme_backdrop_expectation_moves(self):
        themes = {4: ["water", "land", "cave", "desert", "castle"]}
        text = "\n".join([
            "version 1", "scene 4", "level 3", "",
            'expect by 60: Sky3.SpriteRenderer.sprite == "bg/land_sky"',
            'expect by 60: Sky3.SpriteRenderer.sprite == "hazard/fire_0"',
            'expect by 90: Coin.SpriteRenderer.sprite == "bg/land_sky"',
        ])
        out = scene_looks.rewrite_replay(text, themes, TEMPLATES).split("\n")
        self.assertEqual(out[4], 'expect by 60: Sky3.SpriteRenderer.sprite == "bg/desert_sky_sandstorm"')
        self.assertEqual(out[5:], text.split("\n")[5:])
        self.assertEqual(scene_looks.rewrite_replay("\n".join(out), themes, TEMPLATES), "\n".join(out))
        # a scene without looks, and a replay of no level scene, are left alone
        self.assertEqual(scene_looks.rewrite_replay(text.replace("scene 4", "scene 1"),
                                                    {1: themes[4]}, TEMPLATES), text.replace("scene 4", "scene 1"))
        self.assertEqual(scene_looks.rewrite_replay(text.replace("scene 4", "scene 0"), themes, TEMPLATES),
                         text.replace("scene 4", "scene 0"))


if __name__ == "__main__":
    unittest.main()
