#!/usr/bin/env bash
# Installs the Debian packages Brickhop needs to build, run and test, when they are missing.
# Usage: tools/install-deps.sh [--test]   (--test adds what the test suite needs)
set -euo pipefail

packages=(g++ cmake make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libbox2d-dev
          libsqlite3-dev nlohmann-json3-dev zlib1g-dev libx11-dev python3)
if [[ "${1:-}" == "--test" ]]; then
  # clang with its sanitizer and libFuzzer runtimes: the sanitizer build and the fuzzers.
  # ninja: the test builds' generator, quicker than make.
  packages+=(googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool tiled clang libclang-rt-14-dev
            ninja-build)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null; then sudo="sudo"; else
    echo "Missing packages (${missing[*]}) and no sudo: install them as root." >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
