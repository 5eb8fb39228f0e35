#!/usr/bin/env python3
"""What a host owes through a hold, and what settling it costs the bridge.

For each build folder given it makes a private offset space, serves it with
`sim-offsets serve` on a free loopback port, and holds the space's lock as
a stuck bridge would. A peer then sends REQUESTS requests, each of writes
alone of about 60 kB at an offset that moves by a byte each time (so that
none takes the place of another), and counts the replies: done, or refused
(0x81). It prints the host's memory before and after, lets the lock go,
and, 5 ms later, times how long the bridge waits to take it again while
the host settles what it owes. Goals: the host's memory grows by a few MB
at most, requests past the bound are refused, and the bridge waits no
longer than a pass (50 ms).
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
from programs import (catch_signals, check_builds, described, free_port, program,  # noqa: E402
                      stop_programs, uninterrupted, whole_from)

EXCHANGE, DONE, REFUSED = 0x01, 0x80, 0x81
WRITE = 2
SIZE = 60000


def memory_kb(pid, key):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def receive(sock, size):
    data = b""
    while len(data) < size:
        more = sock.recv(size - len(data))
        if not more:
            raise ConnectionError("the host closed the connection")
        data += more
    return data


def request(sock, version, body):
    sock.sendall(b"SL" + bytes([version, EXCHANGE]) + struct.pack("<I", len(body)) + body)
    head = receive(sock, 8)
    if head[:3] != b"SL" + bytes([version]):
        raise ConnectionError("not a reply of this protocol")
    receive(sock, struct.unpack("<I", head[4:])[0])
    return head[3]


def run(build, requests, version):
    root = tempfile.mkdtemp(prefix="a320-owed-flood-")
    space = os.path.join(root, "space")
    env = dict(os.environ, A320_SIM_SPACE=space)
    host = None
    try:
        subprocess.run([program(build, "sim-offsets"), "create"], env=env, check=True)
        port = free_port()
        log = open(os.path.join(root, "serve.log"), "w+")
        host = subprocess.Popen([program(build, "sim-offsets"), "serve", f"127.0.0.1:{port}"],
                                env=env, stdout=log, stderr=log)
        sock = None
        for _ in range(100):
            try:
                sock = socket.create_connection(("127.0.0.1", port))
                break
            except OSError:
                time.sleep(0.05)
        if sock is None:
            raise ConnectionError("the host did not listen")
        request(sock, version, b"")
        before = memory_kb(host.pid, "VmRSS")
        bridge = os.open(space, os.O_RDWR)
        fcntl.flock(bridge, fcntl.LOCK_EX)
        done = refused = 0
        data = bytes(range(256)) * (SIZE // 256 + 1)
        for i in range(requests):
            offset = i % 64
            body = struct.pack("<BII", WRITE, offset, SIZE) + data[:SIZE]
            if request(sock, version, body) == DONE:
                done += 1
            else:
                refused += 1
        after = memory_kb(host.pid, "VmRSS")
        peak = memory_kb(host.pid, "VmHWM")
        fcntl.flock(bridge, fcntl.LOCK_UN)
        time.sleep(0.005)
        start = time.monotonic()
        fcntl.flock(bridge, fcntl.LOCK_EX)
        waited = (time.monotonic() - start) * 1000
        fcntl.flock(bridge, fcntl.LOCK_UN)
        os.close(bridge)
        sock.close()
        log.seek(0)
        said = [line.rstrip() for line in log if "owes" in line]
        print(f"{build}: {done} done, {refused} refused; host memory {before} kB before, "
              f"{after} kB after (peak {peak} kB, +{(after - before) / 1024:.1f} MB); "
              f"the bridge waited {waited:.1f} ms for its lock")
        for line in said:
            print(f"  log: {line}")
    finally:
        with uninterrupted():
            stop_programs([host])
            shutil.rmtree(root, ignore_errors=True)


def main():
    parser = described(__doc__)
    parser.add_argument("builds", metavar="BUILD_DIR", nargs="+",
                        help="a build folder holding sim-offsets: build/bench after scripts/bench; "
                             "several are measured one after the other")
    parser.add_argument("--requests", type=whole_from(1), default=3000, metavar="N",
                        help="requests sent through the hold (default 3000)")
    parser.add_argument("--protocol", type=whole_from(1), default=4, metavar="N",
                        help="the wire version the builds speak (default 4)")
    args = parser.parse_args()
    check_builds(parser, args.builds, ["sim-offsets"])
    catch_signals()
    for build in args.builds:
        run(build, args.requests, args.protocol)


if __name__ == "__main__":
    main()
