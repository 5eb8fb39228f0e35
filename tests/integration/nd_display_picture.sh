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
# Each picture is taken once the window shows what the step waits for and
# has settled, however long a loaded machine takes.
# A320_ND_PICTURES=<folder> keeps the pictures (arc10.png, arc80.png,
# arc80-1050.png, arc80-again.png, turned.png to turned4.png).
set -u
program=$1 # fmgs-server
nd=$(realpath "$2")
offsets=$3
scenario=$4
. "$(dirname "$0")/server_picture.sh"
nd_beside_server

start_picture_server
start_nd
wait_nd

send_keys power plan ARCmode
# Takes pictures of the ND as $scratch/$1.ppm until one holds the condition
# $2 (over the readers of pixels.py) and the window has settled.
shoot() {
  python3 "$tests/pixels.py" "$scratch" "$window" "$1" "$2" ||
    fail "$1: no settled picture where $2 in 90 s"
  [ -z "$keep" ] || convert "$scratch/$1.ppm" "$keep/$1.png"
}
shoot arc10 'arc_at("arc10", 90.7) >= 4' # in ARC: the last key taken
send_keys NDscale80
shoot arc80 'labels("arc80") != labels("arc10") and all(len(l) >= 8 for l in labels("arc80"))'

xdotool windowsize "$window" 1050 1050
shoot arc80-1050 'size("arc80-1050") == (1050, 1050) and arc_at("arc80-1050", 181.4) >= 4'
xdotool windowsize "$window" 525 525
shoot arc80-again 'size("arc80-again") == (525, 525) and arc_at("arc80-again", 90.7) >= 4'
# Picks of "Rotate clockwise": the pop-up menu on a right click, its first
# item; then the picture taken as $1 once it has turned from picture $2.
windows() { xdotool search --onlyvisible --pid "$ndpid" '' 2>/dev/null | wc -l; }
menu_open() { [ "$(windows)" -gt "$shown" ]; }
menu_closed() { [ "$(windows)" -eq "$shown" ]; }
rotate() {
  shown=$(windows)
  xdotool mousemove --window "$window" 60 60 click 3
  until_true "no pop-up menu" menu_open
  xdotool key Down Return
  until_true "the pop-up menu stays open" menu_closed
  shoot "$1" "differing(\"$2\", \"$1\") >= 0.01"
}
rotate turned arc80-again
rotate turned2 turned
rotate turned3 turned2
rotate turned4 turned3

fo=$home/fo
client_home "$fo"
ln -s "$nd" "$fo/nd-display-fo"
"$fo/nd-display-fo" --home "$fo" &
fopid=$!
others+=("$fopid")
fo_window() { xdotool search --onlyvisible --pid "$fopid" --name '^FO ND$' >/dev/null 2>&1; }
until_true "no FO ND window" fo_window

python3 - "$scratch" "$tests" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
import pixels
from pixels import arc_at, labels, differing
pixels.folder = sys.argv[1]
failures = []
if arc_at("arc80", 90.7) < 4: failures.append("no arc at 525 pixels")
if arc_at("arc80-1050", 181.4) < 4: failures.append("no arc twice as far out at 1050 pixels")
if arc_at("arc80-1050", 90.7) > 1: failures.append("the arc kept its size at 1050 pixels")
before, after = labels("arc10"), labels("arc80")
if any(len(l) < 8 for l in after): failures.append("range labels missing at 80 NM")
if before == after: failures.append("range labels unchanged by the range key")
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
