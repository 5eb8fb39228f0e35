#!/usr/bin/env bash
# The server's ND window on a virtual X display: the real fmgs-server on the
# cruise scenario, its ND window shown by the layout file (525 x 525, 90.7
# pixels a unit round its centre), the IRS aligned from the MCDU's INIT A
# page, and the FCU keys "ARCmode" and "NDscale20" sent by a raw client. The
# picture then has the white arc, 4 units round a point 2 units below the
# centre, and the cyan range labels "15" and "10" where "7.5" and "5" stood at
# 10 NM. A320_ND_PICTURE=<file> keeps the picture.
set -u
program=$1
offsets=$2
scenario=$3
. "$(dirname "$0")/server_picture.sh"
# The server's window, the PFD window hidden, then the ND window at the top
# left, 525 x 525, shown.
layout "$home/configA320.cfg" 0 900 376 382 1  0 0 0 0 0  0 0 525 525 1  0 0 0 0 0  0 0 0 0 0  0 0 0 0 0
start_picture_server
wait_window 30 ND

# Sends the records in $@, one every half second.
send() {
  python3 - "$port" "$@" <<'PY' || fail "cannot send $*"
import socket, sys, time
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10)
for record in sys.argv[2:]:
    s.sendall(record.encode("latin-1"))
    time.sleep(0.5)
time.sleep(1)
s.close()
PY
}
# Takes pictures of the ND as $home/$1.ppm until one holds the condition $2
# (over the readers of pixels.py) and the window has settled.
shoot() {
  python3 "$tests/pixels.py" "$home" "$window" "$1" "$2" ||
    fail "$1: no settled picture where $2 in 90 s"
}
send '#MCDUkey@0@RSK3#' '#FCUkey@0@ARCmode@fin#'
shoot arc10 'arc_at("arc10", 90.7) >= 4 and all(labels("arc10"))' # in ARC, at 10 NM
send '#FCUkey@1@NDscale20@fin#'
shoot arc20 'labels("arc20") != labels("arc10")'
import -window "$window" "${A320_ND_PICTURE:-$home/nd.png}" || fail "no picture taken"
python3 - "$home" "$tests" <<'PY'
import math, sys
sys.path.insert(0, sys.argv[2])
import pixels
from pixels import read
pixels.folder = sys.argv[1]
failures = []
unit = 90.7
width, height, at10 = read("arc10")
_, _, at20 = read("arc20")
cx, cy = width / 2, height / 2
white = lambda p: min(p) > 150
cyan = lambda p: p[0] < 100 and p[1] > 150 and p[2] > 150
# The arc: white on its circle between its graduations.
for degrees in (-38, -33, 33, 38):
    a = math.radians(degrees)
    def on(r0, r1):
        r = r0
        while r <= r1:
            if white(at20(int(cx + r * math.sin(a)), int(cy + 2 * unit - r * math.cos(a)))):
                return True
            r += 0.5
        return False
    if not on(4 * unit - 5, 4 * unit + 2):
        failures.append("no arc at %d degrees" % degrees)
# The range labels, left and right: "15" at three quarters of the range,
# "10" at half; "10" spans more columns than the "5" it replaced.
def columns(pixel, right, up):
    x0, y0 = int(cx + right * unit), int(cy - up * unit)
    return sorted({x for x in range(x0 - 30, x0 + 31) for y in range(y0 - 12, y0 + 13)
                   if cyan(pixel(x, y))})
for right in (-1, 1):
    three, half = columns(at20, 2.45 * right, -0.35), columns(at20, 1.6 * right, -0.9)
    before = columns(at10, 1.6 * right, -0.9)
    if len(three) < 8:
        failures.append("no label at three quarters (%d)" % right)
    if len(half) < 8 or not before:
        failures.append("no label at half the range (%d)" % right)
    elif half[-1] - half[0] <= before[-1] - before[0] + 3:
        failures.append("half-range label %d columns wide, was %d" %
                        (half[-1] - half[0], before[-1] - before[0]))
    if three == columns(at10, 2.45 * right, -0.35):
        failures.append("three-quarter label unchanged (%d)" % right)
if failures:
    print("FAIL: " + "; ".join(failures))
    sys.exit(1)
print("arc drawn; labels %d and %d columns wide" % (len(columns(at20, -2.45, -0.35)), len(columns(at20, -1.6, -0.9))))
PY
[ $? -eq 0 ] || exit 1
kill -0 "$pid" 2>/dev/null || fail "fmgs-server ended"
echo "ok"
