#!/usr/bin/env python3
"""Attacks fmgs-server as a stranger on the cockpit network would, and prints
what each attack costs.

For each build folder given it lays out a private home (a free port, a
private offset space loaded with the parked scenario, so the server sends
its frames) and starts fmgs-server with its log in a file. A well-behaved
client reads every frame throughout. Then, one after the other:
- record flood: records that are neither keys nor relays
  ("#EGPWS@x@1@1@fin#") sent as fast as the server takes them; printed: the
  records sent, the log's growth, the frames the good client got against
  the frames of a quiet period as long, and its gaps over 100 ms;
- never-reading connections: N connections (400 by default) that never
  read, held for --hold seconds (60); printed: how many the server holds,
  its resident size before and after, and the bytes waiting in the
  kernel's send queues of the port;
- cut relay: "#OVHDelec@-1@2" run into an FCU key record; printed: whether
  the good client got it relayed.
"""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "bench", "support"))
from programs import (catch_signals, check_builds, described, free_port,  # noqa: E402
                      load_parked, program, seconds_above_zero, seconds_from_zero, stop_programs,
                      uninterrupted, whole_from)
FRAME_END = b"#CONNECTED#fin#"


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def send_queues(port):
    """Bytes waiting in the send queues of the server's side of the port."""
    out = subprocess.run(["ss", "-tnH", "state", "established", "( sport = :%d )" % port],
                         capture_output=True, text=True).stdout
    return sum(int(line.split()[1]) for line in out.splitlines() if line.split())


class GoodClient:
    """Reads every frame and notes when each came."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port))
        self.times = []
        self.received = b""
        self.keep = False
        self.stop = False
        threading.Thread(target=self.run, daemon=True).start()

    def run(self):
        tail = b""
        while not self.stop:
            data = self.sock.recv(1 << 16)
            if not data:
                return
            if self.keep:
                self.received += data
            text = tail + data
            n = text.count(FRAME_END)
            now = time.monotonic()
            self.times.extend([now] * n)
            tail = text[-(len(FRAME_END) - 1):]

    def frames(self, start, end):
        times = [t for t in self.times if start <= t < end]
        gaps = sum(1 for a, b in zip(times, times[1:]) if b - a > 0.1)
        return len(times), gaps


class Server:
    def __init__(self, build):
        self.build = build
        self.proc = None
        self.root = tempfile.mkdtemp(prefix="hostile-peers-")
        try:
            self.home = os.path.join(self.root, "home")
            os.makedirs(self.home)
            self.env = dict(os.environ, A320_SIM_SPACE=os.path.join(self.root, "space"),
                            QT_QPA_PLATFORM="offscreen", ASAN_OPTIONS="detect_leaks=0")
            sim = program(build, "sim-offsets")
            load_parked(lambda *args: subprocess.run([sim, *args], env=self.env, check=True))
            self.port = free_port()
            with open(os.path.join(self.home, "network.cfg"), "w", newline="") as f:
                f.write("Port=%d\r\n" % self.port)
            self.log = os.path.join(self.root, "server.log")
            with open(self.log, "wb") as log:
                self.proc = subprocess.Popen([program(build, "fmgs-server"), "--home", self.home],
                                             env=self.env, stdout=log, stderr=log)
            deadline = time.monotonic() + 60
            while True:
                try:
                    socket.create_connection(("127.0.0.1", self.port)).close()
                    break
                except OSError:
                    if time.monotonic() > deadline:
                        sys.exit("hostile_peers: fmgs-server does not listen")
                    time.sleep(0.2)
        except BaseException:
            # Failed or stopped before it listens: the caller has no server to
            # stop yet.
            self.stop()
            raise

    def log_size(self):
        return os.path.getsize(self.log)

    def stop(self):
        with uninterrupted():
            stop_programs([self.proc], 20)
            shutil.rmtree(self.root, ignore_errors=True)


def record_flood(server, good, seconds, idle):
    start = time.monotonic()
    time.sleep(idle)
    quiet = good.frames(start, time.monotonic())
    before = server.log_size()
    sent = [0]
    stop = threading.Event()

    def flood():
        records = b"#EGPWS@x@1@1@fin#" * 1000
        s = socket.create_connection(("127.0.0.1", server.port))
        while not stop.is_set():
            s.sendall(records)
            sent[0] += 1000
        s.close()

    t = threading.Thread(target=flood, daemon=True)
    start = time.monotonic()
    t.start()
    time.sleep(seconds)
    stop.set()
    t.join()
    end = time.monotonic()
    time.sleep(1)
    flooded = good.frames(start, end)
    grown = server.log_size() - before
    print("  record flood: %d records in %.1f s; log grew by %d bytes; good client: %d frames "
          "(%d gaps over 100 ms), %d (%d) in a quiet %g s"
          % (sent[0], end - start, grown, flooded[0], flooded[1], quiet[0], quiet[1], idle))
    if grown < 4096:
        with open(server.log, "rb") as log:
            log.seek(before)
            for line in log.read().decode("utf-8", "replace").splitlines():
                print("    | " + line)


def never_reading(server, count, hold):
    before = resident_kib(server.proc.pid)
    socks = []
    for _ in range(count):
        s = socket.socket()
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        s.connect(("127.0.0.1", server.port))
        socks.append(s)
    time.sleep(hold)
    held = 0
    for s in socks:
        s.setblocking(False)
        try:
            held += 0 if s.recv(1, socket.MSG_PEEK) == b"" else 1
        except BlockingIOError:
            held += 1
        except OSError:
            pass
    after = resident_kib(server.proc.pid)
    queued = send_queues(server.port)
    print("  %d never-reading connections for %g s: %d held; resident %d MB -> %d MB; %d MB in "
          "kernel send queues" % (count, hold, held, before // 1024, after // 1024,
                                  queued // (1 << 20)))
    for s in socks:
        s.close()
    time.sleep(2)


def cut_relay(server, good):
    good.keep = True
    s = socket.create_connection(("127.0.0.1", server.port))
    s.sendall(b"#OVHDelec@-1@2#FCUkey@0@HDG+@fin#")
    time.sleep(0.5)
    s.sendall(b"#OVHDelec@-1@2@-1@fin#")
    time.sleep(1)
    s.close()
    good.keep = False
    print("  cut relay: %s; the whole one after it %s"
          % ("relayed" if b"#OVHDelec@-1@2#FCUkey" in good.received else "not relayed",
             "relayed" if b"#OVHDelec@-1@2@-1@fin#" in good.received else "not relayed"))


def main():
    parser = described(__doc__)
    parser.add_argument("builds", metavar="BUILD_DIR", nargs="+",
                        help="a build folder holding fmgs-server and sim-offsets: build/bench "
                             "after scripts/bench; each is attacked in turn")
    parser.add_argument("--seconds", type=seconds_above_zero, default=10.0, metavar="N",
                        help="seconds of the record flood (default 10)")
    parser.add_argument("--idle", type=seconds_above_zero, default=10.0, metavar="N",
                        help="seconds of the quiet period the flood is compared with "
                             "(default 10)")
    parser.add_argument("--connections", type=whole_from(1), default=400, metavar="N",
                        help="never-reading connections opened (default 400)")
    parser.add_argument("--hold", type=seconds_from_zero, default=60.0, metavar="N",
                        help="seconds the never-reading connections are held (default 60)")
    o = vars(parser.parse_args())
    builds = o["builds"]
    check_builds(parser, builds, ["sim-offsets", "fmgs-server"])
    catch_signals()
    for build in builds:
        print(build)
        server = Server(build)
        try:
            good = GoodClient(server.port)
            time.sleep(3)
            record_flood(server, good, o["seconds"], o["idle"])
            cut_relay(server, good)
            never_reading(server, o["connections"], o["hold"])
            good.stop = True
        finally:
            server.stop()


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(130)
