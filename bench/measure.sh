#!/usr/bin/env bash
# Every figure of docs/performance.md in one run, on this machine: the engine against raw Box2D
# (the simple and the realistic world), spawning, level loads and first frames, and the logic
# frame times of every shipped replay, with the shipped content and with ten times as much; then
# the goals table (bench/measure_table.py: every row beside its goal, under Xvfb).
#
#   bench/measure.sh                    # builds Release into build-perf/, then measures (some minutes)
#   bench/measure.sh --quick            # fewer repetitions, no N = 10,000, shorter window runs
#   bench/measure.sh --table            # the goals table only
#   bench/measure.sh --build DIR        # measure an existing Release build instead (no build)
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
table_only=0
build=""
while (($#)); do
  case "$1" in
    --quick) quick=1 ;;
    --table) table_only=1 ;;
    --build) build="$2"; shift ;;
    *) echo "measure: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
if [[ -z "$build" ]]; then
  build=build-perf
  cmake -G Ninja -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRICKHOP_TESTS=OFF -DBRICKHOP_BENCH=ON >/dev/null
  cmake --build "$build" -j3 --target brickhop brickhop_bench >/dev/null
fi
table() {
  local reps=3 seconds=10
  ((quick)) && { reps=1; seconds=4; }
  echo
  echo "## the goals"
  command -v xvfb-run >/dev/null || { echo "measure: xvfb-run is missing (apt-get install xvfb xauth)" >&2; exit 2; }
  xvfb-run -a -s "-screen 0 1280x720x24" python3 bench/measure_table.py --build "$build" --reps "$reps" \
    --window-seconds "$seconds" ${MEASURE_JSON:+--json "$MEASURE_JSON"}
}
if ((table_only)); then
  table
  exit 0
fi
x10="$build/content-x10"
python3 tools/multiply_content.py 10 "$x10" >/dev/null

echo "# machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "# commit: $(git rev-parse --short HEAD 2>/dev/null || echo unknown)"

reps=3
big='|10000'
if ((quick)); then reps=1; big=''; fi
bench() {  # filter, extra environment
  local keep='^[A-Z]'
  ((reps > 1)) && keep='_median|^Benchmark'
  env "${@:2}" "$build/brickhop_bench" --benchmark_filter="$1" --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "$keep" | grep -v '^Run on\|^Load Average\|^CPU Caches' || true
}

echo
echo "## engine against raw Box2D (medians of $reps; read engine_ms, raw_ms, ratio)"
bench "RealisticEngineVsRaw/(100|1000$big)/"
bench "^EngineVsRaw/n:(100|1000$big)/"
echo
echo "## walkers against raw Box2D doing the same probes and turns; level 1 with 60 more walkers and a sliding shell"
bench '^WalkersVsRaw/(100|1000)/|^BusyLevel'
echo
echo "## spawning a coin beside N sleeping ones; level scene load and first frame (shipped content)"
bench '^SpawnFromTemplate|^LevelSceneLoad|^LevelFirstFrame'
echo
echo "## level scene load and first frame with ten times the content"
bench '^LevelSceneLoad|^LevelFirstFrame' BRICKHOP_ASSETS="$x10"

echo
echo "## logic frames of level 1 with 60 more walkers awake (bench/scenes/busy_walkers.json)"
"$build/brickhop" --headless --scene-file bench/scenes/busy_walkers.json --frames 2400 --frame-stats 2>/dev/null |
  grep '^frame stats' || true

echo
echo "## logic frames of every shipped replay (scene loads apart)"
for content in shipped x10; do
  for r in assets/replays/*.replay; do
    if [[ $content == x10 ]]; then
      out=$(BRICKHOP_ASSETS="$x10" "$build/brickhop" --headless --replay "$r" --frame-stats 2>/dev/null || true)
    else
      out=$("$build/brickhop" --headless --replay "$r" --frame-stats 2>/dev/null || true)
    fi
    echo "$content $(basename "$r" .replay): $(grep '^frame stats' <<<"$out" | sed 's/^frame stats: //')"
    grep '^scene load' <<<"$out" | sed 's/^/    /'
  done
done

table
