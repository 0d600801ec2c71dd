#!/usr/bin/env bash
# Runs a command that must fail (non-zero exit) with stderr matching a pattern.
# usage: expect_failure.sh PATTERN COMMAND...
set -u
pattern="$1"; shift
out=$("$@" 2>&1); status=$?
if [[ $status -eq 0 ]]; then echo "expected failure, got exit 0:"; echo "$out"; exit 1; fi
if ! grep -Eq "$pattern" <<<"$out"; then echo "exit $status but output does not match /$pattern/:"; echo "$out"; exit 1; fi
echo "failed as expected (exit $status): $(grep -E "$pattern" <<<"$out" | head -1)"
