#!/usr/bin/env bash
# nd-display on a virtual X display beside the real fmgs-server on the cruise
# scenario: the displays powered once through the server's relay, a plan
# typed as the MCDU terminal's key records (the IRS aligned on INIT A), the
# ND put in ARC mode at 80 NM by FCU key records. Then:
#   - the arc stands 4 units round a point 2 units below the centre, at the
#     camera's 90.7 pixels a unit (525 pixels high), and the range labels
#     changed with the range;
#   - resized to 1050 pixels high the arc stands twice as far out (scale 3.0);
#   - one "Rotate clockwise" turns the picture, four bring it back;
#   - a copy started under another name is the first officer's "FO ND".
# A320_ND_PICTURES=<folder> keeps the pictures (arc10.png, arc80.png,
# arc80-1050.png, turned.png, turned4.png).
set -u
program=$1 # fmgs-server
nd=$(realpath "$2")
offsets=$3
scenario=$4
tests=$(cd "$(dirname "$0")" && pwd)
src=$tests/../..
. "$tests/server_space.sh"
. "$tests/private_display.sh"
ndpid= fopid=
trap 'kill -TERM $fopid $ndpid 2>/dev/null; wait $fopid $ndpid 2>/dev/null; kill -TERM "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; kill "$xvfb" 2>/dev/null; rm -rf "$home" "$scratch"' EXIT
keep=${A320_ND_PICTURES:-}
[ -z "$keep" ] || mkdir -p "$keep"
own_port
cp -r "$src/data/sample/navdata" "$home/navdata"
# 48-byte layout records: the server's own window shown at the right, its
# PFD and ND windows hidden; the client's ND at the top left, 525 x 525.
layout() { # file, then top left width height shown for each record
  python3 - "$@" <<'PY'
import struct, sys
args = [int(a) for a in sys.argv[2:]]
with open(sys.argv[1], 'wb') as f:
    for i in range(0, len(args), 5):
        f.write(struct.pack('<5i', *args[i:i + 5]) + bytes(28))
PY
}
layout "$home/configA320.cfg" 0 1500 376 382 1  0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 0 0 0
ndhome=$home/nd
mkdir -p "$ndhome"
printf 'IP=127.0.0.1\r\nPort=%s\r\n' "$port" >"$ndhome/network.cfg"
layout "$ndhome/configND.cfg" 0 0 0 0 0  0 0 525 525 1  0 0 0 0 0

"$offsets" create || fail "sim-offsets create failed"
"$offsets" load "$scenario" || fail "sim-offsets load failed"
"$program" --home "$home" &
pid=$!
wait_for 0x66C4 u16 5000 20000 # the start words: the server's link is open
"$nd" --home "$ndhome" &
ndpid=$!
window=
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --pid "$ndpid" --name '^ND$' 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no ND window"
sleep 3 # connected, and the layout restored

# Records as a raw client sends them: each key source counts its own
# sequence numbers.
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
send("#OVHDelec@-1@1@-1@fin#")
key("INIT"); typed("LFPG/LFMN"); key("RSK1"); key("RSK3"); key("FPLN")
for fix, line in (("TEKOT", "LSK2"), ("OKTET", "LSK3"), ("BODRU", "LSK4"), ("AGEVU", "LSK5"), ("PERUS", "LSK4")):
    typed(fix); key(line)
send("#FCUkey@0@ARCmode@fin#")
time.sleep(1)
s.close()
PY
shoot() {
  sleep "${2:-1}"
  import -window "$window" "$scratch/$1.png" || fail "no picture taken"
  [ -z "$keep" ] || cp "$scratch/$1.png" "$keep/$1.png"
}
shoot arc10 2
python3 - "$port" <<'PY' || fail "cannot send"
import socket, sys, time
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10)
s.sendall(b"#FCUkey@1@NDscale80@fin#")
time.sleep(1)
s.close()
PY
shoot arc80 2

xdotool windowsize --sync "$window" 1050 1050 2>/dev/null || xdotool windowsize "$window" 1050 1050
shoot arc80-1050 2
xdotool windowsize "$window" 525 525
sleep 1
shoot arc80-again
# Picks of "Rotate clockwise": the pop-up menu on a right click, its first item.
rotate() {
  xdotool mousemove --window "$window" 60 60 click 3
  sleep 0.5
  xdotool key Down Return
  sleep 0.5
}
rotate
shoot turned
rotate; rotate; rotate
shoot turned4

fo=$home/fo
mkdir -p "$fo"
printf 'IP=127.0.0.1\r\nPort=%s\r\n' "$port" >"$fo/network.cfg"
ln -s "$nd" "$fo/nd-display-fo"
"$fo/nd-display-fo" --home "$fo" &
fopid=$!
fowindow=
for _ in $(seq 300); do
  fowindow=$(xdotool search --onlyvisible --pid "$fopid" --name '^FO ND$' 2>/dev/null | head -n 1) || true
  [ -n "$fowindow" ] && break
  sleep 0.1
done
[ -n "$fowindow" ] || fail "no FO ND window"

for f in arc10 arc80 arc80-1050 arc80-again turned turned4; do
  convert "$scratch/$f.png" -depth 8 "$scratch/$f.ppm" || fail "cannot convert $f"
done
python3 - "$scratch" <<'PY'
import math, sys
folder = sys.argv[1]
def read(name):
    data = open(folder + "/" + name + ".ppm", 'rb').read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace(): pos += 1
        end = pos
        while not data[end:end + 1].isspace(): end += 1
        fields.append(data[pos:end]); pos = end
    pos += 1
    width, height = int(fields[1]), int(fields[2])
    def pixel(x, y):
        if not (0 <= x < width and 0 <= y < height): return (0, 0, 0)
        i = pos + 3 * (y * width + x)
        return tuple(data[i:i + 3])
    return width, height, pixel
white = lambda p: min(p) > 150
cyan = lambda p: p[0] < 100 and p[1] > 150 and p[2] > 150
failures = []
def arc_at(name, unit):
    width, height, at = read(name)
    cx, cy = width / 2, height / 2
    found = 0
    for degrees in (-38, -33, 33, 38):
        a = math.radians(degrees)
        r = 4 * unit - 5
        while r <= 4 * unit + 3:
            if white(at(int(cx + r * math.sin(a)), int(cy + 2 * unit - r * math.cos(a)))):
                found += 1
                break
            r += 0.5
    return found
if arc_at("arc80", 90.7) < 4: failures.append("no arc at 525 pixels")
if arc_at("arc80-1050", 181.4) < 4: failures.append("no arc twice as far out at 1050 pixels")
if arc_at("arc80-1050", 90.7) > 1: failures.append("the arc kept its size at 1050 pixels")
def labels(name):
    width, height, at = read(name)
    cx, cy, unit = width / 2, height / 2, 90.7
    out = []
    for right, up in ((2.45, -0.35), (1.6, -0.9), (-2.45, -0.35), (-1.6, -0.9)):
        x0, y0 = int(cx + right * unit), int(cy - up * unit)
        out.append(sorted((x, y) for x in range(x0 - 30, x0 + 31) for y in range(y0 - 12, y0 + 13)
                          if cyan(at(x, y))))
    return out
before, after = labels("arc10"), labels("arc80")
if any(len(l) < 8 for l in after): failures.append("range labels missing at 80 NM")
if before == after: failures.append("range labels unchanged by the range key")
def differing(a, b):
    w, h, pa = read(a)
    _, _, pb = read(b)
    return sum(1 for y in range(0, h, 3) for x in range(0, w, 3) if pa(x, y) != pb(x, y)) / ((w // 3) * (h // 3))
turned = differing("arc80-again", "turned")
back = differing("arc80-again", "turned4")
if turned < 0.01: failures.append("one quarter turn changed %.4f of the picture" % turned)
if back > 0.005: failures.append("four quarter turns left %.4f of the picture changed" % back)
if failures:
    print("FAIL: " + "; ".join(failures))
    sys.exit(1)
print("arc at 525 and 1050 pixels; one turn changed %.3f of the picture, four turns %.4f" % (turned, back))
PY
[ $? -eq 0 ] || exit 1
kill -0 "$ndpid" 2>/dev/null || fail "nd-display ended"
kill -0 "$pid" 2>/dev/null || fail "fmgs-server ended"
echo ok
