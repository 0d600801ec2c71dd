#!/usr/bin/env bash
# The browser build's figures (docs/web.md): logic frame cost against the desktop build on the
# same replays (the WebAssembly build under Node, whose engine is the browser's V8), the
# download gzipped, and the time from page load to the menu's first picture in headless
# Chromium (tests/web/run_browser.sh prints it).
#   tools/web/measure.sh BUILD-WEB DESKTOP-BRICKHOP
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
web="$1" desktop="$2"
replays=(level1_l1 level2_l3 level3_l2 level4_l4 level6_l0 level8_l4)
median() { sed -n 's/.*median \([0-9.]*\) ms.*/\1/p'; }
p99() { sed -n 's/.*p99 \([0-9.]*\) ms.*/\1/p'; }
printf '%-12s %12s %12s %8s %10s %10s\n' replay "desktop med" "web med" ratio "desk p99" "web p99"
sum_d=0 sum_w=0
for r in "${replays[@]}"; do
  f="$root/assets/replays/$r.replay"
  d="$("$desktop" --headless --replay "$f" --frame-stats)"
  w="$("$root/tools/web/run-node.sh" "$web" --headless --replay "$f" --frame-stats)"
  dm="$(median <<<"$d")" wm="$(median <<<"$w")"
  printf '%-12s %10s ms %10s ms %7.2fx %8s ms %8s ms\n' "$r" "$dm" "$wm" "$(echo "$wm / $dm" | bc -l)" \
    "$(p99 <<<"$d")" "$(p99 <<<"$w")"
  sum_d="$(echo "$sum_d + $dm" | bc -l)" sum_w="$(echo "$sum_w + $wm" | bc -l)"
done
printf 'all six: the web build takes %.2fx the desktop build'"'"'s median logic frame\n' "$(echo "$sum_w / $sum_d" | bc -l)"
echo
site="$web/site"
total=0
for f in brickhop.wasm brickhop.js brickhop.data index.html boot.js style.css sw.js manifest.webmanifest icon-192.png icon-512.png; do
  raw=$(stat -c %s "$site/$f") gz=$(gzip -9 -c "$site/$f" | wc -c)
  total=$((total + gz))
  printf '%-22s %9d bytes, %9d gzipped\n' "$f" "$raw" "$gz"
done
code=$(( $(gzip -9 -c "$site/brickhop.wasm" | wc -c) + $(gzip -9 -c "$site/brickhop.js" | wc -c) ))
printf 'code (wasm + js) %d bytes gzipped; everything %d bytes gzipped\n' "$code" "$total"
