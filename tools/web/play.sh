#!/usr/bin/env bash
# ./play --web [--lan] [--port N]: sets up what is missing, builds the game for the browser
# (the libraries once, into their cache), and serves it, printing the address. --lan serves
# it to the other devices of the network too (a phone), not only this machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
host=127.0.0.1
port=8080
while (($#)); do
  case "$1" in
    --lan) host=0.0.0.0 ;;
    --port) port="${2:?--port needs a port number}"; shift ;;
    *) echo "play --web: unknown option \"$1\" (--lan, --port N)" >&2; exit 2 ;;
  esac
  shift
done
"$root/tools/web/build.sh" "$root/build-web"
exec python3 "$root/tools/web/serve.py" "$root/build-web/site" --host "$host" --port "$port"
