#!/usr/bin/env bash
# A program with windows whose X server answers but will not take it says so
# and ends with status 1, instead of Qt's abort, before it writes anything:
# the server refuses the program's cookie (a server started with -auth, and
# XAUTHORITY=/dev/null: a cookie lost after sudo), or the display names a
# screen the server lacks (a leftover :N.5). So does one whose display name
# libxcb does not read (:N.), or whose address holds something else: a peer
# that answers as a web server does, or (the first program only, for its
# wait) one that says nothing, where Qt would hang. With the cookie and a
# screen the server has, the first program given goes on running, its
# display number written with leading zeros as libxcb takes it.
# Usage: unusable_display.sh PROGRAM...
set -u
. "$(dirname "$0")/virtual_display.sh"
unset WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE

# The server takes the cookies of its -auth file, whatever display they are
# filed under; a client sends the one filed under the display's number.
cookies=$scratch/cookies
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
xauth -q -f "$cookies" add :0 . "$cookie" 2>/dev/null || fail "xauth cannot write $cookies"
start_xvfb -auth "$cookies" -screen 0 640x480x24
n=$display_number
xauth -q -f "$cookies" add ":$n" . "$cookie" 2>/dev/null || fail "xauth cannot add :$n"

# The peers, each on the abstract socket of a display number no one holds.
python3 - "$scratch/peers" <<'PY' &
import os, socket, sys
def listening():
    for n in range(400, 1000):
        s = socket.socket(socket.AF_UNIX)
        try:
            if not os.path.exists("/tmp/.X11-unix/X%d" % n):
                s.bind("\0/tmp/.X11-unix/X%d" % n)
                s.listen(8)
                return n, s
        except OSError:
            pass
        s.close()
web, silent = listening(), listening()
with open(sys.argv[1] + ".part", "w") as f:
    f.write("%d %d\n" % (web[0], silent[0]))
os.rename(sys.argv[1] + ".part", sys.argv[1])
while True:
    c, _ = web[1].accept()
    c.recv(64)
    c.sendall(b"HTTP/1.1 400 Bad Request\r\nconnection: close\r\n\r\n")
    c.close()
PY
helpers=$!
for _ in $(seq 200); do
  [ -s "$scratch/peers" ] && break
  sleep 0.05
done
read -r web silent <"$scratch/peers" || fail "no stand-in peers"

# Program $1 run with the environment that follows ends with status 1 and
# says $2 first, its home left empty.
refused() {
  local program=$1 says=$2 name home err status
  shift 2
  name=$(basename "$program")
  home=$(mktemp -d "$scratch/home.XXXXXX")
  err=$(timeout 30 env "$@" "$program" --home "$home" 2>&1 >/dev/null)
  status=$?
  [ "$status" = 1 ] || fail "$name with $* ended with status $status: $err"
  head -n 1 <<<"$err" | grep -qF -- "$name: no display to open the windows on: $says" ||
    fail "$name with $* does not say '$says' first: $err"
  grep -qF -- "QT_QPA_PLATFORM=offscreen $name" <<<"$err" ||
    fail "$name with $*: no word of how to run without a display: $err"
  [ -z "$(ls -A "$home")" ] || fail "$name with $* wrote into its home: $(ls -A "$home")"
}

for program in "$@"; do
  refused "$program" "the X display :$n (DISPLAY) refused the connection: Authorization required" \
    XAUTHORITY=/dev/null DISPLAY=":$n"
  refused "$program" "the X display :$n.5 (DISPLAY) has no screen 5 (only screen 0)." \
    XAUTHORITY="$cookies" DISPLAY=":$n.5"
  refused "$program" "the X display :$n. (DISPLAY) is not an X display name" \
    XAUTHORITY="$cookies" DISPLAY=":$n."
  refused "$program" "the X display :$web (DISPLAY) answered, but not as an X server." \
    DISPLAY=":$web"
done
refused "$1" "the X display :$silent (DISPLAY) took the connection but did not answer within" \
  DISPLAY=":$silent"

home=$scratch/running
mkdir "$home"
. "$(dirname "$0")/private_link.sh"
case "$(basename "$1")" in
  fmgs-server) private_link "$home" server ;;
  *) private_link "$home" client ;;
esac
export DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-session-bus"
XAUTHORITY=$cookies DISPLAY=":00$n.0" "$1" --home "$home" >"$scratch/log" 2>&1 &
pid=$!
sleep 2
kill -0 "$pid" 2>/dev/null || fail "$(basename "$1") ended with its cookie on :00$n.0: $(cat "$scratch/log")"
echo ok
