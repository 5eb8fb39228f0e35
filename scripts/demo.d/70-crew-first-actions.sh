# The crew's first actions once the programs run: the overhead panel's keys
# (60-overhead-panel.sh), then the IRS aligned from the MCDU as a crew
# would, INIT A's "ALIGN IRS->" (RSK3), sent as the terminal sends its keys to
# the port the server listens on (20-fmgs-server.sh). Until then the PFD and
# ND show their red flags.
align_irs() {
  local port=$server_port
  # Sends INIT then RSK3 on a fresh connection (its key numbers start at 0)
  # and reads the frames until their "#IRS@" record says aligned.
  if python3 - "$port" <<'PY'; then
import socket, sys, time
end = time.monotonic() + 60
while time.monotonic() < end:
    try:
        with socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=2) as s:
            s.sendall(b"#MCDUkey@0@INIT##MCDUkey@1@RSK3#")
            seen, until = b"", time.monotonic() + 5
            while time.monotonic() < until:
                data = s.recv(65536)
                if not data:
                    break
                seen = (seen + data)[-4096:]
                if b"#IRS@-1" in seen:
                    sys.exit(0)
    except OSError:
        pass
    time.sleep(1)
sys.exit(1)
PY
    echo "demo: IRS aligned from the MCDU (INIT A, ALIGN IRS)"
  else
    echo "demo: the IRS did not align; press INIT, then ALIGN IRS (RSK3) on the MCDU" >&2
  fi
}
crew_first_actions() {
  press_overhead "$(bin sim-offsets)" "$overhead_done" $overhead_codes || true
  align_irs
}
start_helper crew_first_actions
