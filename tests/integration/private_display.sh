# Sourced by the scripts that run a program on a virtual X display: a scratch
# folder, `fail`, and a private display exported as DISPLAY. On exit the
# program in $pid is killed, the display ended and the scratch removed.
unset QT_QPA_PLATFORM
scratch=$(mktemp -d)
pid= xvfb=
trap 'kill -9 $pid 2>/dev/null; kill $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Xvfb picks a free number and writes it once it accepts clients, so parallel
# tests never race for one. Without -noreset the server resets whenever its
# last client leaves, and a program connecting just then finds no display.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$scratch/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 300); do
  [ -s "$scratch/display" ] && break
  sleep 0.05
done
[ -s "$scratch/display" ] || fail "no virtual display"
export DISPLAY=:$(head -n 1 "$scratch/display")
# No session bus here. Left unset, the bus address has the accessibility
# bridge's bus library fork a launcher on first use, and a child forked from
# a threaded sanitizer build can hang in the allocator before it runs it.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-session-bus"
# The number can come before the display takes clients: wait until one gets in.
for _ in $(seq 200); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  kill -0 "$xvfb" 2>/dev/null || fail "virtual display ended"
  sleep 0.05
done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "virtual display takes no clients"
# Waits at most $1 s for a shown window titled $2 (of process $3 when given)
# and sets $window to it.
wait_window() {
  local tries=$(($1 * 10))
  window=
  for _ in $(seq "$tries"); do
    window=$(xdotool search --onlyvisible ${3:+--pid "$3"} --name "^$2\$" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && return 0
    sleep 0.1
  done
  fail "no $2 window"
}
