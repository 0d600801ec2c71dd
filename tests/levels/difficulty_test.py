#!/usr/bin/env python3
"""The difficulty curve, one level scene at a time: the beginner bot plays each of its levels a
fixed number of seeded runs, and each level's success rate must stay in the band set for its
place in the game (tests/levels/difficulty_bands.json, docs/levels.md "Difficulty").

With --repeatable it checks the bot instead: the same seeds play the same runs twice over,
death for death and frame for frame, and different seeds play differently. With --band-rule it
checks that bands which break the rule are told apart from the shipped ones, each for its fault.

Usage: difficulty_test.py BEGINNER_BOT SCENE [ASSETS_DIR] | --repeatable BEGINNER_BOT | --band-rule
"""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import difficulty_bands  # noqa: E402


def repeatable(bot):
    # Scene 1's finale: the bot dies there in some runs and not in others.
    command = [bot, "--scene", "1", "--level", "4", "--runs", "4", "--verbose"]
    plays = [subprocess.run(command, capture_output=True, text=True, check=False) for _ in range(2)]
    if any(p.returncode != 0 for p in plays):
        print("FAIL: " + " ".join(command) + ": " + plays[0].stderr.strip())
        return 1
    if plays[0].stderr != plays[1].stderr or plays[0].stdout != plays[1].stdout:
        print("FAIL: the same seeds played differently:\n" + plays[0].stderr + "---\n" + plays[1].stderr)
        return 1
    runs = re.findall(r"seed \d+: (.*)", plays[0].stderr)
    if len(runs) != 4 or len(set(runs)) < 2:
        print("FAIL: four seeds played alike (or not at all):\n" + plays[0].stderr)
        return 1
    print(plays[0].stderr, end="")
    return 0


# Bands for a game of three scenes, each broken one way, and the words that must name the fault.
BROKEN_BANDS = [
    ({"opening": [0.9, 0.8, 0.7], "finale": [0.9, 0.6, 0.5]}, "scene 1: its finale's target 0.9 is not below"),
    ({"opening": [0.9, 0.6, 0.55], "finale": [0.7, 0.5, 0.4]}, "scene 2: its opening's target 0.6 gives no rest"),
    ({"opening": [0.9, 0.8, 0.7], "finale": [0.7, 0.3, 0.4]}, "scene 2: its finale's target 0.3 is below the game's last"),
    # The first level's floor above all its target allows.
    ({"first_level_min": 0.6, "tolerance": 0.1, "opening": [0.45, 0.4], "finale": [0.35, 0.3]},
     "scene 1, start point 0: its band is empty"),
]


def band_rule():
    shipped = difficulty_bands.load()
    failures = [f"the shipped bands break their rule: {p}" for p in difficulty_bands.rule_problems(shipped, 8)]
    fine = dict(shipped, opening=[0.9, 0.8, 0.7], finale=[0.7, 0.6, 0.5])
    if difficulty_bands.rule_problems(fine, 3):
        failures.append(f"bands that keep the rule are refused: {difficulty_bands.rule_problems(fine, 3)}")
    for change, fault in BROKEN_BANDS:
        problems = difficulty_bands.rule_problems(dict(shipped, **change), 3)
        if not any(fault in p for p in problems):
            failures.append(f"{change}: wanted \"{fault}...\", got {problems}")
    low, high = difficulty_bands.band(dict(shipped, tolerance=0.5, opening=[0.7], finale=[0.6]), 1, 0)
    if (low, high) != (shipped["first_level_min"], 1.0):
        failures.append(f"level 1's band is {low}-{high}: it must be held at first_level_min and 1")
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--repeatable":
        return repeatable(argv[2])
    if len(argv) == 2 and argv[1] == "--band-rule":
        return band_rule()
    if len(argv) not in (3, 4):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    bot, scene = argv[1], int(argv[2])
    assets = argv[3] if len(argv) == 4 else os.path.join(HERE, "..", "..", "assets")
    try:
        bands = difficulty_bands.load()
    except difficulty_bands.BandsError as e:
        print(f"FAIL: {e}")
        return 1
    failures = difficulty_bands.rule_problems(bands, difficulty_bands.scenes_in_build(assets))
    failures = [f"{bands['path']}: {p}" for p in failures]
    rows = difficulty_bands.play(bot, scene, bands["runs"], assets)
    if len(rows) != difficulty_bands.LEVELS_PER_SCENE:
        failures.append(f"scene {scene}: the bot reported {len(rows)} levels")
    known = bands["out_of_band"]
    for row in rows:
        low, high = difficulty_bands.band(bands, row["scene"], row["start_point"])
        rate = row["success_rate"]
        inside = low - 1e-9 <= rate <= high + 1e-9
        line = (f"level {row['level']} (scene {row['scene']}, start point {row['start_point']}): cleared "
                f"{row['cleared']} of {row['runs']} runs ({rate:.0%}), {row['deaths_per_run']:.2f} deaths a run, "
                f"band {low:.0%}-{high:.0%}")
        listed = str(row["level"]) in known
        if inside and listed:
            failures.append(line + f": back in its band; take it off out_of_band in {bands['path']}")
        elif not inside and not listed:
            failures.append(line + ": outside its band")
        else:
            print(line + (": outside its band (listed in out_of_band: " + known[str(row["level"])] + ")"
                          if listed else ""))
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
