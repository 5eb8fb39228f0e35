#!/usr/bin/env bash
# The demo's first layout on a 1920x1080 virtual display: the demo's own
# fragments (scripts/demo.d) start every program on a fresh run folder, with
# a free port in every home's network.cfg and a private offset space. Checks
# each shown window with xwininfo: whole on screen, none over another, the
# PFD and ND squares of one size, at least 600 px, side by side, the E/WD
# right of the ND, and the upper overhead's hidden place on screen and clear
# of every window shown. Then waits for the demo's IRS alignment and keeps a
# picture of the whole screen when asked; F11 on the lower overhead shows it
# over the screen and F11 again puts it back. Last, a hang-up (the demo's
# terminal closed) closes every program, each writing its layout.
# Usage: first_layout.sh BUILD_DIR SOURCE_DIR [SCENARIO] [SCREEN.png]
set -u
build=$1 root=$2 scenario=${3:-parked-at-gate} keep=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/private_display.sh"
. "$here/private_link.sh"
. "$root/scripts/lib/listening.sh"
pids=()
trap 'kill -9 "${pids[@]}" 2>/dev/null; kill $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$scratch"' EXIT

run=$scratch/run
mkdir -p "$run"
port=$(free_port)
export A320_SIM_SPACE=$scratch/space A320_DEMO_SCENARIO=$scenario
unset A320_DEMO_EDITOR

# The helpers scripts/demo gives its fragments, each home on the private port.
bin() { find "$build" -type f -name "$1" -perm -u+x | head -n 1; }
make_home() {
  mkdir -p "$run/$1"
  if [ "$1" = fmgs-server ]; then
    printf 'Port=%s\r\n' "$port" >"$run/$1/network.cfg"
  else
    printf 'IP=127.0.0.1\r\nPort=%s\r\n' "$port" >"$run/$1/network.cfg"
  fi
  echo "$run/$1"
}
first_layout() { "$(bin window-layout)" "$@" || fail "window-layout $*"; }
start() {
  local program=$1 home=$2
  shift 2
  "$(bin "$program")" --home "$home" "$@" >"$home/console.log" 2>&1 &
  pids+=($!)
  names+=("$program")
  programs=$((programs + 1))
}
start_helper() {
  "$@" >>"$run/helpers.log" 2>&1 &
  pids+=($!)
  names+=("")
}
sim() { "$(bin sim-offsets)" "$@"; }
names=() programs=0

cd "$root" || fail "no source folder $root"
for fragment in scripts/demo.d/*.sh; do
  . "$fragment"
done

# Every program's shown windows: "name x y width height" lines, once each
# program shows one and the places stay put for two looks in a row.
windows() {
  local i w
  for i in "${!pids[@]}"; do
    [ -n "${names[$i]:-}" ] || continue
    for w in $(xdotool search --onlyvisible --pid "${pids[$i]}" 2>/dev/null); do
      xwininfo -id "$w" | awk -v n="${names[$i]}" '
        /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF}
        END {print n, x, y, w, h}'
    done
  done
}
last= now=
for _ in $(seq 240); do
  sleep 0.5
  now=$(windows | sort)
  shown=$(echo "$now" | awk 'NF' | cut -d' ' -f1 | sort -u | wc -l)
  [ "$shown" -eq "$programs" ] && [ "$now" = "$last" ] && break
  last=$now
done
echo "$now"
[ "$shown" -eq "$programs" ] || fail "$shown of $programs programs show a window"
python3 - "$run/overhead-panel/configOVHD.cfg" <<PY || exit 1
import struct, sys
wins = [l.split() for l in """$now""".splitlines() if l.strip()]
wins = [(n, int(x), int(y), int(w), int(h)) for n, x, y, w, h in wins]
fail = []
def overlap(a, b):
    return a[1] < b[1] + b[3] and b[1] < a[1] + a[3] and a[2] < b[2] + b[4] and b[2] < a[2] + a[4]
for n, x, y, w, h in wins:
    if x < 0 or y < 0 or x + w > 1920 or y + h > 1080:
        fail.append("%s at %d,%d %dx%d is not whole on screen" % (n, x, y, w, h))
for i, a in enumerate(wins):
    for b in wins[i + 1:]:
        if overlap(a, b):
            fail.append("%s over %s" % (a[0], b[0]))
by = {}
for win in wins:
    by.setdefault(win[0], []).append(win)
if any(len(v) != 1 for v in by.values()):
    fail.append("a program shows more than one window: %s" % by)
pfd, nd = by.get("pfd-display", [None])[0], by.get("nd-display", [None])[0]
if not pfd or not nd or pfd[3:] != nd[3:] or pfd[2] != nd[2] or pfd[1] + pfd[3] != nd[1]:
    fail.append("PFD %s and ND %s not the same size side by side" % (pfd, nd))
elif pfd[3] != pfd[4] or pfd[3] < 600:
    fail.append("PFD %s not a square of at least 600 px" % (pfd,))
ewd = by.get("ewd-display", [None])[0]
if not ewd or not nd or ewd[1] != nd[1] + nd[3]:
    fail.append("E/WD %s not right of the ND %s" % (ewd, nd))
lower = by.get("overhead-panel", [None])[0]
# The upper overhead's place: record 2 of the layout file, hidden.
data = open(sys.argv[1], "rb").read()
top, left, width, height, shown = struct.unpack_from("<5i", data, 2 * 48)
upper = ("upper overhead", left, top, width, height)
if shown == 1 or width < 300 or left < 0 or top < 0 or left + width > 1920 or top + height > 1080:
    fail.append("upper overhead %s shown=%d" % (upper, shown))
# Shown, it leaves the lower overhead and every other window in reach.
for d in wins:
    if overlap(upper, d):
        fail.append("the upper overhead would cover %s" % d[0])
if fail:
    print("FAIL: " + "; ".join(fail))
    sys.exit(1)
print("%d windows whole on screen, none over another; PFD and ND %dx%d side by side; "
      "E/WD %dx%d right of the ND; lower overhead %dx%d; upper overhead at %d,%d %dx%d, "
      "hidden, clear of every window"
      % (len(wins), pfd[3], pfd[4], ewd[3], ewd[4], lower[3], lower[4], left, top, width,
         height))
PY

# The demo's crew actions end with the IRS aligned.
for _ in $(seq 180); do
  grep -q "IRS aligned" "$run/helpers.log" 2>/dev/null && break
  sleep 0.5
done
cat "$run/helpers.log"
grep -q "IRS aligned" "$run/helpers.log" || fail "the IRS was not aligned"
# The displays redraw once more without their flags before the picture.
[ -n "$keep" ] && sleep 3 && import -window root "$keep"

# F11 on the lower overhead (the keyboard goes to the window clicked, here
# on its border): over the screen at its picture's aspect, then back.
for i in "${!pids[@]}"; do
  [ "${names[$i]:-}" = overhead-panel ] && ovhd=${pids[$i]}
done
# xdotool joins its conditions with "or" unless told --all.
window=$(xdotool search --all --onlyvisible --pid "$ovhd" --name '^Lower Overhead$' | head -n 1)
[ -n "$window" ] || fail "no lower overhead window"
place() { xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
  /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'; }
before=$(place)
xdotool mousemove --window "$window" 8 8 click 1
# The program gives its window the keyboard as it takes the click.
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }
until_true "the click did not give the lower overhead the keyboard" focused
xdotool key F11
for _ in $(seq 50); do [ "$(place)" != "$before" ] && break; sleep 0.1; done
read -r x y w h <<<"$(place)"
echo "lower overhead enlarged: $x $y ${w}x$h (was $before)"
[ "$h" = 1080 ] && [ "$w" -ge 1800 ] || fail "F11 did not enlarge the lower overhead: $x $y ${w}x$h"
# Over every other window: the first shown one in xwininfo's list, which
# runs from the top of the stacking order down.
top=$(xwininfo -root -children | awk '/^ +0x/ {print $1}' | while read -r id; do
  xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && echo "$id"; done | head -n 1)
[ -n "$keep" ] && import -window root "${keep%.png}-enlarged.png"
[ "$((top))" = "$((window))" ] ||
  fail "the enlarged overhead is not over the other windows: $(xwininfo -id "$top" | head -n 2)"
xdotool key F11
for _ in $(seq 50); do [ "$(place)" = "$before" ] && break; sleep 0.1; done
[ "$(place)" = "$before" ] || fail "F11 again left the overhead at $(place), not $before"
for i in "${!pids[@]}"; do
  [ -z "${names[$i]:-}" ] || kill -0 "${pids[$i]}" 2>/dev/null || fail "${names[$i]} ended"
done

# The demo's terminal closed: the hang-up reaches every process of the suite
# at once, and each program closes as its user would, writing its layout.
layout_of() {
  case $1 in
    fmgs-server) echo configA320.cfg ;;
    mcdu-terminal) echo configMCDU.cfg ;;
    fcu-panel) echo configFCU.cfg ;;
    overhead-panel) echo configOVHD.cfg ;;
    pfd-display) echo configPFD.cfg ;;
    nd-display) echo configND.cfg ;;
    ewd-display) echo configEWD.cfg ;;
  esac
}
for name in "${names[@]}"; do
  [ -z "$name" ] || rm -f "$run/$name/$(layout_of "$name")"
done
kill -HUP "${pids[@]}" 2>/dev/null
for i in "${!pids[@]}"; do
  name=${names[$i]:-}
  wait "${pids[$i]}"
  status=$?
  [ -n "$name" ] || continue
  [ "$status" = 0 ] || fail "$name: exit status $status after the hang-up"
  [ -s "$run/$name/$(layout_of "$name")" ] || fail "$name wrote no $(layout_of "$name") on the hang-up"
done
pids=()
echo "the hang-up closed every program, each writing its layout"
echo ok
