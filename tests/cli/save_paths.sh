#!/usr/bin/env bash
# --save pointed at something that is not a file (a FIFO, a socket, a device, a link to one) is
# refused with one line naming the path and status 2; nothing is renamed and nothing (not even
# the log) is written beside it. A link to a save file is followed as before.
#   tests/cli/save_paths.sh path/to/brickhop
set -u
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

refused() {  # refused NAME KIND   (the thing is already at $dir/NAME/progress.db)
  local name="$1" kind="$2" save="$dir/$1/progress.db" err code before after
  before="$(stat -c '%F %i' "$save")"
  # Bounded: opening a FIFO for reading waits for a writer that never comes.
  err="$(timeout 30 "$bin" --headless --frames 1 --save "$save" 2>&1 >/dev/null)"; code=$?
  after="$(stat -c '%F %i' "$save" 2>/dev/null)"
  if [[ $code -ne 2 ]]; then fail "$name: status $code, wanted 2 ($err)"; return; fi
  if [[ "$(printf '%s\n' "$err" | grep -c '')" -ne 1 ]] || ! grep -Fq "$save is $kind, not a save file" <<<"$err"; then
    fail "$name: wanted one line naming $save as $kind, got: $err"; return
  fi
  [[ "$before" == "$after" ]] || { fail "$name: the path changed ($before -> $after)"; return; }
  local beside
  beside="$(ls -A "$dir/$name" | grep -v '^progress\.db\(-target\)\?$')"
  [[ -z "$beside" ]] || { fail "$name: written beside it: $beside"; return; }
  echo "ok: $name -> $err"
}

mkdir -p "$dir"/fifo "$dir"/socket "$dir"/link "$dir"/device "$dir"/file
mkfifo "$dir/fifo/progress.db"
refused fifo "a FIFO"
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$dir/socket/progress.db"
refused socket "a socket"
mkfifo "$dir/link/progress.db-target"
ln -s "$dir/link/progress.db-target" "$dir/link/progress.db"
refused link "a FIFO"
if mknod "$dir/device/progress.db" c 1 3 2>/dev/null; then
  refused device "a character device"
else
  echo "skipped: this machine cannot make a device"
fi

# A link to a real save: followed, the save kept behind it, the link left a link.
touch "$dir/file/real.db"
ln -s "$dir/file/real.db" "$dir/file/progress.db"
if ! out="$("$bin" --headless --frames 1 --save "$dir/file/progress.db" 2>&1)"; then
  fail "link to a file: $out"
elif [[ ! -L "$dir/file/progress.db" || ! -s "$dir/file/real.db" ]]; then
  fail "link to a file: the link or its save is not as it should be"
else
  echo "ok: a link to a save file is followed"
fi
exit $status
