#!/usr/bin/env python3
"""Writes the Tiled maps of the example scenes for the enemies that fly, swim and shoot
(assets/maps/examples/): the bomb walkers, the torpedoes, the cannons, and the fish with the
flyers.

Enemies sit on each map's "Enemies" object layer, blocks on "Blocks", with their settings as
custom properties, the way a level places them. Once a map has been edited in Tiled it is the
source: running this again overwrites it.

Usage:  python3 tools/make_flyer_examples.py
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_hazard_examples import OUT, Map, prop, walls  # noqa: E402  (the themed example map writer)

STAND = 0.5  # a one-tile enemy standing on ground whose top is at y 0


def bomb_walkers():
    """A bomb whose fuse the hero lets burn, one to bounce off, one on a block to bump."""
    m = Map(64, "land")
    m.fill(0, 64, 0)
    walls(m)
    m.obj("Enemies", "enemy_bomb", "Fuse", 24.5, STAND, [prop("Enemy6.faceRight", False)])
    m.obj("Enemies", "enemy_bomb", "Bounce", 38.5, STAND, [prop("Enemy6.minDistance", 0.0)])
    m.fill(35, 36, 1)
    m.fill(41, 42, 1)
    for x in (50, 51, 52):
        m.obj("Blocks", "question_block", "Block%d" % x, x + 0.5, 3.5)
    m.obj("Enemies", "enemy_bomb", "Bump", 51.5, 4.5, [prop("Enemy6.minDistance", 0.0)])
    m.write("bomb_walkers")


def torpedoes():
    """A sea floor with a launcher under the hero's way, and a fish."""
    m = Map(56, "water")
    m.fill(0, 56, -5)
    m.fill(0, 6, 0)
    walls(m)
    m.pool(6, 55, 3, -5)
    m.obj("Enemies", "torpedo_launcher", "Launcher", 22.5, -4.5, [prop("Enemy8Spawner.time", 4.0)])
    m.obj("Enemies", "enemy_fish", "Fish", 40.5, -4.4)
    m.write("torpedoes")


def cannons():
    """A castle floor with a turning cannon over it and a fixed one at the far end."""
    m = Map(60, "castle")
    m.fill(0, 60, 0)
    walls(m)
    m.obj("Enemies", "cannon", "Cannon", 22.5, 4.5)
    m.obj("Enemies", "cannon", "FixedCannon", 48.5, 1.5, [prop("Enemy10.rot", True)])
    m.write("cannons", background="#30283c")


def flyers():
    """A bat hanging under a ledge, a hawk circling over a pit."""
    m = Map(60, "land")
    m.fill(0, 60, 0)
    walls(m)
    m.fill(16, 26, 7, 6)        # the ledge the bat hangs under
    m.obj("Enemies", "enemy_bat", "Bat", 21.5, 5.4)
    m.pit(37, 41)
    for k, (x, y) in enumerate(((36, 2.5), (42, 2.5), (42, 5.5), (36, 5.5))):
        m.obj("Waypoints", "waypoint", "Way%d" % k, x, y)
    m.obj("Enemies", "enemy_hawk", "Hawk", 36, 2.5,
          [prop("Enemy7.target", '["Way0", "Way1", "Way2", "Way3"]', "string")])
    m.write("flyers")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for make in (bomb_walkers, torpedoes, cannons, flyers):
        make()
