# Sourced by the scripts that start a program in a scratch home: a free
# loopback port in the home's network.cfg and a private offset space, so a
# suite running on this computer (port 8003, the default space) never meets
# a test.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
# $1 the home, $2 "server" or "client"; sets $port.
private_link() {
  port=$(free_port)
  if [ "$2" = server ]; then
    printf 'Port=%s\r\n' "$port" >"$1/network.cfg"
  else
    printf 'IP=127.0.0.1\r\nPort=%s\r\n' "$port" >"$1/network.cfg"
  fi
  [ -n "${A320_SIM_SPACE:-}" ] || export A320_SIM_SPACE=$1/offsets
}
