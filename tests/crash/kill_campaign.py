#!/usr/bin/env python3
"""The crash campaign: kill -9 the game while it plays levels onto a real save, and check
what every kill leaves behind.

Each chain starts from a new save and plays the five level replays of level 1 in order, as a
player would on one save (the second one wins a trophy on its way), with level 1 played again
after the first, dying past its checkpoint and retrying from there, then buys a power-up in the
shop. Every run is killed: at a random moment, a few milliseconds after one
of its commits lands (its -wal grows), or inside its k-th write to the save
(BRICKHOP_CRASH_AT_WRITE); or it runs to its end when k is past its last write. After every run the save must:
  - pass SQLite's integrity check;
  - never have a key go backwards ("coins", "completedLevels");
  - hold a flag's progress whole: the level's coins banked exactly when the level was raised;
  - hold whole level addressing: "currentLevelInGame" is the level that "sceneLvl" and
    "currentLevel" point at;
  - hold a whole purchase: the power-up count up by one exactly when its price left the coins;
  - hold a whole trophy: a won trophy exactly when the menu's new-trophy mark is set;
  - hold a whole checkpoint: its spot, coins and level all as the checkpoint saved them, or none
    of them; and a start of the level on a save that holds one puts the hero on its spot with
    the counter at its coins.

Then it restores damaged saves (one cut short, one cut short beside its -wal) killed at every
step of the restore (BRICKHOP_CRASH_AT_RESTORE: before the restored save is built, after each
of its rows, its commit, the marker, each move, the rename, the marker's removal), and starts
the game once more after each: that start must read every value an uninterrupted restore
gives (never an empty save while a backup holds more), keep the damaged files whole as the
first backup, leave no restore files behind, and say so in brickhop.log. Last come the
journals: a -wal of another save and a stale -wal beside a save put back by hand must be set
aside (the save's own values read, the journal kept as PATH.backup-1-wal, the log says why),
and the save's own -wal after a kill must be applied.

  kill_campaign.py BRICKHOP [--runs 100] [--seed 1] [--jobs N] [--max-commit 3] [--keep]
Prints its figures (runs, kills of each kind, checks) and exits 1 with every finding."""
import argparse
import json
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
REPLAY_DIR = os.path.join(HERE, "..", "..", "assets", "replays")
REPLAYS = [os.path.join(REPLAY_DIR, f"level1_l{i}.replay") for i in range(5)]
# Level 1 again, with a death past its checkpoint and a retry from there.
CHECKPOINT_RUN = os.path.join(REPLAY_DIR, "level1_l0_checkpoint.replay")
# The runs of a chain, and the level number each completes.
RUNS = [(REPLAYS[0], 1), (CHECKPOINT_RUN, 1)] + [(r, i + 1) for i, r in enumerate(REPLAYS) if i > 0]
SHOP = os.path.join(HERE, "buy_power_up.replay")
PRICE = 30  # the power-up's price in the shipped shop
# Writes of one level run: its start (addressing, the checkpoint forgotten), the checkpoint's
# four, a retry's count, the flag's six, the next level's addressing.
MAX_WRITES = 20
CHECKPOINT_KEYS = ("xPosition", "yPosition", "checkpointCoins", "checkpointLevel")


def checkpoint_saved(replay):
    """What the checkpoint run's checkpoint saves, as its replay expects it the frame it is
    passed: {key: value} for the four keys."""
    seen = {}
    with open(replay) as f:
        for line in f:
            w = line.split()
            # expect at F: pref float xPosition == 107.5
            if len(w) == 8 and w[:2] == ["expect", "at"] and w[3] == "pref" and w[5] in CHECKPOINT_KEYS and w[6] == "==":
                value = float(w[7]) if w[4] == "float" else int(w[7])
                if value and w[5] not in seen:
                    seen[w[5]] = (int(w[2].rstrip(":")), value)
    frames = {frame for frame, _ in seen.values()}
    if set(seen) != set(CHECKPOINT_KEYS) or len(frames) != 1:
        sys.exit(f"kill_campaign: {replay} does not expect the four checkpoint keys at one frame: {seen}")
    return {k: v for k, (_, v) in seen.items()}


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
    for i, (replay, level) in enumerate(RUNS):
        save = os.path.join(work, f"reference{i}.db")
        code, _, seconds = play(exe, replay, save, {}, None)
        if code != 0:
            sys.exit(f"kill_campaign: the reference run of {replay} failed (status {code})")
        _, rows = read_save(save)
        if rows.get("completedLevels") != level or not rows.get("coins"):
            sys.exit(f"kill_campaign: the reference run of {replay} left {rows}")
        out.append((rows["coins"], seconds, passed_checkpoint(exe, replay, work, i)))
    # The purchase's run, for its length (on a save without coins nothing is bought).
    code, _, seconds = play(exe, SHOP, os.path.join(work, "reference-shop.db"), {}, None)
    if code != 0:
        sys.exit(f"kill_campaign: the reference run of {SHOP} failed (status {code})")
    out.append((0, seconds, None))
    return out


def passed_checkpoint(exe, replay, work, i):
    """What the run's checkpoint saves: the save of a run killed at its first write after the
    checkpoint's batch landed (the flag forgets it again)."""
    for k in range(1, MAX_WRITES + 1):
        save = os.path.join(work, f"reference{i}-checkpoint{k}.db")
        play(exe, replay, save, {"BRICKHOP_CRASH_AT_WRITE": str(k)})
        _, rows = read_save(save)
        if rows.get("xPosition"):
            return {key: rows.get(key, 0) for key in CHECKPOINT_KEYS}
    sys.exit(f"kill_campaign: no kill of {replay} left its checkpoint in the save")


def check(before, after, level, gain, checkpoint, findings, where):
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
    # None, this run's, or the one a kill left before this run (killed before its start forgot it).
    held = {k: after.get(k, 0) for k in CHECKPOINT_KEYS}
    if any(held.values()) and held != checkpoint and held != {k: before.get(k, 0) for k in CHECKPOINT_KEYS}:
        findings.append(f"{where}: half a checkpoint: {held}, the checkpoint saves {checkpoint}")


def check_checkpoint_start(exe, save, work, checkpoint, findings, where):
    """Starts the saved level on a copy of a save that holds a whole checkpoint (`checkpoint`,
    checked before): the hero must stand on its spot and the counter show its coins."""
    folder = tempfile.mkdtemp(dir=work)
    copy = os.path.join(folder, "progress.db")
    put(copy, files_of(save))
    dump = os.path.join(folder, "state.json")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    code = subprocess.run([exe, "--headless", "--scene", "1", "--frames", "3", "--save", copy, "--dump-state", dump],
                          env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120).returncode
    if code != 0:
        findings.append(f"{where}: the start on the checkpoint failed (status {code})")
        return
    with open(dump) as f:
        state = json.load(f)
    hero = next((o for o in state["objects"] if o.get("path") == "Hero"), None)
    coins = [c["fields"]["coin"] for o in state["objects"] for c in o.get("components", [])
             if c.get("class") == "ScoreText"]
    at = hero["position"] if hero else None
    if not at or abs(at[0] - checkpoint["xPosition"]) > 0.05 or abs(at[1] - checkpoint["yPosition"]) > 0.5:
        findings.append(f"{where}: a start on the checkpoint puts the hero at {at}, not on its spot")
    if coins != [checkpoint["checkpointCoins"]]:
        findings.append(f"{where}: a start on the checkpoint counts {coins} coins, "
                        f"not the {checkpoint['checkpointCoins']} it saved")
    shutil.rmtree(folder, ignore_errors=True)


def check_purchase(before, after, findings, where):
    coins0, coins1 = before.get("coins", 0), after.get("coins", 0)
    items0, items1 = before.get("BonusS-l", 0), after.get("BonusS-l", 0)
    if (coins0 - coins1, items1 - items0) not in ((0, 0), (PRICE, 1)):
        findings.append(f"{where}: half a purchase: coins {coins0} -> {coins1}, power-ups {items0} -> {items1}")


def chain(exe, work, number, rng, refs, stats, findings, lock, max_commit):
    save = os.path.join(work, f"chain{number}.db")
    state = {}
    for run, (replay, level) in enumerate(RUNS + [(SHOP, None)]):
        gain, seconds, checkpoint = refs[run]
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
        where = f"chain {number}, {os.path.basename(replay)}, {kind} kill {what}"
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
            check(state, after, level, gain, checkpoint, local, where)
            if not local and after.get("xPosition", 0):
                check_checkpoint_start(exe, save, work, {k: after.get(k, 0) for k in CHECKPOINT_KEYS}, local, where)
                with lock:
                    stats["checkpoint starts"] += 1
        with lock:
            stats["runs"] += 1
            stats[f"{kind} kills" if killed else "finished runs"] += 1
            stats["checks"] += 1
            findings.extend(local)
        state = after


def start(exe, save, env_extra=None):
    """A start of the game on the save (the menu for two frames, which writes nothing)."""
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy", **(env_extra or {}))
    return subprocess.run([exe, "--headless", "--frames", "2", "--save", save], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120).returncode


def logs(save):
    folder = os.path.dirname(save)
    return "".join(open(os.path.join(folder, n), errors="replace").read()
                   for n in os.listdir(folder) if n.startswith("brickhop.log"))


def files_of(save):
    return {s: open(save + s, "rb").read() for s in ("", "-wal", "-shm") if os.path.exists(save + s)}


def put(save, files):
    os.makedirs(os.path.dirname(save), exist_ok=True)
    for suffix, data in files.items():
        with open(save + suffix, "wb") as f:
            f.write(data)


def killed_with_journal(exe, replay, save):
    """Plays the replay on (a copy of) the save, killed inside a write after a commit landed:
    the files a kill leaves, the save's -wal holding that commit."""
    base = files_of(save)
    for k in range(2, MAX_WRITES + 1):
        for suffix in ("", "-wal", "-shm"):
            if os.path.exists(save + suffix):
                os.remove(save + suffix)
        put(save, base)
        code, _, _ = play(exe, replay, save, {"BRICKHOP_CRASH_AT_WRITE": str(k)})
        if code == -9 and wal_size(save) > 32:
            return files_of(save)
    sys.exit(f"kill_campaign: no kill of {replay} left a journal")


def restore_sweep(exe, work, label, damaged, findings, stats, readable=True):
    """Restores `damaged` (suffix -> bytes) killed at each step in turn, then starts again.
    readable: an uninterrupted restore gets values from it."""
    ref = os.path.join(work, f"restore-{label}-ref", "progress.db")
    put(ref, damaged)
    if start(exe, ref) != 0:
        findings.append(f"restore {label}: the start without a kill failed")
        return
    _, expected = read_save(ref)
    if bool(expected) != readable:
        findings.append(f"restore {label}: an uninterrupted restore reads {len(expected)} values")
    for step in range(1, 500):
        save = os.path.join(work, f"restore-{label}-{step}", "progress.db")
        put(save, damaged)
        killed = start(exe, save, {"BRICKHOP_CRASH_AT_RESTORE": str(step)}) == -9
        where = f"restore {label}, killed at step {step}" if killed else f"restore {label}, step {step} (not reached)"
        code = start(exe, save)
        integrity, rows = read_save(save)
        local = []
        if code != 0:
            local.append(f"{where}: the next start failed (status {code})")
        if integrity != "ok":
            local.append(f"{where}: integrity check says {integrity}")
        if rows != expected:
            local.append(f"{where}: the next start reads {len(rows)} values, an uninterrupted restore {len(expected)}")
        for suffix, data in damaged.items():
            if suffix == "-shm":
                continue  # SQLite's index of the journal: rebuilt from it, not progress
            kept = save + ".backup-1" + suffix
            if not os.path.exists(kept) or open(kept, "rb").read() != data:
                local.append(f"{where}: the damaged save{suffix} is not kept whole as {os.path.basename(kept)}")
        for stray in (".backup-2", ".restoring", ".restoring-journal", ".restore", ".restore.tmp"):
            if os.path.exists(save + stray):
                local.append(f"{where}: {os.path.basename(save + stray)} is left behind")
        if os.path.basename(save) + ".backup-1" not in logs(save):
            local.append(f"{where}: the log never says the save was restored and where the damaged one went")
        with lock_of(stats):
            stats["restore kills" if killed else "finished restores"] += 1
            stats["checks"] += 1
            findings.extend(local)
        if not killed:
            break


def journal_cases(exe, work, findings, stats):
    replays = REPLAYS
    # Another save's journal beside a save.
    own = os.path.join(work, "journal-foreign", "progress.db")
    other = os.path.join(work, "journal-foreign-other", "progress.db")
    os.makedirs(os.path.dirname(own))
    os.makedirs(os.path.dirname(other))
    play(exe, replays[0], own, {})
    _, own_rows = read_save(own)
    play(exe, replays[0], other, {})
    foreign = killed_with_journal(exe, replays[1], other)["-wal"]
    put(own, {"-wal": foreign})
    # A stale journal of this save beside a copy of it put back by hand.
    stale = os.path.join(work, "journal-stale", "progress.db")
    os.makedirs(os.path.dirname(stale))
    play(exe, replays[0], stale, {})
    by_hand = files_of(stale)
    _, hand_rows = read_save(stale)
    play(exe, replays[1], stale, {})
    later = killed_with_journal(exe, replays[2], stale)["-wal"]
    os.remove(stale)
    put(stale, {"": by_hand[""], "-wal": later})
    for label, save, rows_wanted, wal in (("another save's journal", own, own_rows, foreign),
                                          ("a stale journal", stale, hand_rows, later)):
        local = []
        code = start(exe, save)
        integrity, rows = read_save(save)
        if code != 0 or integrity != "ok":
            local.append(f"{label}: the start failed ({code}) or the save is damaged ({integrity})")
        if rows != rows_wanted:
            local.append(f"{label}: the save reads {rows}, its own values are {rows_wanted}")
        kept = save + ".backup-1-wal"
        if not os.path.exists(kept) or open(kept, "rb").read() != wal:
            local.append(f"{label}: the journal is not kept whole as {os.path.basename(kept)}")
        if "does not belong" not in logs(save):
            local.append(f"{label}: the log does not say the journal was set aside")
        with lock_of(stats):
            stats["journal cases"] += 1
            stats["checks"] += 1
            findings.extend(local)
    # The save's own journal after a kill: applied, nothing set aside.
    mine = os.path.join(work, "journal-own", "progress.db")
    os.makedirs(os.path.dirname(mine))
    play(exe, replays[0], mine, {})
    killed_with_journal(exe, replays[1], mine)
    _, with_journal = read_save(mine)
    start(exe, mine)
    _, rows = read_save(mine)
    if rows != with_journal or os.path.exists(mine + ".backup-1-wal"):
        with lock_of(stats):
            findings.append(f"the save's own journal after a kill: not applied ({rows} against {with_journal})")
    with lock_of(stats):
        stats["journal cases"] += 1
        stats["checks"] += 1


_LOCKS = {}


def lock_of(stats):
    return _LOCKS.setdefault(id(stats), threading.Lock())


def restores_and_journals(exe, work, stats, findings, jobs):
    # A save a level run left (every key a level writes), cut at 8,192 bytes: its table's page
    # whole, the rest gone; then one whose header is broken, beside the -wal a kill left (its
    # values are in the backup only, but the restore then moves three files).
    base = os.path.join(work, "restore-base", "progress.db")
    os.makedirs(os.path.dirname(base))
    play(exe, REPLAYS[0], base, {})
    cut = {"": open(base, "rb").read()[:8192]}
    with_wal = killed_with_journal(exe, REPLAYS[1], base)
    with_wal[""] = b"not a database!!" + with_wal[""][16:]
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for f in [pool.submit(restore_sweep, exe, work, "cut", cut, findings, stats),
                  pool.submit(restore_sweep, exe, work, "broken-with-journal", with_wal, findings, stats, False),
                  pool.submit(journal_cases, exe, work, findings, stats)]:
            f.result()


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
        # The kills found the checkpoint run's checkpoint as its replay says it is saved.
        if refs[1][2] != checkpoint_saved(CHECKPOINT_RUN):
            sys.exit(f"kill_campaign: {CHECKPOINT_RUN} saves {refs[1][2]}, its replay expects "
                     f"{checkpoint_saved(CHECKPOINT_RUN)}")
        chains = max(1, args.runs // len(RUNS))
        stats = {"runs": 0, "moment kills": 0, "write kills": 0, "commit kills": 0, "finished runs": 0, "checks": 0,
                 "restore kills": 0, "finished restores": 0, "journal cases": 0, "checkpoint starts": 0}
        findings, lock = [], threading.Lock()
        rng = random.Random(args.seed)
        seeds = [rng.randrange(1 << 30) for _ in range(chains)]
        with ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for f in [pool.submit(chain, args.brickhop, work, n, random.Random(seeds[n]), refs, stats, findings, lock,
                                  args.max_commit)
                      for n in range(chains)]:
                f.result()
        restores_and_journals(args.brickhop, work, stats, findings, args.jobs)
        print(f"kill campaign: {stats['runs']} runs in {time.monotonic() - started:.0f} s: "
              f"{stats['moment kills']} killed at a random moment, {stats['commit kills']} just after a commit, "
              f"{stats['write kills']} inside a write, "
              f"{stats['finished runs']} ran to the end, {stats['checkpoint starts']} starts on a checkpoint a kill "
              f"left; {stats['restore kills']} restores killed at each of their steps "
              f"({stats['finished restores']} ran to the end), {stats['journal cases']} journal cases; "
              f"{stats['checks']} saves checked, {len(findings)} findings "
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
