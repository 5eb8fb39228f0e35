#!/usr/bin/env python3
"""Counts the writes of a slow hardware bridge that a program writes over.

For each build folder given it runs four cases at once, each with its own
offset space and port: fmgs-server on the parked-at-gate scenario, whose
every pass reads the FCU altitude word (0x66C4) and writes it back, and
overhead-panel, whose every pass reads the byte at 0x66D1 and writes it
back with its A/SKID bit; each beside a bridge holding the space's lock 95
and 140 ms, then letting it go for 4 ms, over and over. Every second hold,
50 to 70 ms into it, the bridge writes a new value: the altitude word
swapped between 12000 and 12100, the A/SKID bit flipped. It reads the value
under its lock at the start and end of each hold and once or twice between;
a write is undone when such a read, before the bridge's next write, shows
the value it replaced. Goal: no write undone.
"""

import fcntl
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "bench", "support"))
from programs import (catch_signals, check_builds, described, free_port, load_parked,  # noqa: E402
                      program, sample_data, seconds_from_zero, stop_programs, uninterrupted,
                      whole_from)

PROGRAMS = ["fmgs-server", "overhead-panel", "sim-offsets"]
HOLDS = [95, 140]
FREE = 0.004
ALTITUDE_WORD, ALTITUDES = 0x66C4, (12000, 12100)
HARDWARE_BYTE, ANTI_SKID = 0x66D1, 1 << 5
# How long a program may take to start and show that it takes the value.
START = 180


class Case:
    """One program on a private space beside one slow bridge."""

    def __init__(self, build, kind, hold_ms, writes):
        self.build, self.kind, self.hold_ms, self.writes = build, kind, hold_ms, writes
        self.root = tempfile.mkdtemp(prefix="a320-slow-bridge-")
        self.space = os.path.join(self.root, "space")
        self.env = dict(os.environ, A320_SIM_SPACE=self.space, QT_QPA_PLATFORM="offscreen")
        self.proc, self.fd, self.error = None, None, None
        self.written = self.undone = self.other = 0
        self.holds, self.frees = [], []
        self.halt = threading.Event()

    def sim(self, *args):
        subprocess.run([program(self.build, "sim-offsets"), *args], env=self.env, check=True,
                       capture_output=True)

    def launch(self):
        load_parked(self.sim)
        home = os.path.join(self.root, self.kind)
        os.makedirs(home)
        server = self.kind == "server"
        # The panel's server is a port nobody listens on: its systems run all the same.
        with open(os.path.join(home, "network.cfg"), "w", newline="") as f:
            f.write(("Port=%d\r\n" if server else "IP=127.0.0.1\r\nPort=%d\r\n") % free_port())
        if server:
            sample_data(home, server=True)
        name = "fmgs-server" if server else "overhead-panel"
        with open(os.path.join(home, "console.log"), "w") as log:
            self.proc = subprocess.Popen([program(self.build, name), "--home", home],
                                         env=self.env, stdout=log, stderr=subprocess.STDOUT)
        self.fd = os.open(self.space, os.O_RDWR)

    # The value the program writes back: the whole word, or the bit alone.
    def read(self):
        if self.kind == "server":
            return int.from_bytes(os.pread(self.fd, 2, ALTITUDE_WORD), "little")
        return os.pread(self.fd, 1, HARDWARE_BYTE)[0] & ANTI_SKID

    def put(self, value):
        if self.kind == "server":
            os.pwrite(self.fd, value.to_bytes(2, "little"), ALTITUDE_WORD)
        else:
            byte = os.pread(self.fd, 1, HARDWARE_BYTE)[0]
            os.pwrite(self.fd, bytes([(byte & ~ANTI_SKID) | value]), HARDWARE_BYTE)

    def locked(self, how, action):
        fcntl.flock(self.fd, how)
        try:
            return action()
        finally:
            fcntl.flock(self.fd, fcntl.LOCK_UN)

    def wait_for(self, check, what):
        end = time.monotonic() + START
        while not check():
            if self.halt.is_set():
                raise RuntimeError("stopped")
            if self.proc.poll() is not None:
                raise RuntimeError("the program ended (%d) %s" % (self.proc.returncode, what))
            if time.monotonic() > end:
                raise RuntimeError("no sign in %d s %s" % (START, what))
            time.sleep(0.2)

    def ready(self, settle):
        """Waits until the program takes the value and writes it back."""
        if self.kind == "server":
            # The window shows 1 to 9 ft as 0: a 7 comes back 0 once taken.
            # Until the server's start words are written, it is written over.
            def taken():
                value = self.locked(fcntl.LOCK_SH, self.read)
                if value not in (0, 7):
                    self.locked(fcntl.LOCK_EX, lambda: self.put(7))
                return value == 0

            self.locked(fcntl.LOCK_EX, lambda: self.put(7))
            self.wait_for(taken, "of the server taking the altitude word")
        else:
            self.wait_for(lambda: self.locked(fcntl.LOCK_SH, self.read) != 0,
                          "of the panel writing its byte (A/SKID on)")
        self.halt.wait(settle)

    def bridge(self):
        hold = self.hold_ms / 1000
        pending = None  # (replaced, written) of the last write, until judged
        cycle, freed = 0, None

        def judge(value):
            nonlocal pending
            if pending is None or value == pending[1]:
                return
            if value == pending[0]:
                self.undone += 1
            else:
                self.other += 1
            pending = None

        def until(t):
            time.sleep(max(0.0, t - time.monotonic()))

        while self.proc.poll() is None:
            if self.halt.is_set():
                return
            fcntl.flock(self.fd, fcntl.LOCK_EX)
            start = time.monotonic()
            if freed is not None:
                self.frees.append(start - freed)
            judge(self.read())
            writing = cycle % 2 == 1
            if writing and self.written >= self.writes:
                fcntl.flock(self.fd, fcntl.LOCK_UN)
                return
            if writing:
                until(start + hold / 4)
                judge(self.read())
                until(start + random.uniform(0.050, 0.070))
                was = self.read()
                judge(was)
                if self.kind == "server":
                    new = ALTITUDES[1] if was == ALTITUDES[0] else ALTITUDES[0]
                else:
                    new = was ^ ANTI_SKID
                self.put(new)
                self.written += 1
                pending = (was, new)
            else:
                until(start + hold / 2)
                judge(self.read())
            until(start + hold)
            judge(self.read())
            freed = time.monotonic()
            self.holds.append(freed - start)
            fcntl.flock(self.fd, fcntl.LOCK_UN)
            time.sleep(FREE)
            cycle += 1
        self.error = "the program ended (%d) after %d writes" % (self.proc.returncode,
                                                                 self.written)

    def run(self, settle):
        try:
            self.launch()
            self.ready(settle)
            self.bridge()
        except (RuntimeError, OSError, subprocess.CalledProcessError) as e:
            self.error = str(e)

    def stop(self, thread):
        self.halt.set()
        if thread.is_alive():
            thread.join()
        stop_programs([self.proc])
        if self.fd is not None:
            os.close(self.fd)
        shutil.rmtree(self.root, ignore_errors=True)

    def line(self):
        head = "%s: %s %d ms: " % (self.build, self.kind, self.hold_ms)
        if self.error:
            return head + self.error
        text = "%d writes, %d undone" % (self.written, self.undone)
        if self.undone:
            text += " (1 in %d)" % round(self.written / self.undone)
        if self.other:
            text += ", %d written over with another value" % self.other
        return head + text + "; holds %.1f ms, frees %.1f ms (mean)" % (mean_ms(self.holds),
                                                                       mean_ms(self.frees))


def mean_ms(seconds):
    return 1000 * sum(seconds) / len(seconds) if seconds else 0.0


def main():
    parser = described(__doc__)
    parser.add_argument("builds", metavar="BUILD_DIR", nargs="+",
                        help="a build folder holding the programs: build/bench after "
                             "scripts/bench; several are measured one after the other")
    parser.add_argument("--writes", type=whole_from(1), default=1000, metavar="N",
                        help="the bridge's writes in each case (default 1000: about 200 s "
                             "with 95 ms holds, 290 s with 140 ms)")
    parser.add_argument("--settle", type=seconds_from_zero, default=5.0, metavar="N",
                        help="seconds the programs run after they took the value, before "
                             "the bridge starts (default 5)")
    o = vars(parser.parse_args())
    check_builds(parser, o["builds"], PROGRAMS)
    catch_signals()
    for build in o["builds"]:
        cases = [Case(os.path.abspath(build), kind, hold, o["writes"])
                 for kind in ("server", "panel") for hold in HOLDS]
        threads = [threading.Thread(target=c.run, args=(o["settle"],), daemon=True)
                   for c in cases]
        try:
            for t in threads:
                t.start()
            for t in threads:
                while t.is_alive():
                    t.join(0.5)
        finally:
            with uninterrupted():
                for c, t in zip(cases, threads):
                    c.stop(t)
        for c in cases:
            print(c.line(), flush=True)


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(130)
