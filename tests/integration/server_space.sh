# Sourced by the scripts that run fmgs-server ($program) beside a private
# offset space made with sim-offsets ($offsets): a scratch home, the space
# inside it, an exit trap that ends the server and removes both, and the
# checks of offsets through sim-offsets.
home=$(mktemp -d)
export A320_SIM_SPACE=$home/offsets
pid=
trap 'kill -TERM "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$home"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
get() { "$offsets" get "$1" "$2" 2>/dev/null; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# A sanitized server on a loaded machine can take tens of seconds to start.
start_wait_ms=60000
# Waits until offset $1 (type $2) reads $3, at most $4 ms after $5 (ms; now
# when not given). Only a read begun past the limit fails: on a loaded machine
# a read itself (a sim-offsets run) can take longer than the server's answer.
wait_for() {
  local since=${5:-$(now_ms)} asked
  while :; do
    asked=$(now_ms)
    [ "$(get "$1" "$2")" = "$3" ] && return 0
    [ $((asked - since)) -lt "$4" ] || fail "$1 reads '$(get "$1" "$2")', not $3, $4 ms on"
    sleep 0.02
  done
}
# Waits at most $1 ms (after $2, ms) for the start words: the FCU altitude
# word shows the start's 5,000 ft, or in cruise the level the start selected.
# A server that ended fails at once rather than at the deadline.
wait_for_start_words() {
  local since=${2:-$(now_ms)} word asked
  while :; do
    asked=$(now_ms)
    word=$(get 0x66C4 u16)
    [ "$word" = 5000 ] || [ "$word" = 35000 ] && return 0
    [ -z "$pid" ] || kill -0 "$pid" 2>/dev/null || fail "the server ended before its start words"
    [ $((asked - since)) -lt "$1" ] || fail "0x66C4 reads '$word', not the start words, $1 ms on"
    sleep 0.02
  done
}
expect() { [ "$(get "$1" "$2")" = "$3" ] || fail "$1 reads '$(get "$1" "$2")', not $3"; }
# A port of its own in the home's network.cfg ($port), so that other servers
# on this computer do not answer.
. "$(dirname "${BASH_SOURCE[0]}")/private_link.sh"
own_port() { [ -f "$home/network.cfg" ] || private_link "$home" server; }
# Starts the server on the space made and waits for its start words: the link
# is open.
start_linked_server() {
  own_port
  "$program" --home "$home" &
  pid=$!
  wait_for_start_words "$start_wait_ms"
}
# Connects file descriptor 3 to the server's port and sends the FCU key
# record of key $1 on it.
send_fcu_key() {
  for _ in $(seq 50); do
    if exec 3<>/dev/tcp/127.0.0.1/"$port" 2>/dev/null; then
      printf '#FCUkey@0@%s@fin#' "$1" >&3
      return
    fi
    sleep 0.1
  done
  fail "cannot connect to the server"
}
# Returns once the server has ended the pass under way, if any: it serves
# its connections between passes, so the first frame a new connection gets
# is sent after it.
after_a_pass() {
  python3 - "$port" <<'PY' || fail "no frame from the server"
import socket, sys
with socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=60) as s:
    sys.exit(0 if s.recv(1) else 1)
PY
}
# Starts the server in the scratch home and returns once it is up (its font
# written early in the start), however long a loaded machine takes.
start_server() {
  own_port
  "$program" --home "$home" &
  pid=$!
  for _ in $(seq 300); do
    [ -f "$home/Quartz.ttf" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "fmgs-server ended early"
}
