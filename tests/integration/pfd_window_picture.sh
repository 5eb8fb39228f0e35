#!/usr/bin/env bash
# The server's PFD window on a virtual X display: the real fmgs-server on the
# cruise scenario (2.5 degrees nose up, 270 kt, FL350), its PFD window shown
# by the layout file, the IRS aligned from the MCDU's INIT A page by a raw
# client. The picture then has sky above and ground below a horizon about
# 19 pixels under the centre, the grey speed tape left of the centre and the
# green altitude in its window. A320_PFD_PICTURE=<file> keeps the picture.
set -u
program=$1
offsets=$2
scenario=$3
. "$(dirname "$0")/server_picture.sh"
# The server's window, then its PFD window at the top left, 822 x 761, shown.
layout "$home/configA320.cfg" 0 900 376 382 1  0 0 822 761 1  0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 0 0 0
start_picture_server
wait_window 30 PFD

python3 - "$port" <<'PY' || fail "cannot send the MCDU key"
import socket, sys, time
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10)
s.sendall(b"#MCDUkey@0@RSK3#")
time.sleep(1.5)
s.close()
PY
# Pictures until one shows the aligned IRS's attitude, however long a loaded
# machine takes.
check() {
  import -window "$window" -depth 8 "$home/pfd.ppm" 2>/dev/null || return 1
  python3 - "$home" "$tests" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
import pixels
pixels.folder = sys.argv[1]
width, height, pixel = pixels.read("pfd")
def near(p, q, tol=40):
    return all(abs(a - b) <= tol for a, b in zip(p, q))
sky, ground, grey = (50, 153, 204), (107, 66, 38), (128, 128, 128)
cx, cy = width // 2, height // 2
failures = []
# The horizon: the middle of its 4-pixel line, above the first ground row
# going down a column clear of the symbols.
column = cx + 45
rows = [y for y in range(cy - 60, cy + 60) if near(pixel(column, y), ground)]
horizon = rows[0] - 3 if rows else None
if horizon is None or abs(horizon - (cy + 19)) > 4:
    failures.append("horizon at %s, not about %d" % (horizon, cy + 19))
else:
    if not all(near(pixel(column, y), sky) for y in range(horizon - 30, horizon - 5)):
        failures.append("no sky above the horizon")
    if not all(near(pixel(column, y), ground) for y in range(horizon + 15, horizon + 40)):
        failures.append("no ground below the horizon")
tape = sum(near(pixel(x, y), grey, 10) for x in range(cx - 200, cx - 160) for y in range(cy - 100, cy + 100, 5))
if tape < 0.6 * 40 * 40:
    failures.append("speed tape grey at %d of 1600 samples" % tape)
green = sum(1 for x in range(cx + 150, cx + 240) for y in range(cy - 15, cy + 15)
            if pixel(x, y)[1] > 150 and pixel(x, y)[0] < 140 and pixel(x, y)[2] < 140)
if green < 20:
    failures.append("%d green pixels in the altitude window" % green)
if failures:
    print("FAIL: " + "; ".join(failures))
    sys.exit(1)
print("horizon at row %d (centre %d), %d tape samples grey, %d green" % (horizon, cy, tape, green))
PY
}
ok=
for _ in $(seq 90); do
  sleep 0.5
  if check >"$home/why" 2>&1; then ok=1; break; fi
done
import -window "$window" "${A320_PFD_PICTURE:-$home/pfd.png}" || fail "no picture taken"
[ -n "$ok" ] || fail "$(cat "$home/why")"
cat "$home/why"
kill -0 "$pid" 2>/dev/null || fail "fmgs-server ended"
echo "ok"
