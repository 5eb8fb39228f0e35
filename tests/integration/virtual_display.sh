# shellcheck shell=bash
# Sourced by the scripts that run programs on a virtual X display of their
# own: a scratch folder, `fail`, and start_xvfb. On exit the program in $pid
# and the helpers in $helpers are killed, the display ended and the scratch
# removed.
unset QT_QPA_PLATFORM
scratch=$(mktemp -d)
pid='' xvfb='' helpers=''
trap 'kill -9 $pid $helpers 2>/dev/null; kill $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# start_xvfb OPTION...: starts Xvfb with these options too as $xvfb, and sets
# $display_number to its display's number. Xvfb picks a free number and
# writes it once it accepts clients, so parallel tests never race for one.
# Without -noreset the server resets whenever its last client leaves, and a
# program connecting just then finds no display.
start_xvfb() {
  Xvfb -displayfd 3 "$@" -nolisten tcp -noreset 3>"$scratch/display" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 300); do
    [ -s "$scratch/display" ] && break
    sleep 0.05
  done
  [ -s "$scratch/display" ] || fail "no virtual display"
  display_number=$(head -n 1 "$scratch/display")
}
