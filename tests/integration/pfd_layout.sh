#!/usr/bin/env bash
# pfd-display started by its own name and through a link of another name
# (the first officer's copy), each in a home without a layout file: SIGTERM
# closes it as a user would, and each writes its own side's file of three
# 48-byte records.
set -u
program=$1
home=$(mktemp -d)
pid=
trap 'kill -9 $pid 2>/dev/null; rm -rf "$home"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/private_link.sh"

run() { # $1 the name to start under, $2 the file it must write
  local dir=$home/$1
  mkdir -p "$dir"
  ln -s "$program" "$dir/$1"
  private_link "$dir" client
  "$dir/$1" --home "$dir" &
  pid=$!
  # SIGTERM closes it as a user would once it catches the signal: bit 14
  # (signal 15) of the caught signals /proc lists, once the process runs the
  # program rather than the shell that starts it.
  local caught since=$SECONDS
  until [ "$(readlink "/proc/$pid/exe")" != "$(readlink "/proc/$$/exe")" ] &&
    caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null) &&
    [ -n "$caught" ] && [ $((0x$caught & 0x4000)) -ne 0 ]; do
    kill -0 "$pid" 2>/dev/null || fail "$1 ended early"
    [ $((SECONDS - since)) -lt 60 ] || fail "$1 does not catch SIGTERM 60 s on"
    sleep 0.05
  done
  kill -TERM "$pid"
  wait "$pid"
  local status=$?
  pid=
  [ "$status" -eq 0 ] || fail "$1: exit status $status after SIGTERM"
  [ -f "$dir/$2" ] || fail "$1 wrote no $2 ($(ls "$dir"))"
  local size
  size=$(stat -c %s "$dir/$2")
  [ "$size" -eq 144 ] || fail "$1: $2 holds $size bytes, not 144"
  for other in configPFD.cfg configFOPFD.cfg; do
    [ "$other" = "$2" ] || [ ! -e "$dir/$other" ] || fail "$1 also wrote $other"
  done
}

run pfd-display configPFD.cfg
run pfd-display-fo configFOPFD.cfg
echo ok
