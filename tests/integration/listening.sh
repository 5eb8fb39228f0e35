#!/usr/bin/env bash
# The demo's look at whether the server it started listens, and on which
# port: a process listening, on IPv4 or IPv6 as a server on every interface
# does, is found with its port; a process that does not, while another holds
# the port it would take, is not, nor one that has ended; the wait ends at
# once when told to give up.
set -u
lib=$1
work=$(mktemp -d)
pids=()
trap 'kill -9 "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# shellcheck source=/dev/null
. "$lib"

# Listens on a free port of family $1 at address $2, and writes the port
# to a file of its own: one the last listener wrote may be read before this
# one's shell has emptied it.
listener() {
  python3 - "$1" "$2" >"$work/port.$1" <<'PY' &
import socket, sys, time
s = socket.socket(getattr(socket, sys.argv[1]))
s.bind((sys.argv[2], 0))
s.listen()
print(s.getsockname()[1], flush=True)
time.sleep(600)
PY
  pids+=($!)
  for _ in $(seq 300); do
    [ -s "$work/port.$1" ] && break
    sleep 0.05
  done
  port=$(cat "$work/port.$1")
  [ -n "$port" ] || fail "the $1 listener did not start"
}

families=("AF_INET 127.0.0.1")
[ ! -r /proc/net/tcp6 ] || families+=("AF_INET6 ::")
for family in "${families[@]}"; do
  read -r name address <<<"$family"
  listener "$name" "$address"
  found=$(wait_listening "${pids[-1]}" 60) || fail "a $name listener on $port is not found"
  [ "$found" = "$port" ] || fail "a $name listener on $port is said to listen on $found"
  sleep 600 &
  pids+=($!)
  if found=$(wait_listening "${pids[-1]}" 1); then
    fail "a process that does not listen is said to listen on $found"
  fi
done
if wait_listening "${pids[-1]}" 60 true; then fail "a process is said to listen once it gave up"; fi
true &
ended=$!
wait "$ended"
if wait_listening "$ended" 60; then fail "an ended process is said to listen"; fi
echo ok
