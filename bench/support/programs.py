"""What the timed tools under bench/ share: a free loopback port, the
programs of a build folder, the checks of their command lines, and an end on
Ctrl-C or SIGTERM that cleans up as an error does."""

import argparse
import contextlib
import functools
import math
import os
import random
import shutil
import signal
import socket
import subprocess
import sys
import time

_SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def free_port():
    """A loopback port nobody listens on, taken as the tests take theirs:
    outside the range the system hands to outgoing connections, where one of
    another program's clients could take it before our server listens."""
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
            lo, hi = map(int, f.read().split())
    except (OSError, ValueError):
        lo, hi = 32768, 60999
    ports = range(10000, lo) if lo > 11000 else range(hi + 1, 65536)
    for _ in range(1000 if len(ports) else 0):
        port = random.choice(ports)
        with socket.socket() as s:
            try:
                s.bind(("127.0.0.1", port))
                return port
            except OSError:
                pass
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


# Cached: a tool asks for its programs again and again (sim-offsets in a
# polling loop), and the walk goes through the whole build folder.
@functools.lru_cache(maxsize=None)
def program(build, name):
    """The built program `name` under `build`; ends the tool when it is not built."""
    for root, _, files in os.walk(build):
        if name in files and os.access(os.path.join(root, name), os.X_OK):
            return os.path.join(root, name)
    sys.exit("%s: %s is not built in %s" % (os.path.basename(sys.argv[0]), name, build))


def check_builds(parser, builds, names):
    """Ends the tool, before it starts anything, when a build folder is missing
    (a usage error) or lacks one of the programs `names`."""
    for build in builds:
        if not os.path.isdir(build):
            parser.error("no build folder %s (scripts/bench builds build/bench)" % build)
    for build in builds:
        for name in names:
            program(build, name)


def _number(kind, text, what):
    try:
        value = kind(text)
        finite = math.isfinite(value)
    except ValueError:
        finite = False
    except OverflowError:
        # A whole number past what a float holds: no run takes it either.
        raise argparse.ArgumentTypeError("'%s' is too large" % text)
    if not finite:
        raise argparse.ArgumentTypeError("'%s' is not %s" % (text, what))
    return value


def seconds_above_zero(text):
    """A command-line type: a time in seconds, more than 0."""
    value = _number(float, text, "a number of seconds")
    if value <= 0:
        raise argparse.ArgumentTypeError("'%s' is not more than 0 seconds" % text)
    return value


def seconds_from_zero(text):
    """A command-line type: a time in seconds, 0 or more."""
    value = _number(float, text, "a number of seconds")
    if value < 0:
        raise argparse.ArgumentTypeError("'%s' is less than 0 seconds" % text)
    return value


def milliseconds_from_zero(text):
    """A command-line type: a whole number of milliseconds, 0 or more."""
    value = _number(int, text, "a whole number of milliseconds")
    if value < 0:
        raise argparse.ArgumentTypeError("'%s' is less than 0 ms" % text)
    return value


def whole_from(least):
    """A command-line type: a whole number, `least` or more."""
    def checked(text):
        value = _number(int, text, "a whole number")
        if value < least:
            raise argparse.ArgumentTypeError("'%s' is less than %d" % (text, least))
        return value
    return checked


def described(doc, epilog=None):
    """A parser whose help shows `doc` (and `epilog`) as written."""
    return argparse.ArgumentParser(description=doc, epilog=epilog,
                                   formatter_class=argparse.RawDescriptionHelpFormatter)


def _ended(sig, _frame):
    sys.exit(128 + sig)


def catch_signals():
    """SIGTERM and SIGHUP end the tool as an error would, Ctrl-C as
    KeyboardInterrupt (also when started in the background, where it comes
    ignored): either way its `finally` clean-ups run and stop its programs."""
    signal.signal(signal.SIGINT, signal.default_int_handler)
    for sig in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, _ended)


@contextlib.contextmanager
def uninterrupted():
    """Holds Ctrl-C, SIGTERM and SIGHUP off while a clean-up runs; one that
    came meanwhile ends the tool once the clean-up is done, so that a tool
    looping over runs does not go on to the next."""
    held = []
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, lambda sig, _frame: held.append(sig))
    try:
        yield
    finally:
        catch_signals()
    if held and held[0] == signal.SIGINT:
        raise KeyboardInterrupt
    if held:
        sys.exit(128 + held[0])


def sample_data(home, server=False):
    """Lays in `home` the sample data a program reads from its home: the
    navigation data (a copy) and the terrain (linked); the server's home also
    gets its sounds and the aircraft and thrust lever calibration."""
    data = os.path.join(_SOURCE, "data", "sample")
    shutil.copytree(os.path.join(data, "navdata"), os.path.join(home, "navdata"))
    os.symlink(os.path.join(data, "EGPWS data"), os.path.join(home, "EGPWS data"))
    if server:
        shutil.copytree(os.path.join(_SOURCE, "assets", "Sounds"), os.path.join(home, "Sounds"))
        for f in ("AIRCRAFT.cfg", "throttle.cfg"):
            shutil.copy(os.path.join(data, f), home)


def load_parked(sim, source=_SOURCE):
    """Makes the offset space and loads into it the parked-at-gate scenario of
    the source folder `source`, through `sim`: the tool's own way of running
    sim-offsets with the arguments given."""
    sim("create")
    sim("load", os.path.join(source, "data", "sample", "sim", "parked-at-gate.txt"))


def stop_programs(procs, patience=10):
    """Ends the programs `procs` (Popen objects; None is passed over) as their
    user would, a stopped one too, and kills any still running `patience`
    seconds later."""
    procs = [p for p in procs if p]
    for p in procs:
        if p.poll() is None:
            p.send_signal(signal.SIGCONT)
            p.send_signal(signal.SIGTERM)
    for p in procs:
        try:
            p.wait(patience)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


def print_log(log, label, most):
    """Prints the first `most` lines of an open log file, each after `label`,
    leaving out the lines that only say a peer connected or left."""
    log.seek(0)
    lines = [line.rstrip() for line in log
             if not line.rstrip().endswith((" connected", " disconnected"))]
    for line in lines[:most]:
        print(f"  {label}: {line}")
    if len(lines) > most:
        print(f"  {label}: ... {len(lines) - most} lines more")


def cpu_seconds(pid):
    """User and system CPU seconds the process `pid` has used so far."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def strace_window(traces, options, seconds):
    """Traces each (pid, log file) with strace `options` for `seconds`, all
    over one window; False when strace is missing or could not attach."""
    if not shutil.which("strace"):
        return False
    tracers = [subprocess.Popen(["strace", *options, "-o", log, "-p", str(pid)],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
               for pid, log in traces]
    time.sleep(seconds)
    attached = all(t.poll() is None for t in tracers)
    for t in tracers:
        if t.poll() is None:
            t.send_signal(signal.SIGINT)
        t.wait()
    return attached
