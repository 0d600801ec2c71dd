"""Deterministic hash noise (no global random state)."""
import math


def hash01(*vals):
    h = 2166136261
    for v in vals:
        h ^= (int(v) & 0xFFFFFFFF)
        h = (h * 16777619) & 0xFFFFFFFF
        h ^= h >> 13
        h = (h * 0x5bd1e995) & 0xFFFFFFFF
        h ^= h >> 15
    return h / 4294967296.0


def periodic_value(x, y, period_x, period_y, cell, seed=0):
    """Smooth value noise that wraps with the given periods (in pixels)."""
    nx = max(1, period_x // cell)
    ny = max(1, period_y // cell)
    fx = x / cell
    fy = y / cell
    x0 = int(math.floor(fx))
    y0 = int(math.floor(fy))
    tx = fx - x0
    ty = fy - y0
    tx = tx * tx * (3 - 2 * tx)
    ty = ty * ty * (3 - 2 * ty)

    def v(i, j):
        return hash01(i % nx, j % ny, seed)
    a = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * tx
    b = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * tx
    return a + (b - a) * ty
