"""The first time a level shows an element, a mistake there must cost little: the level-scene
test (tests/levels/level_scene_test.cpp) wants each element kind's first object, from the start
point on, seven tiles in x from every pit column and from every enemy or hazard of another kind
(what carries the hero over a pit, or throws from a lava pool, is met over one by its nature).

This module reads the same rule off a band before the map is written, so that the hand-laid
levels of scenes 7 and 8 and every draft (levelgen/drafts.py) are laid out to keep it: `problems(b)` lists what breaks it, and
`settle(b)` takes out what the dressing put in on top of the pieces (walkers on open runs, the
flyers' extras, hazards placed at random) where it breaks it, and fails on what a piece laid.
"""
from .band import BAND, GROUND

ROOM = 7.0
FIRST_COLUMN, END_WALL = 2, 196

_SPAWNED = {"mushroom": "walker", "scorpion": "walker", "shell": "shell", "spike": "spike walker", "fish": "fish",
            "bat": "bat", "bomb": "bomb walker", "torpedo": "torpedo launcher", "ghost": "ghost", "knight": "knight"}
_ENEMIES = {"enemy_mushroom": "walker", "enemy_scorpion": "walker", "enemy_shell": "shell",
            "enemy_spike": "spike walker", "enemy_fish": "fish", "enemy_bat": "bat", "enemy_bomb": "bomb walker",
            "torpedo_launcher": "torpedo launcher", "enemy_ghost": "ghost", "enemy_knight": "knight",
            "enemy_hawk": "hawk", "cannon": "cannon"}
# Movers: (kind, met over a pit by its nature)
_MOVERS = {"platform_oneway": ("one-way ledge", False), "platform_circle": ("circling platform", True),
           "platform_spawner": ("spawned platforms", True), "trampoline": ("spring", False),
           "block_chain": ("moving blocks", True), "secret_pipe": ("secret pipe", False),
           "boxing_glove": ("glove", False), "platform_rising": ("lift", True),
           "platform_falling": ("sinking platform", True)}


class Element:
    def __init__(self, kind, x, danger, over_pits, where, item):
        self.kind, self.x, self.danger, self.over_pits = kind, x, danger, over_pits
        self.where, self.item = where, item      # the band's list holding it, and its entry

    def __repr__(self):
        return "%s at x %.1f" % (self.kind, self.x)


def elements(b):
    out = []
    for e in b.enemies:
        template, x, _, props = e
        kind = _ENEMIES.get(template)
        if template == "enemy_spawner":
            kind = _SPAWNED.get(next((v for k, _, v in props if k == "EnemySpawner.enemy"), ""))
        if kind:
            out.append(Element(kind, x + 0.5, True, False, b.enemies, e))
    for h in b.hazards:
        for x in range(h[0], h[1] + 1):
            out.append(Element("spikes", x + 0.5, True, False, b.hazards, h))
    for h in b.hanging:
        out.append(Element("falling spike", h[0] + 0.5, True, False, b.hanging, h))
    for fw in b.fires:
        out.append(Element("fire wall", fw[0] + 0.5, True, False, b.fires, fw))
    for m in b.magma:
        out.append(Element("magma", m[0], True, True, b.magma, m))
    for m in b.movers:
        if m[0] in _MOVERS:
            out.append(Element(_MOVERS[m[0]][0], m[2], False, _MOVERS[m[0]][1], b.movers, m))
    for e in getattr(b, "extras", []):
        if e[1] in _MOVERS:
            out.append(Element(_MOVERS[e[1]][0], e[3], False, _MOVERS[e[1]][1], b.extras, e))
    return sorted(out, key=lambda el: el.x)


def pit_columns(b):
    return [x for x in range(FIRST_COLUMN, END_WALL) if all(b.solid[r][x] is None for r in range(GROUND, BAND))]


def problems(b):
    """[(first element of its kind, what it is too close to: a pit column or an Element)]."""
    start = b.start[0] + 0.5
    els, pits, met, out = elements(b), pit_columns(b), set(), []
    for p in els:
        if p.x < start or p.kind in met:
            continue
        met.add(p.kind)
        if not p.over_pits:
            for col in pits:
                gap = col - p.x if p.x < col else max(0.0, p.x - (col + 1))
                if gap < ROOM:
                    out.append((p, col))
                    break
        for q in els:
            if q.danger and q.kind != p.kind and abs(q.x - p.x) < ROOM:
                out.append((p, q))
                break
    return out


def settle(b, optional):
    """Takes out the optional entries (`optional(list, entry)` says which) that break the rule,
    the other one of a clashing pair first where its kind has more; fails on a clash of entries
    the pieces laid."""
    while True:
        found = problems(b)
        if not found:
            return
        p, q = found[0]
        kinds = [el.kind for el in elements(b)]
        if isinstance(q, Element) and optional(q.where, q.item) and kinds.count(q.kind) > 1:
            q.where.remove(q.item)
        elif optional(p.where, p.item):
            p.where.remove(p.item)
        elif isinstance(q, Element) and optional(q.where, q.item):
            q.where.remove(q.item)
        else:
            raise AssertionError("level %d: the first %r is %s: too close to meet it safely" %
                                 (b.n, p, "by the pit at column %d" % q if isinstance(q, int) else "by the %r" % q))
