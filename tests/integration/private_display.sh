# Sourced by the scripts that run a program on a virtual X display: what
# virtual_display.sh gives, and a private display exported as DISPLAY.
. "$(dirname "${BASH_SOURCE[0]}")/virtual_display.sh"
start_xvfb -screen 0 1920x1080x24
export DISPLAY=:$display_number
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
# Waits until the command $2... succeeds, at most 60 s; else fails with $1.
until_true() {
  local what=$1 end=$((SECONDS + 60))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || fail "$what"
    sleep 0.1
  done
}
# The number of shown windows of process $1, more than $2, exactly $2.
shown_windows() { xdotool search --onlyvisible --pid "$1" '' 2>/dev/null | wc -l; }
shown_more() { [ "$(shown_windows "$1")" -gt "$2" ]; }
shown_just() { [ "$(shown_windows "$1")" -eq "$2" ]; }
# Returns once program $1 has handled what the display sent its window
# $window so far (a move, say). It handles its events in order: a right
# click at $2,$3 in the window, sent after them, opens its pop-up menu only
# then. The window is raised first, so that no other window takes the click;
# Escape closes the menu again.
handled_so_far() {
  local before
  before=$(shown_windows "$1")
  xdotool windowraise "$window" mousemove --window "$window" "$2" "$3" click 3
  until_true "no pop-up menu on a right click" shown_more "$1" "$before"
  xdotool key Escape
  until_true "the pop-up menu stays open" shown_just "$1" "$before"
}
