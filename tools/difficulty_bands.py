"""The difficulty bands (tests/levels/difficulty_bands.json) and the beginner bot's table.

Shared by the difficulty test (tests/levels/difficulty_test.py) and the plot script
(tools/plot_difficulty.py), so both read the bands by the same rule.
"""
import csv
import io
import json
import os
import subprocess

LEVELS_PER_SCENE = 5
HERE = os.path.dirname(os.path.abspath(__file__))
BANDS_FILE = os.path.join(HERE, "..", "tests", "levels", "difficulty_bands.json")


class BandsError(Exception):
    """The bands file is unreadable or breaks the rule it states."""


def load(path=BANDS_FILE):
    try:
        with open(path, encoding="utf-8") as f:
            bands = json.load(f)
    except (OSError, ValueError) as e:
        raise BandsError(f"{path}: {e}") from e
    for key in ("runs", "tolerance", "first_level_min", "opening", "finale", "out_of_band"):
        if key not in bands:
            raise BandsError(f"{path}: no \"{key}\"")
    if not bands["opening"] or len(bands["opening"]) != len(bands["finale"]):
        raise BandsError(f"{path}: \"opening\" and \"finale\" need one entry per level scene, as many of each")
    bands["path"] = os.path.normpath(path)
    return bands


def _scene_entry(values, scene):
    return values[min(scene, len(values)) - 1]


def target(bands, scene, place):
    """The target success rate of start point `place` (0-4) of level scene `scene` (1 on)."""
    opening = _scene_entry(bands["opening"], scene)
    finale = _scene_entry(bands["finale"], scene)
    return opening + (finale - opening) * place / (LEVELS_PER_SCENE - 1)


def band(bands, scene, place):
    """(low, high): the success rates a level may show."""
    t = target(bands, scene, place)
    low = max(0.0, t - bands["tolerance"])
    high = min(1.0, t + bands["tolerance"])
    if scene == 1 and place == 0:
        low = max(low, bands["first_level_min"])
    return low, high


def rule_problems(bands, scenes):
    """What in the bands breaks their own rule, for a game of `scenes` level scenes."""
    problems = []
    last_finale = target(bands, scenes, LEVELS_PER_SCENE - 1)
    for s in range(1, scenes + 1):
        opening, finale = target(bands, s, 0), target(bands, s, LEVELS_PER_SCENE - 1)
        if finale >= opening:
            problems.append(f"scene {s}: its finale's target {finale:g} is not below its opening's {opening:g}")
        if s > 1 and opening <= target(bands, s - 1, LEVELS_PER_SCENE - 1):
            problems.append(f"scene {s}: its opening's target {opening:g} gives no rest after the finale before it")
        if finale < last_finale:
            problems.append(f"scene {s}: its finale's target {finale:g} is below the game's last finale's")
        for place in range(LEVELS_PER_SCENE):
            low, high = band(bands, s, place)
            if low > high:
                problems.append(f"scene {s}, start point {place}: its band is empty ({low:g} to {high:g})")
    return problems


def play(bot, scene, runs, assets=None):
    """The bot's table lines for one level scene, as dicts with numbers."""
    env = dict(os.environ)
    if assets:
        env["BRICKHOP_ASSETS"] = assets
    done = subprocess.run([bot, "--scene", str(scene), "--runs", str(runs)], env=env, capture_output=True,
                          text=True, check=False)
    if done.returncode != 0:
        raise RuntimeError(f"{bot} --scene {scene}: exit {done.returncode}: {done.stderr.strip()}")
    return parse(done.stdout)


def parse(text):
    rows = []
    for row in csv.DictReader(io.StringIO(text)):
        rows.append({k: (float(v) if "." in v else int(v)) for k, v in row.items()})
    return rows


def scenes_in_build(assets):
    """How many level scenes the build list holds (every entry after the menu)."""
    path = os.path.join(assets, "scenes", "build.json")
    with open(path, encoding="utf-8") as f:
        return len(json.load(f)["scenes"]) - 1
