#!/usr/bin/env python3
"""Measures the CPU share of the display programs on a parked, powered suite.

For each build folder given it lays out private homes (a free port, a
private offset space), loads the parked-at-gate scenario, starts
fmgs-server, overhead-panel, mcdu-terminal, ewd-display, pfd-display,
nd-display and fcu-panel (six clients), powers the aircraft through the
overhead panel's key byte (EXT PWR, then BUS TIE), waits for the pictures to
settle and reads each program's CPU time over the measuring period: the
share of one core. Over the same period it reads fmgs-server's write system
calls and the bytes they passed (/proc/PID/io syscw and wchar; every write,
the sockets' and any other file's) and counts the server's connections.
syscw also counts the writes to the offset space and the event loop's
wake-ups, so a short strace window afterwards (when strace is installed)
splits the server's write calls into sockets, wake-ups and files. The
suites of several build folders run at the same time on the same display,
so a before and an after are measured side by side under the same load.
Goal: each display with an unchanged picture, and mcdu-terminal, under 1.5 %.

Needs a display (run under xvfb-run -a on a headless machine).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "bench", "support"))
from programs import (catch_signals, check_builds, cpu_seconds, described, free_port,  # noqa: E402
                      load_parked, program, sample_data, seconds_above_zero, seconds_from_zero,
                      stop_programs, strace_window, uninterrupted)
MEASURED = ["nd-display", "pfd-display", "ewd-display", "mcdu-terminal", "fmgs-server"]


def write_calls(pid):
    """fmgs-server's write system calls and the bytes they passed so far."""
    with open("/proc/%d/io" % pid) as f:
        io = dict(line.split(": ") for line in f.read().splitlines())
    return int(io["syscw"]), int(io["wchar"])


def connections(port):
    """Established TCP connections whose local end is the server's port."""
    count = 0
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        try:
            with open(table) as f:
                rows = f.read().splitlines()[1:]
        except OSError:
            continue
        for row in rows:
            fields = row.split()
            if fields[3] == "01" and int(fields[1].rsplit(":", 1)[1], 16) == port:
                count += 1
    return count


WRITE_CALL = re.compile(r"^\d+\s+(?:write|writev|pwrite64|sendmsg|sendto)\(\d+<([^>]*)>")


def traced_writes(traces, seconds):
    """For each (pid, log file): the process's write calls per second by kind
    of file, from strace -y over one window for all (the tracing slows each
    alike). None when strace is missing or cannot attach."""
    if not strace_window(traces, ["-f", "-y", "-qq", "-e",
                                  "trace=write,writev,pwrite64,sendmsg,sendto"], seconds):
        return None
    counts = []
    for _, log in traces:
        kinds = {"socket": 0, "wake-up": 0, "file": 0}
        with open(log) as f:
            for line in f:
                m = WRITE_CALL.match(line)
                if m:
                    what = m.group(1)
                    kind = ("socket" if what.startswith(("socket:", "TCP", "UNIX"))
                            else "wake-up" if what.startswith("anon_inode:") else "file")
                    kinds[kind] += 1
        counts.append({k: v / seconds for k, v in kinds.items()})
    return counts


class Suite:
    def __init__(self, build):
        self.build = os.path.abspath(build)
        self.root = tempfile.mkdtemp(prefix="a320-display-cpu-")
        self.env = dict(os.environ, A320_SIM_SPACE=os.path.join(self.root, "space"))
        self.port = free_port()
        self.procs = {}

    def sim(self, *args):
        return subprocess.run([program(self.build, "sim-offsets"), *args], env=self.env,
                              check=True, capture_output=True, text=True).stdout.strip()

    def home(self, name, server=False):
        h = os.path.join(self.root, name)
        os.makedirs(h)
        text = "Port=%d\r\n" % self.port if server else "IP=127.0.0.1\r\nPort=%d\r\n" % self.port
        with open(os.path.join(h, "network.cfg"), "w", newline="") as f:
            f.write(text)
        return h

    def start(self, name, home):
        log = open(os.path.join(home, "console.log"), "w")
        self.procs[name] = subprocess.Popen([program(self.build, name), "--home", home],
                                            env=self.env, stdout=log, stderr=subprocess.STDOUT)

    def launch(self):
        load_parked(self.sim)
        h = self.home("fmgs-server", server=True)
        sample_data(h, server=True)
        self.start("fmgs-server", h)
        time.sleep(1)
        self.start("mcdu-terminal", self.home("mcdu-terminal"))
        self.start("ewd-display", self.home("ewd-display"))
        h = self.home("nd-display")
        sample_data(h)
        self.start("nd-display", h)
        self.start("pfd-display", self.home("pfd-display"))
        self.start("fcu-panel", self.home("fcu-panel"))
        h = self.home("overhead-panel")
        for n in (1, 2, 3):
            shutil.copy(os.path.join(SOURCE, "assets", "panel", "Starter%d.bmp" % n), h)
        self.sim("set", "0x66D3", "u16", "0")
        self.start("overhead-panel", h)

    def wait_for(self, offset, kind, done, seconds=30):
        end = time.time() + seconds
        while time.time() < end:
            if done(self.sim("get", offset, kind)):
                return True
            time.sleep(0.1)
        return False

    def power(self):
        # The panel takes a key code only once it has read the simulator.
        if not self.wait_for("0x66D3", "u16", lambda v: v != "0"):
            return False
        time.sleep(1)
        for code in ("78", "79"):  # EXT PWR, BUS TIE
            if not self.wait_for("0x66D2", "u8", lambda v: v == "0"):
                return False
            self.sim("set", "0x66D2", "u8", code)
        return self.wait_for("0x66D2", "u8", lambda v: v == "0")

    def stop(self):
        stop_programs(self.procs.values())
        shutil.rmtree(self.root, ignore_errors=True)


def main():
    parser = described(__doc__)
    parser.add_argument("builds", metavar="BUILD_DIR", nargs="+",
                        help="a build folder holding the programs: build/bench after "
                             "scripts/bench; several are measured side by side")
    parser.add_argument("--seconds", type=seconds_above_zero, default=30.0, metavar="N",
                        help="seconds measured (default 30)")
    parser.add_argument("--settle", type=seconds_from_zero, default=15.0, metavar="N",
                        help="seconds the pictures settle after the power comes (default 15)")
    parser.add_argument("--trace", type=seconds_from_zero, default=10.0, metavar="N",
                        help="seconds of the strace window; 0 skips it (default 10)")
    args = parser.parse_args()
    builds, seconds, settle, trace = args.builds, args.seconds, args.settle, args.trace
    check_builds(parser, builds, ["sim-offsets", "overhead-panel", "fcu-panel"] + MEASURED)
    if not os.environ.get("DISPLAY"):
        sys.exit("display_cpu: no display (run under xvfb-run -a)")
    catch_signals()
    suites = []
    try:
        suites.extend(Suite(b) for b in builds)
        for s in suites:
            s.launch()
        for s in suites:
            if not s.power():
                print("display_cpu: %s: the overhead panel took no key code" % s.build)
        time.sleep(settle)
        start = {(i, n): cpu_seconds(s.procs[n].pid) for i, s in enumerate(suites) for n in MEASURED}
        writes0 = [write_calls(s.procs["fmgs-server"].pid) for s in suites]
        t0 = time.time()
        time.sleep(seconds)
        elapsed = time.time() - t0
        shares = {(i, n): 100 * (cpu_seconds(s.procs[n].pid) - start[(i, n)]) / elapsed
                  for i, s in enumerate(suites) for n in MEASURED}
        writes = [[(b - a) / elapsed for a, b in zip(w0, write_calls(s.procs["fmgs-server"].pid))]
                  for w0, s in zip(writes0, suites)]
        links = [connections(s.port) for s in suites]
        traced = None
        if trace > 0:
            traced = traced_writes([(s.procs["fmgs-server"].pid, os.path.join(s.root, "strace.log"))
                                    for s in suites], trace)
    finally:
        with uninterrupted():
            for s in suites:
                s.stop()
    print("%% of one core over %.0f s, load average %.1f" % (elapsed, os.getloadavg()[0]))
    for i, b in enumerate(builds):
        print("[%d] %s" % (i + 1, os.path.abspath(b)))
    print("%-14s" % "program" + "".join("%14s" % ("[%d]" % (i + 1)) for i in range(len(builds))))
    for n in MEASURED:
        print("%-14s" % n + "".join("%13.2f%%" % shares[(i, n)] for i in range(len(suites))))
    print("fmgs-server's writes over the same period")
    print("%-14s" % "connections" + "".join("%14d" % c for c in links))
    print("%-14s" % "syscw/s" + "".join("%14.1f" % w[0] for w in writes))
    print("%-14s" % "wchar B/s" + "".join("%14.0f" % w[1] for w in writes))
    if traced:
        print("fmgs-server's write calls/s by file, strace over %g s after" % trace)
        for kind in ("socket", "wake-up", "file"):
            print("%-14s" % kind + "".join("%14.1f" % t[kind] for t in traced))
        print("%-14s" % "socket/link" + "".join("%14.1f" % (t["socket"] / max(c, 1))
                                                 for t, c in zip(traced, links)))
    elif trace > 0:
        print("display_cpu: no strace window (strace missing or not allowed)")


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(130)
