#!/usr/bin/env bash
# Runs each loader fuzzer (scene, template, map, tileset) for a bounded time, seeded with the
# shipped assets and every input kept so far. An input that makes a fuzzer fail is kept in
# tests/fuzz/regressions/KIND/ (commit it: the regression test replays it from then on).
#   tests/fuzz/run_fuzz.sh BUILD_DIR
#   BRICKHOP_FUZZ_SECONDS=600 tests/fuzz/run_fuzz.sh build-sanitize    # longer (per target)
# Each run starts from the seeds, so its time stays bounded; BRICKHOP_FUZZ_CORPUS=DIR keeps a
# corpus that grows from run to run instead (for long runs by hand).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "$1" && pwd)"
seconds="${BRICKHOP_FUZZ_SECONDS:-15}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
corpora="${BRICKHOP_FUZZ_CORPUS:-$scratch}"
status=0
declare -A seeds=(
  [scene]="$root/assets/scenes $root/tests/data/loader/scenes $root/tests/data/menus $root/tests/data/replay/scenes"
  [template]="$root/assets/templates $root/tests/data/loader/templates"
  [map]="$root/assets/maps $root/tests/data/loader/maps $root/tests/data/loader/maps/variants"
  [tileset]="$root/assets/tilesets $root/tests/data/loader/tilesets"
)
declare -A pattern=([scene]='*.json' [template]='*.json' [map]='*.tmj' [tileset]='*.tsj')
for kind in scene template map tileset; do
  exe="$build/fuzz_$kind"
  [[ -x "$exe" ]] || { echo "run_fuzz: $exe is not built" >&2; exit 2; }
  corpus="$corpora/$kind"
  seed="$build/fuzz-seeds/$kind"
  kept="$here/regressions/$kind"
  mkdir -p "$corpus" "$seed" "$kept"
  for d in ${seeds[$kind]}; do
    find "$d" -maxdepth 1 -name "${pattern[$kind]}" -exec cp {} "$seed/" \;
  done
  log="$build/fuzz-$kind.log"
  if "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$kept/" "$corpus" "$seed" "$kept" >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    status=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  size=$(find "$corpus" -type f | wc -l)
  echo "$result fuzz_$kind: $runs inputs in ${seconds}s, corpus $size"
  if [[ $result == FAILED ]]; then
    grep -E "ERROR|SUMMARY|runtime error|Test unit written|deadly signal|timeout" "$log" | head -20
    echo "   kept in $kept: commit it, the regression test replays it" >&2
  fi
done
exit $status
