#!/usr/bin/env python3
"""What watching the network link costs idle programs, and how soon a stalled
host is said.

For each build folder it serves a private offset space (the parked scenario)
with `sim-offsets serve` on a free loopback port and starts fmgs-server,
fcu-panel, ewd-display and overhead-panel on it, parked and untouched, each
through a relay of its own that counts the requests it passes to the host.
Over the measuring period it reads each program's share of a core and the
requests a second the host gets from it; then, when strace is installed,
each program's futex and poll calls a second over a window (every program
traced at once, so the tracing slows each alike). Last it stops the host
(SIGSTOP) for --stall seconds, --stalls times, and reads when each program
says the link lost after the stop and back after the host goes on.
The suites of several build folders run at the same time, so a before and an
after are measured side by side under the same load.
"""

import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "bench", "support"))
from programs import (catch_signals, check_builds, cpu_seconds, described, free_port,  # noqa: E402
                      load_parked, program, seconds_above_zero, seconds_from_zero, stop_programs,
                      strace_window, uninterrupted, whole_from)
PROGRAMS = ["fmgs-server", "fcu-panel", "ewd-display", "overhead-panel"]
# "SL", version, type, then the body's length (u32, little-endian).
HEADER = 8
EXCHANGE = 0x01


class CountingRelay:
    """A loopback port that passes each connection on to the host's port and
    counts the requests sent through it."""

    def __init__(self, host_port):
        self.host_port = host_port
        self.requests = 0
        self.lock = threading.Lock()
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(8)
        self.port = self.listener.getsockname()[1]
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            try:
                host = socket.create_connection(("127.0.0.1", self.host_port))
            except OSError:
                client.close()
                continue
            for s in (client, host):
                s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            threading.Thread(target=self.pass_on, args=(client, host, True), daemon=True).start()
            threading.Thread(target=self.pass_on, args=(host, client, False), daemon=True).start()

    def pass_on(self, src, dst, counted):
        head, body_left = b"", 0
        while True:
            try:
                data = src.recv(65536)
                if data:
                    dst.sendall(data)
            except OSError:
                data = b""
            if not data:
                for s in (src, dst):
                    try:
                        s.shutdown(socket.SHUT_RDWR)
                    except OSError:
                        pass
                return
            at = 0
            while counted and at < len(data):
                if body_left:
                    step = min(body_left, len(data) - at)
                    body_left -= step
                    at += step
                    continue
                take = min(HEADER - len(head), len(data) - at)
                head += data[at:at + take]
                at += take
                if len(head) == HEADER:
                    if head[3] == EXCHANGE:
                        with self.lock:
                            self.requests += 1
                    body_left = struct.unpack("<I", head[4:8])[0]
                    head = b""

    def close(self):
        self.listener.close()


class Suite:
    def __init__(self, build):
        self.build = os.path.abspath(build)
        self.root = tempfile.mkdtemp(prefix="a320-idle-link-")
        self.env = dict(os.environ, A320_SIM_SPACE=os.path.join(self.root, "space"),
                        QT_QPA_PLATFORM="offscreen")
        self.port = free_port()
        self.host = None
        self.procs, self.relays, self.logs = {}, {}, {}

    def sim(self, *args):
        subprocess.run([program(self.build, "sim-offsets"), *args], env=self.env, check=True,
                       capture_output=True)

    def launch(self):
        load_parked(self.sim)
        self.host = subprocess.Popen([program(self.build, "sim-offsets"), "serve", "0"],
                                     env=self.env, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL)
        line = self.host.stdout.readline().decode()
        host_port = int(re.search(r"127\.0\.0\.1:(\d+)", line).group(1))
        for name in PROGRAMS:
            home = os.path.join(self.root, name)
            os.makedirs(home)
            with open(os.path.join(home, "network.cfg"), "w", newline="") as f:
                if name != "fmgs-server":
                    f.write("IP=127.0.0.1\r\n")
                f.write("Port=%d\r\n" % self.port)
            if name == "overhead-panel":
                for n in (1, 2, 3):
                    shutil.copy(os.path.join(SOURCE, "assets", "panel", "Starter%d.bmp" % n), home)
            relay = CountingRelay(host_port)
            self.relays[name] = relay
            self.logs[name] = os.path.join(self.root, name + ".log")
            env = dict(self.env, A320_SIM_SPACE="tcp:127.0.0.1:%d" % relay.port)
            self.procs[name] = subprocess.Popen([program(self.build, name), "--home", home],
                                                env=env, stdout=subprocess.DEVNULL,
                                                stderr=open(self.logs[name], "w"))
            if name == "fmgs-server":
                time.sleep(1)

    def requests(self):
        return {n: r.requests for n, r in self.relays.items()}

    def link_lines(self, name):
        with open(self.logs[name], errors="replace") as f:
            return [l for l in f.read().splitlines() if "simulator link" in l]

    def stop(self):
        stop_programs(list(self.procs.values()) + [self.host])
        for r in self.relays.values():
            r.close()
        shutil.rmtree(self.root, ignore_errors=True)


CALL = re.compile(r"^\s*[\d.]+\s+[\d.]+\s+\d+\s+(\d+)\s+(?:\d+\s+)?(\w+)\s*$")


def traced_calls(pids, seconds, folder):
    """Each process's futex and poll calls (poll, ppoll) a second, from one
    strace -c window for all; None when strace is missing or cannot attach."""
    logs = [os.path.join(folder, "strace-%d.txt" % pid) for pid in pids]
    if not strace_window(list(zip(pids, logs)), ["-f", "-c", "-qq"], seconds):
        return None
    counts = []
    for log in logs:
        calls = {}
        with open(log) as f:
            for line in f:
                m = CALL.match(line)
                if m:
                    calls[m.group(2)] = int(m.group(1))
        counts.append({"futex": calls.get("futex", 0) / seconds,
                       "poll": (calls.get("poll", 0) + calls.get("ppoll", 0)) / seconds})
    return counts


def stalls(suites, times, stall):
    """For each suite and program: the seconds from each stop of the host to
    its "lost" line and from each go-on to its "back" line, and the count of
    link lines said over all the stops."""
    before = {(i, n): len(s.link_lines(n)) for i, s in enumerate(suites) for n in PROGRAMS}
    lost = {k: [] for k in before}
    back = {k: [] for k in before}
    for _ in range(times):
        seen = {k: len(suites[k[0]].link_lines(k[1])) for k in before}
        said_lost = set()
        stopped = time.time()
        for s in suites:
            s.host.send_signal(signal.SIGSTOP)
        went_on = None
        waiting = set(before)
        while waiting and time.time() < stopped + stall + 15:
            now = time.time()
            if went_on is None and now >= stopped + stall:
                for s in suites:
                    s.host.send_signal(signal.SIGCONT)
                went_on = now
            for k in list(waiting):
                lines = suites[k[0]].link_lines(k[1])[seen[k]:]
                if k not in said_lost and any(" lost" in l for l in lines):
                    lost[k].append(now - stopped)
                    said_lost.add(k)
                if went_on is not None and any(l.endswith(" back") for l in lines):
                    back[k].append(now - went_on)
                    waiting.discard(k)
            time.sleep(0.01)
        if went_on is None:
            for s in suites:
                s.host.send_signal(signal.SIGCONT)
        time.sleep(3)
    said = {k: len(suites[k[0]].link_lines(k[1])) - before[k] for k in before}
    return lost, back, said


def spread(values):
    if not values:
        return "never"
    return "%.2f-%.2f s" % (min(values), max(values))


def main():
    parser = described(__doc__)
    parser.add_argument("builds", metavar="BUILD_DIR", nargs="+",
                        help="a build folder holding the programs: build/bench after "
                             "scripts/bench; several are measured side by side")
    parser.add_argument("--seconds", type=seconds_above_zero, default=60.0, metavar="N",
                        help="seconds measured (default 60)")
    parser.add_argument("--settle", type=seconds_from_zero, default=10.0, metavar="N",
                        help="seconds the programs run before the measuring (default 10)")
    parser.add_argument("--trace", type=seconds_from_zero, default=10.0, metavar="N",
                        help="seconds of the strace window; 0 skips it (default 10)")
    parser.add_argument("--stalls", type=whole_from(0), default=3, metavar="N",
                        help="how many times the host is stopped (default 3)")
    parser.add_argument("--stall", type=seconds_above_zero, default=3.0, metavar="S",
                        help="seconds each stop of the host lasts (default 3)")
    o = vars(parser.parse_args())
    builds = o["builds"]
    check_builds(parser, builds, ["sim-offsets"] + PROGRAMS)
    catch_signals()
    suites = []
    try:
        suites.extend(Suite(b) for b in builds)
        for s in suites:
            s.launch()
        time.sleep(o["settle"])
        pids = [(i, n, s.procs[n].pid) for i, s in enumerate(suites) for n in PROGRAMS]
        cpu0 = {(i, n): cpu_seconds(pid) for i, n, pid in pids}
        req0 = [s.requests() for s in suites]
        t0 = time.time()
        time.sleep(o["seconds"])
        elapsed = time.time() - t0
        cpu = {(i, n): 100 * (cpu_seconds(pid) - cpu0[(i, n)]) / elapsed for i, n, pid in pids}
        req = {(i, n): (s.requests()[n] - req0[i][n]) / elapsed
               for i, s in enumerate(suites) for n in PROGRAMS}
        traced = None
        if o["trace"] > 0:
            traced = traced_calls([pid for _, _, pid in pids], o["trace"], suites[0].root)
        load = os.getloadavg()[0]
        lost, back, said = stalls(suites, o["stalls"], o["stall"])
    finally:
        with uninterrupted():
            for s in suites:
                s.stop()
    print("idle over %.0f s, load average %.1f" % (elapsed, load))
    for i, b in enumerate(builds):
        print("[%d] %s" % (i + 1, os.path.abspath(b)))
    columns = "".join("%12s" % ("[%d]" % (i + 1)) for i in range(len(suites)))

    def table(title, value):
        print(title)
        print("%-16s" % "" + columns)
        for n in PROGRAMS:
            print("%-16s" % n + "".join("%12s" % value(i, n) for i in range(len(suites))))

    table("% of one core", lambda i, n: "%.2f%%" % cpu[(i, n)])
    table("requests/s at the host", lambda i, n: "%.1f" % req[(i, n)])
    if traced:
        calls = {(i, n): c for (i, n, _), c in zip(pids, traced)}
        table("futex calls/s (strace over %g s after)" % o["trace"],
              lambda i, n: "%.1f" % calls[(i, n)]["futex"])
        table("poll calls/s (strace over %g s after)" % o["trace"],
              lambda i, n: "%.1f" % calls[(i, n)]["poll"])
    elif o["trace"] > 0:
        print("idle_link: no strace window (strace missing or not allowed)")
    print("the host stopped %d times for %g s: lost after the stop, back after it goes on,"
          " lines said" % (o["stalls"], o["stall"]))
    for i in range(len(suites)):
        for n in PROGRAMS:
            k = (i, n)
            print("[%d] %-16s lost %-13s back %-13s %d lines" % (i + 1, n, spread(lost[k]),
                                                                 spread(back[k]), said[k]))


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(130)
