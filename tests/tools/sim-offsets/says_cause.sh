#!/usr/bin/env bash
# sim-offsets while another process holds the space's lock: get, dump and set
# on the file, and over tcp: to a host of it, end with status 1 and the cause.
# Over tcp: a host refuses at once what the lock keeps out, and get and dump
# ask it again, as set does: a lock let go within 2 s is met, as on the file.
set -u
offsets=$1
work=$(mktemp -d)
serve=
trap 'exec 9>&-; kill $serve 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
export A320_SIM_SPACE=$work/space
fail() { echo "FAIL: $*"; exit 1; }

"$offsets" create && "$offsets" set 0x3010 u32 6 || fail "create and set"
"$offsets" serve 0 >"$work/serving" 2>"$work/host.log" &
serve=$!
for _ in $(seq 200); do
  grep -q '^serving ' "$work/serving" && break
  sleep 0.05
done
port=$(sed -n 's/^serving .*:\([0-9]*\)$/\1/p' "$work/serving")
[ -n "$port" ] || fail "the host does not say where it serves: $(cat "$work/host.log")"
remote=tcp:127.0.0.1:$port
file=$A320_SIM_SPACE

# This shell holds the lock on descriptor 9, which no command it runs keeps.
exec 9<"$file"
flock -x 9 || fail "cannot take the lock"
run() { A320_SIM_SPACE=$1 "$offsets" "${@:2}" 9<&-; }
for space in "$file" "$remote"; do
  cause="the space's lock is held by another process"
  [ "$space" = "$file" ] || cause="the host's space is gone or locked"
  for command in "get 0x3010 u32" dump "set 0x3010 u32 7"; do
    read -ra words <<<"$command"
    err=$(run "$space" "${words[@]}" 2>&1 >/dev/null)
    status=$?
    [ "$status" = 1 ] || fail "$command on $space ended with status $status: $err"
    [ "$err" = "sim-offsets: the exchange with $space failed: $cause" ] ||
      fail "$command on $space says: $err"
  done
done

# The lock let go a second after the command began.
for space in "$file" "$remote"; do
  for command in "get 0x3010 u32" dump; do
    read -ra words <<<"$command"
    flock -x 9
    run "$space" "${words[@]}" >"$work/out" 2>"$work/err" &
    sleep 1
    flock -u 9
    wait $! || fail "$command on $space, the lock let go after 1 s: $(cat "$work/err")"
    grep -qx '6\|0x3010  06 00 00 00 .*' "$work/out" ||
      fail "$command on $space printed: $(cat "$work/out")"
  done
done
echo ok
