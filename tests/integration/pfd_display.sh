#!/usr/bin/env bash
# pfd-display as a user runs it, on a virtual X display: the real fmgs-server
# on the cruise scenario (a private offset space), a raw client that sends the
# overhead's powered "#OVHDelec@" as the overhead panel sends it, and pfd-display
# on the same space, the IRS aligned from the MCDU. Once the cover and the
# attitude flags are gone, checks pixels of its window: the sky-to-ground
# boundary about 19 px below the centre (2.5 degrees nose up), the tape grey
# 2.5 units left of the centre, white scale labels, the green hundreds, the
# speed labels round the index, the baro reference at STD (white "STD", no
# setting: the cruise is flown at FL350), white heading labels on
# the compass tape below the attitude and white text in the annunciator's
# column 5.
# Usage: pfd_display.sh FMGS_SERVER PFD_DISPLAY SIM_OFFSETS SOURCE_DIR [SCREENSHOT.png]
set -u
server=$1 display=$2 simoffsets=$3 source=$4 keep=${5:-}
. "$(dirname "$0")/private_display.sh"
others=()
trap 'kill -9 $pid "${others[@]}" 2>/dev/null; kill $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$scratch"' EXIT

. "$(dirname "$0")/display_beside_server.sh"
# INIT A (the start page) aligns the IRS on its RSK3; else the attitude flags
# cover the picture. Pressed again each second, it changes nothing.
start_server pfd "#MCDUkey@0@RSK3##OVHDelec@-1@1@-1@fin##OVHDewd@0@0@0@0@-1@fin#"
"$display" --home "$client" &
pfd=$!
others+=($pfd)
wait_window 60 PFD "$pfd"

check() {
  import -window "$window" -depth 8 "$scratch/pfd.ppm" 2>/dev/null || return 1
  python3 - "$scratch" "$(dirname "$0")" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
import pixels
pixels.folder = sys.argv[1]
width, height, pixel = pixels.read("pfd")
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
if not all(near(pixel(column, cy + d), ground, 10) for d in range(30, 61, 5)):
    failures.append("no ground below the centre: %s" % (pixel(column, cy + 40),))
# The scenario's 2.5 degrees nose up lower the horizon by a quarter unit: the
# middle of the white line between the last sky row and the first ground row.
last_sky = max((d for d in range(0, 41) if near(pixel(column, cy + d), sky, 10)), default=None)
first_ground = min((d for d in range(0, 41) if near(pixel(column, cy + d), ground, 10)),
                   default=None)
horizon = None if last_sky is None or first_ground is None else (last_sky + 1 + first_ground) / 2
if horizon is None or abs(horizon - 0.25 * unit) > 3:
    failures.append("horizon %s px below the centre, not %.1f" % (horizon, 0.25 * unit))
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
# The redraw's own marks: green hundreds in the altitude window right of the
# centre, white speed labels either side of the speed index (270 kt), and
# the baro reference: "STD" in white, no cyan setting under it.
def count(colour, tol, xs, ys):
    return sum(near(pixel(x, y), colour, tol) for x in xs for y in ys)
green, cyan = (50, 204, 50), (0, 127, 255)
window_xs = range(cx + round(2.1 * unit), cx + round(2.62 * unit))
window_ys = range(cy - round(0.14 * unit), cy + round(0.14 * unit))
# In cruise the start selected the level flown: the window stands in front
# of the cyan altitude target.
hundreds = count(green, 40, window_xs, window_ys)
target = count(cyan, 60, window_xs, window_ys)
if hundreds < 20 or target:
    failures.append("%d green hundreds pixels, %d cyan target pixels in the altitude window"
                    % (hundreds, target))
speed_xs = range(cx - round(2.8 * unit), cx - round(2.25 * unit))
above = count(white, 30, speed_xs, range(cy - round(1.2 * unit), cy - round(0.1 * unit)))
below = count(white, 30, speed_xs, range(cy + round(0.1 * unit), cy + round(1.2 * unit)))
if above < 20 or below < 20:
    failures.append("speed labels: %d white pixels above the index, %d below" % (above, below))
std = count(white, 30, range(cx + round(2.1 * unit), cx + round(2.8 * unit)),
            range(cy + round(1.95 * unit), cy + round(2.2 * unit)))
setting = count(cyan, 40, range(cx + round(2.1 * unit), cx + round(2.8 * unit)),
                range(cy + round(2.2 * unit), cy + round(2.42 * unit)))
if std < 20 or setting:
    failures.append("baro: %d white STD pixels, %d cyan setting pixels" % (std, setting))
# The heading labels under the compass tape's ticks, below the attitude.
headings = count(white, 30, range(cx - round(2 * unit), cx + round(2 * unit)),
                 range(cy + round(3.78 * unit), cy + round(4.2 * unit)))
if headings < 100:
    failures.append("%d white heading label pixels on the compass tape" % headings)
# Column 5 of the annunciator (2.2 units right of the centre, its three lines
# 2.95 to 3.45 units up), above the roll scale and the altitude tape.
engagement = count(white, 30, range(cx + round(1.9 * unit), cx + round(2.6 * unit)),
                   range(cy - round(3.6 * unit), cy - round(2.8 * unit)))
if engagement < 20:
    failures.append("%d white pixels in the annunciator's column 5" % engagement)
if failures:
    print("FAIL: " + "; ".join(failures))
    sys.exit(1)
print("%dx%d: horizon %.1f px below the centre, tape grey at %d of %d rows, %d white label "
      "pixels, %d green hundreds, %d/%d speed label pixels above/below the index, %d white "
      "STD pixels, %d white heading label pixels, %d white column 5 pixels" %
      (width, height, horizon, tape, len(rows), labels, hundreds, above, below, std,
       headings, engagement))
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
