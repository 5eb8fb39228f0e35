#!/usr/bin/env python3
"""A program's link memory through a long hold of the host's space.

For each build folder given it makes a private offset space, serves it with
`sim-offsets serve` on a free loopback port, and holds the space's lock as a
stuck bridge would. link-writer (built with the benchmarks) then writes 1 KiB
over the network every 50 ms, a new value each pass, through the whole hold
(SECONDS) and 3 s past it. The writer's memory after its 5 s warm-up and at
the hold's end tell what its link keeps through the hold. Once the hold ends
this tool reads the space's value every 5 ms: the value first seen and how
old it is, when a value written after the hold first lands, whether a value
ever gives way to an older one, and whether the writer's last value, written
after the hold, is in the space once the writer closed its link.
Goal: the writer's memory grows by 1 MB at most through a 5-minute hold,
and its last value lands.
"""

import fcntl
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "bench", "support"))
from programs import (catch_signals, check_builds, described, free_port, print_log,  # noqa: E402
                      program, seconds_above_zero, stop_programs, uninterrupted)

OFFSET, SIZE = 0x4000, 1024
WARMUP, AFTER = 5.0, 3.0
MOST_GROWTH_KB = 1024
# How long the writer's last value may take to be in the space once it closed.
LANDS_WITHIN = 5.0


def memory_kb(pid, key):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


class Writer:
    """link-writer, its lines taken as they come."""

    def __init__(self, build, port, seconds, log):
        self.proc = subprocess.Popen(
            [program(build, "link-writer"), f"tcp:127.0.0.1:{port}", hex(OFFSET),
             str(seconds), str(min(WARMUP, seconds / 2))],
            stdout=subprocess.PIPE, stderr=log, text=True)
        self.said = {}
        self.heard = threading.Condition()
        threading.Thread(target=self.listen, daemon=True).start()

    def listen(self):
        for line in self.proc.stdout:
            word, *fields = line.split()
            with self.heard:
                self.said[word] = dict(f.split("=") for f in fields)
                self.heard.notify_all()
        with self.heard:
            self.said["gone"] = {}
            self.heard.notify_all()

    def wait_for(self, word, timeout):
        with self.heard:
            self.heard.wait_for(lambda: word in self.said or "gone" in self.said, timeout)
            return self.said.get(word)


def value_at(fd):
    """The pass and the time it was written of the space's value, or None
    when none was written there yet or its bytes are not of one pass."""
    fcntl.flock(fd, fcntl.LOCK_SH)
    try:
        data = os.pread(fd, SIZE, OFFSET)
    finally:
        fcntl.flock(fd, fcntl.LOCK_UN)
    passed, written = struct.unpack_from("<QQ", data)
    if passed == 0 or data[16:] != bytes([passed & 0xFF]) * (SIZE - 16):
        return None
    return passed, written


def run(build, seconds):
    root = tempfile.mkdtemp(prefix="a320-hold-memory-")
    space = os.path.join(root, "space")
    env = dict(os.environ, A320_SIM_SPACE=space)
    host = writer = bridge = reader = None
    logs = []
    try:
        sim = program(build, "sim-offsets")
        subprocess.run([sim, "create"], env=env, check=True)
        bridge = os.open(space, os.O_RDWR)
        reader = os.open(space, os.O_RDONLY)
        fcntl.flock(bridge, fcntl.LOCK_EX)
        port = free_port()
        logs = [open(os.path.join(root, name), "w+") for name in ("serve.log", "writer.log")]
        host = subprocess.Popen([sim, "serve", f"127.0.0.1:{port}"], env=env, stdout=logs[0],
                                stderr=logs[0])
        time.sleep(0.2)
        writer = Writer(build, port, seconds + AFTER, logs[1])
        if writer.wait_for("open", 15) is None:
            raise RuntimeError("link-writer did not open its link")
        started = time.monotonic()
        warm = writer.wait_for("warm", seconds + 15)
        time.sleep(max(0.0, started + seconds - time.monotonic()))
        held_rss = memory_kb(writer.proc.pid, "VmRSS")
        held_hwm = memory_kb(writer.proc.pid, "VmHWM")

        fcntl.flock(bridge, fcntl.LOCK_UN)
        let_go = time.monotonic_ns()
        first = fresh_ms = None
        newest, went_back = 0, 0
        closed_at = None
        value = None
        while True:
            now = time.monotonic_ns()
            value = value_at(reader)
            if value:
                if first is None:
                    first = (value[0], (now - value[1]) / 1e9)
                if value[0] < newest:
                    went_back += 1
                newest = max(newest, value[0])
                if fresh_ms is None and value[1] >= let_go:
                    fresh_ms = (now - let_go) / 1e6
            if closed_at is None and writer.proc.poll() is not None:
                closed_at = time.monotonic()
            end = writer.said.get("end")
            if closed_at is not None and (
                    (end and value and value[0] == int(end["last"]))
                    or time.monotonic() - closed_at > LANDS_WITHIN):
                break
            if time.monotonic() - let_go / 1e9 > AFTER + 30:
                break
            time.sleep(0.005)
        end = writer.said.get("end")
        landed = bool(end and value and value[0] == int(end["last"]))

        print(f"{build}: a {seconds:g} s hold")
        if warm:
            growth = held_rss - int(warm["VmRSS"])
            print(f"  writer memory: {warm['VmRSS']} kB after the warm-up, {held_rss} kB at the"
                  f" hold's end (peak {held_hwm} kB): {growth:+d} kB"
                  f" (goal at most {MOST_GROWTH_KB} kB: "
                  f"{'met' if growth <= MOST_GROWTH_KB else 'MISSED'})")
        if end:
            print(f"  writer: {end['passes']} passes, {end['failed']} failed;"
                  f" {end['VmRSS']} kB at its end (peak {end['VmHWM']} kB)")
        if first:
            print(f"  after the hold: first value seen pass {first[0]}, written {first[1]:.1f} s"
                  f" before; a value written after the hold landed "
                  + (f"{fresh_ms:.0f} ms after it" if fresh_ms is not None else "NEVER"))
        else:
            print("  after the hold: no value of the writer seen in the space")
        print(f"  values that gave way to an older one: {went_back}")
        print(f"  last value (pass {end['last'] if end else '?'}): "
              + ("in the space (goal: met)" if landed else
                 f"NOT in the space, which holds pass {value[0] if value else 'none'}"
                 " (goal: MISSED)"))
        for name, log in zip(("host", "writer"), logs):
            print_log(log, f"{name} log", 8)
    finally:
        with uninterrupted():
            stop_programs([writer.proc if writer else None, host])
            for fd in (bridge, reader):
                if fd is not None:
                    os.close(fd)
            for log in logs:
                log.close()
            shutil.rmtree(root, ignore_errors=True)


def main():
    parser = described(__doc__)
    parser.add_argument("builds", metavar="BUILD_DIR", nargs="+",
                        help="a build folder holding sim-offsets and link-writer: build/bench "
                             "after scripts/bench; several are measured one after the other")
    parser.add_argument("--seconds", type=seconds_above_zero, default=300.0, metavar="SECONDS",
                        help="how long the space is held (default 300)")
    args = parser.parse_args()
    check_builds(parser, args.builds, ["sim-offsets", "link-writer"])
    catch_signals()
    for build in args.builds:
        run(build, args.seconds)


if __name__ == "__main__":
    main()
