#!/usr/bin/env python3
"""Writes the Tiled maps of the example scenes for the enemies and bricks
(assets/maps/examples/: walkers turning, each walker's stomp and hurt, the knock-off by each
weapon, the shell's kick, the bricks, the spawner).

Enemies and spawners sit on each map's "Enemies" object layer, bricks and blocks on "Blocks",
with their settings as custom properties, the way a level places them. Once a map has been
edited in Tiled it is the source: running this again overwrites it.

Usage:  python3 tools/make_enemy_examples.py
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_mover_examples import OUT, Map, prop  # noqa: E402  (the example map writer)

STAND = 0.5  # a one-tile enemy standing on ground whose top is at y 0


def walker(m, templ, name, x, y=STAND, right=False, cls="Enemy1", extra=()):
    m.obj("Enemies", templ, name, x, y, [prop(cls + ".faceRight", right)] + list(extra))


def walker_turns():
    """Walls, a ledge and another walker: each turns the walkers back."""
    m = Map(48)
    m.solid(0, 48, 0)
    m.solid(0, 4, 4)            # the hero's lookout, out of everyone's way
    m.solid(44, 48, 3)          # the far wall
    m.solid(16, 24, 2)          # a raised ledge two rows up
    walker(m, "enemy_mushroom", "AtWall", 9.5)
    walker(m, "enemy_mushroom", "OnLedge", 19.5, 2.5, right=True)
    walker(m, "enemy_mushroom", "Left", 28.5, right=True)
    walker(m, "enemy_knight", "Right", 38.5, cls="Enemy9")
    m.write("walker_turns")


def walkers_stomp_and_hurt():
    """Each walker met from above and from the side."""
    m = Map(96)
    m.solid(0, 96, 0)
    m.solid(92, 96, 4)
    walker(m, "enemy_mushroom", "Mushroom1", 12.5)
    walker(m, "enemy_spike", "Spike", 30.5, cls="Enemy3")
    walker(m, "enemy_knight", "Knight", 50.5, cls="Enemy9")
    m.solid(44, 45, 1)          # the knight's pen
    m.solid(56, 57, 1)
    walker(m, "enemy_ghost", "Ghost", 72.5, cls="Enemy11")
    m.solid(64, 65, 1)          # the ghost's hall
    m.solid(80, 81, 1)
    walker(m, "enemy_mushroom", "Mushroom2", 88.5)
    m.write("walkers")


def knock_off():
    """A walker for each weapon: a fireball, a bumped block, a blast, a kicked shell."""
    m = Map(84)
    m.solid(0, 84, 0)
    m.solid(80, 84, 4)
    walker(m, "enemy_mushroom", "ByFireball", 14.5)
    for x in (27, 28, 29):      # a row of blocks three rows up, a walker on it
        m.obj("Blocks", "question_block", "Block%d" % x, x + 0.5, 3.5)
    walker(m, "enemy_mushroom", "ByBlock", 28.5, 4.5, right=True)
    m.obj("Blocks", "brick_bomb", "BombBrick", 40.5, STAND)  # a bomb brick on the ground...
    walker(m, "enemy_mushroom", "ByBlast", 43.5)              # ...and a walker in its pen
    m.solid(46, 47, 1)
    walker(m, "enemy_shell", "Shell", 54.5, cls="Enemy2")
    walker(m, "enemy_knight", "ByShell", 66.5, cls="Enemy9")
    m.write("knock_off")


def shell_kick():
    """A shell: stomped, waking, kicked into a row of walkers, through a brick, back from a wall."""
    m = Map(64)
    m.solid(0, 64, 0)
    m.solid(0, 1, 4)            # a wall behind the hero
    m.solid(60, 64, 4)          # the wall it turns at
    walker(m, "enemy_shell", "Shell", 12.5, cls="Enemy2", right=True)
    for i, x in enumerate((30.5, 32, 33.5)):
        walker(m, "enemy_mushroom", "Walker%d" % (i + 1), x, right=True)
    m.obj("Blocks", "brick_block", "PenBrick", 40.5, STAND)  # a brick turns the walkers back
    m.write("shell_kick")


def bricks():
    """Each kind of brick, bumped by the small and the powered hero."""
    m = Map(72)
    m.solid(0, 72, 0)
    m.solid(68, 72, 4)
    m.obj("Blocks", "brick_block", "Brick1", 8.5, 3.5)
    m.obj("Items", "power_up", "Berry", 14.5, STAND)
    m.obj("Blocks", "brick_block", "Brick2", 22.5, 3.5)
    m.obj("Blocks", "brick_monster", "Monster", 32.5, 3.5)
    m.solid(38, 39, 1)          # the released walker's pen
    m.obj("Blocks", "brick_bomb", "BombBrick", 50.5, 3.5)
    m.write("bricks")


def spawner():
    """Spawners along a floor: each waits for the camera's right edge."""
    m = Map(96)
    m.solid(0, 96, 0)
    m.solid(92, 96, 4)
    for i, (kind, x, right) in enumerate((("mushroom", 30.5, True), ("scorpion", 42.5, False), ("shell", 54.5, False),
                                          ("knight", 66.5, False), ("ghost", 78.5, False))):
        m.obj("Enemies", "enemy_spawner", "Spawner%d" % (i + 1), x, STAND,
              [prop("EnemySpawner.enemy", kind), prop("EnemySpawner.faceRight", right)])
    m.obj("Enemies", "enemy_spawner", "Early", 94, 4 + STAND,   # on the far wall's top
          [prop("EnemySpawner.enemy", "spike"), prop("EnemySpawner.alwaysActive", True)])
    m.write("spawner")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for make in (walker_turns, walkers_stomp_and_hurt, knock_off, shell_kick, bricks, spawner):
        make()
    print("wrote the enemy example maps in", OUT)
