#!/usr/bin/env bash
# ewd-display as a user runs it, on a virtual X display: the real fmgs-server
# on the cruise scenario (a private offset space, the sample AIRCRAFT.cfg and
# throttle.cfg), a raw client that sends the overhead's powered "#OVHDewd@"
# as the demo's feeder does, and ewd-display on the same space, first started
# (no layout file). Checks pixels of its window: the picture uncovered, in the
# N1 layout of the sample aircraft, green N1 needles at the angle of 85 %,
# white dial rings and green memo text in the memo area. Then SIGTERM closes it
# as its menu would: the layout file holds two records, and the next start
# comes back at the same place and size.
# Usage: ewd_display.sh FMGS_SERVER EWD_DISPLAY SIM_OFFSETS SOURCE_DIR [SCREENSHOT.png]
set -u
server=$1 display=$2 simoffsets=$3 source=$4 keep=${5:-}
. "$(dirname "$0")/private_display.sh"
others=()
trap 'kill -9 $pid "${others[@]}" 2>/dev/null; kill $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$scratch"' EXIT

. "$(dirname "$0")/display_beside_server.sh"
start_server ewd "#OVHDewd@0@0@0@0@-1@fin#"
# Starts ewd-display; its window in $window, its pid in $ewd.
start_display() {
  "$display" --home "$client" &
  ewd=$!
  others+=($ewd)
  wait_window 60 E/WD "$ewd"
}
place() { xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9,]*\).*/\1/p;s/.*Geometry: //p' | tr '\n' ' '; }
start_display

check() {
  import -window "$window" -depth 8 "$scratch/ewd.ppm" 2>/dev/null || return 1
  python3 "$(dirname "$0")/ewd_pixels.py" "$scratch/ewd.ppm" --client
}
ok=
for _ in $(seq 90); do
  sleep 0.5
  if check >"$scratch/why" 2>&1; then ok=1; break; fi
done
[ -n "$keep" ] && import -window "$window" "$keep"
[ -n "$ok" ] || fail "$(cat "$scratch/why")"

first=$(place)
[ "$first" = "690,270 539x539 " ] || fail "first start not centred: $first"
xdotool windowmove "$window" 100 80
moved="100,80 539x539 "
at_moved() { [ "$(place)" = "$moved" ]; }
until_true "the window never moved to $moved" at_moved
# Closed only once ewd-display has seen the move.
handled_so_far "$ewd" 20 20
kill -TERM "$ewd"
wait "$ewd" || fail "ewd-display did not end cleanly on SIGTERM"
size=$(stat -c %s "$client/configEWD.cfg" 2>/dev/null) || fail "no configEWD.cfg written"
[ "$size" = 96 ] || fail "configEWD.cfg holds $size bytes"
start_display
for _ in $(seq 50); do
  [ "$(place)" = "$moved" ] && break
  sleep 0.1
done
[ "$(place)" = "$moved" ] || fail "next start at $(place), closed at $moved"
echo ok
