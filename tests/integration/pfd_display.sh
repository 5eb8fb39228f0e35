#!/usr/bin/env bash
# pfd-display as a user runs it, on a virtual X display: the real fmgs-server
# on the cruise scenario (a private offset space), a raw client that sends the
# overhead's powered "#OVHDelec@" as the demo's feeder does, and pfd-display
# on the same space. Once the cover is gone, checks pixels of its window: sky
# above the centre and ground below it (no step moves the horizon yet), the
# tape grey 2.5 units left of the centre, and white scale labels.
# Usage: pfd_display.sh FMGS_SERVER PFD_DISPLAY SIM_OFFSETS SOURCE_DIR [SCREENSHOT.png]
set -u
server=$1 display=$2 simoffsets=$3 source=$4 keep=${5:-}
. "$(dirname "$0")/private_display.sh"
others=()
trap 'kill -9 $pid "${others[@]}" 2>/dev/null; kill $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$scratch"' EXIT

home=$scratch/server client=$scratch/pfd
mkdir -p "$home" "$client"
cp "$source/data/sample/AIRCRAFT.cfg" "$source/data/sample/throttle.cfg" "$home/"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf 'Port=%s\r\n' "$port" >"$home/network.cfg"
printf 'IP=127.0.0.1\r\nPort=%s\r\n' "$port" >"$client/network.cfg"
export A320_SIM_SPACE=$scratch/space
"$simoffsets" create >/dev/null || fail "sim-offsets create"
"$simoffsets" load "$source/data/sample/sim/cruise-fl350.txt" >/dev/null || fail "sim-offsets load"

"$server" --home "$home" &
pid=$!
python3 - "$port" <<'PY' &
import select, socket, sys, time
powered = b"#OVHDelec@-1@1@-1@fin##OVHDewd@0@0@0@0@-1@fin#"
while True:
    try:
        with socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=2) as s:
            # INIT A's align key: else the attitude flags cover the picture.
            s.sendall(b"#MCDUkey@0@RSK3#")
            while True:
                s.sendall(powered)
                end = time.monotonic() + 1
                while time.monotonic() < end:
                    if select.select([s], [], [], 0.2)[0] and not s.recv(65536):
                        raise OSError
    except OSError:
        time.sleep(0.2)
PY
others+=($!)
"$display" --home "$client" &
pfd=$!
others+=($pfd)
window=""
for _ in $(seq 600); do
  window=$(xdotool search --onlyvisible --pid "$pfd" --name '^PFD$' 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no PFD window shown"

check() {
  import -window "$window" -depth 8 "$scratch/pfd.ppm" 2>/dev/null || return 1
  python3 - "$scratch/pfd.ppm" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
# Binary PPM: "P6", width, height, maximum, then RGB bytes.
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace(): pos += 1
    end = pos
    while not data[end:end + 1].isspace(): end += 1
    fields.append(data[pos:end]); pos = end
pos += 1
width, height = int(fields[1]), int(fields[2])
def pixel(x, y):
    i = pos + 3 * (y * width + x)
    return tuple(data[i:i + 3])
def near(p, q, tol):
    return all(abs(a - b) <= tol for a, b in zip(p, q))
sky, ground, grey, white = (50, 153, 204), (107, 66, 38), (128, 128, 128), (255, 255, 255)
cx, cy = width // 2, height // 2
unit = 75.6 * height / 761  # pixels per scene unit at this height
failures = []
# A column clear of the symbols and of the 5 degree pitch marks.
column = cx - round(0.4 * unit)
if not all(near(pixel(column, cy - d), sky, 10) for d in range(10, 61, 5)):
    failures.append("no sky above the centre: %s" % (pixel(column, cy - 30),))
if not all(near(pixel(column, cy + d), ground, 10) for d in range(10, 61, 5)):
    failures.append("no ground below the centre: %s" % (pixel(column, cy + 30),))
tape_x = cx - round(2.5 * unit)
rows = range(cy - round(1.6 * unit), cy + round(1.6 * unit), 4)
tape = sum(near(pixel(tape_x, y), grey, 8) for y in rows)
if tape < 0.6 * len(rows):
    failures.append("tape grey at %d of %d rows, %d px left of the centre" % (tape, len(rows), cx - tape_x))
# White label figures on the speed and altitude tapes, between the tapes'
# white edges and ticks.
labels = sum(near(pixel(x, y), white, 30)
             for x in list(range(cx - round(2.75 * unit), cx - round(2.2 * unit)))
                    + list(range(cx + round(2.15 * unit), cx + round(2.5 * unit)))
             for y in range(cy - round(1.7 * unit), cy + round(1.7 * unit)))
if labels < 100:
    failures.append("%d white label pixels on the tapes" % labels)
if failures:
    print("FAIL: " + "; ".join(failures))
    sys.exit(1)
print("%dx%d: tape grey at %d of %d rows, %d white label pixels" % (width, height, tape, len(rows), labels))
PY
}
ok=
for _ in $(seq 90); do
  sleep 0.5
  if check >"$scratch/why" 2>&1; then ok=1; break; fi
done
[ -n "$keep" ] && import -window "$window" "$keep"
[ -n "$ok" ] || fail "$(cat "$scratch/why")"
cat "$scratch/why"
kill -0 "$pfd" 2>/dev/null || fail "pfd-display ended"
kill -0 "$pid" 2>/dev/null || fail "fmgs-server ended"
echo ok
