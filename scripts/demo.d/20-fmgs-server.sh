# fmgs-server: the sample navigation data (the editor works in the same
# folder), its aural samples in "Sounds", and the aircraft and thrust lever
# calibration that match the parked scenario, and the sample terrain linked in
# (the programs only read it). Its window at the top, right of the FCU.
h=$(make_home fmgs-server)
mkdir -p "$h/navdata" "$h/Sounds"
cp -rn data/sample/navdata/. "$h/navdata/"
cp -rn assets/Sounds/. "$h/Sounds/"
cp -n data/sample/AIRCRAFT.cfg data/sample/throttle.cfg "$h/"
[ -e "$h/EGPWS data" ] || ln -sfn "$root/data/sample/EGPWS data" "$h/EGPWS data"
first_layout fmgs-server "$h" 864 0
start fmgs-server "$h"
server_pid=$!
# The suite goes on only once this server listens: another program on its
# port would take the clients and the crew's keys. A server that cannot
# listen says so in its log, and runs on.
server_cannot_listen() { grep -qs '^cannot listen on port' "$h/console.log"; }
if ! server_port=$(wait_listening "$server_pid" 60 server_cannot_listen); then
  # One that ended is said so, with its status, not taken for one that does
  # not listen.
  if ! kill -0 "$server_pid" 2>/dev/null; then
    status=0
    wait "$server_pid" || status=$?
    echo "demo: fmgs-server ended (status $status; its log: $h/console.log); stopping" >&2
    exit 1
  fi
  port=$(sed -n 's/^Port=\([0-9]*\).*/\1/p' "$h/network.cfg" 2>/dev/null || true)
  echo "demo: fmgs-server does not listen on its port (${port:-8003}; its log: $h/console.log); stopping" >&2
  exit 1
fi
