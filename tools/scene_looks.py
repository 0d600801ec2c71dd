#!/usr/bin/env python3
"""Write each level scene's looks (tools/levelgen/looks.py) into its scene file.

Only the backdrop lines change: the Sky, Mountains, Hills, Rocks, SeaSky and Cloud objects'
templates and the level managers' overrides; every other line stays as it is. Before writing,
each look is checked against its band's theme in the scene's map, and every template and sprite
a look names must exist.

A level replay checks the backdrop its level's theme puts up ("expect by 60: SkyN.SpriteRenderer
.sprite == ..."): those lines (and only those naming a theme's or a look's backdrop) are set to
the look's backdrop too, so a replay recorded before a look was chosen still passes.

Usage: scene_looks.py [--check] [ASSETS_DIR]
  --check  write nothing; list what would change or is wrong, and exit 1 if anything is.
"""
import json
import os
import re
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from levelgen import looks  # noqa: E402
from levelgen.scene import managers_line  # noqa: E402

SKIES = ("parallax_sky",) + tuple(sorted({lk["sky"] for lk in looks.LOOKS.values() if "sky" in lk}))
PIECES = {"Mountains": ("mountains", "parallax_mountains"), "Hills": ("hills", "parallax_hills"),
          "Rocks": ("rocks", "parallax_cave_rocks")}
PLACED = re.compile(r'^(\s*\{"name": ")([A-Za-z]+)(\d)?((?:\.\d+)?)(", "template": ")([a-z0-9_]+)(".*)$')
MANAGERS = re.compile(r'^(\s*)(\{"template": "level_managers".*\})(,?)\s*$')


def map_themes(assets, scene):
    """The theme of each of the scene's levels, from its map's level zones."""
    path = os.path.join(assets, "maps", "level%d.tmj" % scene)
    with open(path) as f:
        tmj = json.load(f)
    themes = {}

    def walk(layers):
        for layer in layers:
            walk(layer.get("layers", []))
            for o in layer.get("objects", []) or []:
                props = {p["name"]: p["value"] for p in o.get("properties", [])}
                if "Level.background" in props:
                    themes[props.get("Level.level", 0)] = props["Level.background"]
    walk(tmj["layers"])
    if sorted(themes) != list(range(5)):
        raise ValueError("%s: expected level zones 0-4 with a Level.background, found %s" % (path, sorted(themes)))
    return [themes[n] for n in range(5)]


def rewrite(scene, text):
    """The scene file's text with its backdrops in the scene's looks."""
    out = []
    sea_band = None
    for line in text.split("\n"):
        m = re.match(r'^\s*\{"name": "Sky(\d)", "template": "parallax_sky_sea"', line)
        if m:
            sea_band = int(m.group(1))
    for line in text.split("\n"):
        m = PLACED.match(line)
        if m:
            head, piece, band, sub, mid, template, tail = m.groups()
            new = template
            if piece == "Sky" and band is not None and template in SKIES:
                new = looks.piece_template(scene, int(band), "sky", "parallax_sky")
            elif piece in PIECES and band is not None and not sub:
                kind, default = PIECES[piece]
                new = looks.piece_template(scene, int(band), kind, default)
            elif piece == "Cloud" and band is not None:
                new = looks.piece_template(scene, int(band), "cloud", "cloud")
            elif piece == "SeaSky" and sea_band is not None:
                new = looks.piece_template(scene, sea_band, "sea_sky", "parallax_sea_sky")
            line = head + piece + (band or "") + sub + mid + new + tail
        m = MANAGERS.match(line)
        if m:
            indent, obj, comma = m.groups()
            last = json.loads(obj).get("overrides", {}).get("LevelManager.lastLevel", False)
            line = indent + managers_line(scene, last) + comma
        out.append(line)
    return "\n".join(out)


REPLAY_SKY = re.compile(r'^(expect [^:]*: Sky(\d)\.SpriteRenderer\.sprite == ")([^"]+)(".*)$')


def backdrop_sprites(templates):
    """Every sprite a theme's or a look's operation puts on the band's sky."""
    out = {looks.layers(t, None, templates)[0][0] for t in looks.THEME_LAYERS}
    out |= {looks.layers(looks.LOOK_THEME[n], n, templates)[0][0] for n in looks.LOOKS}
    return out


def rewrite_replay(text, themes_by_scene, templates):
    """A replay's text with its theme-backdrop expectations in its scene's looks."""
    m = re.search(r"^scene (\d+)$", text, re.M)
    if not m or int(m.group(1)) not in themes_by_scene:
        return text
    scene = int(m.group(1))
    known = backdrop_sprites(templates)
    out = []
    for line in text.split("\n"):
        e = REPLAY_SKY.match(line)
        if e and e.group(3) in known:
            band = int(e.group(2))
            sky = looks.layers(themes_by_scene[scene][band], looks.band_looks(scene)[band], templates)[0][0]
            line = e.group(1) + sky + e.group(4)
        out.append(line)
    return "\n".join(out)


def missing_assets(assets):
    errors = []
    for name, lk in sorted(looks.LOOKS.items()):
        for kind, value in lk.items():
            if kind == "manager":
                for field, v in value.items():
                    if isinstance(v, str) and v.startswith("bg/") and \
                            not os.path.exists(os.path.join(assets, "sprites", v + ".png")):
                        errors.append("look %r: LevelManager.%s names %s, which has no sprite" % (name, field, v))
            elif not os.path.exists(os.path.join(assets, "templates", value + ".json")):
                errors.append("look %r: its %s template %s does not exist" % (name, kind, value))
            else:
                sprite = looks.template_sprite(os.path.join(assets, "templates"), value)
                if not os.path.exists(os.path.join(assets, "sprites", sprite + ".png")):
                    errors.append("look %r: template %s draws %s, which has no sprite" % (name, value, sprite))
    return errors


def main(argv):
    check = "--check" in argv
    rest = [a for a in argv if a != "--check"]
    assets = rest[0] if rest else os.path.join(os.path.dirname(HERE), "assets")
    errors = missing_assets(assets)
    changed = []
    scenes = sorted(int(m.group(1)) for m in (re.match(r"level(\d+)\.json$", f)
                                              for f in os.listdir(os.path.join(assets, "scenes"))) if m)
    themes = {}
    for scene in scenes:
        try:
            themes[scene] = map_themes(assets, scene)
        except (OSError, ValueError) as e:
            errors.append(str(e))
    errors += looks.check(themes)
    for scene in scenes:
        path = os.path.join(assets, "scenes", "level%d.json" % scene)
        with open(path) as f:
            text = f.read()
        try:
            new = rewrite(scene, text)
        except ValueError as e:
            errors.append("%s: %s" % (path, e))
            continue
        if new != text:
            changed.append(path)
            if not check and not errors:
                with open(path, "w", newline="\n") as f:
                    f.write(new)
    templates = os.path.join(assets, "templates")
    replay_dir = os.path.join(assets, "replays")
    for name in sorted(os.listdir(replay_dir)) if os.path.isdir(replay_dir) and not errors else []:
        if not name.endswith(".replay"):
            continue
        path = os.path.join(replay_dir, name)
        with open(path) as f:
            text = f.read()
        new = rewrite_replay(text, themes, templates)
        if new != text:
            changed.append(path)
            if not check:
                with open(path, "w", newline="\n") as f:
                    f.write(new)
    for e in errors:
        print("error:", e)
    for path in changed:
        print(("out of date: " if check else "wrote ") + path if not errors or check else "not written: " + path)
    return 1 if errors or (check and changed) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
