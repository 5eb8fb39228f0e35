"""What the timed tools under bench/ share: a free loopback port and the
programs of a build folder."""

import os
import socket
import sys


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def program(build, name):
    """The built program `name` under `build`; ends the tool when it is not built."""
    for root, _, files in os.walk(build):
        if name in files and os.access(os.path.join(root, name), os.X_OK):
            return os.path.join(root, name)
    sys.exit("%s: %s is not built in %s" % (os.path.basename(sys.argv[0]), name, build))
