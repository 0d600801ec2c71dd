"""The scene file of a level scene: the templates every level scene shares (camera rig, hero,
managers, sounds, services, interface) and the backdrops of its five bands, which follow each
band's theme."""
import json

from .band import BAND, CAVE, DESERT, LAND, THEME_NAMES, WATER
from .looks import manager_overrides, piece_template

VIEW_HALF_HEIGHT = 5.625      # the camera's orthographic size (level_camera)
# A fireball (layer 19) passes through the hero (9), the power-ups (13), other fireballs and the
# dead hero (20); it hops on everything else.
FIREBALL_PASSES = [[9, 19], [13, 19], [19, 19], [19, 20]]
# Clouds drift in the open-sky bands: (x, height above the band's camera).
CLOUDS = {LAND: ((3, 3.6), (11, 2.4), (19, 4.2), (26, 3.0)), DESERT: ((6, 3.8), (17, 2.9), (25, 4.4))}


def j(value):
    return json.dumps(value, separators=(", ", ": "))


def placed(name, template, pos):
    return '{"name": %s, "template": %s, "position": [%s, %s, 0]}' % (j(name), j(template), fmt(pos[0]), fmt(pos[1]))


def fmt(v):
    """Numbers as the scene files write them: 0, -18, -0.4, -20.0."""
    return str(v) if isinstance(v, int) else repr(round(v, 3))


def sky_template(themes, n, scene=None):
    if themes[n] == WATER:
        return "parallax_sky_sea"        # scaled to cover the camera's vertical travel
    if n + 1 < len(themes) and themes[n + 1] == WATER:
        return "parallax_sky_above_sea"  # drawn over the sea's enlarged backdrop
    return piece_template(scene, n, "sky", "parallax_sky") if scene is not None else "parallax_sky"


def managers_line(scene, last):
    """The level managers with the theme sprites of the scene's looks (and the last scene's flag)."""
    overrides = manager_overrides(scene)
    if last:
        overrides["LevelManager.lastLevel"] = True
    return '{"template": "level_managers"%s}' % (', "overrides": %s' % j(overrides) if overrides else "")


def build_scene(scene, bands, last, camera_min_x=None):
    """The scene file's text. `last`: the scene is the last of the build (no next button at the
    end of its last level). `camera_min_x`: the camera's left bound and first x, for levels that
    start further right than x 3.5 (the template's 12 when None)."""
    themes = [b.theme for b in bands]
    lines, parallax = [], []
    for n, b in enumerate(bands):
        cy = -BAND * n
        lines.append(placed("Sky%d" % n, sky_template(themes, n, scene), (0, cy)))
        lines.append(placed("Second%d" % n, "parallax_second", (0, cy - 0.4)))
        lines.append(placed("Front%d" % n, "parallax_front", (0, cy - 2.0)))
        parallax += ["Sky%d" % n, "Second%d" % n, "Front%d" % n]
    for n, t in enumerate(themes):
        if t == WATER:  # the sky above the water, seen when the camera rises with the swimmer
            lines.append(placed("SeaSky", piece_template(scene, n, "sea_sky", "parallax_sea_sky"),
                                (0, -BAND * n + 3 + VIEW_HALF_HEIGHT)))
            parallax.append("SeaSky")
    # The theme groups the level manager shows and hides, each holding the pieces of the bands
    # whose theme draws them (an empty group is fine).
    # Each band's pieces in its look (looks.py).
    groups = (("MountainsLayer", LAND, "Mountains", "mountains", "parallax_mountains", 0.6),
              ("LandLayer", LAND, "Hills", "hills", "parallax_hills", -0.9),
              ("CaveLayer", CAVE, "Rocks", "rocks", "parallax_cave_rocks", 0))
    for group, theme, piece, kind, template, dy in groups:
        kids = [(piece + "%d" % n, n) for n, t in enumerate(themes) if t == theme]
        body = ",\n".join("     " + placed(name, piece_template(scene, n, kind, template), (0, -BAND * n + dy))
                          for name, n in kids)
        lines.append('{"name": %s, "active": false, "children": [\n%s\n   ]}' % (j(group), body) if kids else
                     '{"name": %s, "active": false}' % j(group))
        parallax += [group + "/" + name for name, _ in kids]
    for n, t in enumerate(themes):
        for k, (x, dy) in enumerate(CLOUDS.get(t, ())):
            lines.append(placed("Cloud%d.%d" % (n, k + 1), piece_template(scene, n, "cloud", "cloud"),
                                (x, -BAND * n + dy)))

    sx, sr = bands[0].start
    bound, where = "", ""
    if camera_min_x is not None:
        at = j([camera_min_x, 0, -10])
        bound = ', "CameraFollow.minX": %s, "CameraFollow.newCoord": %s' % (fmt(camera_min_x), at)
        where = ', "position": %s' % at
    camera = '{"template": "level_camera"%s, "overrides": {"CameraFollow.parallax": %s%s}}' % (where, j(parallax), bound)
    hero = '{"template": "level_hero", "position": [%s, %s, 0]}' % (fmt(sx + 0.5), fmt(9 - sr + 0.5))
    managers = managers_line(scene, last)
    objects = [camera] + lines + [hero, managers, '{"template": "level_sounds"}', '{"template": "level_services"}',
                                  '{"template": "level_ui"}']
    names = ", ".join(THEME_NAMES[t] if t != WATER else "sea" for t in themes)
    return ("// Level scene %d: five levels (%s) on maps/level%d.tmj.\n"
            "// The camera rig, hero, managers, sounds, services and interface are templates; this file\n"
            "// places the backdrops of each band. docs/levels.md explains how it is put together.\n"
            "{\n \"name\": \"Level %d\",\n \"map\": {\"file\": \"maps/level%d.tmj\", \"origin\": [0, 9]},\n"
            " \"physics\": {\"ignore\": %s},\n"
            " \"objects\": [\n%s\n ]\n}\n" %
            (scene, names, scene, scene, scene, j(FIREBALL_PASSES), ",\n".join("  " + o for o in objects)))
