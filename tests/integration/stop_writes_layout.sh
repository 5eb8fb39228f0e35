#!/usr/bin/env bash
# Starts fmgs-server in a scratch home without a layout file, ends it with
# SIGTERM and checks that it closed as a user would: exit status 0, and a
# layout of exactly six 48-byte records with the server window shown and every
# display window hidden.
set -u
program=$1
. "$(dirname "$0")/server_space.sh"

start_server
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"

file=$home/configA320.cfg
[ -f "$file" ] || fail "no configA320.cfg written"
size=$(stat -c %s "$file")
[ "$size" -eq 288 ] || fail "configA320.cfg holds $size bytes, not 288"
shown() { od -An -t d4 -j $(($1 * 48 + 16)) -N 4 "$file" | tr -d ' '; }
[ "$(shown 0)" = 1 ] || fail "server window record not shown"
for i in 1 2 3 4 5; do
  [ "$(shown "$i")" = 0 ] || fail "display record $i written as shown ($(shown "$i"))"
done
[ -f "$home/Quartz.ttf" ] || fail "Quartz.ttf not written"
echo "ok"
