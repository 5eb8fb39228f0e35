"""What the timed tools under bench/ share: a free loopback port and the
programs of a build folder."""

import os
import random
import shutil
import signal
import socket
import subprocess
import sys
import time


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


def program(build, name):
    """The built program `name` under `build`; ends the tool when it is not built."""
    for root, _, files in os.walk(build):
        if name in files and os.access(os.path.join(root, name), os.X_OK):
            return os.path.join(root, name)
    sys.exit("%s: %s is not built in %s" % (os.path.basename(sys.argv[0]), name, build))


def options(argv, defaults):
    """The "--name=N" numbers of `argv` over `defaults` (name: number), and
    the other arguments, the build folders."""
    values, builds = dict(defaults), []
    for a in argv:
        name, _, value = a[2:].partition("=")
        if a.startswith("--") and name in values:
            values[name] = type(values[name])(value)
        else:
            builds.append(a)
    return values, builds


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
