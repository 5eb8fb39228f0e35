#!/usr/bin/env bash
# A client program ($1, fcu-panel, its layout written by the window-layout
# tool $2) on a 1920x1080 virtual X display, as its user meets it:
# - a --home folder that does not exist is made, and the layout is written
#   there at the close;
# - a window saved off the screen, or over its edge, comes back whole on the
#   screen at its size;
# - the options window opens centred on the window it was asked from;
# - a program closing on SIGINT ends with 0 whatever stop signals follow;
# - a hang-up ignored from the start (nohup) leaves it running.
set -u
program=$1
window_layout=$2
layout=configFCU.cfg
. "$(dirname "$0")/private_display.sh"
. "$(dirname "$0")/private_link.sh"

# Starts the program on home $1 (more arguments: a command to run it under)
# and sets $window to its first visible window.
start() {
  local home=$1
  shift
  "$@" "$program" --home "$home" &
  pid=$!
  window=""
  for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && return
    kill -0 "$pid" 2>/dev/null || fail "ended early"
    sleep 0.1
  done
  fail "no window shown"
}
place() { xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p'; }
size() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'; }
# Waits until window $1 is at $2 (at most 30 s, as the layout's own restore
# may come a moment after the first show); fails with where it is.
comes_to() {
  for _ in $(seq 300); do
    [ "$(place "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  fail "$3: at $(place "$1"), not $2"
}
# Ends the program with signal $1; it must end with status 0.
stop() {
  kill -"$1" "$pid"
  wait "$pid"
  local status=$?
  pid=
  [ "$status" -eq 0 ] || fail "exit status $status after SIG$1"
}

# A home that does not exist, two folders deep: made, and the layout kept.
# It has no network.cfg yet, and a client without one tries the suite's
# port: run in a network of its own, where no suite is, when one can be made.
home=$scratch/made/home
if unshare -rn true 2>/dev/null; then
  start "$home" unshare -rn
  [ -d "$home" ] || fail "the home folder was not made"
  stop TERM
  [ -f "$home/$layout" ] || fail "no $layout written in the home made at start"
  echo "a missing home is made and keeps the layout"
else
  # Refused by the display, after the home is made.
  DISPLAY=:-1 "$program" --home "$home" 2>/dev/null
  [ -d "$home" ] || fail "the home folder was not made"
  echo "a missing home is made (not started: no network of its own to start it in)"
fi
# One that cannot be made is refused at start with its cause.
: >"$scratch/file"
"$program" --home "$scratch/file/home" 2>"$scratch/said"
status=$?
[ "$status" -eq 2 ] || fail "status $status for a home under a file"
grep -q "cannot make the home folder $scratch/file/home: Not a directory" "$scratch/said" ||
  fail "the cause is not said: $(cat "$scratch/said")"
echo "a home that cannot be made: status 2"

# Saved places off the screen or over its edge; the window's size is the
# layout's. Each row: the saved left and top, the place expected, as left
# and top computed from the window's size (W, H).
n=0
for row in "0 -600 0 0" "1850 1060 1920-W 1080-H" "-5000 300 0 300" "100 5000 100 1080-H"; do
  read -r left top want_left want_top <<<"$row"
  n=$((n + 1))
  home=$scratch/off$n
  mkdir "$home"
  private_link "$home" client
  "$window_layout" fcu-panel "$home" "$left" "$top" >/dev/null || fail "window-layout failed"
  start "$home"
  read -r W H <<<"$(size "$window")"
  want="$((${want_left//W/$W})) $((${want_top//H/$H}))"
  comes_to "$window" "$want" "saved at $left,$top (${W}x$H)"
  [ "$(size "$window")" = "$W $H" ] || fail "the size changed: $(size "$window")"
  echo "saved at $left,$top: shown whole at $want"
  stop TERM
done

# The options window ("About...", the first item of the pop-up menu) opens
# centred on the panel.
home=$scratch/options
mkdir "$home"
private_link "$home" client
"$window_layout" fcu-panel "$home" 300 500 >/dev/null || fail "window-layout failed"
start "$home"
comes_to "$window" "300 500" "the panel"
read -r W H <<<"$(size "$window")"
panel=$window
xdotool windowraise "$panel" mousemove --window "$panel" 5 5 click 3
until_true "no pop-up menu" shown_more "$pid" 1
xdotool key Down Return
options=
for _ in $(seq 300); do
  options=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$panel" | head -n 1) || true
  [ -n "$options" ] && [ "$(shown_windows "$pid")" -eq 2 ] && break
  sleep 0.1
done
[ -n "$options" ] || fail "no options window"
read -r w h <<<"$(size "$options")"
comes_to "$options" "$((300 + (W - w) / 2)) $((500 + (H - h) / 2))" "the options window (${w}x$h)"
echo "the options window opens centred on the panel"

# SIGINT, then SIGTERM again and again while it closes: it ends with 0, and
# has written its layout.
rm -f "$home/$layout"
kill -INT "$pid"
closing=$pid
while kill -0 "$closing" 2>/dev/null; do
  kill -TERM "$closing" 2>/dev/null
  sleep 0.01
done
wait "$closing"
status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status after SIGINT and SIGTERMs while closing"
[ -f "$home/$layout" ] || fail "no $layout written at the close"
echo "stop signals while it closes: status 0"

# Under nohup (the hang-up ignored from the start) a hang-up leaves it
# running and shown; SIGTERM still closes it.
home=$scratch/nohup
mkdir "$home"
private_link "$home" client
start "$home" nohup
kill -HUP "$pid"
# A hang-up taken closes the window and ends the program within moments:
# it is watched for 5 s.
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || fail "ended on a hang-up under nohup"
  sleep 0.1
done
[ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ] ||
  fail "its window closed on a hang-up under nohup"
stop TERM
echo "a hang-up under nohup leaves it running"
echo ok
