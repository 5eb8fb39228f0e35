#!/usr/bin/env bash
# nd-display's own map and terrain workers on a virtual X display, beside the
# real fmgs-server on the cruise scenario: the displays powered through the
# server's relay, a plan of sample fixes from LFPG to LFMN typed as the MCDU
# terminal's key records, the ND in ARC at 80 NM. Then:
#   - the client draws the plan's path, its waypoint symbols and labels;
#   - at 7,000 ft with terrain selected (bit 5 of 0x66CA) it draws the
#     sample ridge ahead, above the aircraft, in red; and again heading north
#     9 NM south of its crest in NAV at 20 NM.
# A320_ND_PICTURES=<folder> keeps the pictures (path.png, terrain.png,
# terrain-nav20.png).
set -u
program=$1 # fmgs-server
nd=$(realpath "$2")
offsets=$3
scenario=$4
. "$(dirname "$0")/server_picture.sh"
nd_beside_server
cp -r "$src/data/sample/navdata" "$ndhome/navdata"
ln -s "$(realpath "$src/data/sample/EGPWS data")" "$ndhome/EGPWS data"

start_picture_server
start_nd
wait_nd

# Takes pictures of the ND as $scratch/$1.ppm until one holds the condition
# $2 (over the readers of pixels.py; the window is 525 x 525) and the window
# has settled.
shoot() {
  python3 "$tests/pixels.py" "$scratch" "$window" "$1" "$2" ||
    fail "$1: no settled picture where $2 in 90 s"
  [ -z "$keep" ] || convert "$scratch/$1.ppm" "$keep/$1.png"
}
send_keys power plan ARCmode NDscale80
shoot path 'count("path", green, 268, 60, 525, 322) >= 300' # the path right of the heading line
set_offset() { "$offsets" set "$@" || fail "sim-offsets set $* failed"; }
# Terrain selected as the EFIS button does it: bit 5, the filter bits kept.
filter=$(get 0x66CA u8) || fail "cannot read 0x66CA"
set_offset 0x3324 s32 7000
set_offset 0x66CA u8 $((filter | 32))
shoot terrain 'count("terrain", red, 0, 60, 525, 262) >= 200' # the ridge ahead
# Heading north 9 NM south of the ridge's crest (44.15 N), in NAV at 20 NM.
set_offset 0x0560 s64 "$(python3 -c 'print(int(44.0 / 90 * 10001750 * 2**32))')"
set_offset 0x0568 s64 "$(python3 -c 'print(int(7.2 / 360 * 2**64))')"
set_offset 0x0580 u32 0
send_keys NAVmode NDscale20
shoot terrain-nav20 '(count("terrain-nav20", red, 0, 0, 525, 232) >= 2000 and
                      count("terrain-nav20", red, 0, 262, 525, 525) == 0)'

python3 - "$scratch" "$tests" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
import pixels
from pixels import read, green, red, count
pixels.folder = sys.argv[1]
failures = []
w, h, _ = read("path")
cx = w // 2
# The path, its diamonds and labels, right of the heading line (the plan lies
# ahead to the right); the corner texts left out.
path = count("path", green, cx + 6, 60, w, h // 2 + 60)
if path < 300: failures.append("no flight-plan path (%d green pixels)" % path)
if count("path", red, 0, 0, w, h) > 0: failures.append("red before terrain was selected")
ridge = count("terrain", red, 0, 60, w, h // 2)
if ridge < 200: failures.append("no ridge ahead in ARC (%d red pixels)" % ridge)
ahead = count("terrain-nav20", red, 0, 0, w, h // 2 - 30)
behind = count("terrain-nav20", red, 0, h // 2, w, h)
if ahead < 2000 or behind > 0:
    failures.append("NAV: %d red pixels ahead, %d behind" % (ahead, behind))
if failures:
    print("FAIL: " + "; ".join(failures))
    sys.exit(1)
print("path %d green pixels; ridge %d red in ARC, %d ahead in NAV" % (path, ridge, ahead))
PY
[ $? -eq 0 ] || exit 1
kill -0 "$ndpid" 2>/dev/null || fail "nd-display ended"
kill -0 "$pid" 2>/dev/null || fail "fmgs-server ended"
echo ok
