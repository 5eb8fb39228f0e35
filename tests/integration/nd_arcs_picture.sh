#!/usr/bin/env bash
# A picture, not a test: the real fmgs-server on the cruise scenario, the
# sample fixes TEKOT OKTET BODRU PERUS AGEVU typed through the MCDU terminal's
# exact key records, the ND in ARC at 80 NM; at 460 kt the path turns on arcs
# of about 6 NM at OKTET and BODRU. Run from the build folder:
#   ASAN_OPTIONS=detect_leaks=0 ../../tests/integration/nd_arcs_picture.sh \
#     server/shell/fmgs-server tools/sim-offsets/sim-offsets \
#     ../../data/sample/sim/cruise-fl350.txt /tmp/nd_arcs.png
set -u
program=$1
offsets=$2
scenario=$3
out=$4
tests=$(cd "$(dirname "$0")" && pwd)
src=$tests/../..
. "$tests/server_space.sh"
. "$tests/private_display.sh"
trap 'kill -TERM "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; kill "$xvfb" 2>/dev/null; rm -rf "$home" "$scratch"' EXIT
own_port
cp -r "$src/data/sample/navdata" "$home/navdata"
python3 - "$home/configA320.cfg" <<'PY'
import struct, sys
def record(top, left, width, height, shown):
    return struct.pack('<5i', top, left, width, height, shown) + bytes(28)
with open(sys.argv[1], 'wb') as f:
    f.write(record(0, 900, 376, 382, 1) + record(0, 0, 0, 0, 0) + record(0, 0, 525, 525, 1)
            + record(0, 0, 0, 0, 0) * 3)
PY
"$offsets" create || fail "sim-offsets create failed"
"$offsets" load "$scenario" || fail "sim-offsets load failed"
"$program" --home "$home" &
pid=$!
wait_for_start_words 20000
window=
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name '^ND$' 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no ND window"
python3 - "$port" <<'PY' || fail "cannot send"
import socket, sys, time
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10)
seq = 0
def send(r):
    s.sendall(r.encode("latin-1")); time.sleep(0.15)
def key(k):
    global seq
    send("#MCDUkey@%d@%s#" % (seq, k)); seq += 1
def typed(t):
    global seq
    for c in t:
        send("#MCDUkey@%d@KEY@%d@fin#" % (seq, 111 if c == '/' else ord(c))); seq += 1
key("INIT"); typed("LFPG/LFMN"); key("RSK1"); key("RSK3"); key("FPLN")
for fix, line in (("TEKOT", "LSK2"), ("OKTET", "LSK3"), ("BODRU", "LSK4"), ("AGEVU", "LSK5"), ("PERUS", "LSK4")):
    typed(fix); key(line)
send("#FCUkey@0@ARCmode@fin#")
send("#FCUkey@1@NDscale80@fin#")
time.sleep(4)
s.close()
PY
import -window "$window" "$out" || fail "no picture taken"
kill -0 "$pid" 2>/dev/null || fail "fmgs-server ended"
echo ok
