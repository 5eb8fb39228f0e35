#!/usr/bin/env python3
"""What peers sending the largest requests of writes cost a host and a bridge.

For each build folder given it makes a private offset space, serves it with
`sim-offsets serve` on a free loopback port, and measures twice, each for
SECONDS:
  (a) a light bridge (a process that takes the space's lock every 20 ms and
      holds it 1 ms) beside one peer that sends, again and again, a request
      of 19659 one-byte writes at every third byte (the largest a request
      holds): how many cycles the bridge made, and its median and longest
      wait for the lock;
  (b) a busy bridge (the lock held 45 ms, let go 4 ms) beside PEERS peers,
      each sending such requests again and again: the host's CPU time, the
      requests done and refused, and the bridge's longest wait.
Every request says that the earlier ones had their reply (answered), so that
a host takes each one up after a refusal.
Goals: in (a) the bridge's longest wait a few milliseconds (10 ms) and its
cycles near one every 20 ms; in (b) the host's CPU well under a core (50 %)
and the bridge's longest wait within 150 ms.
"""

import fcntl
import multiprocessing
import os
import shutil
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "bench", "support"))
from programs import (catch_signals, check_builds, cpu_seconds, described, free_port,  # noqa: E402
                      print_log, program, seconds_above_zero, stop_programs, uninterrupted,
                      whole_from)

EXCHANGE, DONE = 0x01, 0x80
WRITE, ANSWERED = 2, 6
WRITES, STEP = 19659, 3
MOST_LIGHT_WAIT_MS, MOST_BUSY_WAIT_MS, MOST_CPU = 10, 150, 50


def met(goal):
    return "met" if goal else "MISSED"


def largest_request(value):
    ops = [struct.pack("<BII", ANSWERED, 0, 0)]
    ops += [struct.pack("<BIIB", WRITE, 1 + STEP * i, 1, value) for i in range(WRITES)]
    body = b"".join(ops)
    return b"SL" + bytes([5, EXCHANGE]) + struct.pack("<I", len(body)) + body


def hold(space, held_s, free_s, stop, results):
    """A bridge in a process of its own: the lock taken, held, let go, over
    and over; the waits for it, in seconds."""
    fd = os.open(space, os.O_RDWR)
    waits = []
    while not stop.is_set():
        start = time.monotonic()
        fcntl.flock(fd, fcntl.LOCK_EX)
        waits.append(time.monotonic() - start)
        time.sleep(held_s)
        fcntl.flock(fd, fcntl.LOCK_UN)
        time.sleep(free_s)
    os.close(fd)
    results.send(waits)


class Bridge:
    def __init__(self, space, held_s, free_s):
        self.stop = multiprocessing.Event()
        self.results, theirs = multiprocessing.Pipe(duplex=False)
        self.proc = multiprocessing.Process(target=hold,
                                            args=(space, held_s, free_s, self.stop, theirs))
        self.proc.start()

    def end(self):
        self.stop.set()
        waits = self.results.recv() if self.results.poll(10) else []
        self.proc.join(10)
        return waits


class Peers:
    """Peers sending the largest requests of writes, each waiting for its reply."""

    def __init__(self, port, count):
        self.bodies = [largest_request(1), largest_request(2)]
        self.done = self.refused = 0
        self.lock = threading.Lock()
        self.stop = threading.Event()
        self.socks = [socket.create_connection(("127.0.0.1", port), timeout=30)
                      for _ in range(count)]
        self.threads = [threading.Thread(target=self.send, args=(s,), daemon=True)
                        for s in self.socks]
        for t in self.threads:
            t.start()

    def send(self, sock):
        n = 0
        try:
            while not self.stop.is_set():
                sock.sendall(self.bodies[n % 2])
                n += 1
                head = self.receive(sock, 8)
                self.receive(sock, struct.unpack("<I", head[4:])[0])
                with self.lock:
                    if head[3] == DONE:
                        self.done += 1
                    else:
                        self.refused += 1
        except OSError:
            pass

    @staticmethod
    def receive(sock, size):
        data = bytearray()
        while len(data) < size:
            more = sock.recv(size - len(data))
            if not more:
                raise ConnectionError("the host closed the connection")
            data += more
        return bytes(data)

    def end(self):
        self.stop.set()
        for s in self.socks:
            s.close()
        for t in self.threads:
            t.join(30)


def phase(host, space, port, peers, held_s, free_s, seconds):
    peers = Peers(port, peers)
    bridge = None
    try:
        time.sleep(0.5)
        cpu0, t0 = cpu_seconds(host.pid), time.monotonic()
        bridge = Bridge(space, held_s, free_s)
        time.sleep(seconds)
        elapsed = time.monotonic() - t0
        cpu = 100 * (cpu_seconds(host.pid) - cpu0) / elapsed
    finally:
        waits = bridge.end() if bridge else []
        peers.end()
    return {"cpu": cpu, "done": peers.done, "refused": peers.refused, "waits": waits}


def run(build, seconds, count):
    root = tempfile.mkdtemp(prefix="a320-held-requests-")
    space = os.path.join(root, "space")
    env = dict(os.environ, A320_SIM_SPACE=space)
    host = log = None
    try:
        sim = program(build, "sim-offsets")
        subprocess.run([sim, "create"], env=env, check=True)
        port = free_port()
        log = open(os.path.join(root, "serve.log"), "w+")
        host = subprocess.Popen([sim, "serve", f"127.0.0.1:{port}"], env=env, stdout=log,
                                stderr=log)
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", port)).close()
                break
            except OSError:
                time.sleep(0.05)
        light = phase(host, space, port, 1, 0.001, 0.019, seconds)
        busy = phase(host, space, port, count, 0.045, 0.004, seconds)

        waits = [w * 1000 for w in light["waits"]] or [0.0]
        print(f"{build}:")
        print(f"  (a) light bridge beside one peer of the largest requests, {seconds:.0f} s:"
              f" {len(light['waits'])} cycles (about {seconds / 0.020:.0f} unhindered),"
              f" waits median {statistics.median(waits):.1f} ms, longest {max(waits):.1f} ms"
              f" (goal within {MOST_LIGHT_WAIT_MS} ms: {met(max(waits) <= MOST_LIGHT_WAIT_MS)});"
              f" host {light['cpu']:.0f} % CPU, {light['done']} done, {light['refused']} refused")
        waits = [w * 1000 for w in busy["waits"]] or [0.0]
        print(f"  (b) busy bridge beside {count} peers of the largest requests, {seconds:.0f} s:"
              f" host {busy['cpu']:.0f} % CPU (goal under {MOST_CPU} %:"
              f" {met(busy['cpu'] < MOST_CPU)}), {busy['done']} done, {busy['refused']} refused;"
              f" the bridge's waits median {statistics.median(waits):.1f} ms, longest"
              f" {max(waits):.1f} ms (goal within {MOST_BUSY_WAIT_MS} ms:"
              f" {met(max(waits) <= MOST_BUSY_WAIT_MS)})")
        print_log(log, "log", 5)
    finally:
        with uninterrupted():
            stop_programs([host])
            if log:
                log.close()
            shutil.rmtree(root, ignore_errors=True)


def main():
    parser = described(__doc__)
    parser.add_argument("builds", metavar="BUILD_DIR", nargs="+",
                        help="a build folder holding sim-offsets: build/bench after scripts/bench; "
                             "several are measured one after the other")
    parser.add_argument("--seconds", type=seconds_above_zero, default=10.0, metavar="SECONDS",
                        help="seconds of each measured period (default 10)")
    parser.add_argument("--peers", type=whole_from(1), default=64, metavar="PEERS",
                        help="peers beside the busy bridge (default 64, the most a host serves)")
    args = parser.parse_args()
    check_builds(parser, args.builds, ["sim-offsets"])
    catch_signals()
    for build in args.builds:
        run(build, args.seconds, args.peers)


if __name__ == "__main__":
    main()
