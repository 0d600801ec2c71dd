# Sourced by ./test and tests/sanitize/run_sanitized.sh: how both configure their build folder,
# and the stage timer that reports each stage's time.

# configure DIR CMAKE_ARGS...: configures a build folder with Ninja when it is there (else make)
# and a compiler cache kept outside the checkout (ccache's own folder, ~/.cache/ccache), so a
# fresh clone on a machine that has built the game before compiles only what changed; paths are
# made relative to the checkout, so clones in other folders share the same entries. Both come
# with tools/install-deps.sh --test; BRICKHOP_NO_CCACHE=1 builds without the cache. A folder made
# by another generator is made again.
configure() {
  local dir="$1" generator=() launcher=() want="Unix Makefiles"
  shift
  if command -v ninja >/dev/null; then generator=(-G Ninja); want="Ninja"; fi
  if command -v ccache >/dev/null && [[ "${BRICKHOP_NO_CCACHE:-}" != 1 ]]; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
    export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  fi
  if [[ -f "$dir/CMakeCache.txt" ]] && ! grep -q "^CMAKE_GENERATOR:INTERNAL=$want\$" "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  cmake "${generator[@]}" "${launcher[@]}" -S . -B "$dir" "$@" >/dev/null
}

# stage NAME COMMAND...: runs the command and keeps how long it took for stages_summary.
stage_lines=()
stage() {
  local name="$1" start status
  shift
  start=$(date +%s)
  echo "== $name"
  "$@" && status=0 || status=$?
  stage_lines+=("$(printf '%5ds  %s' $(( $(date +%s) - start )) "$name")")
  if (( status != 0 )); then
    echo "== $name failed (exit $status)"
    stages_summary
    exit "$status"
  fi
}
stages_summary() {
  echo "== time per stage"
  printf '%s\n' "${stage_lines[@]}"
}
