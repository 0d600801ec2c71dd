"""Five new levels for a level scene, made from its number: one band per theme, in an order of
their own, each a run of obstacle pieces with flat run-ups between them.

Every piece keeps the rules of docs/levels.md, so a draft plays from its start point to its
flag before anyone has touched it:
- footholds at most five tiles apart (a running jump carries 5.5-6); wider pits get a stone;
- a step up is at most four rows (a jump lifts the feet a little over four);
- at least four flat tiles before every piece, so the hero lands before the next take-off;
- a deadly zone in the bottom rows under every pit (Band.gap and Band.lava add them);
- six free rows above anything to jump from (Band.lift_ceiling, for the cave and the castle).

Every band starts with a power: a question block with the plain power-up (land), the bomb
power-up (castle) or the fire flower (desert), the coin magnet with coins overhead (cave), or the
magnet on the diving rock (sea). Among the pieces are gauntlets of question blocks, the thorn
cage (a secret only a powered hero gets into) and more magnets, so the powers matter.
"""
import copy
import random

from . import meetings
from .band import BAND, CASTLE, CAVE, DESERT, GROUND, LAND, LEVELS, W, WATER, Band

FIRST_X = 13      # the intro walk ends at x 8.5; the first piece comes a little after it
LAST_X = 172      # pieces end before the run-up to the flag at x 186
END_WALL = 196


def draft_scene(scene):
    """The five bands of scene `scene` (2 or more): every theme once, shuffled by the number."""
    rng = random.Random(scene * 7919)
    themes = [LAND, CAVE, WATER, CASTLE, DESERT]
    rng.shuffle(themes)
    return [draft_band(n, theme, random.Random(scene * 7919 + 101 * (n + 1)), scene) for n, theme in enumerate(themes)]


def draft_band(n, theme, rng, scene=2):
    """A band of its theme. From scene 3 on the enemies' own pieces join the others; every
    band gets walkers on its open runs (their own random numbers, so the layout is the same
    with or without them)."""
    b = Band(n, theme)
    if theme == WATER:
        sea(b, rng)
        if scene >= 3:
            beach_walker(b)
        b.laid = {id(e) for e in b.enemies + b.hazards}
        return b
    b.ground(0, W - 1, GROUND)
    b.rect(0, 1, 0, GROUND - 1)                  # the wall at the far left
    if theme in (CAVE, CASTLE):
        b.rect(0, W - 1, 0, 3)                   # roof or vault
    b.coin_row(9, 12, 10)                        # a few coins to greet the player
    pieces = PIECES[theme]
    # From scene 3 on, every other piece is one of the theme's enemy pieces, each in turn.
    foes = list(ENEMY_PIECES[theme]) if scene >= 3 else []
    rng.shuffle(foes)
    x = FIRST_X + rng.randint(0, 3)
    x = FIRST_POWER[theme](b, rng, x) + rng.randint(4, 7)
    last, k = None, 0
    while x < LAST_X - 8:
        if foes and k % 2 == 1:
            piece = foes[(k // 2) % len(foes)]
        else:
            piece = rng.choice([p for p in pieces if p is not last] or pieces)
        b, end = lay_clear(b, piece, rng, x, LAST_X - 8)
        if end is None:
            break
        x = end + rng.randint(4, 7)
        last, k = piece, k + 1
    if not b.deadly:                             # every level has something to jump over
        b, end = lay_clear(b, gap, rng, x, LAST_X)
        if end is None:
            gap(b, rng, x)                       # no room: settling the band will say so
    b.laid = {id(e) for e in b.enemies + b.hazards}
    b.rect(END_WALL, W - 1, 0, GROUND - 1)       # the end wall
    if theme == CAVE:
        for x0 in range(10, 180, rng.randint(14, 22)):   # the roof sags here and there
            b.rect(x0, x0 + rng.randint(2, 6), 4, rng.choice((4, 5)))
    if theme in (CAVE, CASTLE):
        b.lift_ceiling()
    dress(b, rng)
    populate(b, random.Random(scene * 104729 + 31 * (n + 1)))
    return b


def lay_clear(b, piece, rng, x, last_x):
    """Lays the piece at x or as little past it as keeps every first meeting safe
    (levelgen/meetings.py): a first spike bed or walker gets its room before the next pit, and
    the piece is the same wherever it goes. Returns the band and the column after the piece, or
    the band as it was and None where no place up to `last_x` keeps the rule."""
    state = rng.getstate()
    for at in range(x, max(x, last_x) + 1):
        rng.setstate(state)
        trial = copy.deepcopy(b)
        end = piece(trial, rng, at)
        if not meetings.problems(trial):
            return trial, end
    rng.setstate(state)
    return b, None


# ------------------------------------------------------------------ pieces: each starts at x on flat
# ground and returns the first column after it


def gap(b, rng, x):
    w = rng.randint(2, 5)
    b.gap(x, x + w - 1)
    b.coin_arc(x - 1, x + w, 9, rise=2)
    return x + w


def stone_pit(b, rng, x, kind="g", lava=False):
    """A pit (or lava pool) too wide to jump, with a stepping stone two rows up where a running
    jump lands."""
    a, c = rng.randint(2, 3), rng.randint(2, 3)
    (b.lava if lava else b.gap)(x, x + a + 3 + c - 1)
    b.rect(x + a, x + a + 2, 10, 10, kind)
    b.coin_row(x + a, x + a + 2, 8, placeholder=True)
    return x + a + 3 + c


def hill(b, rng, x):
    """Up one row, up another, along the top, and down again."""
    a, c, d = rng.randint(2, 3), rng.randint(3, 6), rng.randint(2, 3)
    b.rect(x, x + a - 1, 11, 11)
    b.rect(x + a, x + a + c - 1, 10, 11)
    b.rect(x + a + c, x + a + c + d - 1, 11, 11)
    b.coin_row(x + a, x + a + c - 1, 8, placeholder=rng.random() < 0.5)
    return x + a + c + d


def staircase(b, rng, x):
    """Steps one tile wide up to a plateau, then a drop over a pit."""
    k = rng.randint(3, 4)
    for i in range(k):
        b.rect(x + i, x + i, 11 - i, 11)
    top = 12 - k
    b.rect(x + k, x + k + 3, top, 11)
    b.coin_row(x + k, x + k + 3, top - 2, placeholder=True)
    w = rng.randint(3, 4)
    b.gap(x + k + 4, x + k + 3 + w)
    return x + k + 4 + w


def pipes(b, rng, x):
    b.pipe(x, rng.choice((9, 10)))
    x2 = x + 2 + rng.randint(4, 6)
    b.pipe(x2, rng.choice((9, 10)))
    b.coin_arc(x + 2, x2 - 1, 8, rise=1)
    return x2 + 2


def island(b, rng, x):
    """A floating island over flat ground, coins on top: a bonus for a jump, not in the way."""
    w = rng.randint(4, 6)
    b.rect(x, x + w - 1, 9, 9)
    b.coin_row(x + 1, x + w - 2, 8, placeholder=True)
    return x + w


def sky_steps(b, rng, x):
    """Islands climbing into the sky and down again, over flat ground."""
    b.rect(x, x + 3, 9, 9)
    b.rect(x + 6, x + 9, 6, 6)
    b.coin_row(x + 6, x + 9, 5, placeholder=True)
    b.rect(x + 12, x + 15, 9, 9)
    return x + 16


def meadow(b, rng, x):
    w = rng.randint(6, 9)
    b.rect(x, x + w - 1, 10, 11)
    for dx in range(1, w - 1, 3):
        b.deco(x + dx, 9, rng.randint(0, 2))
    b.coin_row(x + 1, x + w - 2, 8, placeholder=True)
    return x + w


def pillars(b, rng, x):
    gap_w = rng.randint(4, 5)
    b.rect(x, x + 1, 10, 11)
    x2 = x + 2 + gap_w
    b.rect(x2, x2 + 1, rng.choice((9, 10)), 11)
    b.coin_row(x + 2, x2 - 1, 9, placeholder=True)
    return x2 + 2


def ledges(b, rng, x, kind="b"):
    """Floating blocks to climb for coins; the way on runs underneath."""
    b.rect(x, x + 3, 9, 9, kind)
    b.rect(x + 6, x + 9, 8, 8, kind)
    b.coin_row(x + 6, x + 9, 7, placeholder=True)
    return x + 10


def low_roof(b, rng, x):
    """A passage under a roof hanging down to row 8: coins on the floor, nothing to jump."""
    w = rng.randint(5, 8)
    x += 4                                       # room to land before it
    b.rect(x, x + w - 1, 4, 8)
    b.coin_row(x, x + w - 1, 11, placeholder=True)
    return x + w + 3


def ledge_pit(b, rng, x):
    """A raised ledge four wide, a pit, and lower ground again."""
    b.rect(x, x + 3, 10, 11)
    w = rng.randint(3, 5)
    b.gap(x + 4, x + 3 + w)
    b.coin_arc(x + 3, x + 4 + w, 8, rise=2)
    return x + 4 + w


def lava(b, rng, x):
    w = rng.randint(3, 5)
    b.lava(x, x + w - 1)
    b.coin_arc(x - 1, x + w, 10, rise=2)
    return x + w


def lava_stone(b, rng, x):
    return stone_pit(b, rng, x, kind="b", lava=True)


def tower(b, rng, x):
    """Two pillars with lava between them."""
    b.rect(x, x + 3, 9, 11)
    w = rng.randint(3, 5)
    b.lava(x + 4, x + 3 + w)
    b.rect(x + 4 + w, x + 7 + w, 9, 11)
    b.coin_arc(x + 2, x + 5 + w, 7, rise=1, placeholder=True)
    return x + 8 + w


def pyramid(b, rng, x):
    steps, flat = rng.randint(3, 4), rng.randint(1, 4)
    b.pyramid(x, steps, flat)
    b.coin_row(x + steps, x + steps + flat - 1, 11 - steps - 1, placeholder=True)
    return x + 2 * steps + flat


def sand_pit(b, rng, x):
    return stone_pit(b, rng, x, kind="b")


def sand_blocks(b, rng, x):
    return ledges(b, rng, x, kind="b")


# ------------------------------------------------------------------ powers


def power_block(b, rng, x, drop):
    """A question block holding a power over flat ground. A fire flower stays on its block, so
    that block hangs one row lower (two free rows under it): a hero steps back, jumps onto it and
    takes the flower; the walking power-ups come down and walk."""
    b.block(x + 1, 9 if drop == "powerUpFire" else 8, drop)
    return x + 6


def block_row(b, rng, x):
    """A gauntlet of question blocks three tiles apart over flat ground: coins, a run of four,
    and now and then a walking power-up; sometimes all in the brick look."""
    n = rng.randint(4, 6)
    drops = ["coin"] * n
    drops[rng.randrange(n)] = "multicoin"
    if rng.random() < 0.5:
        drops[rng.randrange(n)] = rng.choice(["powerUp", "powerUpBoomb"])
    look = "block" if rng.random() < 0.3 else "box"
    for i, d in enumerate(drops):
        b.block(x + 1 + 3 * i, 8, d, look)
    return x + 3 * n + 2


def thorn_cage(b, rng, x):
    """A secret only a powered hero gets into: a closed ledge three rows up, entered from the
    left over a bed of thorns (the roof is too low to jump them), with coins at its back. The
    way on runs underneath it."""
    b.rect(x, x + 6, 9, 9)                       # floor
    b.rect(x, x + 6, 6, 6)                       # roof
    b.rect(x + 6, x + 6, 7, 8)                   # back wall
    b.thorns(x, x + 2, 8)
    b.coin_row(x + 3, x + 5, 8)
    return x + 7


def thorn_patch(b, rng, x):
    """Thorns on the ground, two or three tiles of them, under open sky: jump them, or walk
    through powered and blink."""
    w = rng.randint(2, 3)
    b.thorns(x, x + w - 1)
    b.coin_arc(x - 1, x + w, 9, rise=1)
    return x + w


def magnet_field(b, rng, x):
    """The coin magnet at walking height, then coins overhead a little out of a jump's reach,
    which it pulls down as the hero passes under them."""
    b.magnet(x + 1, GROUND - 1)
    for k in range(rng.randint(2, 3)):
        b.coin_row(x + 4 + 6 * k, x + 7 + 6 * k, 6)
    return x + 22


def power_and_thorns(b, rng, x):
    """The plain power-up, and soon after it thorns that the powered hero may walk through."""
    x = power_block(b, rng, x, "powerUp") + rng.randint(5, 7)
    return thorn_patch(b, rng, x)


FIRST_POWER = {
    LAND: power_and_thorns,
    CAVE: magnet_field,
    CASTLE: lambda b, rng, x: power_block(b, rng, x, "powerUpBoomb"),
    DESERT: lambda b, rng, x: power_block(b, rng, x, "powerUpFire"),
}


PIECES = {
    LAND: [gap, stone_pit, hill, staircase, pipes, island, sky_steps, meadow, block_row, thorn_cage, thorn_patch],
    CAVE: [gap, stone_pit, pillars, ledges, low_roof, ledge_pit, block_row, magnet_field],
    CASTLE: [lava, lava_stone, tower, ledges, low_roof, pillars, block_row, thorn_cage, thorn_patch],
    DESERT: [gap, sand_pit, pyramid, sand_blocks, ledge_pit, pillars, block_row, thorn_cage, thorn_patch],
}


# ------------------------------------------------------------------ enemies


def pen(b, x, w):
    """Low walls one row high at x and x + w + 1: the walkers between them stay there, and the
    hero hops in and out (looking first where it lands). The hop out lands a few tiles past the
    second wall, so the next piece starts three tiles later than usual."""
    b.rect(x, x, 11, 11)
    b.rect(x + w + 1, x + w + 1, 11, 11)
    return x + w + 5


def knight_patrol(b, rng, x):
    """A knight pacing its pen: jump it (its helmet bounces the hero off) and on; fireballs clang
    off it. Coins above tempt a hop on the helmet."""
    w = rng.randint(7, 9)
    b.walker("enemy_knight", x + w // 2 + 1)
    b.coin_row(x + 2, x + w - 1, 8)
    return pen(b, x, w)


def ghost_hall(b, rng, x):
    """A ghost drifting through a long pen: harmless while faded, so wait for that or jump it."""
    w = rng.randint(9, 12)
    b.walker("enemy_ghost", x + w - 2)
    b.coin_row(x + 2, x + w - 2, 10, placeholder=True)
    return pen(b, x, w)


def spike_run(b, rng, x):
    """A spike walker in a pen: jump clear over it (landing on it hurts), or shoot it."""
    w = rng.randint(8, 10)
    b.walker("enemy_spike", x + w - 2)
    b.coin_arc(x + 2, x + w - 2, 9, rise=1)
    return pen(b, x, w)


def monster_bricks(b, rng, x):
    """A row of bricks three rows up with a monster brick among them: a powered hero breaks
    them and lets out a mushroom."""
    n = rng.randint(3, 4)
    m = rng.randrange(n)
    for i in range(n):
        b.brick(x + 2 + i, 8, "monster" if i == m else "brick")
    b.coin_row(x + 2, x + 1 + n, 7, placeholder=True)
    return x + n + 4


def spawner_wave(b, rng, x):
    """Walkers that appear as the hero comes: a mushroom, then a shell (kick it back into the
    next), in a run long enough to deal with them."""
    w = rng.randint(10, 13)
    # Eight tiles between them, and after the shell: each is met with room to land past it.
    b.spawner("mushroom", x + w - 3, face_right=True)
    b.spawner("shell", x + w + 5)
    return x + w + 9


ENEMY_PIECES = {
    LAND: [spike_run, spawner_wave, monster_bricks],
    CAVE: [ghost_hall, spike_run, monster_bricks],
    CASTLE: [knight_patrol, ghost_hall, spawner_wave],
    DESERT: [knight_patrol, spike_run, spawner_wave],
}

WALKERS = {LAND: ["enemy_mushroom", "enemy_shell"], CAVE: ["enemy_mushroom"], CASTLE: ["enemy_mushroom"],
           DESERT: ["enemy_scorpion"]}


def populate(b, rng):
    """Walkers on a few of the band's open runs: nine or more columns of ground at the usual
    surface with open sky above (no block, brick, ledge or thorns) and no pit, kept away from the
    start and the flag, from the powers and from one another."""
    def open_column(x):
        return (b.surface(x) == GROUND and all(b.solid[r][x] is None for r in range(6, GROUND))
                and not any(x0 - 1 <= x <= x1 + 1 for x0, x1, _ in b.hazards))
    busy = {bx for bx, _, _, _ in b.blocks} | {bx for bx, _, _, _ in b.bricks} | {e[1] for e in b.enemies}
    runs, x = [], 30
    while x < 178:
        if open_column(x) and all(abs(x - c) > 6 for c in busy):
            x0 = x
            while x < 178 and open_column(x) and all(abs(x - c) > 6 for c in busy):
                x += 1
            if x - x0 >= 9:
                runs.append((x0, x - 1))
        x += 1
    for x0, x1 in rng.sample(runs, min(len(runs), 3)):
        b.walker(rng.choice(WALKERS[b.theme]), (x0 + x1) // 2 + 2)


# ------------------------------------------------------------------ the sea


def beach_walker(b):
    """A walker on the beach for the hero coming ashore, penned past the flag (x 188) by a low
    wall: it never reaches the water's edge, where it would meet a hero still climbing out, and
    the hero reaches the flag before the wall, which a jump from would lift the hero's head into
    the band above (waking that level and passing its flag)."""
    b.rect(191, 191, 5, 5)
    b.walker("enemy_mushroom", 194, 5)


def sea(b, rng):
    """Under water from the diving rock to the beach: a sea floor of shelves, reefs rising from
    it, rocks to swim around and two trenches with a deadly bottom."""
    surf = 6                                     # the water's top row
    b.ground(0, 9, GROUND)                       # the diving rock at the start
    b.rect(0, 1, 0, GROUND - 1)
    b.magnet(6, GROUND - 1)                      # taken on the intro walk: the sea's coins come
    trenches = [rng.randint(60, 80), rng.randint(118, 140)]
    floor = {}
    x, row = 10, 14
    while x <= 168:                              # shelves of the sea floor
        row = rng.choice([r for r in (13, 14, 15) if r != row])
        x1 = min(168, x + rng.randint(6, 16))
        for c in range(x, x1 + 1):
            floor[c] = row
        x = x1 + 1
    for t in trenches:                           # the deepest shelf around a trench
        for c in range(t - 5, t + 11):
            floor[c] = 15
    for x0, x1, r in ((169, 174, 13), (175, 177, 11), (178, 180, 9)):   # up to the beach
        for c in range(x0, x1 + 1):
            floor[c] = r
    for c, r in floor.items():
        b.ground(c, c, r)
    b.ground(181, W - 1, surf)                   # the beach, level with the water
    for t in trenches:
        b.trench(t, t + rng.randint(4, 5) - 1)
    # Reefs and rocks take turns along the way, clear of the trenches and of each other.
    busy = [(t - 4, t + 9) for t in trenches]
    x = 20
    reef = True
    while x < 160:
        w = rng.randint(2, 3) if reef else rng.randint(4, 5)
        if all(x + w < a or x > z for a, z in busy):
            if reef:
                top = rng.randint(9, 10)            # three free rows above it at least
                for c in range(x, x + w):
                    b.rect(c, c, top, floor[c] - 1)
                b.coin_row(x, x + w - 1, top - 2, placeholder=True)
            else:
                r0 = 8                                # two free rows above, three below
                r1 = r0 + rng.randint(0, 1)
                b.rect(x, x + w - 1, r0, r1)
                b.coin_row(x, x + w - 1, r1 + 2, placeholder=True)
            busy.append((x - 3, x + w + 3))
            reef = not reef
        x += w + rng.randint(10, 16)
    b.flood(2, 180, surf)
    b.coin_row(13, 17, 11)
    for x in range(30, 170, rng.randint(24, 34)):
        if all(x + 8 < a or x > z for a, z in busy):
            b.coin_arc(x, x + 8, 10, rise=2, placeholder=True)
    for x in range(12, 175, 9):
        b.on_ground(x, rng.randint(0, 2))
    b.on_ground(185, 1)
    b.on_ground(190, 2)
    b.rect(END_WALL, W - 1, 0, surf - 1)
    b.flag_x = 188


# ------------------------------------------------------------------ the look


def dress(b, rng):
    """Decorations by theme, where they stand on something and do not sit in the way."""
    if b.theme == CAVE:
        for x in range(6, 192, rng.randint(9, 14)):
            r = next((r for r in range(BAND) if b.solid[r][x] is None), None)
            if r is not None and r < 8:
                b.deco(x, r, 0, hanging=True)            # stalactites
    if b.theme == CASTLE:
        b.castle_lights()
        for x in range(6, END_WALL, 10):                 # vault ribs, clear of anything to jump from
            if all(b.solid[r][c] is None for r in range(5, GROUND) for c in range(x - 4, x + 6)):
                b.rect(x, x + 1, 4, 4)
        return
    for x in range(5, 194, rng.randint(5, 8)):
        if b.surface(x) == GROUND and b.decor[GROUND - 1][x] == 0 and b.solid[GROUND - 1][x] is None:
            b.on_ground(x, rng.randint(0, 2))
