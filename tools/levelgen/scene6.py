"""Level scene 6: five levels built around the hazards (levels 26-30 of the game).

- a cave with a corridor of falling spikes: keep running and they drop behind you;
- a land level chased by the spike wall from the start to the flag;
- a desert of fire walls on run-ups, on a raised causeway and between pits and thorns;
- a castle of lava pools throwing magma balls, some in pairs, with fire walls and hanging spikes;
- a sea with bubble vents on its floor, spike beds in its hollows and trenches.

Each hazard is met first where it is easy to read: alone, with room before it, and with a coin
trail that shows the way (along the floor under a hanging spike: run on; an arc over a fire wall
or a pool: jump). The pieces after that ask more of the same.
"""
from . import hazards
from .band import BAND, CASTLE, CAVE, DESERT, GROUND, LAND, W, WATER, Band

SCENE = 6
END_WALL = 196


def _walls(b, roof=False):
    b.ground(0, W - 1, GROUND)
    b.rect(0, 1, 0, GROUND - 1)                  # the wall at the far left
    if roof:
        b.rect(0, W - 1, 0, 3)                   # roof or vault, its underside at row 4
    b.rect(END_WALL, W - 1, 0, GROUND - 1)       # the end wall


def _decorate(b, xs, kinds=(0, 1, 2)):
    for i, x in enumerate(xs):
        if b.surface(x) == GROUND and b.solid[GROUND - 1][x] is None and b.decor[GROUND - 1][x] == 0:
            b.on_ground(x, kinds[i % len(kinds)])


def _hang_all(b, spots, spacing=hazards.SPIKE_SPACING):
    for x, default in spots:
        assert hazards.can_hang(b, x, spacing), "no room to hang a spike at x %d of level %d" % (x, b.n)
        hazards.hang(b, x, default)


def _burn_all(b, spots):
    for x in spots:
        top = b.surface(x)
        assert hazards.can_burn(b, x, top), "no room for a fire wall at x %d of level %d" % (x, b.n)
        hazards.fire(b, x)


def _magma_all(b, pools):
    open_pools = hazards.lava_pools(b)
    for x0, x1, start in pools:
        assert (x0, x1) in open_pools, "no open lava pool at x %d-%d of level %d" % (x0, x1, b.n)
        hazards.magma(b, x0, x1, start)


def level_spike_corridor():
    """Level 26, a cave: one slow spike to learn from, then corridors of them three to four
    tiles apart over flat floor, one with a pit in the middle of it."""
    b = Band(0, CAVE)
    _walls(b, roof=True)
    b.coin_row(9, 12, 10)
    # The first spike falls slowly; the coins on the floor under it say: run on.
    b.coin_row(16, 28, 11)
    b.gap(34, 36)
    b.coin_arc(33, 37, 9, rise=2)
    b.block(44, 8, "multicoin")
    b.rect(50, 51, 10, 11)                       # a pillar to hop
    # The first corridor: seven spikes, the trail of coins leading through at a run.
    b.coin_row(60, 92, 11, placeholder=True)
    b.gap(97, 100)
    b.coin_arc(96, 101, 9, rise=2)
    for i in range(4):                           # a gauntlet of blocks, a breather
        b.block(107 + 3 * i, 8, "multicoin" if i == 2 else "coin")
    # The second corridor, broken by a pit: keep the run going over it.
    b.coin_row(126, 137, 11, placeholder=True)
    b.gap(140, 142)
    b.coin_arc(139, 143, 9, rise=2)
    b.coin_row(145, 152, 11, placeholder=True)
    b.gap(158, 162)
    b.rect(159, 161, 10, 10, "b")                # a stepping stone
    b.coin_row(159, 161, 8, placeholder=True)
    b.rect(168, 169, 10, 11)
    b.coin_row(172, 182, 11)
    b.lift_ceiling()
    _hang_all(b, [(22, False), (44 - 5, True)])
    _hang_all(b, [(x, x % 8 != 0) for x in range(62, 91, 4)], spacing=3)
    _hang_all(b, [(128, True), (131, True), (134, True), (148, True), (151, False), (177, True)], spacing=3)
    b.walker("enemy_mushroom", 104)              # pacing the landing after the pit: look before the jump
    for x in range(6, 192, 11):
        r = next((r for r in range(BAND) if b.solid[r][x] is None), None)
        if r is not None and r < 8 and all(abs(x - hx) > 1 for hx, _ in b.hanging):
            b.deco(x, r, 0, hanging=True)        # the rock's own stalactites, apart from the spikes
    return b


def level_wall_chase():
    """Level 27, land: the spike wall comes on from behind the start and follows to the flag,
    a little slower than a run. The power-up walks back from the hill while the wall is still
    far; nothing after it asks the hero to wait: pits, hills, pipes and short beds of thorns, all
    taken at a run."""
    b = Band(1, LAND)
    _walls(b)
    b.coin_row(9, 12, 10)
    b.block(15, 8, "powerUp")                    # it walks back from the hill, while the wall is far
    b.rect(23, 25, 11, 11)                       # a two-step hill
    b.rect(26, 29, 10, 11)
    b.rect(30, 31, 11, 11)
    b.coin_row(26, 29, 8)
    b.gap(36, 38)
    b.coin_arc(35, 39, 9, rise=2)
    b.thorns(43, 44)
    b.coin_arc(42, 45, 9, rise=1)
    b.pipe(51, 10)
    b.gap(57, 60)
    b.coin_arc(56, 61, 9, rise=2)
    b.block(67, 8)
    b.pipe(72, 9)
    b.gap(79, 83)
    b.rect(80, 82, 10, 10)                       # a stone in the widest pit
    b.coin_row(80, 82, 8, placeholder=True)
    b.thorns(89, 91)
    b.coin_arc(88, 92, 9, rise=1)
    for i in range(4):                           # up a staircase and off the top over a pit
        b.rect(98 + i, 98 + i, 11 - i, 11)
    b.rect(102, 105, 8, 11)
    b.coin_row(102, 105, 6, placeholder=True)
    b.gap(106, 109)
    b.gap(116, 118)
    b.coin_arc(115, 119, 9, rise=2)
    b.rect(124, 130, 10, 11)                     # a raised meadow
    b.coin_row(125, 129, 8)
    b.gap(135, 139)
    b.rect(137, 137, 10, 10)
    b.block(146, 8, "multicoin")
    b.pipe(151, 10)
    b.thorns(158, 160)
    b.coin_arc(157, 161, 9, rise=1)
    b.gap(167, 170)
    b.coin_arc(166, 171, 9, rise=2)
    b.coin_row(176, 182, 10)
    b.walker("enemy_mushroom", 180)              # a stomp on the run, with the wall behind
    hazards.chase(b, -36.0, 4.5)
    _decorate(b, range(5, 194, 7))
    return b


def level_fire_walls():
    """Level 28, desert: fire walls alone on run-ups, in pairs and threes, up on a raised
    causeway, and between pits and thorns."""
    b = Band(2, DESERT)
    _walls(b)
    b.coin_row(9, 12, 10)
    b.coin_arc(18, 22, 9, rise=2)                # over the first fire wall, at x 20
    b.pyramid(28, 3)
    b.coin_row(31, 32, 7, placeholder=True)
    b.coin_arc(43, 47, 9, rise=2)
    b.coin_arc(51, 55, 9, rise=2)
    b.gap(62, 65)
    b.coin_arc(61, 66, 9, rise=2)
    b.coin_arc(70, 74, 9, rise=2)
    b.rect(82, 104, 10, 11)                      # the causeway, two rows up
    b.rect(80, 81, 11, 11)
    b.rect(105, 106, 11, 11)
    b.coin_arc(90, 94, 7, rise=2, placeholder=True)
    b.block(116, 8, "multicoin")
    b.thorns(122, 123)
    b.coin_arc(121, 124, 9, rise=1)
    b.gap(136, 143)
    b.rect(139, 140, 10, 10, "b")                # a stone over the wide pit
    b.coin_row(139, 140, 8, placeholder=True)
    for x in (152, 160, 168):
        b.coin_arc(x - 2, x + 2, 9, rise=2, placeholder=True)
    b.coin_row(176, 182, 10)
    _burn_all(b, [20, 45, 53, 72, 92, 130, 152, 160, 168])
    _decorate(b, range(6, 194, 9))
    return b


def level_magma_castle():
    """Level 29, castle: lava pools throwing magma, the first alone; later two pools in a row
    with their balls out of step, a tower between pools, fire walls and hanging spikes."""
    b = Band(3, CASTLE)
    _walls(b, roof=True)
    b.coin_row(8, 11, 10)
    b.block(12, 8, "powerUpBoomb")
    b.lava(22, 24)                               # the first pool, a ball from the start
    b.coin_arc(21, 25, 10, rise=2)
    b.rect(31, 32, 10, 11)
    b.lava(40, 43)
    b.coin_arc(39, 44, 10, rise=2)
    b.lava(54, 56)
    b.coin_arc(53, 57, 10, rise=2)
    b.rect(64, 67, 9, 11)                        # a tower over a pool
    b.lava(68, 71)
    b.rect(72, 75, 9, 11)
    b.coin_arc(66, 73, 7, rise=1, placeholder=True)
    b.lava(88, 90)
    b.coin_arc(87, 91, 10, rise=2)
    b.lava(101, 104)
    b.coin_arc(100, 105, 10, rise=2)
    b.lava(113, 117)
    b.rect(115, 115, 10, 10, "b")                # a stone: no ball from this one
    b.coin_row(115, 115, 9, placeholder=True)
    b.block(126, 8, "multicoin")
    b.lava(137, 139)
    b.coin_arc(136, 140, 10, rise=2)
    b.lava(150, 153)
    b.coin_arc(149, 154, 10, rise=2)
    b.lava(162, 164)
    b.coin_arc(161, 165, 10, rise=2)
    b.coin_row(171, 174, 10)
    b.lift_ceiling()
    _magma_all(b, [(22, 24, 0.0), (40, 43, 0.5), (68, 71, 0.3), (88, 90, 0.0), (101, 104, 0.8), (150, 153, 1.0),
                   (162, 164, 0.2)])
    _burn_all(b, [80, 178])
    _hang_all(b, [(47, True), (130, False)])
    b.castle_lights()
    return b


def level_bubble_sea():
    """Level 30, the sea: vents bubbling from the floor all the way, spike beds in the floor's
    hollows (the first in plain view under a coin row), two trenches and a beach."""
    b = Band(4, WATER)
    surf = 6                                     # the water's top row
    b.ground(0, 9, GROUND)                       # the diving rock at the start
    b.rect(0, 1, 0, GROUND - 1)
    floor = {}
    profile = [(10, 22, 14), (23, 34, 15), (35, 44, 13), (45, 66, 15), (67, 78, 14), (79, 100, 15), (101, 110, 13),
               (111, 134, 15), (135, 146, 14), (147, 168, 15), (169, 174, 13), (175, 177, 11), (178, 180, 9)]
    for x0, x1, r in profile:
        b.ground(x0, x1, r)
        for x in range(x0, x1 + 1):
            floor[x] = r
    b.ground(181, W - 1, surf)                   # the beach, level with the water
    for x0, x1, top in ((40, 42, 10), (72, 73, 9), (106, 108, 10), (140, 142, 9)):
        b.rect(x0, x1, top, floor[x0] - 1)       # reefs
    for x0, x1, r0, r1 in ((58, 62, 8, 8), (124, 128, 8, 9)):
        b.rect(x0, x1, r0, r1)                   # rocks to swim around
    for x0, x1 in ((86, 89), (154, 158)):
        b.trench(x0, x1)
    b.flood(2, 180, surf)
    # Spike beds in the floor's hollows, well below the way through.
    for x0, x1 in ((27, 30), (50, 53), (82, 84), (116, 120), (150, 152), (161, 164)):
        b.thorns(x0, x1, floor[x0] - 1)
    b.coin_row(14, 18, 11)
    b.coin_row(26, 31, 11)                       # over the first spike bed: stay above it
    b.coin_row(40, 42, 8, placeholder=True)
    b.coin_arc(46, 56, 10, rise=2, placeholder=True)
    b.coin_row(58, 62, 10, placeholder=True)
    b.coin_row(72, 73, 7, placeholder=True)
    b.coin_arc(84, 92, 10, rise=2, placeholder=True)
    b.coin_row(106, 108, 8, placeholder=True)
    b.coin_row(124, 128, 11, placeholder=True)
    b.coin_row(140, 142, 7, placeholder=True)
    b.coin_arc(150, 160, 10, rise=2, placeholder=True)
    b.coin_row(166, 172, 9, placeholder=True)
    for x in (12, 24, 33, 47, 56, 65, 69, 79, 93, 99, 104, 113, 122, 133, 137, 146, 149, 167):
        hazards.vent(b, x)
    for x, w in ((14, 0), (20, 1), (37, 2), (45, 0), (63, 1), (76, 2), (96, 0), (111, 1), (131, 2), (144, 0),
                 (166, 1), (172, 0)):
        b.on_ground(x, w)
    b.on_ground(185, 1)
    b.on_ground(190, 2)
    b.rect(END_WALL, W - 1, 0, surf - 1)
    b.flag_x = 188
    return b


LAYOUTS = [level_spike_corridor, level_wall_chase, level_fire_walls, level_magma_castle, level_bubble_sea]


def bands():
    return [layout() for layout in LAYOUTS]
