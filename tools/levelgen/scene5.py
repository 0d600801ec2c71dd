"""Level scene 5: five levels built around movement (levelgen/movers.py has the pieces): lifts
up cliffs, pits crossed only on circling platforms, chains of springs, gloves that throw the
hero over pits onto high ledges and high over thorns, one-way ledges, and in two levels a
secret pipe down to a coin room and back, a trophy in each room.

A coin room must lie out of the level's view and short of its flag (the flag is reached once
the hero is right of it, wherever the hero came from), so every level of this scene starts
further right than a drafted one: the hero starts at x 32.5, the camera's left bound is 41
(CAMERA_MIN_X, in the scene file), and the rooms take x 6-25 behind a wall at x 26-31. The
flag stands at x 186.5 before the end wall at x 196, as in every level scene.
"""
from . import movers, trophies
from .band import CASTLE, CAVE, DESERT, GROUND, LAND, W, Band

START_X = 32               # the start point's cell: the hero's centre at x 32.5
ROOM = (6, 25)             # a coin room's floor, a view wide, between its walls
CAMERA_MIN_X = 41          # the view's left edge stays at the room wall's right side (x 31)
FIRST_X = 50               # the intro walk ends at x 37.5; the intro panel shows over the view until then
LAST_X = 176               # pieces end before the run-up to the flag
END_WALL = 196


def band(n, theme, pieces, roof=False):
    """A band of flat ground with `pieces` [(function, keyword arguments)] from FIRST_X on, six
    flat tiles between them; the coin room behind the wall at the start when a piece needs it."""
    b = Band(n, theme)
    b.start = (START_X, GROUND)
    b.ground(0, W - 1, GROUND)
    b.rect(0, ROOM[0] - 1, 0, GROUND - 1)        # the map's wall at the far left
    b.rect(ROOM[1] + 1, START_X - 1, 0, GROUND - 1)  # the level's own left wall
    if roof:
        b.rect(0, W - 1, 0, 2)
    b.coin_row(START_X + 6, START_X + 9, 10)
    x = FIRST_X
    for piece, kw in pieces:
        if piece is movers.secret_pipe:
            kw = dict(kw, room_x0=ROOM[0], room_x1=ROOM[1], level_min=CAMERA_MIN_X)
        x = piece(b, x, **kw) + 6
    assert x <= LAST_X + 6, "level %d runs to x %d, past its flag's run-up" % (n, x)
    b.rect(END_WALL, W - 1, 0, GROUND - 1)
    for x in range(START_X + 3, 192, 7):
        if b.surface(x) == GROUND and b.solid[GROUND - 1][x] is None and b.decor[GROUND - 1][x] == 0:
            b.on_ground(x, x % 3)
    return b


def gap(b, x, w=3):
    """A plain pit to jump, between the movers."""
    b.gap(x, x + w - 1)
    b.coin_arc(x - 1, x + w, 9, rise=2)
    return x + w


def level_lifts(n):
    """Land: up a cliff on a lift, ledges, a circling platform, springs, the first secret pipe,
    a glove onto a high ledge."""
    return band(n, LAND, [
        (gap, {}),
        (movers.lift_climb, {}),
        (movers.ledges_up, {}),
        (movers.circle_pit, {}),
        (movers.spring_chain, {}),
        (movers.secret_pipe, {}),
        (movers.glove_ledge, {}),
        (gap, {"w": 4}),
    ])


def level_carried(n):
    """Cave: pits crossed only on circling platforms, a lift, a glove over thorns."""
    return band(n, CAVE, [
        (movers.circle_pit, {"width": 12}),
        (gap, {}),
        (movers.lift_climb, {"height": 5}),
        (movers.circle_pit, {"width": 14, "rotate": 50.0}),
        (movers.glove_over_thorns, {}),
        (movers.circle_pit, {"width": 13}),
        (gap, {"w": 4}),
    ], roof=True)


def level_springs(n):
    """Desert: chains of springs over long pits, one-way ledges, the second secret pipe, a glove
    over thorns and a lift."""
    return band(n, DESERT, [
        (movers.spring_chain, {}),
        (movers.ledges_up, {}),
        (movers.spring_chain, {"springs": 4}),
        (movers.secret_pipe, {}),
        (movers.glove_over_thorns, {}),
        (movers.lift_climb, {}),
        (gap, {}),
    ])


def level_gloves(n):
    """Castle: gloves onto ledges and over thorns, a circling platform, a lift, springs."""
    return band(n, CASTLE, [
        (movers.glove_ledge, {}),
        (movers.glove_over_thorns, {}),
        (movers.circle_pit, {}),
        (movers.glove_ledge, {"ledge": 6}),
        (movers.lift_climb, {"height": 5}),
        (movers.spring_chain, {"springs": 2}),
    ], roof=True)


def level_all(n):
    """Land again: everything together."""
    return band(n, LAND, [
        (movers.lift_climb, {}),
        (movers.circle_pit, {"rotate": -40.0}),
        (movers.spring_chain, {"springs": 4}),
        (movers.glove_ledge, {}),
        (movers.ledges_up, {"steps": 3}),
        (movers.circle_pit, {"width": 13}),
    ])


LAYOUTS = [level_lifts, level_carried, level_springs, level_gloves, level_all]


def bands(build_index=5):
    """The five bands; the scene's two trophies, numbered from its place in the build, wait in
    the coin rooms of levels 0 and 2, a jump above the room's floor."""
    out = [layout(n) for n, layout in enumerate(LAYOUTS)]
    for k, n in enumerate((0, 2)):
        trophies.place(out[n], trophies.number(build_index, k), (ROOM[0] + ROOM[1]) // 2, GROUND - 4)
    return out
