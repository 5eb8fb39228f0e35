#!/usr/bin/env python3
"""What hostile peers cost a host whose space a stuck bridge holds.

For each build folder given it makes a private offset space, serves it with
`sim-offsets serve` on a free loopback port, and holds the space's lock as a
stuck bridge would. Then:
  (a) PEERS peers, one after the other, each connect, send one request that
      writes one byte, and close without reading its reply;
  (b) one peer sends REQUESTS requests, each one seen operation of the whole
      space (65536 bytes at offset 0, all 0 then all 1 in turn), reading each
      reply. From version 5 on each request after the first also says that
      every earlier one had its reply (as a link sending writes again does),
      so that the host takes each one up.
It prints the host's memory before, after (a), after (b), and its peak; lets
the lock go and, 5 ms later, times how long the bridge waits to take it
again; lets go again, and times a `sim-offsets get` over the network.
Goals: the host grows by 32 MB at most, the bridge takes its lock within
150 ms of letting go, and the get is served.
"""

import fcntl
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "bench", "support"))
from programs import (catch_signals, check_builds, described, free_port, print_log,  # noqa: E402
                      program, stop_programs, uninterrupted, whole_from)

EXCHANGE, DONE = 0x01, 0x80
WRITE, SEEN, ANSWERED = 2, 3, 6
SPACE = 65536
MOST_GROWTH_MB, MOST_WAIT_MS = 32, 150


def met(goal):
    return "met" if goal else "MISSED"


def memory_kb(pid, key):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def receive(sock, size):
    data = bytearray()
    while len(data) < size:
        more = sock.recv(min(size - len(data), 1 << 20))
        if not more:
            raise ConnectionError("the host closed the connection")
        data += more
    return bytes(data)


def message(version, body):
    return b"SL" + bytes([version, EXCHANGE]) + struct.pack("<I", len(body)) + body


def operation(code, offset, data=b"", size=None):
    return struct.pack("<BII", code, offset, len(data) if size is None else size) + data


def request(sock, version, body):
    sock.sendall(message(version, body))
    head = receive(sock, 8)
    if head[:3] != b"SL" + bytes([version]):
        raise ConnectionError("not a reply of this protocol")
    receive(sock, struct.unpack("<I", head[4:])[0])
    return head[3]


def connect(port):
    for _ in range(100):
        try:
            return socket.create_connection(("127.0.0.1", port))
        except OSError:
            time.sleep(0.05)
    raise ConnectionError("the host did not listen")


def flood_peers(port, version, peers):
    """(a): the peers that send and close; how many the host cut short."""
    cut = 0
    for i in range(peers):
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=10) as peer:
                peer.sendall(message(version, operation(WRITE, i % 256, bytes([i & 0xFF]))))
        except OSError:
            cut += 1
    return cut


def flood_seen(sock, version, requests):
    """(b): the whole space seen again and again; replies done and refused."""
    whole = [bytes(SPACE), b"\x01" * SPACE]
    done = refused = 0
    for i in range(requests):
        body = operation(SEEN, 0, whole[i % 2])
        if version >= 5 and i > 0:
            body = operation(ANSWERED, 0, size=0) + body
        if request(sock, version, body) == DONE:
            done += 1
        else:
            refused += 1
    return done, refused


def run(build, peers, requests, version):
    root = tempfile.mkdtemp(prefix="a320-held-host-flood-")
    space = os.path.join(root, "space")
    env = dict(os.environ, A320_SIM_SPACE=space)
    host = bridge = sock = log = None
    try:
        sim = program(build, "sim-offsets")
        subprocess.run([sim, "create"], env=env, check=True)
        port = free_port()
        log = open(os.path.join(root, "serve.log"), "w+")
        host = subprocess.Popen([sim, "serve", f"127.0.0.1:{port}"], env=env, stdout=log,
                                stderr=log)
        with connect(port) as first:
            request(first, version, b"")
        before = memory_kb(host.pid, "VmRSS")
        bridge = os.open(space, os.O_RDWR)
        fcntl.flock(bridge, fcntl.LOCK_EX)

        start = time.monotonic()
        cut = flood_peers(port, version, peers)
        # One exchange more: the host has then taken up every peer before it.
        with connect(port) as last:
            request(last, version, b"")
        time.sleep(0.2)
        peers_s = time.monotonic() - start
        after_peers = memory_kb(host.pid, "VmRSS")

        # A connection of its own: one open through (a) would be idle long enough to be closed.
        sock = connect(port)
        request(sock, version, b"")
        start = time.monotonic()
        done, refused = flood_seen(sock, version, requests)
        seen_s = time.monotonic() - start
        after_seen = memory_kb(host.pid, "VmRSS")
        peak = memory_kb(host.pid, "VmHWM")

        fcntl.flock(bridge, fcntl.LOCK_UN)
        time.sleep(0.005)
        start = time.monotonic()
        fcntl.flock(bridge, fcntl.LOCK_EX)
        waited = (time.monotonic() - start) * 1000
        fcntl.flock(bridge, fcntl.LOCK_UN)

        start = time.monotonic()
        try:
            remote = dict(os.environ, A320_SIM_SPACE=f"tcp:127.0.0.1:{port}")
            got = subprocess.run([sim, "get", "0", "u8"], capture_output=True, text=True,
                                 timeout=30, env=remote)
            served, said = got.returncode == 0, (got.stdout + got.stderr).strip()
        except subprocess.TimeoutExpired:
            served, said = False, "no answer in 30 s"
        get_ms = (time.monotonic() - start) * 1000

        growth = (peak - before) / 1024
        print(f"{build} (protocol {version}):")
        print(f"  (a) {peers} peers that send a write and close, in {peers_s:.1f} s"
              f" ({cut} cut short by the host)")
        print(f"  (b) {requests} seen requests of the whole space, in {seen_s:.1f} s:"
              f" {done} done, {refused} refused")
        print(f"  host memory: {before} kB before, {after_peers} kB after (a),"
              f" {after_seen} kB after (b), peak {peak} kB: +{growth:.1f} MB"
              f" (goal at most {MOST_GROWTH_MB} MB: {met(growth <= MOST_GROWTH_MB)})")
        print(f"  the bridge waited {waited:.1f} ms for its lock"
              f" (goal within {MOST_WAIT_MS} ms: {met(waited <= MOST_WAIT_MS)})")
        print(f"  get over the network: {'served' if served else 'NOT served'} in {get_ms:.0f} ms"
              f" ({said})")
        print_log(log, "log", 10)
    finally:
        with uninterrupted():
            if sock:
                sock.close()
            if bridge is not None:
                os.close(bridge)
            stop_programs([host])
            if log:
                log.close()
            shutil.rmtree(root, ignore_errors=True)


def main():
    parser = described(__doc__)
    parser.add_argument("builds", metavar="BUILD_DIR", nargs="+",
                        help="a build folder holding sim-offsets: build/bench after scripts/bench; "
                             "several are measured one after the other")
    parser.add_argument("--peers", type=whole_from(1), default=1000, metavar="PEERS",
                        help="peers that send a write and close (default 1000)")
    parser.add_argument("--requests", type=whole_from(1), default=1500, metavar="REQUESTS",
                        help="seen requests of the whole space on one connection (default 1500)")
    parser.add_argument("--protocol", type=whole_from(1), default=5, metavar="N",
                        help="the wire version the builds speak (default 5)")
    args = parser.parse_args()
    check_builds(parser, args.builds, ["sim-offsets"])
    catch_signals()
    for build in args.builds:
        run(build, args.peers, args.requests, args.protocol)


if __name__ == "__main__":
    main()
