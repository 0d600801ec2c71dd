#!/usr/bin/env bash
# Adds source-package entries beside the machine's own Debian package entries (same archives,
# suites and components), so that `apt-get source` can fetch the libraries the web build
# compiles. Reads the deb822 files in /etc/apt/sources.list.d/ and the one-line
# /etc/apt/sources.list; writes /etc/apt/sources.list.d/brickhop-web-src.sources once.
# Idempotent: when source entries exist already, it does nothing.
set -euo pipefail
out=/etc/apt/sources.list.d/brickhop-web-src.sources
if [[ -f $out ]] || grep -Rqs '^[[:space:]]*deb-src\b\|^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/*.sources 2>/dev/null; then
  exit 0
fi
python3 - "$out" <<'PY'
import glob, re, sys

out = sys.argv[1]
stanzas = []

def deb822(path):
    with open(path) as f:
        text = f.read()
    for block in re.split(r"\n\s*\n", text):
        fields = {}
        for line in block.splitlines():
            if line.startswith("#") or ":" not in line:
                continue
            key, value = line.split(":", 1)
            fields[key.strip()] = value.strip()
        if "deb" in fields.get("Types", "").split() and fields.get("Enabled", "yes") != "no":
            stanzas.append(fields)

def one_line(path):
    try:
        lines = open(path).read().splitlines()
    except FileNotFoundError:
        return
    for line in lines:
        line = line.split("#", 1)[0].split()
        if not line or line[0] != "deb":
            continue
        rest = line[1:]
        options = {}
        if rest and rest[0].startswith("["):
            opts = []
            while rest:
                opts.append(rest.pop(0))
                if opts[-1].endswith("]"):
                    break
            for o in " ".join(opts).strip("[]").split():
                if "=" in o:
                    k, v = o.split("=", 1)
                    options[k] = v
        if len(rest) < 2:
            continue
        fields = {"Types": "deb", "URIs": rest[0], "Suites": rest[1], "Components": " ".join(rest[2:])}
        if "signed-by" in options:
            fields["Signed-By"] = options["signed-by"]
        stanzas.append(fields)

for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    deb822(path)
one_line("/etc/apt/sources.list")
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    one_line(path)

# Only Debian's own archives: their keyring signs them.
debian = [s for s in stanzas if "debian" in s.get("Signed-By", "") or "/debian" in s.get("URIs", "")]
if not debian:
    sys.exit("no Debian package entries found in /etc/apt to mirror as source entries")
with open(out, "w") as f:
    f.write("# Source packages for the web build (tools/web/deb-src.sh): the Debian entries above, as deb-src.\n")
    for s in debian:
        f.write("\nTypes: deb-src\n")
        for key in ("URIs", "Suites", "Components", "Signed-By"):
            if s.get(key):
                f.write(f"{key}: {s[key]}\n")
PY
apt-get update -qq
