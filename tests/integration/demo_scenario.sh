#!/usr/bin/env bash
# scripts/demo with an A320_DEMO_SCENARIO it does not have: it says so, names
# the scenarios it has, and ends with status 2 before it sets up, builds or
# starts anything. It runs from a copy of the scripts and the sample
# scenarios, with stand-ins first in PATH for the tools it would start.
# Usage: demo_scenario.sh SOURCE_DIR
set -u
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$work/tree/data/sample" "$work/bin"
cp -r "$root/scripts" "$work/tree/"
cp -r "$root/data/sample/sim" "$work/tree/data/sample/"
for tool in cmake ninja dpkg-query apt-get sudo flock; do
  printf '#!/bin/sh\necho %s >>"%s/started"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
done
chmod +x "$work"/bin/*

for scenario in cruise parked-at-gate.txt; do
  A320_DEMO_SCENARIO=$scenario timeout 20 env PATH="$work/bin:$PATH" "$work/tree/scripts/demo" \
    >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" = 2 ] || fail "$scenario: status $status, not 2: $(cat "$work/err")"
  grep -q "no scenario '$scenario'.*cruise-fl350, parked-at-gate$" "$work/err" ||
    fail "$scenario: not said with the scenarios there are: $(cat "$work/err")"
  [ ! -e "$work/started" ] || fail "$scenario: started $(paste -sd' ' "$work/started")"
  [ ! -e "$work/tree/build" ] || fail "$scenario: made a build folder"
done
echo ok
