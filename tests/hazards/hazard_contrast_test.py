#!/usr/bin/env python3
"""Every hazard and projectile shows on every theme's backdrop, in each of the theme's looks; and
no look makes the hero, a coin or an enemy harder to see than the themes' own backdrops do.

Each sprite is laid over each backdrop at a spread of places; along its silhouette,
the object's edge (its outline and the rim just inside it) must differ from the background
right behind it by a clear luminance step on nearly all of the silhouette. A dark outline on a
dark backdrop with nothing light inside it fails, so a future art change cannot make a hazard
vanish into a level's background.

Usage: hazard_contrast_test.py [ASSETS_DIR]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
from asset_lib.png import read_rgba  # noqa: E402
from levelgen import looks  # noqa: E402

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "assets")

MIN_STEP = 0.18        # luminance step (0..1) the edge must show against what is behind it
MIN_SHARE = 0.85       # share of the silhouette that must show it, at every place tried
PLACES = 24            # places over each backdrop


def backdrops():
    """The backdrop of each theme and of each look its levels may wear, behind the play, from the
    back layer to the front one, with the tint the castle's operation gives its layer."""
    templates = os.path.join(ASSETS, "templates")
    out = {theme: looks.layers(theme, None, templates) for theme in looks.THEME_LAYERS}
    for name in looks.LOOKS:
        out[name] = looks.layers(looks.LOOK_THEME[name], name, templates)
    return out


# What flies at the hero (cannon balls, magma balls, the walking bomb, torpedoes) and the hero's
# own shots and bombs: things seen in the air, against the backdrop alone. Then what stands in
# the hero's way: every spike trap, hanging spike and the spike wall, and the fire walls; they
# stand on the ground or hang from a ceiling, but are seen against the backdrop above or below it.
HAZARDS = [
    "enemy/cannon_shot", "enemy/bombwalker_0", "enemy/bombwalker_fuse_2",
    "item/bomb_lit_0", "item/bomb_lit_1", "item/fireball_0", "item/fireball_1",
    "hazard/magma_fast_0", "hazard/magma_fast_1", "hazard/magma_slow_0", "hazard/magma_slow_1",
    "enemy/torpedo_0", "enemy/torpedo_1",
] + ["hazard/spike_%s_%d" % (theme, f) for theme in ("land", "cave", "water", "castle", "desert")
     for f in range(3)] + [
    "hazard/falling_spike_cave", "hazard/falling_spike_castle", "hazard/spike_wall",
] + ["hazard/fire_%d" % f for f in range(4)]

# The hero, the coins and the enemies read by their bodies more than by an outline, and the
# measure above is too strict for them on the themes' own backdrops (a dark walker on the dark
# cave wall shows by its light face). A look must not make them harder to see than that: over
# every look, each shows at least as much of its edge as over the hardest of the themes' own.
CHARACTERS = [
    "hero/normal_idle_0", "hero/powered_idle_0", "hero/bomb_idle_0", "coin/coin_0", "coin/coin_3",
    "enemy/walker_0", "enemy/mushroom_0", "enemy/shell", "enemy/shell_walk_0", "enemy/shellwalker_0",
    "enemy/fish_0", "enemy/flyer_0", "enemy/spike_0", "enemy/ghost_0", "enemy/knight_0",
    "enemy/scorpion_0", "enemy/hawk_0",
]
SLACK = 0.02


def read_png(path):
    """RGBA rows of a PNG the asset scripts wrote."""
    w, h, pixels = read_rgba(path)
    return [pixels[y * w:(y + 1) * w] for y in range(h)]


def sprite(sid):
    return read_png(os.path.join(ASSETS, "sprites", sid + ".png"))


def luminance(p):
    return (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0


def over(dst, src):
    a = src[3] / 255.0
    return tuple(round(src[i] * a + dst[i] * (1 - a)) for i in range(3)) + (255,)


def backdrop(ids, tint):
    layers = [sprite(s) for s in ids]
    h, w = len(layers[0]), len(layers[0][0])
    out = [[(0, 0, 0, 255)] * w for _ in range(h)]
    for layer in layers:
        for y in range(min(h, len(layer))):
            for x in range(min(w, len(layer[y]))):
                out[y][x] = over(out[y][x], layer[y][x])
    if tint:
        out = [[tuple(round(p[i] * tint[i]) for i in range(3)) + (255,) for p in row] for row in out]
    return out


def silhouette(img):
    """(edge pixel, the opaque pixels of its neighbourhood): every opaque pixel beside a clear one
    or the image border, with what the eye takes as its edge (the outline and the rim inside)."""
    h, w = len(img), len(img[0])
    solid = lambda x, y: 0 <= x < w and 0 <= y < h and img[y][x][3] > 128
    out = []
    for y in range(h):
        for x in range(w):
            if not solid(x, y):
                continue
            if all(solid(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                continue
            band = [img[y + dy][x + dx] for dy in (-1, 0, 1) for dx in (-1, 0, 1) if solid(x + dx, y + dy)]
            out.append(((x, y), band))
    return out


def worst_share(img, bg):
    """The smallest share of the silhouette that stands out, over the places tried."""
    edge = silhouette(img)
    h, w = len(img), len(img[0])
    bh, bw = len(bg), len(bg[0])
    worst, where = 1.0, None
    for k in range(PLACES):
        # A sprite taller than the backdrop (the spike wall, a band high) meets it again from
        # the top, as the layer above would show.
        ox = (k * 97) % max(1, bw - w)
        oy = (k * 53) % max(1, bh - h)
        shown = 0
        for (x, y), band in edge:
            behind = luminance(bg[(oy + y) % bh][(ox + x) % bw])
            if max(abs(luminance(p) - behind) for p in band) >= MIN_STEP:
                shown += 1
        share = shown / len(edge)
        if share < worst:
            worst, where = share, (ox, oy)
    return worst, where


def main():
    failures = []
    backs = {name: backdrop(ids, tint) for name, (ids, tint) in backdrops().items()}
    for sid in HAZARDS:
        img = sprite(sid)
        if not silhouette(img):
            failures.append("%s: no opaque pixels" % sid)
            continue
        for theme, bg in backs.items():
            share, where = worst_share(img, bg)
            if share < MIN_SHARE:
                failures.append("%s over the %s backdrop at %s: only %.0f%% of its edge stands out (need %.0f%%)"
                                % (sid, theme, where, share * 100, MIN_SHARE * 100))
    own = [name for name in backs if name in looks.THEME_LAYERS]
    for sid in CHARACTERS:
        img = sprite(sid)
        floor = min(worst_share(img, backs[name])[0] for name in own)
        for name, bg in backs.items():
            if name in own:
                continue
            share, where = worst_share(img, bg)
            if share < floor - SLACK:
                failures.append("%s over the %s backdrop at %s: only %.0f%% of its edge stands out, %.0f%% over "
                                "the hardest of the themes' own" % (sid, name, where, share * 100, floor * 100))
    for line in failures:
        print("FAIL", line)
    print("%d hazard looks over %d backdrops, %d characters over %d looks: %s"
          % (len(HAZARDS), len(backs), len(CHARACTERS), len(backs) - len(own),
             "ok" if not failures else "%d fail" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
