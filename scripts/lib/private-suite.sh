# Sourced by the scripts that start programs for a picture: each program on a
# free loopback port and a private offset space, as the tests run them, so a
# suite running on this computer (port 8003, the default space) is never
# met. Needs $root and $work.
. "$root/tests/integration/private_link.sh"
export A320_SIM_SPACE=$work/space
port=$(free_port)
# The network.cfg of home $1 for a "server" or a "client" ($2), on $port.
link_home() { link_home_on "$1" "$2" "$port"; }
# Waits until the server of pid $1 listens on $port; fails when it ends or
# after 60 s.
wait_server() {
  local i
  for i in $(seq 300); do
    kill -0 "$1" 2>/dev/null || { echo "fmgs-server ended" >&2; return 1; }
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
    sleep 0.2
  done
  echo "fmgs-server does not listen on port $port" >&2
  return 1
}
# Fails unless every pid given still runs.
still_running() {
  local p
  for p in "$@"; do
    kill -0 "$p" 2>/dev/null || { echo "a program ($p) ended before the picture" >&2; return 1; }
  done
}
# Fails unless picture $1 was written.
picture_made() {
  [ -s "$1" ] || { echo "no picture written at $1" >&2; return 1; }
}
