#!/usr/bin/env bash
# A normal run prints nothing on the terminal: no advertisement or other debug lines and no
# sound-library noise when there is no sound device (SDL_AUDIODRIVER is left as it is: on a
# machine without sound the libraries would print their attempts). The debug log goes to
# brickhop.log beside the saved progress, the previous run's to brickhop.log.1, and to the
# terminal as well with --verbose.
#   tests/cli/quiet_run.sh path/to/brickhop
set -u
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }
unset SDL_AUDIODRIVER

err="$("$bin" --headless --scene 1 --frames 600 --save "$dir/p.db" 2>&1 >/dev/null)"
[[ -z "$err" ]] || fail "a headless run printed on stderr: $err"
grep -q "HandleFailedToReceiveAd" "$dir/brickhop.log" || fail "the game's log lines are not in brickhop.log"
"$bin" --headless --scene 1 --frames 10 --save "$dir/p.db" >/dev/null 2>&1
[[ -f "$dir/brickhop.log.1" ]] || fail "the previous run's log was not kept as brickhop.log.1"
err="$("$bin" --headless --scene 1 --frames 600 --save "$dir/p.db" --verbose 2>&1 >/dev/null)"
grep -q "HandleFailedToReceiveAd" <<<"$err" || fail "--verbose did not print the log on the terminal"

if command -v xvfb-run >/dev/null; then
  # (BRICKHOP_GAME_PRELOAD: see tests/smoke/run_smoke.sh)
  err="$(xvfb-run -a -s "-screen 0 1280x720x24" env ${BRICKHOP_GAME_PRELOAD:+LD_PRELOAD="$BRICKHOP_GAME_PRELOAD"} \
    "$bin" --frames 120 --save "$dir/w.db" 2>&1 >/dev/null)"
  [[ -z "$err" ]] || fail "a windowed run printed on stderr: $err"
  grep -Eq "no sound|HandleFailedToReceiveAd" "$dir/brickhop.log" || fail "the windowed run's log is not in brickhop.log"
else
  echo "(no xvfb-run: the windowed run is not checked)"
fi
[[ $status -eq 0 ]] && echo "quiet on the terminal; the log is in brickhop.log"
exit $status
