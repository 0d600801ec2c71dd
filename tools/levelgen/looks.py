"""The look of each level within its theme: which backdrops its band shows and which sprites the
level manager's theme operations put on the shared layers. Levels 1-15 keep their theme's own
look; from level 16 each level has one of the looks below, so that no two levels of a scene
share one and each scene reads as a set (scene 6 is a night).

A look is a dict of what it changes; anything it leaves out stays as the theme draws it:
- "manager": LevelManager fields (the theme's sprites and colours). They are the scene's, not
  the band's: two levels of one theme in a scene must agree on them.
- "sky": the band's Sky template (only the desert keeps its band's own sky; the other themes'
  operations retexture every band's sky);
- "mountains", "hills", "rocks": the templates of the band's pieces of the theme groups;
- "cloud": the template of the band's clouds;
- "sea_sky": the template of the sky seen above a sea band.
"""

DUSK_MANAGER = {"spriteBackgroundLand": "bg/land_sky_dusk", "spriteForgroundLand": "bg/land_front_dusk",
                "landColor": "#8454ac"}

LOOKS = {
    "dusk": {"manager": DUSK_MANAGER, "mountains": "parallax_mountains_dusk", "hills": "parallax_hills_dusk",
             "cloud": "cloud_dusk"},
    # autumn hills under the dusk sky: the first level of a scene whose last one is at dusk
    "autumn evening": {"manager": DUSK_MANAGER, "mountains": "parallax_mountains_autumn",
                       "hills": "parallax_hills_autumn", "cloud": "cloud_dusk"},
    "night": {"manager": {"spriteBackgroundLand": "bg/land_sky_night", "spriteForgroundLand": "bg/land_front_night",
                          "landColor": "#222c70"},
              "mountains": "parallax_mountains_night", "hills": "parallax_hills_night", "cloud": "cloud_night"},
    "autumn": {"manager": {"spriteBackgroundLand": "bg/land_sky_autumn", "spriteForgroundLand": "bg/land_front_autumn"},
               "mountains": "parallax_mountains_autumn", "hills": "parallax_hills_autumn"},
    "ice cave": {"manager": {"spriteBackgroundCave": "bg/cave_back_ice", "spriteForgroundCave": "bg/cave_front_ice",
                             "caveColor": "#222c70"},
                 "rocks": "parallax_cave_rocks_ice"},
    "crystal cave": {"manager": {"spriteBackgroundCave": "bg/cave_back_crystal",
                                 "spriteForgroundCave": "bg/cave_front_crystal"},
                     "rocks": "parallax_cave_rocks_crystal"},
    "deep sea": {"manager": {"spriteBackgroundWater": "bg/water_back_deep"}},
    "storm at sea": {"manager": {"spriteBackgroundWater": "bg/water_back_storm"}, "sea_sky": "parallax_sea_sky_storm"},
    "red castle": {"manager": {"spriteBackgroundCastle": "bg/castle_back_red", "castleColor": [0.86, 0.8, 0.8, 1]}},
    "flooded castle": {"manager": {"spriteBackgroundCastle": "bg/castle_back_flooded",
                                   "castleColor": [0.8, 0.84, 0.94, 1]}},
    "sandstorm": {"manager": {"spriteForegroundDesert": "bg/desert_dunes_sandstorm"}, "sky": "parallax_sky_sandstorm",
                  "cloud": "cloud_dust"},
    "desert night": {"manager": {"spriteForegroundDesert": "bg/desert_dunes_night"}, "sky": "parallax_sky_night",
                     "cloud": "cloud_night"},
}

# The looks of each scene's five bands, in band order; None keeps the theme's own look.
SCENE_LOOKS = {
    4: ["deep sea", "dusk", "ice cave", "sandstorm", "red castle"],
    5: ["autumn evening", "crystal cave", "desert night", "flooded castle", "dusk"],
    6: ["ice cave", "night", "desert night", "red castle", "storm at sea"],
    7: ["autumn", "crystal cave", "storm at sea", "flooded castle", "sandstorm"],
    8: ["desert night", "ice cave", "deep sea", "night", "red castle"],
}

# The theme whose levels each look is drawn for.
LOOK_THEME = {"dusk": "land", "autumn evening": "land", "night": "land", "autumn": "land",
              "ice cave": "cave", "crystal cave": "cave", "deep sea": "water", "storm at sea": "water",
              "red castle": "castle", "flooded castle": "castle", "sandstorm": "desert", "desert night": "desert"}


def band_looks(scene):
    """The look of each band of a scene (None: the theme's own), five entries."""
    return SCENE_LOOKS.get(scene, [None] * 5)


def look(name):
    return LOOKS.get(name, {}) if name else {}


def manager_overrides(scene):
    """The LevelManager overrides of a scene's looks; fails if two bands want different values."""
    out = {}
    for n, name in enumerate(band_looks(scene)):
        for field, value in look(name).get("manager", {}).items():
            if out.get(field, value) != value:
                raise ValueError("scene %d: band %d's look %r sets LevelManager.%s to %r, another band to %r"
                                 % (scene, n, name, field, value, out[field]))
            out[field] = value
    return {"LevelManager." + k: v for k, v in out.items()}


def piece_template(scene, band, piece, default):
    """The template of one of a band's pieces ("sky", "mountains", "hills", "rocks", "cloud",
    "sea_sky") under its look, or `default`."""
    return look(band_looks(scene)[band]).get(piece, default)


def check(themes_by_scene):
    """Every look stands on a level of its own theme: {scene: [theme names by band]}."""
    errors = []
    for scene, names in SCENE_LOOKS.items():
        themes = themes_by_scene.get(scene)
        if themes is None:
            continue
        for n, name in enumerate(names):
            if name and LOOK_THEME[name] != themes[n]:
                errors.append("scene %d band %d: look %r is for %s levels, the band is %s"
                              % (scene, n, name, LOOK_THEME[name], themes[n]))
    return errors


# ---------------------------------------------------------------- the layers a look shows
# What the level manager and the templates show for a theme's own look (level_managers.json,
# the parallax templates), back to front, as the hazard contrast test lays them.
THEME_LAYERS = {
    "land": [("manager", "spriteBackgroundLand", "bg/land_sky"), ("mountains", "parallax_mountains", None),
             ("hills", "parallax_hills", None)],
    "cave": [("manager", "spriteBackgroundCave", "bg/cave_back"), ("rocks", "parallax_cave_rocks", None)],
    "water": [("manager", "spriteBackgroundWater", "bg/water_back")],
    "castle": [("manager", "spriteBackgroundCastle", "bg/castle_back")],
    "desert": [("sky", "parallax_sky", None), ("manager", "spriteForegroundDesert", "bg/desert_dunes")],
}
CASTLE_TINT = [0.78, 0.74, 0.9, 1]


def _read_template(templates_dir, name):
    import json
    import os
    with open(os.path.join(templates_dir, name + ".json")) as f:
        text = "\n".join(line for line in f if not line.lstrip().startswith("//"))
    return json.loads(text)


def template_sprite(templates_dir, name):
    """The sprite a parallax or cloud template's root draws, following the templates it extends."""
    t = _read_template(templates_dir, name)
    sprite = t.get("overrides", {}).get("SpriteRenderer.sprite")
    if sprite:
        return sprite
    for comp in t.get("components", []):
        if comp.get("type") == "SpriteRenderer":
            return comp["sprite"]
    if "template" in t:
        return template_sprite(templates_dir, t["template"])
    raise ValueError("template %s draws no sprite" % name)


def layers(theme, name, templates_dir):
    """(sprite ids back to front, tint) of a theme's backdrop under a look (None: its own)."""
    lk = look(name)
    manager = lk.get("manager", {})
    out = []
    for kind, key, default in THEME_LAYERS[theme]:
        if kind == "manager":
            out.append(manager.get(key, default))
        else:
            out.append(template_sprite(templates_dir, lk.get(kind, key)))
    tint = manager.get("castleColor", CASTLE_TINT) if theme == "castle" else None
    return out, tint
