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

from . import drafts, hazards, meetings, movers
from .band import BAND, CASTLE, CAVE, DESERT, GROUND, LAND, W, WATER, Band, gid
from .tiled import prop

T = 16                       # pixels per tile in the map
LOOK = {LAND: "land", CAVE: "cave", WATER: "water", CASTLE: "castle", DESERT: "desert"}
# Every level of these scenes starts as scene 5's do, further right, so that a coin room fits
# behind its left wall out of the view: the hero starts at x 32.5, the camera's left bound is 41.
START_X = 32
ROOM = (6, 25)               # a coin room's floor, between the map's wall and the level's
CAMERA_MIN_X = 41
FIRST_X = 44                 # the intro walk ends at x 37.5: the first piece a little after it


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


def chain(b, x0, x1, speed):
    """A chain of moving blocks laying a bridge from the bank's last tile (column x0 - 1) one
    block a column to x1, flush with the ground. Each waypoint is also its step's direction, so
    they lie on the line from the world's origin through the first block: in the top band that
    line is nearly level (a drop of a third of a tile over ten)."""
    y0 = 9.0 - BAND * b.n - (GROUND + 0.5)            # the ground row's centre, world y
    fx = x0 - 0.5
    k = y0 / fx
    directs = [[x + 0.5, round(k * (x + 0.5), 4), 0] for x in range(x0, x1 + 1)]
    _add(b, "Movers", "block_chain", "Chain", fx, GROUND + 0.5,
         [prop("BlockMove.directs", "string", json.dumps(directs)), prop("BlockMove.move", "bool", True),
          prop("BlockMove.speed", "float", speed)])


def platform_spawner(b, x, row, top, speed=2.0, delay=2.5):
    """A platform spawner at (x, row), sending carrying platforms up to a cliff whose top is band
    row `top`; each goes on a little past the top and is then removed, setting down a hero who
    stayed on (the view's edge, which would remove it otherwise, lies in the band above)."""
    _add(b, "Movers", "platform_spawner", "Spawner", x, row,
         [prop("PlatformSpawner.speed", "float", speed), prop("PlatformSpawner.delay", "float", delay),
          prop("PlatformSpawner.travel", "float", row - top + 1.5),
          prop("PlatformSpawner.platform", "string", "platform_carry" + ("" if b.theme in (LAND, WATER) else
                                                                        "_" + LOOK[b.theme]))])


_signed = set()


def new_scene():
    """Starts a scene's hint signs afresh: the first of each kind of puzzle in a scene gets one."""
    _signed.clear()


def hint(b, x, kind, text):
    """A signpost on the ground of column x with a one-line hint (at most 32 characters), where
    the rule is not plain to see; once a scene for each kind."""
    assert 0 < len(text) <= 32, text
    if kind in _signed:
        return
    _signed.add(kind)
    _add(b, "Signs", "hint_sign", "Sign", x + 0.5, b.surface(x) - 0.5, [prop("HintSign.text", "string", text)])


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
    x += w + 7                   # thorns first met clear of the pit (levelgen/meetings.py)
    b.thorns(x, x + 1)
    return x + 5


def perches(b, rng, x):
    """One-way ledges stepping up over flat ground, coins on each: a bonus for a climb, the way
    on runs underneath."""
    ledge(b, x, 9)
    b.coin_row(x, x + 2, 8, placeholder=True)
    ledge(b, x + 4, 6)
    b.coin_row(x + 4, x + 6, 5, placeholder=True)
    return x + 8


def sinking_bridge(b, rng, x):
    """A pit twelve tiles wide crossed on two falling platforms two apart, the second against the far
    bank: they give under the hero, so keep going. The deadly zone lies within their ten units
    of sinking."""
    b.gap(x, x + 11)
    sinker(b, x + 4, GROUND)
    sinker(b, x + 9, GROUND - 1)                 # flush with the far bank: off it at a walk
    b.coin_row(x + 4, x + 11, 9, placeholder=True)
    return x + 15                                # a jump off it carries far: room to land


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


def lava_fire(b, rng, x):
    """A lava pool three wide, then a fire wall on the run-up after it."""
    w = 3
    b.lava(x, x + w - 1)
    b.coin_arc(x - 1, x + w, 10, rise=2)
    x += w + 7
    hazards.fire(b, x)
    return x + 5


def wave(b, rng, x):
    """Walkers that appear as the hero comes, a mushroom and then, eight tiles on, a shell (kick it
    back into the next), on a run long enough to deal with them, clear of pits on both sides."""
    b.spawner("mushroom", x + 3, face_right=True)
    b.spawner("shell", x + 11)
    return x + 15


def circle(b, rng, x):
    """A pit crossed only on a circling platform: wait at the edge for it to come round. A jump
    off it near the top of its round carries far: room to land past the far bank's edge."""
    return movers.circle_pit(b, x, width=12) + 3


def pipe_room(b, rng, x):
    """A secret pipe against a cliff, down to the coin room behind the level's left wall (its
    trophy, if the band has one, waits there); the room's own pipe brings the hero back up here."""
    # Under a roof the cliff's top has two free rows: room to walk, not to jump out of the band
    # (the roof is put back there after the jumps' headroom is cleared).
    b.keep_roof = getattr(b, "keep_roof", []) + [(x, x + 12)]
    hint(b, x + 1, "pipe", "Stand on the pipe: press Down")
    # Four more flat tiles past the cliff: the hero comes down off it at a run.
    return movers.secret_pipe(b, x + 3, room_x0=ROOM[0], room_x1=ROOM[1], level_min=CAMERA_MIN_X) + 4


def spawned_lift(b, rng, x):
    """A pit three wide at the foot of a cliff six rows high, more than a jump: platforms rise out
    of it one after another; hop onto one, ride it up, and step off onto the top. The plateau
    steps back down at its end."""
    hint(b, x - 3, "lift", "Hop onto a rising platform")
    b.gap(x, x + 2)
    top = GROUND - 6
    platform_spawner(b, x + 1.5, BAND - 0.5, top)
    b.rect(x + 3, x + 10, top, GROUND - 1)
    b.coin_row(x + 4, x + 9, top - 2, placeholder=True)
    b.rect(x + 11, x + 14, top + 3, GROUND - 1)
    return x + 15


def block_bridge(b, rng, x, w=9, speed=0.012):
    """A pit too wide to jump that a chain of moving blocks bridges, a block every 80 frames from
    the moment the level wakes: a hero who comes early waits at the edge for it."""
    hint(b, x - 3, "bridge", "Wait: blocks build a bridge")
    b.gap(x, x + w - 1)
    chain(b, x, x + w - 1, speed)
    b.coin_row(x + 1, x + w - 2, 9, placeholder=True)
    # The bridge ends a third of a tile below the far bank: a hop up, and room to land after it.
    return x + w + 4


def cannon_gallery(b, rng, x, pits=2, fire_time=1.5):
    """Pits under a cannon's fire: a fixed cannon hangs from a pillar of the vault (under open sky
    from a floating block), its centre
    2.5 above the ground, and fires left and right (`fire_time` s apart while the hero is within 12), so
    its balls fly over a hero standing on the ground and into one jumping. Wait at each edge for
    a ball to pass, then jump. The pits keep seven tiles from the cannon: it is met on flat
    ground."""
    hint(b, x - 3, "cannon", "Jump between the cannon balls")
    xs = []
    for k in range(pits):
        w = 3
        b.gap(x, x + w - 1)
        b.coin_arc(x - 1, x + w, 9, rise=2, placeholder=True)
        xs.append(x)
        x += w + 8
        if k == 0:
            cx = x - 1
            if b.theme in (CAVE, CASTLE):
                b.rect(cx, cx, 4, GROUND - 4)         # the pillar from the vault it hangs from
            else:
                b.rect(cx - 1, cx + 1, GROUND - 4, GROUND - 4, "b")   # under open sky, a block
            b.enemies.append(("cannon", cx, GROUND - 3, [
                ("Enemy10.rot", "bool", True), ("Enemy10.triggerDist", "float", 12.0),
                ("Enemy10.fireTime", "float", fire_time),
                ("Enemy10.spawnPoints", "string", '["MuzzleRight", "MuzzleLeft"]')]))
            x += 7
    return x


def cannon_volley(b, rng, x):
    """A cannon's gallery firing faster: a ball every 1.16 s (not 1.5), a shorter gap to jump in."""
    return cannon_gallery(b, rng, x, fire_time=1.16)


def quick_gallery(b, rng, x):
    """A level's second cannon's gallery, firing a ball every 1.17 s, faster than the first one met."""
    return cannon_gallery(b, rng, x, fire_time=1.17)


def bat_hall(b, rng, x):
    """A flat run under the roof with a bat hanging over its middle, clear of pits and other
    dangers: it swoops left and down as the hero comes within 4 in x, over the head of a hero who
    keeps running (a hint sign before it says so); it finds one who stops under its dive."""
    hint(b, x + 1, "bat", "Bats swoop: keep running")
    b.enemies.append(("enemy_bat", x + 8, hazards.ROOF_UNDERSIDE, []))
    b.coin_row(x + 4, x + 12, 11, placeholder=True)
    return x + 16


def roomy(b, x, room=8):
    """Column x keeps `room` tiles from every pit column and from every enemy, hazard and mover
    already placed: something put there is met clear of them (levelgen/meetings.py)."""
    if any(abs(c + 0.5 - x) < room + 0.5 for c in meetings.pit_columns(b)):
        return False
    return all(abs(el.x - (x + 0.5)) >= room for el in meetings.elements(b))


def sand_thorns(b, rng, x):
    """A stepping-stone pit with thorns on the far side of its stone."""
    x = drafts.stone_pit(b, rng, x, kind="b")
    x += 7
    b.thorns(x, x + 2)
    return x + 6


# ------------------------------------------------------------------ laying out a level


def left_walls(b, room=False):
    """The level's left wall before its start, and with `room` the coin room behind it."""
    if room:
        b.rect(0, ROOM[0] - 1, 0, GROUND - 1)
        b.rect(ROOM[1] + 1, START_X - 1, 0, GROUND - 1)
    else:
        b.rect(0, START_X - 1, 0, GROUND - 1)
    b.start = (START_X, GROUND)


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
    left_walls(b, room=pipe_room in pieces)
    if theme in (CAVE, CASTLE):
        b.rect(0, W - 1, 0, 3)
    b.coin_row(START_X + 6, START_X + 9, 10)
    x = FIRST_X + rng.randint(0, 2)
    x = (power or drafts.FIRST_POWER[theme])(b, rng, x) + rng.randint(4, 6)
    after_power = x + 8          # no hazard where the hero waits for its power-up to walk back
    for piece in pieces:
        x = piece(b, rng, x) + rng.randint(4, 6)
        assert x < drafts.LAST_X + 6, "level %d runs to x %d, past %d, at %s" % (n, x, drafts.LAST_X, piece.__name__)
    b.rect(drafts.END_WALL, W - 1, 0, GROUND - 1)
    if theme in (CAVE, CASTLE):
        b.lift_ceiling()
        for x0, x1 in getattr(b, "keep_roof", ()):
            b.rect(x0, x1, 0, hazards.ROOF_UNDERSIDE - 1)
    drafts.dress(b, rng)
    laid = b.enemies + b.hazards + b.fires + b.magma
    spots = [c for c in range(after_power, 176)]
    rng.shuffle(spots)
    for c in spots:
        if not roomy(b, c):
            continue
        if len(b.hanging) < spikes and theme in (CAVE, CASTLE) and hazards.can_hang(b, c):
            hazards.hang(b, c, gravity_default=rng.random() < 0.6)
        elif len(b.fires) < fires and hazards.can_burn(b, c) and not any(abs(hx - c) < 6 for hx, _ in b.hanging):
            hazards.fire(b, c)
    pools = [p for p in hazards.lava_pools(b) if p[1] - p[0] >= 2]
    for k, (x0, x1) in enumerate(pools):
        if magma_every and k % magma_every == 0:
            hazards.magma(b, x0, x1, start=round(rng.uniform(0, 1.5), 2))
    laid += b.magma
    if wall:
        spike_wall(b, *wall)
    if walkers:
        # Walkers on the open runs; mushrooms rather than shells, which would come back off the
        # walls of the pieces after them at the hero who kicked them.
        placed = len(b.enemies)
        drafts.populate(b, random.Random(seed * 31 + 7))
        # None paces up to a fire wall (a stomp there bounces the hero into the flames), over
        # thorns (to meet the hero landing past them), nor into a cannon's gallery (the hop over
        # it would meet the balls).
        cannons = [e[1] for e in b.enemies[:placed] if e[0] == "cannon"]
        for e in [e for e in b.enemies[placed:] if any(abs(e[1] - fx) < 9 for fx, _ in b.fires) or
                  any(x0 - 12 <= e[1] <= x1 + 12 for x0, x1, _ in b.hazards) or
                  any(abs(e[1] - cx) < 40 for cx in cannons)]:
            b.enemies.remove(e)
        shells = [e for e in b.enemies[placed:] if e[0] == "enemy_shell"]
        for e in shells:
            b.enemies.remove(e)
            b.walker("enemy_mushroom", e[1], e[2])
    b.laid = {id(e) for e in laid}
    return b


def settle(b):
    """Keeps the band's first meetings safe (levelgen/meetings.py): what the dressing added
    (walkers on open runs, the flyers, hazards placed at random) goes where it breaks the rule;
    what the pieces laid must keep it."""
    laid = getattr(b, "laid", None)
    dressing = (b.enemies, b.hazards, b.hanging, b.fires)
    meetings.settle(b, lambda where, item: laid is not None and id(item) not in laid and
                    any(where is d for d in dressing))
    if not any(e[0] == "enemy_hawk" for e in b.enemies):   # a hawk taken out leaves its waypoints
        b.enemies[:] = [e for e in b.enemies if e[0] != "waypoint"]


SEA_FROM = 40                # where the sea floor begins past the diving rock


def start_sea_late(b):
    """Moves the drafted sea's start to START_X like the other levels: rock up to the start, the
    diving rock from there to SEA_FROM, and the drafted sea beyond it (what lay short of it goes)."""
    b.rect(0, START_X - 1, 0, BAND - 1)
    b.clear(START_X, SEA_FROM - 1, 0, GROUND - 1)
    b.ground(START_X, SEA_FROM - 1, GROUND)
    for r in range(BAND):
        for x in range(SEA_FROM):
            b.decor[r][x] = 0
            b.front[r][x] = 0
    b.water = [(START_X, x1, r0, r1) for _, x1, r0, r1 in b.water]
    for x0, x1, surf, _ in b.water:
        for x in range(x0, SEA_FROM):
            for r in range(surf, GROUND):
                b.front[r][x] = gid(WATER * 16 + (14 if r == surf else 15))
    keep = lambda x: x >= SEA_FROM
    b.coins = [c for c in b.coins if keep(c[0])]
    b.placeholders = [c for c in b.placeholders if keep(c[0])]
    b.deadly = [d for d in b.deadly if keep(d[0])]
    b.hazards = [h for h in b.hazards if keep(h[0])]
    b.enemies = [e for e in b.enemies if keep(e[1])]
    b.items = [("magnet", START_X + 4.5, y) if t == "magnet" else (t, x, y) for t, x, y in b.items]
    b.coin_row(SEA_FROM + 2, SEA_FROM + 6, 11)
    for x in (START_X + 2, START_X + 6):
        b.on_ground(x, x % 3)
    b.start = (START_X, GROUND)


def sea(n, seed, thorn_beds=3, vents=6):
    """The drafts' sea, with bubble vents on its floor and beds of sea thorns on its deepest
    shelves, well below the depth a swimmer keeps (they punish a dive, not a crossing)."""
    b = Band(n, WATER)
    drafts.sea(b, random.Random(seed))
    start_sea_late(b)
    floor = [x for x in range(SEA_FROM + 4, 170) if (b.surface(x) or 0) >= 13]
    for k in range(vents):
        vent(b, floor[(k * len(floor)) // vents + 2])
    x = SEA_FROM + 6
    while x < 165 and thorn_beds:
        if all(b.surface(c) == 15 for c in range(x - 1, x + 4)) and roomy(b, x) and roomy(b, x + 2):
            b.thorns(x, x + 2, 14)
            thorn_beds -= 1
            x += 30
        x += 1
    b.laid = {id(e) for e in b.enemies + b.hazards}
    return b
