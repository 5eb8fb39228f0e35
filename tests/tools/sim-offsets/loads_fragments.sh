#!/usr/bin/env bash
# sim-offsets load SCENARIO writes the scenario, then the *.txt files of
# SCENARIO's ".d" folder in name order (a later line wins); a bad line in a
# fragment names that file and line, and nothing of that load is written.
set -u
offsets=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export A320_SIM_SPACE=$work/space
fail() { echo "FAIL: $*"; exit 1; }
get() { "$offsets" get "$1" "$2"; }

"$offsets" create || fail "create"
cat >"$work/gate.txt" <<'X'
0x0100 u16 1
0x0200 u16 2
X
mkdir "$work/gate.d"
# Written out of name order, so the listing order cannot pass for name order.
printf '0x0200 u16 30\n0x0300 u16 3\n' >"$work/gate.d/20-late.txt"
printf '0x0200 u16 20\n0x0400 u16 4\n' >"$work/gate.d/10-early.txt"
printf '0x0400 u16 99\n' >"$work/gate.d/notes.bak"

"$offsets" load "$work/gate.txt" || fail "load with fragments"
[ "$(get 0x0100 u16)" = 1 ] || fail "scenario line not written"
[ "$(get 0x0200 u16)" = 30 ] || fail "0x0200 reads $(get 0x0200 u16), not the last fragment's 30"
[ "$(get 0x0300 u16)" = 3 ] || fail "second fragment not written"
[ "$(get 0x0400 u16)" = 4 ] || fail "0x0400 reads $(get 0x0400 u16): a file not named *.txt was loaded"

# A bad second line in a fragment: the error names it; nothing is written.
printf '0x0100 u16 7\n' >"$work/gate2.txt"
mkdir "$work/gate2.d"
printf '0x0300 u16 8\n0x0500 u17 5\n' >"$work/gate2.d/10-bad.txt"
if err=$("$offsets" load "$work/gate2.txt" 2>&1); then fail "a bad fragment line loaded"; fi
case $err in
*"gate2.d/10-bad.txt:2:"*) ;;
*) fail "error does not name the fragment and line: $err" ;;
esac
[ "$(get 0x0100 u16)" = 1 ] || fail "the scenario's line was written despite the bad fragment"
[ "$(get 0x0300 u16)" = 3 ] || fail "the fragment's good line was written despite its bad line"

# A scenario without a folder loads as before.
printf '0x0600 u8 6\n' >"$work/plain.txt"
"$offsets" load "$work/plain.txt" || fail "load without fragments"
[ "$(get 0x0600 u8)" = 6 ] || fail "plain scenario not written"
echo ok
