#!/usr/bin/env python3
"""fmgs-server (and optionally nd-display and pfd-display) on the network
link, the host's replies held D ms by a relay: frames a second, the worst gap
between two frames, how long a value set in the space takes to show in the
frames, and the lines the programs log.

Usage: bench/network/link_table.py BUILD_DIR [--clients] [--seconds N] D...
(BUILD_DIR: build/bench after scripts/bench, which builds the relay too)
Prints one table row per delay. Every run gets a scratch folder holding its
offset space and the programs' homes, and ports of its own, as the tests do;
the folder goes however the run ends (Ctrl-C and SIGTERM included).
"""

EXAMPLE = """example: bench/network/link_table.py build/bench 0 50 150
  one row for each of 0, 50 and 150 ms, after 5 s of settling and 20 s of
  measuring each; Ctrl-C stops it, leaving nothing behind"""

import fcntl
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "bench", "support"))
from programs import (catch_signals, check_builds, described, free_port,  # noqa: E402
                      milliseconds_from_zero, program, seconds_above_zero, stop_programs,
                      uninterrupted)
SCENARIO = os.path.join(ROOT, "data/sample/sim/cruise-fl350.txt")
FRAME_END = b"#CONNECTED#fin#"
# The simulator's autopilot speed, kt (u16): the frame's "#APIAS@" record
# shows it.
PROBE_OFFSET = 0x07E2


def poke(space, offset, value):
    """Sets a u16 in the space file as the simulator would: under its lock."""
    with open(space, "r+b") as f:
        fcntl.flock(f, fcntl.LOCK_EX)
        os.pwrite(f.fileno(), struct.pack("<H", value), offset)
        fcntl.flock(f, fcntl.LOCK_UN)


def line_of(proc, prefix, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        line = proc.stdout.readline().decode()
        if line.startswith(prefix):
            return line
    raise RuntimeError("no '" + prefix + "' line")


def programs_of(clients):
    return ["fmgs-server"] + (["nd-display", "pfd-display"] if clients else [])


def run(build, delay, clients, seconds):
    sim = program(build, "sim-offsets")
    scratch = tempfile.mkdtemp(prefix="link-table-")
    space = os.path.join(scratch, "space")
    env = dict(os.environ, A320_SIM_SPACE=space, QT_QPA_PLATFORM="offscreen",
               ASAN_OPTIONS="detect_leaks=0")
    procs = []
    try:
        subprocess.run([sim, "create"], env=env, check=True)
        subprocess.run([sim, "load", SCENARIO], env=env, check=True, stdout=subprocess.DEVNULL)
        host = subprocess.Popen([sim, "serve", "0"], env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT)
        procs.append(host)
        host_port = int(re.search(r"127\.0\.0\.1:(\d+)", line_of(host, "serving")).group(1))
        relay = subprocess.Popen([program(build, "delay-relay"), str(host_port), str(delay)],
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        procs.append(relay)
        relay_port = int(line_of(relay, "relaying").split()[1])
        remote = dict(env, A320_SIM_SPACE="tcp:127.0.0.1:%d" % relay_port)
        server_port = free_port()
        logs = {}
        programs = programs_of(clients)
        for name in programs:
            home = os.path.join(scratch, name)
            os.mkdir(home)
            with open(os.path.join(home, "network.cfg"), "w") as f:
                if name != "fmgs-server":
                    f.write("IP=127.0.0.1\r\n")
                f.write("Port=%d\r\n" % server_port)
            logs[name] = os.path.join(scratch, name + ".log")
            procs.append(subprocess.Popen([program(build, name), "--home", home], env=remote,
                                          stdout=subprocess.DEVNULL,
                                          stderr=open(logs[name], "w")))
            if name == "fmgs-server":
                time.sleep(1)
        display = None
        end = time.time() + 60
        while display is None and time.time() < end:
            try:
                display = socket.create_connection(("127.0.0.1", server_port), timeout=1)
            except OSError:
                time.sleep(0.2)
        display.settimeout(0.005)
        received = b""
        # Settle: the clients connect, the links open.
        frames, gaps, shows = 0, [], []
        start = time.time()
        last_frame = None
        knots, set_at, next_set = 270, None, start + 5
        measuring_from = start + 5
        fcu_record = None
        while time.time() < measuring_from + seconds:
            try:
                chunk = display.recv(1 << 20)
                if not chunk:
                    break
                received += chunk
            except socket.timeout:
                pass
            now = time.time()
            while True:
                at = received.find(FRAME_END)
                if at < 0:
                    break
                frame, received = received[:at], received[at + len(FRAME_END):]
                if now >= measuring_from:
                    frames += 1
                    if last_frame is not None:
                        gaps.append(now - last_frame)
                    if set_at is not None and ("#APIAS@%d#" % knots).encode() in frame:
                        shows.append(now - set_at)
                        set_at = None
                last_frame = now
                m = re.search(rb"#FCU@([^#]*)", frame)
                if m:
                    fcu_record = m.group(1).decode(errors="replace")
            if now >= next_set and set_at is None:
                knots = 250 + (knots - 249) % 40
                set_at = time.time()
                poke(space, PROBE_OFFSET, knots)
                next_set = set_at + 1.5
            elif set_at is not None and now - set_at > 5:
                shows.append(float("inf"))
                set_at = None
        display.close()
        lines = {}
        for name in programs:
            with open(logs[name], errors="replace") as f:
                text = f.read()
            lines[name] = [l for l in text.splitlines()
                           if "simulator link" in l or "pass" in l]
        return {"fps": frames / seconds, "gap": max(gaps) * 1000 if gaps else float("inf"),
                "shows": shows, "lines": lines, "fcu": fcu_record}
    finally:
        with uninterrupted():
            stop_programs(reversed(procs), 20)
            shutil.rmtree(scratch, ignore_errors=True)


def main():
    parser = described("fmgs-server (and optionally nd-display and pfd-display) on the\n"
                       "network link, the host's replies held D ms by a relay: frames a\n"
                       "second, the worst gap between two frames, how soon a value set in\n"
                       "the space shows in the frames, and the lines the programs log; one\n"
                       "table row per delay.", EXAMPLE)
    parser.add_argument("build", metavar="BUILD_DIR",
                        help="the benchmark build folder holding the programs and the delay "
                             "relay: build/bench after scripts/bench")
    parser.add_argument("delays", metavar="D", type=milliseconds_from_zero, nargs="+",
                        help="a delay in milliseconds the relay holds each of the host's "
                             "replies; one row each, in the order given")
    parser.add_argument("--clients", action="store_true",
                        help="start nd-display and pfd-display too, as the server's clients")
    parser.add_argument("--seconds", type=seconds_above_zero, default=20, metavar="N",
                        help="seconds measured for each delay, after 5 s of settling "
                             "(default 20)")
    args = parser.parse_args()
    check_builds(parser, [args.build], ["sim-offsets", "delay-relay"] + programs_of(args.clients))
    catch_signals()
    print("| D ms | frames/s | worst gap ms | value shows after ms | log lines |")
    print("|---|---|---|---|---|")
    for d in args.delays:
        r = run(args.build, d, args.clients, args.seconds)
        finite = [s * 1000 for s in r["shows"] if s != float("inf")]
        shows = ("%.0f-%.0f" % (min(finite), max(finite))) if finite else "never"
        if len(finite) < len(r["shows"]):
            shows += " (%d of %d never)" % (len(r["shows"]) - len(finite), len(r["shows"]))
        log = "; ".join("%s: %d%s" % (n, len(l), (" e.g. '" + l[0][:60] + "'") if l else "")
                        for n, l in r["lines"].items())
        print("| %d | %.1f | %.0f | %s | %s |" % (d, r["fps"], r["gap"], shows, log))
        print("   FCU record: %s" % r["fcu"], file=sys.stderr)
        sys.stdout.flush()


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        # The run's clean-up is done; the table so far stands.
        sys.exit(130)
