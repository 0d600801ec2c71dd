#!/usr/bin/env python3
"""The performance table of docs/performance.md ("Goals"), measured on this machine from one
build: every row beside its goal, with the peer's figure and the ratio where one exists (raw
Box2D for the walkers, the software renderer for the default one). bench/measure.sh builds
Release and runs this under Xvfb; by hand:

    xvfb-run -a -s "-screen 0 1280x720x24" bench/measure_table.py --build build-perf

--json FILE keeps every raw figure (per level, per repetition) for a later comparison.
"""
import argparse
import concurrent.futures
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUDGET_MS = 1000.0 / 240.0


def level_replays():
    d = os.path.join(ROOT, "assets", "replays")
    return sorted(os.path.join(d, f) for f in os.listdir(d) if re.fullmatch(r"level\d+_l\d\.replay", f))


def frame_stats(exe, replay, assets=None):
    """One headless run of a replay under --frame-stats: median, max, over-budget count, load."""
    env = dict(os.environ)
    if assets:
        env["BRICKHOP_ASSETS"] = assets
    out = subprocess.run([exe, "--headless", "--replay", replay, "--frame-stats"], env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    stats = next((l for l in out.splitlines() if l.startswith("frame stats")), "")
    # Thread CPU time where --frame-stats reports it (a loaded machine then neither hides nor
    # fakes a slow frame), wall time otherwise.
    cpu = re.search(r"cpu[^;]*?median ([\d.]+) ms[^;]*?max ([\d.]+) ms", stats)
    wall = re.search(r"median ([\d.]+) ms, p99 ([\d.]+) ms, max ([\d.]+) ms", stats)
    over = re.search(r"(\d+) over", stats)
    load = re.search(r"^scene load: \S+ ([\d.]+) ms", out, re.M)
    if not wall:
        return None
    median, peak = (float(cpu.group(1)), float(cpu.group(2))) if cpu else (float(wall.group(1)), float(wall.group(3)))
    return {"median": median, "max": peak, "over": int(over.group(1)) if over else 0,
            "load": float(load.group(1)) if load else None, "cpu": bool(cpu)}


def replay_rows(exe, assets, reps, jobs):
    """Per level: the median over the repetitions of each figure ("over": every run's count)."""
    replays = level_replays()
    tasks = [(r, k) for k in range(reps) for r in replays]
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        runs = list(pool.map(lambda t: (t[0], frame_stats(exe, t[0], assets)), tasks))
    rows = {}
    for r in replays:
        got = [s for name, s in runs if name == r and s]
        if not got:
            continue
        rows[os.path.basename(r)[:-7]] = {
            "median": statistics.median(s["median"] for s in got),
            "max": statistics.median(s["max"] for s in got),
            "over": [s["over"] for s in got],
            "load": statistics.median(s["load"] for s in got if s["load"] is not None) if any(
                s["load"] is not None for s in got) else None,
            "cpu": all(s["cpu"] for s in got),
        }
    return rows


def bench(exe, pattern, reps):
    """Google Benchmark medians: {name: {field: value}} (real time in ms, then the counters)."""
    out = subprocess.run([exe, "--benchmark_filter=" + pattern, "--benchmark_repetitions=%d" % reps,
                          "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    try:
        data = json.loads(out)
    except ValueError:
        return {}
    res = {}
    for b in data.get("benchmarks", []):
        if reps > 1 and b.get("aggregate_name") != "median":
            continue
        if b.get("error_occurred"):
            continue
        name = b.get("run_name", b["name"])
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        fields = {k: v for k, v in b.items() if isinstance(v, (int, float))}
        fields["ms"] = b["real_time"] * scale
        res[name] = fields
    return res


def proc_cpu_seconds(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")  # utime + stime


def window_cpu(exe, scene, renderer, seconds, save, warm=7.0):
    """The windowed game left alone: CPU of its process (100 = a core) over `seconds` after a
    warm-up of `warm` seconds (the load, the first pictures, the menu falling to rest), and
    its peak memory."""
    env = dict(os.environ)
    env.pop("SDL_RENDER_DRIVER", None)
    frames = int((warm + seconds + 2) * 240)
    cmd = [exe, "--scene", scene, "--frames", str(frames), "--mute", "--save", save]
    if renderer == "software":
        env["SDL_RENDER_DRIVER"] = "software"
    start = time.time()
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(warm)
        c0, t0 = proc_cpu_seconds(p.pid), time.time()
        time.sleep(seconds)
        c1, t1 = proc_cpu_seconds(p.pid), time.time()
        hwm = next((int(l.split()[1]) for l in open("/proc/%d/status" % p.pid) if l.startswith("VmHWM")), 0)
    except (OSError, StopIteration):
        p.kill()
        p.wait()
        return None
    if p.wait() != 0:
        return None
    return {"cpu": 100.0 * (c1 - c0) / (t1 - t0), "rss_mb": hwm / 1024.0}


def span(values, fmt="%.3f"):
    values = [v for v in values if v is not None]
    if not values:
        return "–"
    lo, hi = min(values), max(values)
    return fmt % lo if fmt % lo == fmt % hi else (fmt % lo) + " – " + (fmt % hi)


def worst(rows, key, n=4, fmt="%.3f"):
    top = sorted(rows.items(), key=lambda kv: -kv[1][key])[:n]
    return ", ".join("%s %s" % (name, fmt % r[key]) for name, r in top)


def verdict(ok):
    return "met" if ok else "**not met**"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build-perf"))
    ap.add_argument("--reps", type=int, default=3)
    ap.add_argument("--jobs", type=int, default=3, help="replays run at once (the machine is shared)")
    ap.add_argument("--window-seconds", type=float, default=10, help="seconds measured of each window run")
    ap.add_argument("--json", help="write every raw figure here")
    ap.add_argument("--from-json", help="print the table of an earlier run's --json file instead of measuring")
    a = ap.parse_args()
    if a.from_json:
        with open(a.from_json) as f:
            raw = json.load(f)
        print("# %s; from %s" % (raw.get("machine", "?"), a.from_json))
        print_table(raw)
        return
    exe = os.path.join(a.build, "brickhop")
    bexe = os.path.join(a.build, "brickhop_bench")
    tmp = tempfile.mkdtemp(prefix="brickhop-measure-")
    mult = os.path.join(ROOT, "tools", "multiply_content.py")
    x10, x10all = os.path.join(tmp, "x10"), os.path.join(tmp, "x10-every-kind")
    subprocess.run([sys.executable, mult, "10", x10], check=True, stdout=subprocess.DEVNULL)
    subprocess.run([sys.executable, mult, "10", x10all, "--every-kind"], check=True, stdout=subprocess.DEVNULL)

    raw = {"machine": "%d cores, load %s" % (os.cpu_count(), " ".join(open("/proc/loadavg").read().split()[:3]))}
    print("# %s; %d repetitions; build %s" % (raw["machine"], a.reps, a.build), flush=True)
    raw["shipped"] = replay_rows(exe, None, a.reps, a.jobs)
    raw["x10"] = replay_rows(exe, x10, a.reps, a.jobs)
    raw["x10_every_kind"] = replay_rows(exe, x10all, a.reps, a.jobs)
    raw["bench"] = bench(bexe, "^BusyLevel|^WalkersVsRaw/100/|^BM_RenderLevel1_Software|^BM_RenderMenu_Software", a.reps)
    save = os.path.join(tmp, "progress.db")
    raw["window"] = {}
    for renderer in ("software", "default"):
        for scene, name in (("0", "menu"), ("1", "level 1")):
            raw["window"]["%s, %s" % (name, renderer)] = window_cpu(exe, scene, renderer, a.window_seconds, save)
    if a.json:
        with open(a.json, "w") as f:
            json.dump(raw, f, indent=1)

    print_table(raw)
    subprocess.run(["rm", "-rf", tmp])


def print_table(raw):
    sh, x, xa, b, w = raw["shipped"], raw["x10"], raw["x10_every_kind"], raw["bench"], raw["window"]
    clock = "thread CPU" if sh and all(r["cpu"] for r in sh.values()) else "wall"
    print("\n| figure | measured | peer | goal | |\n|---|---|---|---|---|")

    def row(fig, measured, goal, ok, peer="–"):
        print("| %s | %s | %s | %s | %s |" % (fig, measured, peer, goal, verdict(ok)))

    if sh:
        row("shipped level median (%d levels, %s ms)" % (len(sh), clock),
            "%s; worst %s" % (span(r["median"] for r in sh.values()), worst(sh, "median")),
            "≤ 0.030 ms in every level", max(r["median"] for r in sh.values()) <= 0.030)
        row("slowest logic frame of a shipped level (first included)",
            "%s; worst %s" % (span((r["max"] for r in sh.values()), "%.2f"), worst(sh, "max", 3, "%.2f")),
            "≤ 0.5 ms", max(r["max"] for r in sh.values()) <= 0.5)
    if x:
        row("10 × coins median", "%s; worst %s" % (span(r["median"] for r in x.values()), worst(x, "median", 3)),
            "≤ 0.10 ms", max(r["median"] for r in x.values()) <= 0.10)
    if xa:
        # Frames over the budget: the median run's count (one run in a loaded moment of a shared
        # machine can add hundreds; the per-level lines below show every run's).
        over = {k: statistics.median(r["over"]) for k, r in xa.items()}
        top = sorted(xa, key=lambda k: -xa[k]["median"])[:3]
        row("10 × every kind of content median",
            "%s; worst %s" % (span(r["median"] for r in xa.values()),
                              ", ".join("%s %.3f (%g over 4.17 ms)" % (k, xa[k]["median"], over[k]) for k in top)),
            "median ≤ 0.5 ms, no frame over 4.17 ms",
            max(r["median"] for r in xa.values()) <= 0.5 and max(over.values()) == 0)
    walk = b.get("BusyLevel/walkers:100")
    raw_walk = b.get("WalkersVsRaw/100/manual_time")
    if walk:
        peer = "–"
        if raw_walk and raw_walk.get("raw_ms"):
            peer = "strip of 100 beside raw Box2D: %.3f / %.3f ms = %.2f ×" % (
                raw_walk.get("engine_ms", 0), raw_walk["raw_ms"], raw_walk.get("ratio", 0))
        row("100 awake walkers in a level (`BusyLevel/walkers:100`)", "%.3f ms" % walk["ms"], "≤ 0.3 ms",
            walk["ms"] <= 0.3, peer)
    menu_sw, menu_def = w.get("menu, software"), w.get("menu, default")
    if menu_sw:
        row("still menu, software renderer (from 7 s after the start)", "%.1f %% of a core, %.0f MB" % (menu_sw["cpu"], menu_sw["rss_mb"]),
            "≤ 3 %", menu_sw["cpu"] <= 3)
    if menu_def and menu_sw:
        row("still menu, default renderer (here: OpenGL is llvmpipe)",
            "%.1f %% of a core, %.0f MB" % (menu_def["cpu"], menu_def["rss_mb"]), "as the software renderer",
            menu_def["cpu"] <= 1.5 * menu_sw["cpu"] + 1 and menu_def["rss_mb"] <= 1.2 * menu_sw["rss_mb"],
            "%.2f × the CPU, %.2f × the memory of the software renderer" % (
                menu_def["cpu"] / max(menu_sw["cpu"], 0.01), menu_def["rss_mb"] / menu_sw["rss_mb"]))
    lvl_sw, lvl_def = w.get("level 1, software"), w.get("level 1, default")
    if lvl_sw and lvl_def:
        print("| (level 1 standing, for scale) | software %.1f %%, %.0f MB; default %.1f %%, %.0f MB | | | |" % (
            lvl_sw["cpu"], lvl_sw["rss_mb"], lvl_def["cpu"], lvl_def["rss_mb"]))
    draw = b.get("BM_RenderLevel1_Software/real_time")
    if draw:
        row("drawing level 1 at 1280×720, software (`BM_RenderLevel1_Software`, with the present)",
            "%.2f ms per picture" % draw["ms"], "≤ 1.5 ms", draw["ms"] <= 1.5)
    if sh and x:
        ls = [r["load"] for r in sh.values()]
        lx = [r["load"] for r in x.values()]
        row("scene load, shipped / 10 × coins (first load of the process)",
            "%s / %s ms" % (span(ls, "%.0f"), span(lx, "%.0f")), "≤ 20 / ≤ 40 ms",
            max(v for v in ls if v is not None) <= 20 and max(v for v in lx if v is not None) <= 40)
    print("\nPer level (median ms, slowest frame ms):")
    for k in sorted(sh):
        print("  %-10s shipped %.3f / %.2f   10x coins %s   10x every kind %s" % (
            k, sh[k]["median"], sh[k]["max"],
            "%.3f / %.2f" % (x[k]["median"], x[k]["max"]) if k in x else "–",
            "%.3f / %.2f, %s over" % (xa[k]["median"], xa[k]["max"], "/".join(map(str, xa[k]["over"]))) if k in xa else "–"))


if __name__ == "__main__":
    main()
