#!/usr/bin/env bash
# Every bad command-line value is refused with exactly one line on stderr that names the
# option and what it accepts, nothing on stdout, and status 2.
#   tests/cli/bad_options.sh path/to/brickhop
set -u
bin="$1"
status=0
check() {  # check PATTERN ARGS...
  local pattern="$1"; shift
  local out err code
  err="$("$bin" "$@" 2>&1 >/dev/null)"; code=$?
  out="$("$bin" "$@" 2>/dev/null)"
  local lines
  lines="$(printf '%s' "$err" | grep -c '')"
  if [[ $code -ne 2 || $lines -ne 1 || -n "$out" ]] || ! grep -Eq "$pattern" <<<"$err"; then
    echo "FAIL: brickhop $* -> status $code, $lines stderr line(s), stdout \"$out\":"
    echo "$err" | sed 's/^/    /'
    echo "    (wanted status 2 and one line matching /$pattern/)"
    status=1
  else
    echo "ok: brickhop $* -> $err"
  fi
}
check '^brickhop: --level needs a level from 0 to 4, got "7"$' --level 7
check '^brickhop: --level needs a level from 0 to 4, got "-1"$' --level -1
check '^brickhop: --level needs a level from 0 to 4, got "1.5"$' --headless --level 1.5
check '^brickhop: --level needs a level from 0 to 4$' --headless --level
check '^brickhop: --scene needs a build index .*from 0.*, got "-1"$' --scene -1
check '^brickhop: --scene needs a build index from 0 to [0-9]+ \(the build has [0-9]+ scenes\), got "99"$' --headless --scene 99
check '^brickhop: --frames needs a frame count .*from 0.*, got "-5"$' --headless --frames -5
check '^brickhop: --frames needs .*, got "99999999999999999999"$' --headless --frames 99999999999999999999
check '^brickhop: --seed needs .*whole number from 0.*, got "x"$' --headless --seed x
check '^brickhop: --size needs WIDTHxHEIGHT, each from 64 to 16384.*, got "10x10"$' --size 10x10
check '^brickhop: --size needs WIDTHxHEIGHT.*, got "800x600x"$' --size 800x600x
check '^brickhop: unknown option "--bogus" \(brickhop --help lists the options\)$' --bogus
check '^brickhop: unknown option "7"' --level 2 7
check '^brickhop: --scene and --scene-file both name the scene' --headless --scene 1 --scene-file scenes/level1.json
check '^brickhop: --record and --screenshot need the window' --headless --record x.replay
exit $status
