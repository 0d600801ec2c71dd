#!/usr/bin/env bash
# The whole test suite and every replay under the address and undefined-behaviour sanitizers,
# in a second build directory (build-sanitize/) that builds only what it runs; with clang, the
# loader fuzzers too, for a bounded time. ./test runs it after the ordinary suite.
#   tests/sanitize/run_sanitized.sh [CTEST_ARGS...]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
source tools/build-env.sh
build="$root/build-sanitize"
jobs="$(nproc)"

fuzz=OFF
if command -v clang++ >/dev/null && command -v clang >/dev/null; then
  export CC=clang CXX=clang++
  fuzz=ON
else
  echo "== sanitizers: clang is missing, building with g++; the fuzz step is skipped (tools/install-deps.sh --test installs clang)"
fi

# Leaks are reported, except those of the display and sound libraries (by name). A UB report
# fails the test that hit it.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitize/lsan.supp:print_suppressions=0"
# The software GL driver is unloaded before the leak check runs, which leaves its allocations
# unnamed: keeping it loaded lets the suppressions above name it.
for driver in /usr/lib/*/dri/swrast_dri.so; do
  [[ -e "$driver" ]] && export BRICKHOP_GAME_PRELOAD="$driver"
done

# -O1 with line tables only (-g1): stacks name their lines, and the build stays quick.
# Built from clean in batches of 24 sources (CMakeLists.txt, BRICKHOP_UNITY_BATCH).
stage "configure build-sanitize/" configure "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1" \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DBRICKHOP_UNITY_BATCH=24 -DBRICKHOP_SANITIZE=ON -DBRICKHOP_FUZZ=$fuzz \
  -DBRICKHOP_TESTS=ON -DBRICKHOP_BENCH=OFF -DBRICKHOP_TOOLS=OFF
stage "build build-sanitize/" cmake --build "$build" -j"$jobs"
# The crash campaign kills the game on purpose and checks the files it leaves, and the replay
# runner compares a window with a headless run (here every replay plays headless, one test
# each, and the window runs under the smoke tests): the ordinary build runs both. The tests
# that open a real OpenGL window leave the driver's allocations behind in a library it has
# unloaded by the exit, which the leak check cannot name to suppress: the ordinary build runs
# them too.
stage "tests under the sanitizers (build-sanitize/)" bash -c 'cd "$1" && shift && ctest --output-on-failure -j"$(nproc)" -LE "campaign|determinism" -E "^(WindowRestTest|RendererChoice)[.]" "$@"' ctest "$build" "$@"
stages_summary
