"""Things that move the hero, placed in a band: lifts, circling platforms, springs, gloves,
one-way ledges and secret pipes to a coin room. Each piece starts at x on flat ground (the
surface row GROUND) and returns the first column after it, like the pieces of drafts.py.

The movers go on the map's "Movers" object layer (templates of docs/levels.md, "Things that
move the hero"); positions are kept as (world x, band row), the row counted down from the band's
top edge as a float, so that a point half a tile above the ground surface is row GROUND - 0.5.
"""
from .band import BAND, GROUND, THEME_NAMES, WATER


def place(b, template, name, x, row, props=()):
    """A mover of `template` at world x and band row `row`. A property value given as
    ("ref", name) is an object property pointing at another mover of the band."""
    b.movers.append((template, "%s%d.%d" % (name, b.n, len(b.movers) + 1), x, row, list(props)))
    return b.movers[-1][1]


def theme_look(b):
    """The band's theme as the platforms' sprites name it (the sea's platforms are the land's)."""
    return THEME_NAMES[b.theme] if b.theme != WATER else "land"


def lift_climb(b, x, height=6, plateau=10):
    """A lift three tiles wide over a pit just as wide, flush with the ground, at the foot of a
    cliff `height` rows up: it lifts the rider until the cliff's top is underfoot (a lift goes
    up at most 10). The plateau is `plateau` tiles long and steps back down at its end."""
    b.gap(x, x + 2)
    place(b, "platform_rising", "Lift", x + 1.5, GROUND + 0.25,
          [("SpriteRenderer.sprite", "string", "platform/%s_rising" % theme_look(b))])
    top = GROUND - height
    b.rect(x + 3, x + 2 + plateau, top, GROUND - 1)
    b.coin_row(x + 4, x + 1 + plateau, top - 2, placeholder=True)
    # Down in steps of at most three rows, each four wide, so that a hero lands on every one.
    end = x + 3 + plateau
    r = top
    while r + 3 < GROUND:
        r += 3
        b.rect(end, end + 3, r, GROUND - 1)
        end += 4
    return end


def circle_pit(b, x, width=14, rotate=40.0):
    """A pit `width` wide crossed only on a circling platform (radius 3 x 1.41 about a centre 1.5
    above the banks, clockwise: up on the near side, over the top, down on the far side)."""
    b.gap(x, x + width - 1)
    props = [("PlatformCircle.radius", "float", 3.0), ("PlatformCircle.rotateSpeed", "float", rotate),
             ("PlatformCircle.speed", "float", 0.05)]
    if theme_look(b) != "land":                   # the platform in the band's look
        props.append(("PlatformCircle.platform", "string", "platform_carry_" + theme_look(b)))
    place(b, "platform_circle", "Circle", x + width / 2.0, GROUND - 1.5, props)
    b.coin_arc(x + 2, x + width - 3, 6, rise=1, placeholder=True)
    return x + width


def spring_chain(b, x, springs=3, span=5):
    """Up springs over a pit: the first on the bank's last tile but one, the others on pillars
    one tile wide `span` apart, the far bank `span` beyond the last. A running hero is thrown
    from spring to spring and onto the far bank."""
    end = x + span * springs
    b.gap(x + 2, end - 1)
    for k in range(springs):
        px = x + span * k
        if k:
            b.rect(px, px, GROUND, BAND - 1)
        place(b, "trampoline", "Spring", px + 0.5, GROUND - 0.5)
        b.coin_row(px + span // 2, px + span // 2, GROUND - 5, placeholder=True)
    return end


def glove_ledge(b, x, height=4, ledge=8):
    """An up glove at a pit two tiles wide, throwing the hero over it onto a ledge `height`
    rows up: higher than a jump reaches."""
    place(b, "boxing_glove", "Glove", x + 0.5, GROUND - 1)
    b.gap(x + 2, x + 3)
    top = GROUND - height
    b.rect(x + 4, x + 3 + ledge, top, GROUND - 1)
    b.coin_row(x + 5, x + 2 + ledge, top - 2, placeholder=True)
    end = x + 4 + ledge
    b.rect(end, end + 3, top + 2, GROUND - 1)       # a step back down
    return end + 4


def glove_over_thorns(b, x):
    """An up glove that throws the hero high over a bed of thorns: keep running and it lands
    beyond them; stop, and it comes down on them."""
    place(b, "boxing_glove", "Glove", x + 0.5, GROUND - 1)
    b.thorns(x + 2, x + 3)
    b.coin_arc(x + 1, x + 5, 6, rise=1, placeholder=True)
    return x + 10


def ledges_up(b, x, steps=2):
    """One-way ledges stacked three rows apart over flat ground, coins on the top one: jump up
    through them; the way on runs underneath."""
    look = "platform/%s" % theme_look(b)
    for k in range(steps):
        place(b, "platform_oneway", "Ledge", x + 1.5 + 2 * k, GROUND - 3 * (k + 1) + 0.25,
              [("SpriteRenderer.sprite", "string", look)])
    b.coin_row(x + 2 * steps - 1, x + 2 * steps + 1, GROUND - 3 * steps - 1, placeholder=True)
    return x + 2 * steps + 4


def secret_pipe(b, x, room_x0, room_x1, level_min, level_max=186):
    """A secret pipe on the ground against a cliff three rows over its top (the hero jumps onto
    it and the cliff stops it there), down to a coin room whose floor is room_x0..room_x1 (walled
    off, out of the level's view: the band's layout builds its walls), and the room's own pipe
    at its far wall, which brings the hero back up out of the entrance. The camera holds on the
    room while the hero is in it and gets the level's bounds back on the way out."""
    exit_name = place(b, "pipe_exit", "RoomDrop", room_x0 + 3, GROUND - 4.5)
    centre = (room_x0 + room_x1 + 1) / 2.0
    entrance = place(b, "secret_pipe", "Pipe", x + 1, GROUND - 1.5,
                     [("SecLocT.point2", "object", ("ref", exit_name)), ("SecLocT.minX", "float", centre),
                      ("SecLocT.maxX", "float", centre)])
    place(b, "secret_pipe", "RoomPipe", room_x1, GROUND - 1.5,
          [("SecLocT.up", "bool", True), ("SecLocT.point2", "string", entrance + "/Entrance"),
           ("SecLocT.minX", "float", float(level_min)), ("SecLocT.maxX", "float", float(level_max))])
    b.rect(x + 2, x + 5, GROUND - 6, GROUND - 1)    # the cliff behind the pipe
    b.coin_row(room_x0 + 6, room_x1 - 4, GROUND - 1)
    b.coin_row(room_x0 + 8, room_x1 - 6, GROUND - 3)
    # The level's backdrops stay with the level while the hero is down here: the room shows the
    # band's look on a still backdrop of its own, centred where the camera holds.
    b.room_backdrops.append(("room_backdrop_" + THEME_NAMES[b.theme], "RoomBackdrop%d" % b.n, centre, GROUND - 3))
    return x + 6


def objects(objs, b, top, tile, prop):
    """The band's movers as Tiled objects (`objs` an Objects of tiled.py, `top` the band's first
    map row, `tile` pixels per tile): an object property names its target by the target's id."""
    ids, out = {}, []
    for template, name, x, row, props in b.movers:
        resolved = []
        for pname, ptype, value in props:
            if isinstance(value, tuple) and value[0] == "ref":
                value = ids[value[1]]
            resolved.append(prop(pname, ptype, value))
        o = objs.make(template, name, x * tile, (top + row) * tile, props=resolved)
        ids[name] = o["id"]
        out.append(o)
    return out


def room_backdrops(objs, b, top, tile):
    """The still backdrops of the band's secret rooms, as Tiled objects (after every band's
    movers, so that they take none of the movers' names or ids)."""
    return [objs.make(template, name, x * tile, (top + row) * tile) for template, name, x, row in b.room_backdrops]
