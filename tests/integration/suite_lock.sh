#!/usr/bin/env bash
# The demo's single-suite lock on its own: taken on a free file, refused
# (status 1, naming the holder) while a live shell holds it, and taken over
# once that holder has died.
set -u
lib=$1
work=$(mktemp -d)
holder=
trap 'kill -9 $holder 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
lock=$work/suite.lock
take() { bash -c '. "$1"; take_suite_lock "$2"' _ "$lib" "$lock"; }

take >/dev/null || fail "a free lock was refused"

# A holder that keeps the lock until killed.
bash -c '. "$1"; take_suite_lock "$2" || exit 1; echo taken >"$3"; exec sleep 600' \
  _ "$lib" "$lock" "$work/taken" 9>&- &
holder=$!
for _ in $(seq 300); do
  [ -f "$work/taken" ] && break
  sleep 0.05
done
[ -f "$work/taken" ] || fail "the holder did not take the lock"

if out=$(take 2>&1); then fail "taken while a live holder has it"; fi
case $out in
*"already running (pid $holder"*) ;;
*) fail "refusal does not name the holder $holder: $out" ;;
esac

kill -9 "$holder"
wait "$holder" 2>/dev/null
out=$(take 2>&1) || fail "the lock of a dead holder was not taken over: $out"
case $out in
*"taking over"*"pid $holder"*) ;;
*) fail "takeover not said: $out" ;;
esac
echo ok
