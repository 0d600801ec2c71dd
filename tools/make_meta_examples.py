#!/usr/bin/env python3
"""Writes the Tiled maps of the trophy and bonus-item example scenes (assets/maps/examples/):
trophies on the ground, one with a twin of the same number and one on a high ledge; and a flat
run for spending bonus items.

Like the hazard examples' maps (tools/make_hazard_examples.py, whose Map this uses), a map
edited in Tiled is the source: running this again overwrites it.

Usage:  python3 tools/make_meta_examples.py
"""
from make_hazard_examples import Map, prop


def trophy(m, name, n, x, y):
    m.obj("Trophies", "trophy", name, x, y,
          props=[prop("TrophiesSc.trophyNumber", n), prop("SpriteRenderer.sprite", "trophy/trophy_%d" % n)])


def trophies():
    m = Map(40, "land")
    m.fill(0, 40, 0)
    m.fill(0, 1, 8)                  # walls at both ends
    m.fill(39, 40, 8)
    m.fill(24, 28, 3)                # the high ledge
    trophy(m, "TrophyA", 3, 8.5, 0.5)
    trophy(m, "TrophyB", 3, 14.5, 0.5)   # the same number as TrophyA
    trophy(m, "TrophyHigh", 5, 25.5, 3.6)
    m.write("trophies")


def bonus_items():
    m = Map(40, "land")
    m.fill(0, 40, 0)
    m.fill(0, 1, 8)
    m.fill(39, 40, 8)
    m.write("bonus_items")


if __name__ == "__main__":
    trophies()
    bonus_items()
