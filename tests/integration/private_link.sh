# Sourced by the scripts that start a program in a scratch home: a free
# loopback port in the home's network.cfg and a private offset space, so a
# suite running on this computer (port 8003, the default space) never meets
# a test.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
# The network.cfg of home $1 for a "server" or a "client" ($2), on port $3.
link_home_on() {
  if [ "$2" = server ]; then
    printf 'Port=%s\r\n' "$3" >"$1/network.cfg"
  else
    printf 'IP=127.0.0.1\r\nPort=%s\r\n' "$3" >"$1/network.cfg"
  fi
}
# $1 the home, $2 "server" or "client"; sets $port.
private_link() {
  port=$(free_port)
  link_home_on "$1" "$2" "$port"
  [ -n "${A320_SIM_SPACE:-}" ] || export A320_SIM_SPACE=$1/offsets
}
