#!/usr/bin/env bash
# fcu-panel with a layout file that places its panel at left 300, top 200
# with a stored size of 640 x 480: the panel starts there at that size (it
# scales its picture to its window),
# and SIGTERM closes it as a user would, writing both 48-byte records (the
# panel's place, its own size, shown) and leaving Quartz.ttf in the home.
set -u
program=$1
home=$(mktemp -d)
pid=
trap 'kill -9 $pid 2>/dev/null; rm -rf "$home"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/private_link.sh"
private_link "$home" client

# Two records: the about window, then the panel (top, left, width, height, shown).
python3 - "$home/configFCU.cfg" <<'PY'
import struct, sys
about = struct.pack("<5i", 10, 20, 0, 0, 0).ljust(48, b"\0")
panel = struct.pack("<5i", 200, 300, 640, 480, 1).ljust(48, b"\0")
open(sys.argv[1], "wb").write(about + panel)
PY

"$program" --home "$home" &
pid=$!
for _ in $(seq 300); do
  [ -f "$home/Quartz.ttf" ] && break
  kill -0 "$pid" 2>/dev/null || fail "ended early"
  sleep 0.05
done
[ -f "$home/Quartz.ttf" ] || fail "Quartz.ttf not written"
kill -TERM "$pid"
wait "$pid"
status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"

file=$home/configFCU.cfg
size=$(stat -c %s "$file")
[ "$size" -eq 96 ] || fail "configFCU.cfg holds $size bytes, not 96"
field() { od -An -t d4 -j $((48 + $1 * 4)) -N 4 "$file" | tr -d ' '; }
[ "$(field 0) $(field 1)" = "200 300" ] || fail "panel at top $(field 0), left $(field 1)"
[ "$(field 2) $(field 3)" = "640 480" ] || fail "panel size $(field 2) x $(field 3)"
[ "$(field 4)" = 1 ] || fail "panel not written as shown"
echo ok
