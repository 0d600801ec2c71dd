#!/usr/bin/python3
"""The difficulty curve, measured and drawn: the beginner bot (build/beginner_bot) plays every
level of every level scene the build lists, as many seeded runs as the difficulty test does,
and this writes the table (docs/difficulty.csv, and the table in docs/levels.md between its
"difficulty table" marks) and the picture docs/difficulty.png: each level's success rate over
the band for its place (tests/levels/difficulty_bands.json), and its deaths a run.

Usage: tools/plot_difficulty.py [BUILD_DIR] [--from-csv FILE]
  BUILD_DIR   where beginner_bot was built (default: build)
  --from-csv  draw from a table written before instead of playing again

The same table gives the same picture, byte for byte.
"""
import argparse
import concurrent.futures
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
sys.path.insert(0, HERE)
import difficulty_bands  # noqa: E402

CSV_OUT = os.path.join(ROOT, "docs", "difficulty.csv")
PNG_OUT = os.path.join(ROOT, "docs", "difficulty.png")
LEVELS_MD = os.path.join(ROOT, "docs", "levels.md")
TABLE_START = "<!-- difficulty table: tools/plot_difficulty.py writes it -->"
TABLE_END = "<!-- end of the difficulty table -->"
COLUMNS = ["level", "scene", "start_point", "runs", "cleared", "success_rate", "deaths_per_run", "stuck"]


def measure(bot, runs):
    assets = os.path.join(ROOT, "assets")
    scenes = difficulty_bands.scenes_in_build(assets)
    # Three at a time: the machine is shared.
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        tables = list(pool.map(lambda s: difficulty_bands.play(bot, s, runs, assets), range(1, scenes + 1)))
    return [row for table in tables for row in table]


def write_csv(rows, path):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(",".join(COLUMNS) + "\n")
        for r in rows:
            f.write(f"{r['level']},{r['scene']},{r['start_point']},{r['runs']},{r['cleared']},"
                    f"{r['success_rate']:.3f},{r['deaths_per_run']:.3f},{r['stuck']}\n")


def markdown(rows, bands):
    lines = ["| level | scene, start point | runs | cleared | success rate | band | deaths a run |",
             "|---:|:---:|---:|---:|---:|:---:|---:|"]
    for r in rows:
        low, high = difficulty_bands.band(bands, r["scene"], r["start_point"])
        rate = r["success_rate"]
        mark = "" if low - 1e-9 <= rate <= high + 1e-9 else (" (below)" if rate < low else " (above)")
        lines.append(f"| {r['level']} | {r['scene']}, {r['start_point']} | {r['runs']} | {r['cleared']} | "
                     f"{rate:.0%}{mark} | {low:.0%}-{high:.0%} | {r['deaths_per_run']:.2f} |")
    return "\n".join(lines)


def write_table_into_docs(rows, bands):
    with open(LEVELS_MD, encoding="utf-8") as f:
        text = f.read()
    start, end = text.find(TABLE_START), text.find(TABLE_END)
    if start < 0 or end < start:
        raise SystemExit(f"{LEVELS_MD}: no difficulty table marks ({TABLE_START} ... {TABLE_END})")
    text = text[:start] + TABLE_START + "\n" + markdown(rows, bands) + "\n" + text[end:]
    with open(LEVELS_MD, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def plot(rows, bands, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    plt.rcParams.update({"font.family": "DejaVu Sans", "font.size": 9, "svg.hashsalt": "brickhop"})
    levels = [r["level"] for r in rows]
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(10, 5.6), dpi=100, sharex=True,
                                      gridspec_kw={"height_ratios": [3, 2]})
    for r in rows:
        low, high = difficulty_bands.band(bands, r["scene"], r["start_point"])
        top.fill_between([r["level"] - 0.45, r["level"] + 0.45], low * 100, high * 100, color="#b9d7ea", linewidth=0)
    top.plot(levels, [r["success_rate"] * 100 for r in rows], color="#1b4f72", marker="o", markersize=4,
             linewidth=1.2, label="cleared (of the runs, 3 lives each)")
    top.plot([], [], color="#b9d7ea", linewidth=8, label="band for the level's place")
    top.set_ylim(-5, 105)
    top.set_ylabel("success rate, %")
    top.legend(loc="lower left", frameon=False)
    bottom.bar(levels, [r["deaths_per_run"] for r in rows], color="#c0392b", width=0.7)
    bottom.set_ylabel("deaths a run")
    bottom.set_xlabel("level")
    bottom.set_xticks([l for l in levels if l % 5 in (0, 1)])
    for ax in (top, bottom):
        for r in rows:
            if r["start_point"] == 0 and r["level"] > 1:
                ax.axvline(r["level"] - 0.5, color="#999999", linewidth=0.6)
        ax.set_xlim(min(levels) - 0.7, max(levels) + 0.7)
    top.set_title(f"The beginner bot, {rows[0]['runs']} seeded runs a level (scene boundaries in grey)")
    fig.tight_layout()
    fig.savefig(path, metadata={"Software": None})
    plt.close(fig)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build"))
    parser.add_argument("--from-csv")
    args = parser.parse_args()
    bands = difficulty_bands.load()
    if args.from_csv:
        with open(args.from_csv, encoding="utf-8") as f:
            rows = difficulty_bands.parse(f.read())
    else:
        bot = os.path.join(args.build, "beginner_bot")
        if not os.access(bot, os.X_OK):
            raise SystemExit(f"{bot}: not built (ninja -C {args.build} beginner_bot)")
        rows = measure(bot, bands["runs"])
        write_csv(rows, CSV_OUT)
        print(f"wrote {os.path.relpath(CSV_OUT, ROOT)}")
    if not rows:
        raise SystemExit("no levels in the table")
    write_table_into_docs(rows, bands)
    plot(rows, bands, PNG_OUT)
    print(f"wrote the table in {os.path.relpath(LEVELS_MD, ROOT)} and {os.path.relpath(PNG_OUT, ROOT)}")


if __name__ == "__main__":
    main()
