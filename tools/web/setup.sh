#!/usr/bin/env bash
# Installs what the web build needs and is missing: Debian's emscripten and Chromium (the
# browser tests, with npm for Playwright-core), Tcl (SQLite's source build), and the
# source-package entries.
set -euo pipefail
need=()
command -v emcc >/dev/null || need+=(emscripten)
command -v chromium >/dev/null || need+=(chromium)
command -v tclsh >/dev/null || need+=(tcl)
command -v ninja >/dev/null || need+=(ninja-build)
command -v npm >/dev/null || need+=(npm)  # Playwright-core for the browser tests
command -v dpkg-source >/dev/null || need+=(dpkg-dev)
[[ -d /usr/include/nlohmann ]] || need+=(nlohmann-json3-dev)
if ((${#need[@]})); then
  sudo=(); [[ $(id -u) == 0 ]] || sudo=(sudo)
  echo "setup: installing ${need[*]}" >&2
  "${sudo[@]}" apt-get install -y -qq "${need[@]}" >&2
fi
if [[ $(id -u) == 0 ]]; then "$(dirname "$0")/deb-src.sh"; else sudo "$(dirname "$0")/deb-src.sh"; fi
