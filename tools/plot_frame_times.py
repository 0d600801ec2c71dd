#!/usr/bin/env python3
"""Plots the logic-frame times of a whole replay, one line per run, against the 240 Hz budget
(docs/performance.md shows the worst level before and after). Each input is the file the
`ReplayFrameTimes` benchmark writes ("frame seconds" per line, bench/replay_frames_bench.cpp):

    BRICKHOP_FRAME_REPLAY=assets/replays/level6_l4.replay BRICKHOP_FRAME_TIMES=/tmp/after.txt \\
        build-perf/brickhop_bench --benchmark_filter=ReplayFrameTimes
    tools/plot_frame_times.py docs/frame-times-level6_l4.png "before=/tmp/before.txt" "after=/tmp/after.txt" \\
        --title "scene 6, level 4 (level6_l4.replay)"

Needs matplotlib (Debian: python3-matplotlib).
"""
import argparse
import statistics
import sys

BUDGET_MS = 1000.0 / 240.0


def read(path):
    frames, ms = [], []
    with open(path) as f:
        for n, line in enumerate(f, 1):
            parts = line.split()
            if not parts:
                continue
            try:
                frames.append(int(parts[0]))
                ms.append(float(parts[1]) * 1e3)
            except (ValueError, IndexError):
                sys.exit(f"plot_frame_times: {path}, line {n}: expected 'frame seconds', got {line.strip()!r}")
    if not ms:
        sys.exit(f"plot_frame_times: {path} holds no frames")
    return frames, ms


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("out", help="the PNG to write")
    ap.add_argument("runs", nargs="+", help="LABEL=FILE, one per line of the plot")
    ap.add_argument("--title", default="logic frames of a replay")
    a = ap.parse_args()
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        sys.exit("plot_frame_times: needs matplotlib (apt-get install python3-matplotlib)")
    fig, ax = plt.subplots(figsize=(10, 4.2), dpi=100)
    for run in a.runs:
        label, sep, path = run.partition("=")
        if not sep:
            sys.exit(f"plot_frame_times: {run!r} is not LABEL=FILE")
        frames, ms = read(path)
        med = statistics.median(ms)
        ax.plot(frames, ms, linewidth=0.6, alpha=0.85,
                label=f"{label}: median {med:.3f} ms, slowest {max(ms):.2f} ms, {sum(m > BUDGET_MS for m in ms)} over")
    ax.axhline(BUDGET_MS, color="red", linewidth=0.8, linestyle="--", label="4.17 ms (one frame at 240 Hz)")
    ax.set_yscale("log")
    ax.set_ylim(top=BUDGET_MS * 6)  # room for the legend above the budget line
    ax.set_xlabel("logic frame of the replay")
    ax.set_ylabel("ms per logic frame (log scale)")
    ax.set_title(a.title)
    ax.grid(True, which="both", linewidth=0.3, alpha=0.5)
    ax.legend(loc="upper right", fontsize=8)
    fig.tight_layout()
    fig.savefig(a.out)
    print(f"wrote {a.out}")


if __name__ == "__main__":
    main()
