# Sourced by the scripts that run a display client beside the real fmgs-server
# (after private_display.sh): start_server CLIENT RECORDS makes the server's
# home and $client (a home named CLIENT) on a free port, a private offset
# space on the cruise scenario, starts the server ($pid) and a raw client that
# sends RECORDS every second, as the overhead panel would ($others).
. "$(dirname "${BASH_SOURCE[0]}")/private_link.sh"
start_server() {
  home=$scratch/server client=$scratch/$1
  mkdir -p "$home" "$client"
  cp "$source/data/sample/AIRCRAFT.cfg" "$source/data/sample/throttle.cfg" "$home/"
  port=$(free_port)
  link_home_on "$home" server "$port"
  link_home_on "$client" client "$port"
  export A320_SIM_SPACE=$scratch/space
  "$simoffsets" create >/dev/null || fail "sim-offsets create"
  "$simoffsets" load "$source/data/sample/sim/cruise-fl350.txt" >/dev/null || fail "sim-offsets load"

  "$server" --home "$home" &
  pid=$!
  python3 - "$port" "$2" <<'PY' &
import select, socket, sys, time
records = sys.argv[2].encode("latin-1")
while True:
    try:
        with socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=2) as s:
            while True:
                s.sendall(records)
                end = time.monotonic() + 1
                while time.monotonic() < end:
                    if select.select([s], [], [], 0.2)[0] and not s.recv(65536):
                        raise OSError
    except OSError:
        time.sleep(0.2)
PY
  others+=($!)
}
