#!/usr/bin/env bash
# Starts fmgs-server in a scratch home without a layout file, ends it with
# SIGTERM, then again with a hang-up (SIGHUP, its terminal closed), and checks
# that each time it closed as a user would: exit status 0, and a layout of
# exactly six 48-byte records with the server window shown and every display
# window hidden.
set -u
program=$1
. "$(dirname "$0")/server_space.sh"

file=$home/configA320.cfg
shown() { od -An -t d4 -j $(($1 * 48 + 16)) -N 4 "$file" | tr -d ' '; }
for signal in TERM HUP; do
  # start_server waits for the font, written once the start is under way.
  rm -f "$file" "$home/Quartz.ttf"
  start_server
  kill -"$signal" "$pid"
  wait "$pid"
  status=$?
  pid=
  [ "$status" -eq 0 ] || fail "exit status $status after SIG$signal"

  [ -f "$file" ] || fail "no configA320.cfg written on SIG$signal"
  size=$(stat -c %s "$file")
  [ "$size" -eq 288 ] || fail "configA320.cfg holds $size bytes, not 288"
  [ "$(shown 0)" = 1 ] || fail "server window record not shown"
  for i in 1 2 3 4 5; do
    [ "$(shown "$i")" = 0 ] || fail "display record $i written as shown ($(shown "$i"))"
  done
  [ -f "$home/Quartz.ttf" ] || fail "Quartz.ttf not written"
  echo "SIG$signal: closed as its user would, layout written"
done
echo "ok"
