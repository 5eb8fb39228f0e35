#!/usr/bin/env bash
# A program ($1) started again and again on an X server with no other
# client (Xvfb without -noreset, no window manager): such a server resets
# when its last client leaves, and a program must still open its window every
# time, never abort because the server reset as it connected. Each start
# comes as the one before has just ended, its server still resetting.
set -u
program=$1
starts=${2:-12}
. "$(dirname "$0")/virtual_display.sh"
. "$(dirname "$0")/private_link.sh"
home=$scratch/home
mkdir "$home"
private_link "$home" client

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 300); do
  [ -s "$scratch/display" ] && break
  sleep 0.05
done
[ -s "$scratch/display" ] || fail "no virtual display"
export DISPLAY=:$(head -n 1 "$scratch/display")
export DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-session-bus"
# The server's descriptors with no client: the test looks at the display
# (a client itself) only while the program holds a connection, so that its
# own coming and going never resets the server under the program.
server_fds() { find "/proc/$xvfb/fd" -mindepth 1 2>/dev/null | wc -l; }
idle=$(server_fds)

for n in $(seq "$starts"); do
  "$program" --home "$home" 2>"$scratch/said" &
  pid=$!
  window=
  for _ in $(seq 600); do
    kill -0 "$pid" 2>/dev/null || break
    if [ "$(server_fds)" -gt "$idle" ]; then
      window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) || true
      [ -n "$window" ] && break
    fi
    sleep 0.1
  done
  if [ -z "$window" ]; then
    kill -0 "$pid" 2>/dev/null || {
      wait "$pid"
      fail "start $n ended with status $? before its window showed: $(tr '\n' ' ' <"$scratch/said")"
    }
    fail "start $n showed no window"
  fi
  kill -TERM "$pid"
  wait "$pid"
  status=$?
  pid=
  [ "$status" -eq 0 ] || fail "start $n: status $status after SIGTERM"
done
echo "$starts starts on a bare X server: every window shown"
echo ok
