#!/usr/bin/env bash
# scripts/check-rooms refuses a SOURCE_ROOT that is not a folder (none there,
# or a file) with status 2 and a line naming it, rather than passing a tree it
# never read; a folder with nothing to break a rule passes.
# Usage: check_rooms_root.sh SOURCE_DIR
set -u
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
touch "$work/file"
mkdir "$work/empty"

for given in "$work/no-such-folder" "$work/file"; do
  "$root/scripts/check-rooms" "$given" >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" = 2 ] || fail "$given: status $status, not 2"
  [ "$(cat "$work/err")" = "check-rooms: '$given' is not a folder" ] ||
    fail "$given: says $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "$given: wrote $(cat "$work/out")"
done
"$root/scripts/check-rooms" "$work/empty" || fail "an empty folder does not pass"
echo ok
