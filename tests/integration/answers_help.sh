#!/usr/bin/env bash
# A program answers --help with its usage on standard output and status 0,
# before it starts anything (its home stays empty), and an unknown argument by
# naming it, then the usage, on standard error and status 2; both without a
# display, as on a computer where none is open (Qt's default platform and no
# X server).
# Usage: answers_help.sh PROGRAM [PART...]: a tool without a home (sim-offsets)
# is given the PARTs its usage says.
set -u
program=$1
shift
name=$(basename "$program")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
nodisplay() { timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }
parts=("$@") homed=()
if [ ${#parts[@]} = 0 ]; then
  parts=("--home DIR" "Environment:" "Home folder:")
  homed=(--home "$home")
fi

out=$(nodisplay "$program" --help "${homed[@]}" 2>"$home.err")
status=$?
rm -f "$home.err"
[ "$status" = 0 ] || fail "--help ended with status $status"
for part in "usage: $name" "${parts[@]}"; do
  grep -qF -- "$part" <<<"$out" || fail "--help does not say '$part': $out"
done
[ -z "$(ls -A "$home")" ] || fail "--help wrote into the home: $(ls -A "$home")"

err=$(nodisplay "$program" "${homed[@]}" --no-such-option 2>&1 >/dev/null)
status=$?
[ "$status" = 2 ] || fail "an unknown option ended with status $status: $err"
# Named first, before the usage.
head -n 1 <<<"$err" | grep -qF -- "'--no-such-option'" ||
  fail "the unknown option is not named first: $err"
grep -qF -- "usage: $name" <<<"$err" || fail "no usage for an unknown option: $err"
[ -z "$(ls -A "$home")" ] || fail "an unknown option wrote into the home: $(ls -A "$home")"
echo ok
