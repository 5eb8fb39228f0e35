#!/usr/bin/env bash
# sim-offsets answers -h and --help, alone or after any command and its
# arguments, with its usage on standard output and status 0, running nothing:
# create makes no space, the others leave the space as it was (remove and
# set too), and serve does not stay to serve.
set -u
offsets=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export A320_SIM_SPACE=$work/space
fail() { echo "FAIL: $*"; exit 1; }

"$offsets" create || fail "create"
"$offsets" set 0x66C0 u16 7 || fail "set"
cp "$A320_SIM_SPACE" "$work/before"
for help in -h --help; do
  while read -r words; do
    read -ra argv <<<"$words"
    line="sim-offsets $words $help"
    if [ "$words" = create ]; then rm -f "$A320_SIM_SPACE"; fi
    timeout 20 "$offsets" "${argv[@]}" "$help" >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" = 0 ] || fail "$line ended with status $status: $(cat "$work/err")"
    head -n 1 "$work/out" | grep -q '^usage: sim-offsets' || fail "$line gives no usage: $(cat "$work/out")"
    grep -qF -- "-h, --help" "$work/out" || fail "$line: its usage does not name -h"
    [ ! -s "$work/err" ] || fail "$line wrote on standard error: $(cat "$work/err")"
    if [ "$words" = create ]; then
      [ ! -e "$A320_SIM_SPACE" ] || fail "$line made the space"
      cp "$work/before" "$A320_SIM_SPACE"
    else
      cmp -s "$work/before" "$A320_SIM_SPACE" || fail "$line changed the space"
    fi
  done <<'CASES'

create
remove
load scenario.txt
set 0x66C0 u16 1
set 0x66C0
get 0x66C0 u16
dump
serve 0
frobnicate
CASES
done
echo ok
