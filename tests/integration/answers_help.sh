#!/usr/bin/env bash
# A program answers --help with its usage on standard output and status 0,
# before it starts anything (its home stays empty), and an unknown argument
# with the usage on standard error and status 2.
set -u
program=$1
name=$(basename "$program")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$(timeout 30 "$program" --help --home "$home" 2>"$home.err")
status=$?
rm -f "$home.err"
[ "$status" = 0 ] || fail "--help ended with status $status"
for part in "usage: $name" "--home DIR" "Environment:" "Home folder:"; do
  grep -qF -- "$part" <<<"$out" || fail "--help does not say '$part': $out"
done
[ -z "$(ls -A "$home")" ] || fail "--help wrote into the home: $(ls -A "$home")"

err=$(timeout 30 "$program" --home "$home" --no-such-option 2>&1 >/dev/null)
status=$?
[ "$status" = 2 ] || fail "an unknown option ended with status $status"
grep -qF -- "--no-such-option" <<<"$err" || fail "the unknown option is not named: $err"
grep -qF -- "usage: $name" <<<"$err" || fail "no usage for an unknown option: $err"
[ -z "$(ls -A "$home")" ] || fail "an unknown option wrote into the home: $(ls -A "$home")"
echo ok
