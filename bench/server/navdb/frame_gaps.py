#!/usr/bin/env python3
"""Times the frames of a real fmgs-server over a world-size navdata folder.

Writes the folder (write_world_navdata), loads the parked-at-gate scenario
into a private offset space, starts the server and connects a raw client
that stamps the end of every frame ("#CONNECTED#fin#"). From the first
frame on it types FROM/TO and ident entries as mcdu-terminal sends them,
and after 5 s rewrites wpNavFIX.txt and airports.dat (one line more each)
and types again. Prints the largest gaps between two frames: over the first
10 s, and over the 3 s from the rewrite.
"""

ENVIRONMENT = """environment: FMGS_SERVER and SIM_OFFSETS name other programs to run
than the build folder's; FRAME_GAPS_LOG names a file for the server's log"""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "bench", "support"))
from programs import (catch_signals, check_builds, described, free_port,  # noqa: E402
                      load_parked, program, stop_programs, uninterrupted)
FRAME_END = b"#CONNECTED#fin#"


class Keys:
    def __init__(self, sock):
        self.sock, self.seq = sock, 0

    def send(self, body):
        self.sock.sendall(("#MCDUkey@%d@%s" % (self.seq, body)).encode("latin-1"))
        self.seq += 1
        time.sleep(0.08)  # a quick typist

    def key(self, text):
        self.send(text + "#")

    def typed(self, text):
        for c in text:
            self.send("KEY@%d@fin#" % (111 if c == "/" else ord(c)))

    def from_to(self, a, b):
        self.key("INIT")
        self.typed(a + "/" + b)
        self.key("RSK1")

    def ident(self, ident):
        self.key("FPLN")
        self.typed(ident)
        self.key("LSK2")


REWRITE = """
import sys
path, extra = sys.argv[1], sys.argv[2].encode() + b"\\r\\n"
with open(path, "rb") as f:
    content = f.read()
with open(path, "wb") as f:
    for i in range(0, len(content), 1 << 20):
        f.write(content[i:i + (1 << 20)])
    f.write(extra)
"""


def rewrite(path, extra):
    # In a process of its own, so that the client's timing never waits for it.
    subprocess.run([sys.executable, "-c", REWRITE, path, extra], check=True)


def main():
    parser = described(__doc__, ENVIRONMENT)
    parser.add_argument("build", metavar="BUILD_DIR",
                        help="a build folder with the benchmarks (build/bench after "
                             "scripts/bench): its fmgs-server, sim-offsets and "
                             "write_world_navdata")
    parser.add_argument("source", metavar="SOURCE_DIR", nargs="?", default=SOURCE,
                        help="the source folder whose parked-at-gate scenario is loaded "
                             "(default: this one)")
    parser.add_argument("-v", dest="verbose", action="store_true",
                        help="list each gap above 70 ms")
    parser.add_argument("--idle", action="store_true",
                        help="type and rewrite nothing: a control run for the machine's own "
                             "load")
    parser.add_argument("--nice", type=int, metavar="N",
                        help="the server's priority (below 0 needs the right to)")
    args = parser.parse_args()
    build, source = os.path.abspath(args.build), os.path.abspath(args.source)
    server, offsets = os.environ.get("FMGS_SERVER"), os.environ.get("SIM_OFFSETS")
    check_builds(parser, [build], ["write_world_navdata"] + ([] if server else ["fmgs-server"])
                 + ([] if offsets else ["sim-offsets"]))
    server = server or program(build, "fmgs-server")
    offsets = offsets or program(build, "sim-offsets")
    writer = program(build, "write_world_navdata")
    catch_signals()
    home = tempfile.mkdtemp(prefix="a320-frame-gaps-")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen",
               A320_SIM_SPACE=os.path.join(home, "offsets"))
    proc, stopped = None, threading.Event()
    try:
        navdata = os.path.join(home, "navdata")
        idents = {}
        for line in subprocess.run([writer, navdata], check=True, capture_output=True,
                                   text=True).stdout.splitlines():
            kind, *names = line.split()
            idents[kind] = names
        load_parked(lambda *args: subprocess.run([offsets, *args], env=env, check=True), source)
        port = free_port()
        with open(os.path.join(home, "network.cfg"), "w", newline="") as f:
            f.write("Port=%d\r\n" % port)
        log = open(os.environ.get("FRAME_GAPS_LOG", os.devnull), "w")
        # A priority of its own, so that a busy machine's other work does not
        # show as the server's gaps.
        nice = [] if args.nice is None else ["nice", "-n", str(args.nice)]
        proc = subprocess.Popen(nice + [server, "--home", home], env=env, stdout=log, stderr=log)
        deadline = time.monotonic() + 30
        while True:
            try:
                sock = socket.create_connection(("127.0.0.1", port), timeout=1)
                break
            except OSError:
                if time.monotonic() > deadline:
                    sys.exit("the server does not listen")
                time.sleep(0.05)
        frames, tail = [], b""
        sock.settimeout(0.5)
        deadline = time.monotonic() + 30
        while not frames:
            try:
                tail += sock.recv(1 << 16)
            except socket.timeout:
                if time.monotonic() > deadline:
                    sys.exit("no frame came")
                continue
            if FRAME_END in tail:
                frames.append(time.monotonic())
                tail = tail[tail.rfind(FRAME_END) + len(FRAME_END):]
        start = frames[0]
        marks = {}

        def drive():
            if args.idle:
                # A control run: the same server and folder, nothing typed or rewritten.
                marks["rewrite"] = marks["rewritten"] = start + 5
                return
            keys = Keys(sock)
            apt, fix, aid = idents["airports"], idents["fixes"], idents["navaids"]
            keys.from_to(apt[0], apt[1])
            keys.ident(fix[0])
            keys.ident(aid[0])
            keys.from_to(apt[2], apt[3])
            keys.ident(fix[1])
            time.sleep(max(0, start + 5 - time.monotonic()))
            marks["rewrite"] = time.monotonic()
            rewrite(os.path.join(navdata, "wpNavFIX.txt"),
                    "ZZZZZ                   ZZZZZ 45.000000 005.000000")
            rewrite(os.path.join(navdata, "airports.dat"), "ZZZZ 45.000000   5.000000")
            marks["rewritten"] = time.monotonic()
            keys.from_to("ZZZZ", apt[4])
            keys.ident("ZZZZZ")
            keys.ident(fix[2])
            keys.from_to(apt[5], apt[6])

        def driving():
            try:
                drive()
            except OSError:
                # A run stopped under it has closed the connection.
                if not stopped.is_set():
                    raise

        driver = threading.Thread(target=driving, daemon=True)
        driver.start()
        while time.monotonic() < start + 12:
            try:
                data = sock.recv(1 << 16)
            except socket.timeout:
                continue
            if not data:
                sys.exit("the server closed the connection")
            now = time.monotonic()
            tail += data
            count = tail.count(FRAME_END)
            frames.extend([now] * count)
            if count:
                tail = tail[tail.rfind(FRAME_END) + len(FRAME_END):]
        driver.join()
        sock.close()
    finally:
        stopped.set()
        with uninterrupted():
            stop_programs([proc], 20)
            # The space lies in the scratch folder: it goes with it.
            shutil.rmtree(home, ignore_errors=True)

    def gaps(t0, t1):
        g = [(b - a) * 1000 for a, b in zip(frames, frames[1:]) if t0 <= b <= t1]
        return max(g) if g else float("nan"), sum(1 for x in g if x > 70), len(g)

    if args.verbose:
        for a, b in zip(frames, frames[1:]):
            if b - a > 0.07:
                print("gap %.0f ms ending at %.2f s" % ((b - a) * 1000, b - start))
        print("rewrite from %.2f s to %.2f s" % (marks["rewrite"] - start, marks["rewritten"] - start))
    first = gaps(start, start + 10)
    after = gaps(marks["rewrite"], marks["rewrite"] + 3)
    print("first 10 s:      largest gap %.1f ms, %d gaps above 70 ms, %d frames" % first)
    print("3 s from rewrite: largest gap %.1f ms, %d gaps above 70 ms, %d frames (rewrite took %.0f ms)"
          % (after + ((marks["rewritten"] - marks["rewrite"]) * 1000,)))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        sys.exit(130)
