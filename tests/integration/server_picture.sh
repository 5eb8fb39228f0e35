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
# Sends records to the server as a raw client does, one every 0.15 s, each key
# source counting its own sequence numbers, and closes a second after the
# last. The words, in order: "power" powers the displays through the relay;
# "plan" types the sample plan from LFPG to LFMN (TEKOT OKTET BODRU PERUS
# AGEVU) as the MCDU terminal's key records, the IRS aligned on INIT A; any
# other word is an FCU key.
send_keys() {
  python3 - "$port" "$@" <<'PY' || fail "cannot send $*"
import socket, sys, time
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10)
seq = {"MCDU": 0, "FCU": 0}
def send(r):
    s.sendall(r.encode("latin-1")); time.sleep(0.15)
def key(source, body):
    send("#%skey@%d@%s#" % (source, seq[source], body)); seq[source] += 1
def typed(t):
    for c in t:
        key("MCDU", "KEY@%d@fin" % (111 if c == '/' else ord(c)))
for word in sys.argv[2:]:
    if word == "power":
        send("#OVHDelec@-1@1@-1@fin#")
    elif word == "plan":
        key("MCDU", "INIT"); typed("LFPG/LFMN"); key("MCDU", "RSK1"); key("MCDU", "RSK3")
        key("MCDU", "FPLN")
        for fix, line in (("TEKOT", "LSK2"), ("OKTET", "LSK3"), ("BODRU", "LSK4"),
                          ("AGEVU", "LSK5"), ("PERUS", "LSK4")):
            typed(fix); key("MCDU", line)
    else:
        key("FCU", word + "@fin")
time.sleep(1)
s.close()
PY
}
# A client's home $1 on the server's port.
client_home() {
  mkdir -p "$1"
  printf 'IP=127.0.0.1\r\nPort=%s\r\n' "$port" >"$1/network.cfg"
}
# The homes of the scripts that picture nd-display ($nd) beside the server:
# the server's own window shown at the right, its PFD and ND windows hidden,
# the sample navigation files in its home; the client's home $ndhome, its ND
# at the top left, 525 x 525. A320_ND_PICTURES=<folder> ($keep) keeps the
# pictures.
nd_beside_server() {
  keep=${A320_ND_PICTURES:-}
  [ -z "$keep" ] || mkdir -p "$keep"
  cp -r "$src/data/sample/navdata" "$home/navdata"
  layout "$home/configA320.cfg" 0 1500 376 382 1  0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 0 0 0
  ndhome=$home/nd
  client_home "$ndhome"
  layout "$ndhome/configND.cfg" 0 0 0 0 0  0 0 525 525 1  0 0 0 0 0
}
# Starts nd-display on $ndhome, its pid in $ndpid, ended on exit.
start_nd() {
  "$nd" --home "$ndhome" &
  ndpid=$!
  others+=("$ndpid")
}
# Waits for nd-display's window ($window), its layout restored, and its link
# to the server: the server takes connections in their order, so the ND gets
# every record relayed from the one opened next.
nd_restored() { [ "$(xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/.*Geometry: //p')" = 525x525 ]; }
nd_connected() { ss -tnpH state established "( dport = :$port )" 2>/dev/null | grep -q "pid=$ndpid,"; }
wait_nd() {
  wait_window 60 ND "$ndpid"
  until_true "the ND window never took its 525 x 525 layout" nd_restored
  until_true "nd-display never connected to the server" nd_connected
}
