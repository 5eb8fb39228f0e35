#!/usr/bin/env bash
# A client program on a virtual X display: started on a scratch home, its
# main window moved, ended with SIGTERM or a hang-up (SIGHUP, its terminal
# closed), started again: the window comes back where it was moved to, and
# the layout file ($2, $3 bytes) was written at the close.
set -u
program=$1
layout=$2
size=$3
. "$(dirname "$0")/private_display.sh"
home=$scratch/home
mkdir "$home"
. "$(dirname "$0")/private_link.sh"
private_link "$home" client

# Starts the program and sets $window to its first visible window.
start() {
  "$program" --home "$home" &
  pid=$!
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && return
    kill -0 "$pid" 2>/dev/null || fail "ended early"
    sleep 0.1
  done
  fail "no window shown"
}
place() { xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p'; }
stop() {
  kill -"$1" "$pid"
  wait "$pid"
  local status=$?
  pid=
  [ "$status" -eq 0 ] || fail "exit status $status after SIG$1"
}

start
# signal, then the place the window is moved to before it.
for row in "TERM 145 167" "HUP 112 101"; do
  read -r signal left top <<<"$row"
  xdotool windowmove --sync "$window" "$left" "$top"
  [ "$(place)" = "$left $top" ] || fail "window not moved: $(place)"
  # Closed only once the program has seen the move.
  handled_so_far "$pid" 5 5
  rm -f "$home/$layout"
  stop "$signal"
  [ -f "$home/$layout" ] || fail "no $layout written at the close on SIG$signal"
  [ "$(stat -c %s "$home/$layout")" = "$size" ] || fail "$layout is not $size bytes"

  start
  for _ in $(seq 100); do
    [ "$(place)" = "$left $top" ] && break
    sleep 0.1
  done
  [ "$(place)" = "$left $top" ] || fail "after SIG$signal the window came back at $(place), not $left $top"
  echo "SIG$signal: the window came back at $left $top"
done
stop TERM
echo ok
