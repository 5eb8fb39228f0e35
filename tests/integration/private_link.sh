# Sourced by the scripts that start a program in a scratch home: a free
# loopback port in the home's network.cfg and a private offset space, so a
# suite running on this computer (port 8003, the default space) never meets
# a test.
# The port is taken outside the range the system hands to outgoing
# connections: one from it can go to another test's client before the server
# listens on it.
free_port() {
  python3 - <<'PY'
import random, socket
try:
    lo, hi = map(int, open("/proc/sys/net/ipv4/ip_local_port_range").read().split())
except (OSError, ValueError):
    lo, hi = 32768, 60999
ports = range(10000, lo) if lo > 11000 else range(hi + 1, 65536)
for port in [random.choice(ports) for _ in range(1000)] if len(ports) else []:
    probe = socket.socket()
    try:
        probe.bind(("127.0.0.1", port))
        print(port)
        break
    except OSError:
        pass
    finally:
        probe.close()
else:
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    print(probe.getsockname()[1])
PY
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
