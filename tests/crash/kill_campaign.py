#!/usr/bin/env python3
"""The crash campaign: kill -9 the game while it plays levels onto a real save, and check
what every kill leaves behind.

Each chain starts from a new save and plays the five level replays of level 1 in order, as a
player would on one save (the second one wins a trophy on its way), then buys a power-up in
the shop. Every run is killed: at a random moment, a few milliseconds after one
of its commits lands (its -wal grows), or inside its k-th write to the save
(BRICKHOP_CRASH_AT_WRITE); or it runs to its end when k is past its last write. After every run the save must:
  - pass SQLite's integrity check;
  - never have a key go backwards ("coins", "completedLevels");
  - hold a flag's progress whole: the level's coins banked exactly when the level was raised;
  - hold whole level addressing: "currentLevelInGame" is the level that "sceneLvl" and
    "currentLevel" point at;
  - hold a whole purchase: the power-up count up by one exactly when its price left the coins;
  - hold a whole trophy: a won trophy exactly when the menu's new-trophy mark is set.

  kill_campaign.py BRICKHOP [--runs 100] [--seed 1] [--jobs N] [--max-commit 3] [--keep]
Prints its figures (runs, kills of each kind, checks) and exits 1 with every finding."""
import argparse
import os
import random
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
REPLAYS = [os.path.join(HERE, "..", "..", "assets", "replays", f"level1_l{i}.replay") for i in range(5)]
SHOP = os.path.join(HERE, "buy_power_up.replay")
PRICE = 30  # the power-up's price in the shipped shop
# Writes of one level run: its start addressing, the flag's four, the next level's addressing.
MAX_WRITES = 12


def read_save(path):
    """(integrity result, {key: value}) of a save, read as the game's next start reads it. A
    journal left by the kill is rolled back or replayed by that read, as the game's would."""
    try:
        db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
        db.execute("PRAGMA schema_version").fetchone()
    except sqlite3.OperationalError:
        db = sqlite3.connect(path)  # a hot journal needs a writer to roll it back
    try:
        integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
        try:
            rows = dict(db.execute("SELECT key, value FROM prefs").fetchall())
        except sqlite3.OperationalError:
            rows = {}  # killed before the table was made
        return integrity, rows
    finally:
        db.close()


def wal_size(save):
    try:
        return os.stat(save + "-wal").st_size
    except OSError:
        return -1


def play(exe, replay, save, env_extra, kill_after=None, after_commit=None):
    """Runs one replay on the save. kill_after: seconds; after_commit: (n, seconds), killed that
    long after the n-th commit this run is seen to land (the -wal grows)."""
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy", **env_extra)
    start = time.monotonic()
    p = subprocess.Popen([exe, "--headless", "--replay", replay, "--save", save], env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    killed_by_us = False
    if kill_after is not None:
        try:
            p.wait(timeout=kill_after)
        except subprocess.TimeoutExpired:
            p.kill()
            killed_by_us = True
    elif after_commit is not None:
        n, delay = after_commit
        seen, size = 0, wal_size(save)
        while p.poll() is None and seen < n:
            now = wal_size(save)
            if now != size:
                seen, size = seen + (now > size), now
        if p.poll() is None:
            time.sleep(delay)
            if p.poll() is None:
                p.kill()
                killed_by_us = True
    try:
        code = p.wait(timeout=120)
    except subprocess.TimeoutExpired:
        p.kill()
        code = p.wait()
    return code, killed_by_us, time.monotonic() - start


def reference(exe, work):
    """What each level run banks, and how long it takes, on a save of its own; then the
    purchase's run."""
    out = []
    for i, replay in enumerate(REPLAYS):
        save = os.path.join(work, f"reference{i}.db")
        code, _, seconds = play(exe, replay, save, {}, None)
        if code != 0:
            sys.exit(f"kill_campaign: the reference run of {replay} failed (status {code})")
        _, rows = read_save(save)
        if rows.get("completedLevels") != i + 1 or not rows.get("coins"):
            sys.exit(f"kill_campaign: the reference run of {replay} left {rows}")
        out.append((rows["coins"], seconds))
    # The purchase's run, for its length (on a save without coins nothing is bought).
    code, _, seconds = play(exe, SHOP, os.path.join(work, "reference-shop.db"), {}, None)
    if code != 0:
        sys.exit(f"kill_campaign: the reference run of {SHOP} failed (status {code})")
    out.append((0, seconds))
    return out


def check(before, after, level, gain, findings, where):
    coins0, coins1 = before.get("coins", 0), after.get("coins", 0)
    done0, done1 = before.get("completedLevels", 0), after.get("completedLevels", 0)
    if coins1 < coins0 or done1 < done0:
        findings.append(f"{where}: went backwards: coins {coins0} -> {coins1}, completedLevels {done0} -> {done1}")
    banked = coins1 == coins0 + gain
    if coins1 not in (coins0, coins0 + gain):
        findings.append(f"{where}: coins {coins0} -> {coins1}, not a whole flag of {gain}")
    raised = done1 == max(done0, level)
    if done0 < level and banked != (raised and done1 != done0):
        findings.append(f"{where}: half a flag: coins {coins0} -> {coins1}, completedLevels {done0} -> {done1}")
    if {"sceneLvl", "currentLevel", "currentLevelInGame"} <= after.keys():
        want = (after["sceneLvl"] - 1) * 5 + after["currentLevel"] + 1
        if after["currentLevelInGame"] != want:
            findings.append(f"{where}: half an addressing: {after}")
    if done1 > done0 and after.get("xPosition") != 0.0:
        findings.append(f"{where}: the flag's position keys are missing: {after}")
    won = sorted(k for k, v in after.items() if k.startswith("trS") and v == "tr" + k[3:])
    if bool(won) != (after.get("trM") == "trM1"):
        findings.append(f"{where}: half a trophy: won {won}, mark {after.get('trM')!r}")


def check_purchase(before, after, findings, where):
    coins0, coins1 = before.get("coins", 0), after.get("coins", 0)
    items0, items1 = before.get("BonusS-l", 0), after.get("BonusS-l", 0)
    if (coins0 - coins1, items1 - items0) not in ((0, 0), (PRICE, 1)):
        findings.append(f"{where}: half a purchase: coins {coins0} -> {coins1}, power-ups {items0} -> {items1}")


def chain(exe, work, number, rng, refs, stats, findings, lock, max_commit):
    save = os.path.join(work, f"chain{number}.db")
    state = {}
    for level, replay in enumerate(REPLAYS + [SHOP], start=1):
        gain, seconds = refs[level - 1]
        mode = rng.randrange(3)
        env, kill_after, after_commit = {}, None, None
        if mode == 0:
            kind = "write"
            env = {"BRICKHOP_CRASH_AT_WRITE": str(rng.randint(1, MAX_WRITES))}
            what = env
        elif mode == 1:
            kind, kill_after = "moment", rng.uniform(0.0, seconds * 1.1)
            what = f"after {kill_after:.3f} s"
        else:
            kind, after_commit = "commit", (rng.randint(1, max_commit), rng.uniform(0.0, 0.004))
            what = f"{after_commit[1] * 1000:.1f} ms after commit {after_commit[0]}"
        code, killed_by_us, _ = play(exe, replay, save, env, kill_after, after_commit)
        killed = killed_by_us or code == -9
        where = f"chain {number}, level {level}, {kind} kill {what}"
        local = []
        try:
            integrity, after = read_save(save)
        except sqlite3.DatabaseError as e:
            integrity, after = f"unreadable: {e}", {}
        if integrity != "ok":
            local.append(f"{where}: integrity check says {integrity}")
        if replay == SHOP:
            where = f"chain {number}, the purchase, {kind} kill {what}"
            check_purchase(state, after, local, where)
        else:
            check(state, after, level, gain, local, where)
        with lock:
            stats["runs"] += 1
            stats[f"{kind} kills" if killed else "finished runs"] += 1
            stats["checks"] += 1
            findings.extend(local)
        state = after


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("brickhop")
    ap.add_argument("--runs", type=int, default=100)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    ap.add_argument("--keep", action="store_true", help="keep the saves (printed) for a look")
    ap.add_argument("--max-commit", type=int, default=3,
                    help="commit kills pick one of the first N commits of a run (a level run makes 3)")
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="brickhop-campaign-")
    started = time.monotonic()
    try:
        refs = reference(args.brickhop, work)
        chains = max(1, args.runs // len(REPLAYS))
        stats = {"runs": 0, "moment kills": 0, "write kills": 0, "commit kills": 0, "finished runs": 0, "checks": 0}
        findings, lock = [], threading.Lock()
        rng = random.Random(args.seed)
        seeds = [rng.randrange(1 << 30) for _ in range(chains)]
        with ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for f in [pool.submit(chain, args.brickhop, work, n, random.Random(seeds[n]), refs, stats, findings, lock,
                                  args.max_commit)
                      for n in range(chains)]:
                f.result()
        print(f"kill campaign: {stats['runs']} runs in {time.monotonic() - started:.0f} s: "
              f"{stats['moment kills']} killed at a random moment, {stats['commit kills']} just after a commit, "
              f"{stats['write kills']} inside a write, "
              f"{stats['finished runs']} ran to the end; {stats['checks']} saves checked, {len(findings)} findings "
              f"(seed {args.seed})")
        for f in findings:
            print("  " + f)
        return 1 if findings else 0
    finally:
        if args.keep:
            print(f"saves kept in {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
