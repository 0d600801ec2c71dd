# Sourced by ./test and tests/sanitize/run_sanitized.sh: how both configure their build folder,
# and the stage timer that reports each stage's time.

# configure DIR CMAKE_ARGS...: configures a build folder with Ninja when it is there (else make;
# tools/install-deps.sh --test installs it). A folder made by another generator is made again.
configure() {
  local dir="$1" generator=() want="Unix Makefiles"
  shift
  if command -v ninja >/dev/null; then generator=(-G Ninja); want="Ninja"; fi
  if [[ -f "$dir/CMakeCache.txt" ]] && ! grep -q "^CMAKE_GENERATOR:INTERNAL=$want\$" "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  cmake "${generator[@]}" -S . -B "$dir" "$@" >/dev/null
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
