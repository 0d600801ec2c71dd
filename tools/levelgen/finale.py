"""What the last level scenes (7 and 8) share: a level laid out from a list of pieces in the
order given (the drafts pick theirs at random), the pieces that combine two or three of the
game's elements at once, and the objects the plain map writer has no layer for (platforms,
springs, bubble vents, the spike wall), added to the map it wrote.

A level here is the drafts' band with its pieces chosen by hand: the list is the difficulty
curve. Each piece starts on flat ground at x and returns the first column after it, keeping the
rules of docs/levels.md (footholds at most five tiles apart, four flat tiles before a take-off,
a deadly zone under every pit, six free rows above anything to jump from).
"""
import json
import random

from . import drafts, hazards
from .band import CASTLE, CAVE, DESERT, GROUND, LAND, W, WATER, Band
from .tiled import prop

T = 16                       # pixels per tile in the map
LOOK = {LAND: "land", CAVE: "cave", WATER: "water", CASTLE: "castle", DESERT: "desert"}


def extras(b):
    """The band's objects beyond the plain map: (layer, template, name, x, y, properties), x and
    y in band-local tile units (y a band row)."""
    if not hasattr(b, "extras"):
        b.extras = []
    return b.extras


def _add(b, layer, template, stem, x, y, props=()):
    k = sum(1 for e in extras(b) if e[2].startswith("%s%d." % (stem, b.n))) + 1
    extras(b).append((layer, template, "%s%d.%d" % (stem, b.n, k), x, y, list(props)))


# ------------------------------------------------------------------ the objects


def ledge(b, x0, top):
    """A one-way ledge three tiles wide over columns x0..x0+2, its top at band row `top`: the
    hero jumps up through it from below and stands on it."""
    _add(b, "Movers", "platform_oneway", "Ledge", x0 + 1.5, top + 0.25,
         [prop("SpriteRenderer.sprite", "string", "platform/" + LOOK[b.theme])])


def sinker(b, x0, top):
    """A falling platform three tiles wide over columns x0..x0+2: it sinks under the hero's
    weight (4.8 units/s) and comes back up once left."""
    _add(b, "Movers", "platform_falling", "Sinker", x0 + 1.5, top + 0.25)


def lift(b, x0, top):
    """A rising platform three tiles wide over columns x0..x0+2: it lifts the hero standing on it
    (4.8 units/s, up to 10 units) and sinks slowly back once left."""
    _add(b, "Movers", "platform_rising", "Lift", x0 + 1.5, top + 0.25)


def glove(b, x, direction="up"):
    """A boxing glove on the ground of column x, punching `direction`: an up glove throws the
    hero 4.6 tiles high as it passes over the fist."""
    props = [] if direction == "up" else [prop("BoxingGlove.direction", "string", direction)]
    _add(b, "Movers", "boxing_glove", "Glove", x + 0.5, b.surface(x) - 1.0, props)


def spring(b, x):
    """An upward spring on the ground of column x."""
    _add(b, "Movers", "trampoline", "Spring", x + 0.5, b.surface(x) - 0.5)


def vent(b, x):
    """A bubble vent on the sea floor of column x."""
    _add(b, "Hazards", "bubble_vent", "Vent", x + 0.5, b.surface(x) - 0.5)


def spike_wall(b, x, speed=2.5):
    """The spike wall, waking with the level and travelling right from x (off the view's left
    edge) until the flag is reached. It sleeps with the level's content."""
    props = [] if speed == 2.5 else [prop("Spikewall.speed", "float", speed)]
    _add(b, "Level content", "spike_wall", "SpikeWall", x, 9.0, props)


def attach(m, bands):
    """Adds every band's extras to the map `m` that tiled.build_map wrote: the layers they name
    (a new "Movers" layer when needed), and what sleeps with a level's content to its zone's
    Level.Objects list."""
    layers = {l["name"]: l for l in m["layers"]}
    for b in bands:
        top = b.n * 18
        for layer, template, name, x, y, props in extras(b):
            if layer not in layers:
                lid = m["nextlayerid"]
                m["nextlayerid"] += 1
                layers[layer] = {"id": lid, "name": layer, "type": "objectgroup", "draworder": "topdown", "x": 0,
                                 "y": 0, "opacity": 1, "visible": True, "properties": [], "objects": []}
                m["layers"].append(layers[layer])
            o = {"id": m["nextobjectid"], "name": name, "type": template, "x": round(x * T, 3),
                 "y": round((top + y) * T, 3), "width": 0, "height": 0, "rotation": 0, "visible": True,
                 "point": True}
            if props:
                o["properties"] = props
            m["nextobjectid"] += 1
            layers[layer]["objects"].append(o)
            if layer == "Level content":
                zone = next(z for z in layers["Zones"]["objects"] if z["name"] == "Level%d" % b.n)
                listed = next(p for p in zone["properties"] if p["name"] == "Level.Objects")
                listed["value"] = json.dumps(json.loads(listed["value"]) + [name])
    return m


# ------------------------------------------------------------------ pieces that combine


def gap_then_thorns(b, rng, x):
    """A pit and, a short run after it, thorns: land, steady, jump again."""
    w = rng.randint(3, 4)
    b.gap(x, x + w - 1)
    b.coin_arc(x - 1, x + w, 9, rise=2)
    x += w + 5
    b.thorns(x, x + 1)
    return x + 2


def perches(b, rng, x):
    """One-way ledges stepping up over flat ground, coins on each: a bonus for a climb, the way
    on runs underneath."""
    ledge(b, x, 9)
    b.coin_row(x, x + 2, 8, placeholder=True)
    ledge(b, x + 4, 6)
    b.coin_row(x + 4, x + 6, 5, placeholder=True)
    return x + 8


def sinking_bridge(b, rng, x):
    """A pit thirteen tiles wide crossed on two falling platforms: they give under the hero, so keep
    going. The deadly zone lies within their ten units of sinking."""
    b.gap(x, x + 12)
    sinker(b, x + 3, GROUND)
    sinker(b, x + 8, GROUND - 1)
    b.coin_row(x + 3, x + 10, 9, placeholder=True)
    return x + 13


def spring_step(b, rng, x):
    """A spring before a wall five rows high, one more than a jump: bounce, then jump from the
    top of the bounce's landing (the wall's step) over it."""
    spring(b, x + 1)
    b.rect(x + 4, x + 7, 9, 11)
    b.rect(x + 8, x + 11, 7, 11)
    b.coin_row(x + 8, x + 11, 5, placeholder=True)
    b.gap(x + 12, x + 14)
    return x + 15


def lift_wall(b, rng, x):
    """A pit with a lift against a wall six rows high, two more than a jump: hop onto the lift,
    ride it up, walk off onto the wall's top, and down its step on the far side (a jump from the
    top without it would carry well past the next run-up)."""
    b.gap(x, x + 4)
    lift(b, x + 2, GROUND)
    b.rect(x + 5, x + 9, 6, 11)
    b.rect(x + 10, x + 13, 9, 11)
    b.coin_row(x + 5, x + 9, 5, placeholder=True)
    return x + 14


def glove_wall(b, rng, x):
    """An up glove at the foot of a wall five rows high, one more than a jump: jump at the wall
    over the fist and it throws the hero onto the top; a step down on the far side."""
    glove(b, x + 1)
    b.rect(x + 2, x + 5, 7, 11)
    b.rect(x + 6, x + 8, 10, 11)
    b.coin_row(x + 2, x + 5, 6, placeholder=True)
    return x + 9


def thorn_run(b, rng, x):
    """Two patches of thorns with a question block between them: mind the head."""
    b.thorns(x, x + 1)
    b.block(x + 6, 8)
    b.thorns(x + 11, x + 12)
    return x + 13


def lava_fire(b, rng, x):
    """A lava pool, then a fire wall on the run-up after it."""
    w = rng.randint(3, 4)
    b.lava(x, x + w - 1)
    b.coin_arc(x - 1, x + w, 10, rise=2)
    x += w + 5
    hazards.fire(b, x)
    return x + 5


def sand_thorns(b, rng, x):
    """A stepping-stone pit with thorns on the far side of its stone."""
    x = drafts.stone_pit(b, rng, x, kind="b")
    x += 5
    b.thorns(x, x + 2)
    return x + 3


# ------------------------------------------------------------------ laying out a level


def level(n, theme, seed, pieces, power=None, spikes=0, fires=0, magma_every=2, wall=None, walkers=True):
    """A band of theme `theme` laid out from `pieces` in order, after the theme's first power (or
    `power`), with flat run-ups of four to seven tiles between them. Then its hazards, placed
    where the rules of levelgen/hazards.py let them: up to `spikes` falling spikes under the roof
    (caves and castles), up to `fires` fire walls on long run-ups, a magma spawner in every
    `magma_every`-th open lava pool, and the spike wall `wall` ((x, speed)) behind the start.
    The enemies come in the pieces (the drafts' enemy pieces among them) and, with `walkers`, on
    a few open runs as the drafts place them."""
    rng = random.Random(seed)
    b = Band(n, theme)
    b.ground(0, W - 1, GROUND)
    b.rect(0, 1, 0, GROUND - 1)
    if theme in (CAVE, CASTLE):
        b.rect(0, W - 1, 0, 3)
    b.coin_row(9, 12, 10)
    x = drafts.FIRST_X + rng.randint(0, 2)
    x = (power or drafts.FIRST_POWER[theme])(b, rng, x) + rng.randint(4, 6)
    after_power = x + 8          # no hazard where the hero waits for its power-up to walk back
    for piece in pieces:
        x = piece(b, rng, x) + rng.randint(4, 6)
        assert x < drafts.LAST_X + 6, "level %d runs to x %d, past %d, at %s" % (n, x, drafts.LAST_X, piece.__name__)
    b.rect(drafts.END_WALL, W - 1, 0, GROUND - 1)
    if theme in (CAVE, CASTLE):
        b.lift_ceiling()
    drafts.dress(b, rng)
    spots = [c for c in range(after_power, 176)]
    rng.shuffle(spots)
    for c in spots:
        if len(b.hanging) < spikes and theme in (CAVE, CASTLE) and hazards.can_hang(b, c):
            hazards.hang(b, c, gravity_default=rng.random() < 0.6)
        elif len(b.fires) < fires and hazards.can_burn(b, c) and not any(abs(hx - c) < 6 for hx, _ in b.hanging):
            hazards.fire(b, c)
    pools = [p for p in hazards.lava_pools(b) if p[1] - p[0] >= 2]
    for k, (x0, x1) in enumerate(pools):
        if magma_every and k % magma_every == 0:
            hazards.magma(b, x0, x1, start=round(rng.uniform(0, 1.5), 2))
    if wall:
        spike_wall(b, *wall)
    if walkers:
        # Walkers on the open runs; mushrooms rather than shells, which would come back off the
        # walls of the pieces after them at the hero who kicked them.
        placed = len(b.enemies)
        drafts.populate(b, random.Random(seed * 31 + 7))
        shells = [e for e in b.enemies[placed:] if e[0] == "enemy_shell"]
        for e in shells:
            b.enemies.remove(e)
            b.walker("enemy_mushroom", e[1], e[2])
    return b


def sea(n, seed, thorn_beds=3, vents=6):
    """The drafts' sea, with bubble vents on its floor and beds of sea thorns on its deepest
    shelves, well below the depth a swimmer keeps (they punish a dive, not a crossing)."""
    b = Band(n, WATER)
    drafts.sea(b, random.Random(seed))
    floor = [x for x in range(14, 170) if (b.surface(x) or 0) >= 13]
    for k in range(vents):
        vent(b, floor[(k * len(floor)) // vents + 2])
    x = 24
    while x < 165 and thorn_beds:
        if all(b.surface(c) == 15 for c in range(x - 1, x + 4)):
            b.thorns(x, x + 2, 14)
            thorn_beds -= 1
            x += 30
        x += 1
    return b
