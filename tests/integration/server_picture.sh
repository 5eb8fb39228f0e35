# Sourced by the picture scripts that run fmgs-server ($program) on a virtual
# X display, on a private offset space ($offsets) loaded with $scenario: the
# server's home with its own port (server_space.sh), the display
# (private_display.sh), and one exit trap that ends the clients in $others,
# then the server, then the display, and removes both scratch folders.
tests=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
src=$tests/../..
. "$tests/server_space.sh"
. "$tests/private_display.sh"
others=()
end_picture_programs() {
  if [ ${#others[@]} -gt 0 ]; then
    kill -TERM "${others[@]}" 2>/dev/null
    wait "${others[@]}" 2>/dev/null
  fi
  kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  rm -rf "$home" "$scratch"
}
trap end_picture_programs EXIT
own_port
# Writes the layout file $1 of 48-byte records, given as top left width
# height shown for each record.
layout() {
  python3 - "$@" <<'PY'
import struct, sys
args = [int(a) for a in sys.argv[2:]]
with open(sys.argv[1], 'wb') as f:
    for i in range(0, len(args), 5):
        f.write(struct.pack('<5i', *args[i:i + 5]) + bytes(28))
PY
}
# Loads the scenario into the space, starts the server and waits for its
# start words: the server's link is open.
start_picture_server() {
  "$offsets" create || fail "sim-offsets create failed"
  "$offsets" load "$scenario" || fail "sim-offsets load failed"
  "$program" --home "$home" &
  pid=$!
  wait_for_start_words "$start_wait_ms"
}
# A client's home $1 on the server's port.
client_home() {
  mkdir -p "$1"
  printf 'IP=127.0.0.1\r\nPort=%s\r\n' "$port" >"$1/network.cfg"
}
