#!/usr/bin/env bash
# Serves the web build's page and runs a browser test of tests/web/ against it in Debian's
# Chromium (browser_test.js unless another is named; its own arguments follow).
# Playwright-core comes from the npm registry, once, into the web build's cache outside the
# checkout.
#   run_browser.sh BUILD-WEB [browser_kill_campaign.js RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
site="$1/site"
script="${2:-browser_test.js}"
shift $(( $# >= 2 ? 2 : 1 ))
node_dir="${BRICKHOP_WEB_CACHE:-$HOME/.cache/brickhop-web}/node"
if [[ ! -f $node_dir/node_modules/playwright-core/package.json ]]; then
  mkdir -p "$node_dir"
  (cd "$node_dir" && { [[ -f package.json ]] || npm init -y >/dev/null; } && npm install --no-audit --no-fund playwright-core >&2)
fi
command -v chromium >/dev/null || { echo "run_browser: Chromium is missing (tools/web/setup.sh installs it)" >&2; exit 1; }
log="$(mktemp)"
python3 "$root/tools/web/serve.py" "$site" --port 0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 50); do grep -q 'served at' "$log" && break; sleep 0.1; done
url="$(sed -n 's/.*served at \(http[^ ]*\).*/\1/p' "$log")"
[[ -n $url ]] || { cat "$log" >&2; exit 1; }
node "$root/tests/web/$script" "$url" "$node_dir/node_modules" "$@"
