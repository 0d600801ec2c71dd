# Sourced by the scripts that keep a committed file in step with what the game prints from its
# registry (tools/components_doc.sh, tools/tiled_project.sh): reads "[--check] [path/to/brickhop]"
# into `check` (1 with --check) and `bin` (default build-test/brickhop), and stops with status 2
# when there is no game binary. $1 is the calling script's name for its messages.
registry_output_args() {
  local name="$1"
  shift
  check=0
  if [[ "${1:-}" == "--check" ]]; then
    check=1
    shift
  fi
  bin="${1:-$root/build-test/brickhop}"
  if [[ ! -x "$bin" ]]; then
    echo "$name: no game binary at $bin (build it first: ./test, or cmake --build build-test)" >&2
    exit 2
  fi
}
