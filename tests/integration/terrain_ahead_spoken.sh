#!/usr/bin/env bash
# A terrain-ahead warning sent by the ND client is spoken by the real
# fmgs-server: with the aural log on, its output names "terrain ahead", then
# "pull up". The radio altitude is 100 ft, above the 30 ft the warning needs.
set -u
program=$1
offsets=$2
sounds=$3
. "$(dirname "$0")/server_space.sh"

own_port
cp -r "$sounds" "$home/Sounds" || fail "cannot copy the samples"
"$offsets" create || fail "sim-offsets create failed"
# Metres x 65536: 30.48 m.
"$offsets" set 0x31E4 s32 1997537 || fail "sim-offsets set failed"
QT_LOGGING_RULES="a320.aural.debug=true" "$program" --home "$home" 2>"$home/server.log" &
pid=$!
wait_for_start_words "$start_wait_ms"

for _ in $(seq 50); do
  exec 3<>/dev/tcp/127.0.0.1/"$port" 2>/dev/null && break
  sleep 0.1
done
printf '#EGPWS@-1@0@0@fin#' >&3 || fail "cannot send to the server"

start=$(now_ms)
order=
while [ $(($(now_ms) - start)) -lt 15000 ]; do
  order=$(grep -o 'terrain ahead\|pull up' "$home/server.log" | head -2 | tr '\n' ',')
  [ "$order" = "terrain ahead,pull up," ] && break
  sleep 0.1
done
[ "$order" = "terrain ahead,pull up," ] || {
  cat "$home/server.log"
  fail "the log names '$order', not terrain ahead then pull up"
}
exec 3>&-
kill -0 "$pid" 2>/dev/null || fail "fmgs-server ended"
echo "ok"
