"""Hazards in the level bands, and the look of their pits.

- pit_looks(b): every pit and trench shows the abyss rather than the backdrop behind it: a mouth
  that darkens from the surface, the dark below, and at the bottom of the view spikes' outlines
  (or the glow of lava in a castle). Lava pools keep their lava.
- dress(b, rng): a drafted cave hangs falling spikes from its roof over flat ground; a drafted
  castle throws magma balls from its wider lava pools and burns fire walls on its long run-ups.
- scene1(bands): the same hazards, placed by hand, in scene 1's cave (level 2) and castle
  (level 4).

The hazards keep the rules of docs/levels.md: a falling spike hangs under a roof whose underside
is band row 4 (in view, and a jump's head passes 1.5 rows under its point), over flat ground with
nothing to jump at for two tiles around it (the hero never takes off or waits beneath one);
a fire wall stands alone on flat ground with four flat tiles before and after it (a running jump
clears it); a magma spawner sits at the middle of a pool three tiles wide or more with no
stepping stone, at the lava's surface (band row 14, in view).
"""
from .band import BAND, CASTLE, CAVE, DESERT, GROUND, LAND, WATER, gid

PIT_ROW = 6                  # the tileset's row of pit tiles
MOUTH, DEPTH, FLOOR = 0, 5, 10  # their columns, plus the theme's index
LAVA_GIDS = (gid(5 * 16 + 8), gid(5 * 16 + 9))
SPIKE_LOOK = {LAND: "spike_land", CAVE: "spike_cave", WATER: "spike_water", CASTLE: "spike", DESERT: "spike_desert"}
FALLING_LOOK = {CAVE: "falling_spike", CASTLE: "falling_spike_castle"}
ROOF_UNDERSIDE = 4           # a falling spike's top: the roof's bottom row is 3
MAGMA_ROW = 14               # the lava's surface


# ------------------------------------------------------------------ pits


def pit_looks(b):
    for x0, x1, r0, _ in b.deadly:
        if any(b.decor[r][x] in LAVA_GIDS for x in range(x0, x1 + 1) for r in range(r0, BAND)):
            continue
        sides = [b.surface(x) for x in (x0 - 1, x1 + 1) if 0 <= x < len(b.solid[0])]
        mouth = max([s for s in sides if s is not None] or [GROUND])
        mouth = min(mouth, r0)
        for x in range(x0, x1 + 1):
            for r in range(mouth, BAND):
                if b.solid[r][x] is not None or b.decor[r][x]:
                    continue
                col = MOUTH if r == mouth else (FLOOR if r == min(mouth + 2, BAND - 1) else DEPTH)
                b.decor[r][x] = gid(PIT_ROW * 16 + col + b.theme)


# ------------------------------------------------------------------ placing


def hang(b, x, gravity_default=True):
    """A falling spike hanging from the roof at column x (its top at band row 4)."""
    b.hanging.append((x, gravity_default))


def fire(b, x):
    """A fire wall on the ground at column x."""
    b.fires.append((x, b.surface(x) - 2))


def magma(b, x0, x1, start=0.0):
    """A magma ball spawner in the middle of the lava pool x0..x1, starting after `start` s."""
    b.magma.append(((x0 + x1 + 1) / 2.0, start))


# ------------------------------------------------------------------ where they fit


def _flat(b, x, half):
    return all(b.surface(c) == GROUND and b.solid[GROUND - 1][c] is None for c in range(x - half, x + half + 1))


def _clear_of_things(b, x, half):
    near = lambda c: x - half <= c <= x + half
    if any(near(bx) for bx, _, _, _ in b.blocks):
        return False
    if any(near(int(ix)) for _, ix, _ in b.items):
        return False
    if any(x0 <= x + half and x - half <= x1 for x0, x1, _, _ in b.deadly):
        return False
    if any(x0 - 1 <= x + half and x - half <= x1 + 1 for x0, x1, _ in b.hazards):
        return False
    if any(near(bx) for bx, _, _, _ in b.bricks):
        return False
    # Walkers pace their pens (up to twelve tiles) and spawners send theirs from where they
    # stand: a hazard among them would ask for a stomp and a jump at once.
    if any(abs(ex - x) < half + 8 for _, ex, _, _ in b.enemies):
        return False
    return not any(abs(hx - x) < 6 for hx, _ in b.hanging) and not any(abs(fx - x) < 8 for fx, _ in b.fires)


def can_hang(b, x):
    """Under a roof whose underside is row 4, over flat ground, two tiles clear of anything the
    hero jumps at or waits for."""
    if b.solid[ROOF_UNDERSIDE - 1][x] is None or b.solid[ROOF_UNDERSIDE][x] is not None:
        return False
    if any(b.solid[r][x] is not None for r in range(ROOF_UNDERSIDE, GROUND)):
        return False
    return _flat(b, x, 2) and _clear_of_things(b, x, 2) and all(
        b.solid[r][c] is None for c in range(x - 2, x + 3) for r in range(ROOF_UNDERSIDE + 2, GROUND))


def can_burn(b, x):
    """Alone on flat open ground with four flat tiles either side, under open room to jump."""
    return (_flat(b, x, 4) and _clear_of_things(b, x, 5) and
            all(b.solid[r][c] is None for c in range(x - 4, x + 5) for r in range(GROUND - 6, GROUND)))


def lava_pools(b):
    """The lava pools of the band without a stepping stone over them: (x0, x1)."""
    pools = []
    for x0, x1, r0, _ in b.deadly:
        if r0 != MAGMA_ROW or b.decor[MAGMA_ROW][x0] != LAVA_GIDS[0]:
            continue
        if any(b.solid[r][x] is not None for x in range(x0, x1 + 1) for r in range(6, GROUND)):
            continue
        pools.append((x0, x1))
    return pools


# ------------------------------------------------------------------ drafts


def dress(b, rng):
    """Hazards for a drafted band, from its own random stream (so the layout's pieces, drawn
    from the band's stream, are the same with or without them)."""
    if b.theme == CAVE:
        spots = [x for x in range(20, 176) if can_hang(b, x)]
        rng.shuffle(spots)
        for x in spots:
            if len(b.hanging) >= 4:
                break
            if can_hang(b, x):
                hang(b, x, gravity_default=rng.random() < 0.6)
    if b.theme == CASTLE:
        for k, (x0, x1) in enumerate(p for p in lava_pools(b) if p[1] - p[0] >= 2):
            if k % 2 == 0:
                magma(b, x0, x1, start=round(rng.uniform(0, 1.5), 2))
        spots = [x for x in range(20, 176) if can_burn(b, x)]
        rng.shuffle(spots)
        for x in spots:
            if len(b.fires) >= 3:
                break
            if can_burn(b, x):
                fire(b, x)


# ------------------------------------------------------------------ scene 1


def scene1(bands):
    """Scene 1's cave (level 2) hangs stalactites over three of its flat runs; its castle (level
    4) throws magma from three pools and burns a fire wall on the run to its flag."""
    cave, castle = bands[1], bands[3]
    for x, default in ((22, True), (124, True), (159, False)):
        assert can_hang(cave, x), "no room to hang a spike at x %d of the cave" % x
        hang(cave, x, default)
    pools = lava_pools(castle)
    for (x0, x1), start in zip(((52, 55), (104, 107), (150, 153)), (0.0, 0.6, 1.2)):
        assert (x0, x1) in pools, "no open lava pool at x %d-%d of the castle" % (x0, x1)
        magma(castle, x0, x1, start)
    for x in (177,):
        assert can_burn(castle, x), "no room for a fire wall at x %d of the castle" % x
        fire(castle, x)
