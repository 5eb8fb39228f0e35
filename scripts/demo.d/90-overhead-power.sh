# Power for the displays until overhead-panel joins the demo and powers the
# aircraft itself (its switches are not built yet): every 2 s, the records
# the overhead sends with AC ESS and AC BUS 2 powered, through the server's
# relay (on the port of its network.cfg); what the server sends back is read
# and dropped.
port=$(sed -n 's/^[Pp][Oo][Rr][Tt]=\([0-9]*\).*/\1/p' "$run/fmgs-server/network.cfg" 2>/dev/null | head -n 1 || true)
feeder='
import select, signal, socket, sys, time
signal.signal(signal.SIGINT, signal.SIG_DFL)
powered = b"#OVHDelec@-1@1@-1@fin##OVHDewd@0@0@0@0@-1@fin#"
while True:
    try:
        with socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=2) as s:
            due = 0.0
            while True:
                if time.monotonic() >= due:
                    s.sendall(powered)
                    due = time.monotonic() + 2
                ready, _, _ = select.select([s], [], [], max(0.0, due - time.monotonic()))
                if ready and not s.recv(65536):
                    break
    except OSError:
        pass
    time.sleep(1)
'
start_helper python3 -c "$feeder" "${port:-8003}"
