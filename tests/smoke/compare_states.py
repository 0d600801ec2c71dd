#!/usr/bin/env python3
"""Compares two state dumps (brickhop --dump-state) and names what differs.

   compare_states.py A.json B.json     exit 0 when equal, 1 with the first differences listed

Floats are compared exactly: the dumps keep every bit of them."""
import json
import sys


def walk(a, b, where, out):
    if len(out) >= 20:
        return
    if type(a) is not type(b):
        out.append(f"{where}: {json.dumps(a)} vs {json.dumps(b)}")
    elif isinstance(a, dict):
        for k in sorted(set(a) | set(b)):
            if k not in a or k not in b:
                out.append(f"{where}.{k}: only in {'the first' if k in a else 'the second'}")
            else:
                walk(a[k], b[k], f"{where}.{k}", out)
    elif isinstance(a, list):
        if len(a) != len(b):
            out.append(f"{where}: {len(a)} entries vs {len(b)}")
        for i, (x, y) in enumerate(zip(a, b)):
            label = x.get("path") or x.get("class") if isinstance(x, dict) else None
            walk(x, y, f"{where}[{label or i}]", out)
    elif a != b:
        out.append(f"{where}: {json.dumps(a)} vs {json.dumps(b)}")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1]) as f:
        a = json.load(f)
    with open(sys.argv[2]) as f:
        b = json.load(f)
    out = []
    walk(a, b, "state", out)
    for line in out:
        print(line)
    return 1 if out else 0


if __name__ == "__main__":
    sys.exit(main())
