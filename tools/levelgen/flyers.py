"""The enemies that fly, swim and shoot, placed in the drafts from level scene 4 on: fish and a
torpedo launcher in the sea, cannons under the castle's vault, bomb walkers guarding a wall of
bricks, and a hawk circling over a pit, each band where its pieces fit.

They keep the rules of docs/levels.md: nothing stands in a run-up or on a landing, a cannon
fires only at a hero within reach of its sweep and is hung where its shots cross the path
above the hero's jump more often than not, and a hawk's loop leaves the pit crossable while it
is on the loop's far side.
"""
from .band import CASTLE, CAVE, DESERT, GROUND, LAND, WATER

FIRST_X, LAST_X = 30, 176   # clear of the start and of the run-up to the flag


def _name(b, index):
    """The map name tiled.py gives the band's enemy entry `index`."""
    return "Enemy%d.%d" % (b.n, index + 1)


def sea(b, rng):
    """Fish deep down between the reefs (three rows under mid-water, where a swimmer goes by), and
    a torpedo launcher under the hero's way."""
    for x in rng.sample(range(40, 160, 20), 3):
        b.enemies.append(("enemy_fish", x, 12, [("Enemy4.faceRight", "bool", rng.random() < 0.5)]))
    # The hatch two rows under mid-water, where the swimmer passes: the torpedo climbs to the
    # swimmer's height, shakes and runs at it; swim on quickly, or dive under it.
    x = rng.randint(90, 110)
    b.enemies.append(("torpedo_launcher", x, 11, [("Enemy8Spawner.time", "float", 5.0)]))


def _open_run_walkers(b):
    """The plain walkers the draft put on its open runs (nine or more free columns each): the
    sites the pieces below take over."""
    return [k for k, (t, x, r, _) in enumerate(b.enemies)
            if t in ("enemy_mushroom", "enemy_scorpion") and r == GROUND - 1 and FIRST_X < x < LAST_X - 6]


def castle(b, rng):
    """Cannons under the vault in place of the open runs' walkers, their sweeping volleys a
    timing puzzle on the way."""
    for k in _open_run_walkers(b)[:2]:
        _, x, _, _ = b.enemies[k]
        # A hero that keeps running is under it and gone before the first volley (2.5 s in
        # range); one that stops or turns back meets the sweep.
        b.enemies[k] = ("cannon", x, 6, [("Enemy10.triggerDist", "float", 7.0), ("Enemy10.fireTime", "float", 2.5)])


def bomb_wall(b, rng):
    """A bomb walker pacing before a wall of bricks two high, in place of an open run's walker:
    the powered hero breaks through, a bump knocks the bomb off, or the hero jumps the lot
    before the fuse is done."""
    # The jump over the wall needs the sky over it and past it: no low roof just beyond.
    sites = [k for k in _open_run_walkers(b)
             if all(b.solid[r][c] is None for r in range(GROUND - 8, GROUND - 2)
                    for c in range(b.enemies[k][1] + 2, b.enemies[k][1] + 8))]
    if not sites:
        return
    k = sites[0]
    _, x, _, _ = b.enemies[k]
    for r in (GROUND - 1, GROUND - 2):
        b.brick(x + 3, r, "brick")
    b.enemies[k] = ("enemy_bomb", x - 2, GROUND - 1, [("Enemy6.faceRight", "bool", True)])


def hawk_pit(b, rng):
    """A hawk going round a square over the band's first narrow pit: its low side three rows above the
    ground at the pit's edges, its high side three rows higher, inside the pit's columns so that
    a hero waiting at the edge is clear of it."""
    # Two or three columns wide: a hero that waited at the edge clears it from a standstill.
    pits = [(x0, x1) for x0, x1, _, _ in b.deadly if 1 <= x1 - x0 <= 2 and FIRST_X < x0 < LAST_X]
    if not pits:
        return
    x0, x1 = pits[0]
    edge = min(r for r in (b.surface(x0 - 1), b.surface(x1 + 1)) if r is not None)
    low, high = edge - 4, edge - 7
    first = len(b.enemies)
    corners = ((x0, low), (x1, low), (x1, high), (x0, high))
    for x, r in corners:
        b.enemies.append(("waypoint", x, r, []))
    names = ", ".join('"%s"' % _name(b, first + k) for k in range(len(corners)))
    b.enemies.append(("enemy_hawk", x0, low, [("Enemy7.target", "string", "[%s]" % names)]))


def dress(b, rng, bomb_walls=True):
    """The band's flyers, swimmers and shooters; `bomb_walls` False leaves out the bomb walker's
    brick wall (where a hand-laid level has no room for it)."""
    if b.theme == WATER:
        sea(b, rng)
    elif b.theme == CASTLE:
        castle(b, rng)
    elif b.theme in (LAND, DESERT):
        if bomb_walls:
            bomb_wall(b, rng)
        hawk_pit(b, rng)
    elif b.theme == CAVE and bomb_walls:
        bomb_wall(b, rng)
