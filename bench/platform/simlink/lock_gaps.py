#!/usr/bin/env python3
"""Times how often the programs take the offset space's lock beside a busy bridge.

For each build folder given it lays out private homes (a free port, a private
offset space), loads the parked-at-gate scenario and starts fmgs-server, an
nd-display on the space's file, `sim-offsets serve` and a second nd-display
on the served space (tcp:). It measures twice: with the space's lock free,
then with a busy bridge beside them, a thread of this tool that holds the
lock 45 ms, lets it go for 4 ms, over and over. Each time it reads, over the
measured period, each program's CPU time (the share of one core) and the
frames a second the server sends a client, then traces the flock calls of
fmgs-server, the nd-display on the file and the host with strace over a
second period of the same length, following every thread: the link's own
thread that takes the lock in its free moments counts beside the passes, and
next to a busy bridge takes most of the locks. Locks taken within 10 ms of
each other count as one take; it prints the median and longest gap between
takes, and how many gaps were longer than 150 ms. With --writers N, N
link-writer programs (built with the benchmarks) write 1 KiB each every 50 ms
over the served space meanwhile: beside the busy bridge the host holds their
requests back for its free moments.
Goal: beside the busy bridge, a median gap of one pass (50 ms) and none
longer than 150 ms, for each of the three; the frames at 20 a second.
Needs strace for the gaps (the CPU and frames are measured without it).
"""

import fcntl
import os
import re
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "bench", "support"))
from programs import (catch_signals, check_builds, cpu_seconds, described, free_port,  # noqa: E402
                      load_parked, program, sample_data, seconds_above_zero, seconds_from_zero,
                      stop_programs, strace_window, uninterrupted, whole_from)

PROGRAMS = ["fmgs-server", "nd-display", "sim-offsets"]
MEASURED = ["fmgs-server", "nd-display", "serve", "nd-display (tcp)"]
TRACED = ["fmgs-server", "nd-display", "serve"]
FRAME_END = b"#CONNECTED#fin#"
# A flock line of strace -f -tt. A call that another thread's line comes
# into, LOCK_NB or not, is cut in two: "<unfinished ...>", then
# "<... flock resumed>" with the result.
FLOCK = re.compile(r"^(?P<pid>\d+)\s+(?P<h>\d+):(?P<m>\d+):(?P<s>[\d.]+) "
                   r"(?:flock\(\d+, (?P<how>\w+)[^)<]*(?:\)\s+= (?P<rc>-?\d+)|<unfinished )"
                   r"|<\.\.\. flock resumed>\)\s+= (?P<resumed>-?\d+))")


class Bridge:
    """Holds the space's lock 45 ms of every 49 while it runs."""

    def __init__(self, space):
        self.fd = os.open(space, os.O_RDWR)
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.hold, daemon=True)
        self.thread.start()

    def hold(self):
        while not self.stop.is_set():
            fcntl.flock(self.fd, fcntl.LOCK_EX)
            time.sleep(0.045)
            fcntl.flock(self.fd, fcntl.LOCK_UN)
            time.sleep(0.004)

    def end(self):
        self.stop.set()
        self.thread.join()
        os.close(self.fd)


class Frames:
    """Counts the frames the server sends one client."""

    def __init__(self, port):
        self.count = 0
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=10)
        self.sock.settimeout(None)
        threading.Thread(target=self.take, daemon=True).start()

    def take(self):
        tail = b""
        while True:
            try:
                data = self.sock.recv(65536)
            except OSError:
                return
            if not data:
                return
            tail += data
            self.count += tail.count(FRAME_END)
            tail = tail[1 - len(FRAME_END):]


class Suite:
    def __init__(self, build, writers=0):
        self.build = os.path.abspath(build)
        self.writers = writers
        self.root = tempfile.mkdtemp(prefix="a320-lock-gaps-")
        self.space = os.path.join(self.root, "space")
        self.env = dict(os.environ, A320_SIM_SPACE=self.space, QT_QPA_PLATFORM="offscreen")
        self.port, self.served = free_port(), free_port()
        self.procs = {}

    def sim(self, *args):
        subprocess.run([program(self.build, "sim-offsets"), *args], env=self.env, check=True,
                       capture_output=True)

    def home(self, name, server=False):
        h = os.path.join(self.root, name.replace(" ", "-").strip("()"))
        os.makedirs(h)
        text = "Port=%d\r\n" % self.port if server else "IP=127.0.0.1\r\nPort=%d\r\n" % self.port
        with open(os.path.join(h, "network.cfg"), "w", newline="") as f:
            f.write(text)
        return h

    def start(self, key, args, home, env=None):
        with open(os.path.join(home, "console.log"), "w") as log:
            self.procs[key] = subprocess.Popen(args, env=env or self.env, stdout=log,
                                               stderr=subprocess.STDOUT)

    def display(self, key, env=None):
        h = self.home(key)
        sample_data(h)
        self.start(key, [program(self.build, "nd-display"), "--home", h], h, env)

    def launch(self):
        load_parked(self.sim)
        h = self.home("fmgs-server", server=True)
        sample_data(h, server=True)
        self.start("fmgs-server", [program(self.build, "fmgs-server"), "--home", h], h)
        self.display("nd-display")
        h = os.path.join(self.root, "serve")
        os.makedirs(h)
        self.start("serve", [program(self.build, "sim-offsets"), "serve", str(self.served)], h)
        self.display("nd-display (tcp)",
                     dict(self.env, A320_SIM_SPACE="tcp:127.0.0.1:%d" % self.served))
        for i in range(self.writers):
            h = os.path.join(self.root, "writer-%d" % i)
            os.makedirs(h)
            self.start("writer %d" % i,
                       [program(self.build, "link-writer"), "tcp:127.0.0.1:%d" % self.served,
                        hex(0xF000 + 0x400 * i), "100000"], h)

    def stop(self):
        stop_programs(self.procs.values())
        shutil.rmtree(self.root, ignore_errors=True)


def gaps(log):
    """Tries, locks taken, and the gaps between takes."""
    tries, taken, unfinished = 0, [], {}
    with open(log) as f:
        for line in f:
            m = FLOCK.match(line)
            if not m:
                continue
            if m["resumed"] is not None:
                # Taken when the call returned: the resumed line's time.
                how, rc = unfinished.pop(m["pid"], None), m["resumed"]
            elif m["rc"] is None:
                unfinished[m["pid"]] = m["how"]
                continue
            else:
                how, rc = m["how"], m["rc"]
            if how in (None, "LOCK_UN"):
                continue
            tries += 1
            if rc == "0":
                taken.append(int(m["h"]) * 3600 + int(m["m"]) * 60 + float(m["s"]))
    takes = []
    for t in taken:
        if not takes or t - takes[-1] > 0.010:
            takes.append(t)
    return tries, len(taken), [b - a for a, b in zip(takes, takes[1:])]


def measure(suite, frames, seconds):
    cpu0 = {k: cpu_seconds(suite.procs[k].pid) for k in MEASURED}
    f0, t0 = frames.count, time.time()
    time.sleep(seconds)
    elapsed = time.time() - t0
    row = {"cpu": {k: 100 * (cpu_seconds(suite.procs[k].pid) - cpu0[k]) / elapsed
                   for k in MEASURED},
           "frames": (frames.count - f0) / elapsed, "gaps": None}
    traces = [(suite.procs[k].pid, os.path.join(suite.root, k + ".strace")) for k in TRACED]
    if strace_window(traces, ["-f", "-tt", "-qq", "-e", "trace=flock"], seconds):
        row["gaps"] = {k: gaps(log) for k, (_, log) in zip(TRACED, traces)}
    return row


def report(build, phase, row):
    print("%s, %s: server frames %.1f/s, load average %.1f" %
          (build, phase, row["frames"], os.getloadavg()[0]))
    print("  %-17s %7s %7s %7s %9s %9s %6s" %
          ("program", "cpu %", "tries", "taken", "median s", "longest s", ">150ms"))
    for k in MEASURED:
        line = "  %-17s %7.2f" % (k, row["cpu"][k])
        if row["gaps"] and k in row["gaps"]:
            tries, taken, g = row["gaps"][k]
            if g:
                line += " %7d %7d %9.3f %9.3f %6d" % (tries, taken, statistics.median(g), max(g),
                                                      sum(1 for x in g if x > 0.150))
            else:
                line += " %7d %7d %9s" % (tries, taken, "none")
        print(line)
    if row["gaps"] is None:
        print("  lock_gaps: no strace window (strace missing or not allowed)")


def main():
    parser = described(__doc__)
    parser.add_argument("builds", metavar="BUILD_DIR", nargs="+",
                        help="a build folder holding the programs: build/bench after "
                             "scripts/bench; several are measured one after the other")
    parser.add_argument("--seconds", type=seconds_above_zero, default=30.0, metavar="N",
                        help="seconds of each measured period (default 30)")
    parser.add_argument("--settle", type=seconds_from_zero, default=8.0, metavar="N",
                        help="seconds the programs run before the measuring (default 8)")
    parser.add_argument("--writers", type=whole_from(0), default=0, metavar="N",
                        help="link-writer programs writing over the served space (default 0)")
    o = vars(parser.parse_args())
    check_builds(parser, o["builds"], PROGRAMS + (["link-writer"] if o["writers"] else []))
    catch_signals()
    for build in o["builds"]:
        suite, bridge = Suite(build, o["writers"]), None
        try:
            suite.launch()
            time.sleep(o["settle"])
            frames = Frames(suite.port)
            free = measure(suite, frames, o["seconds"])
            bridge = Bridge(suite.space)
            time.sleep(2)
            busy = measure(suite, frames, o["seconds"])
        finally:
            with uninterrupted():
                if bridge:
                    bridge.end()
                suite.stop()
        report(build, "lock free", free)
        report(build, "busy bridge", busy)


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(130)
