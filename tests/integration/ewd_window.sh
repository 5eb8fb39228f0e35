#!/usr/bin/env bash
# The server's own E/WD window on a virtual X display: the real fmgs-server on
# the cruise scenario (a private offset space, the sample AIRCRAFT.cfg and
# throttle.cfg), its layout file showing the E/WD window at the top left.
# Checks pixels of the picture: the N1 layout of the sample aircraft, green
# N1 needles at the angle of 85 %, white dial rings, black elsewhere.
# Usage: ewd_window.sh FMGS_SERVER SIM_OFFSETS SOURCE_DIR [SCREENSHOT.png]
set -u
server=$1 simoffsets=$2 source=$3 keep=${4:-}
. "$(dirname "$0")/private_display.sh"

home=$scratch/home
mkdir -p "$home"
cp "$source/data/sample/AIRCRAFT.cfg" "$source/data/sample/throttle.cfg" "$home/"
. "$(dirname "$0")/private_link.sh"
link_home_on "$home" server "$(free_port)"
python3 - "$home" <<'PY'
import struct, sys
home = sys.argv[1]
# Six 48-byte records: the server window, PFD, ND, FCU, MCDU hidden, the E/WD
# shown at the top left in its 539 x 539 pixels.
def record(top, left, width, height, shown):
    return struct.pack("<5i4x10x2xiB7x", top, left, width, height, shown, 0, 0)
records = [record(600, 700, 376, 382, 1)] + [record(0, 0, 0, 0, 0)] * 4
records.append(record(0, 0, 539, 539, 1))
open(home + "/configA320.cfg", "wb").write(b"".join(records))
PY
export A320_SIM_SPACE=$scratch/space
"$simoffsets" create >/dev/null || fail "sim-offsets create"
"$simoffsets" load "$source/data/sample/sim/cruise-fl350.txt" >/dev/null || fail "sim-offsets load"

"$server" --home "$home" &
pid=$!
window=""
for _ in $(seq 600); do
  window=$(xdotool search --onlyvisible --name '^E/WD( |$)' 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || fail "server ended early"
  sleep 0.1
done
[ -n "$window" ] || fail "no E/WD window shown"

# The picture is redrawn on every pass; give the passes time to run.
check() {
  import -window "$window" -depth 8 "$scratch/ewd.ppm" 2>/dev/null || return 1
  python3 "$(dirname "$0")/ewd_pixels.py" "$scratch/ewd.ppm" --server
}
ok=
for _ in $(seq 60); do
  sleep 0.5
  if check >"$scratch/why" 2>&1; then ok=1; break; fi
done
[ -n "$keep" ] && import -window "$window" "$keep"
[ -n "$ok" ] || fail "$(cat "$scratch/why")"
echo ok
