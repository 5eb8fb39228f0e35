#!/usr/bin/env bash
# An FCU key record reaches the real fmgs-server's FCU panel: once the link is
# open, "HDG+" steps the selected heading window from 0 to 1 and the heading
# word 0x66C2 follows; a step code put in the word by outside hardware then
# steps it once more.
set -u
program=$1
offsets=$2
. "$(dirname "$0")/server_space.sh"

own_port
"$offsets" create || fail "sim-offsets create failed"
start_linked_server
# The empty space is an aircraft in the air: once the simulator is read the
# start selects the present speed (the speed word leaves the dashes code 999)
# and heading, which a key sent before then would not outlast.
wait_for 0x66C0 u16 0 "$start_wait_ms"
wait_for 0x66C2 s16 0 2000
send_fcu_key HDG+
wait_for 0x66C2 s16 1 2000
echo "HDG+ gave 0x66C2 = 1"

# The server writes the word back every pass: a code written between its read
# and its write is lost, and is then written again.
for _ in 1 2 3 4 5; do
  "$offsets" set 0x66C2 s16 1000 || fail "sim-offsets set failed"
  start=$(now_ms)
  while [ "$(get 0x66C2 s16)" = 1000 ] && [ $(($(now_ms) - start)) -lt 2000 ]; do sleep 0.02; done
  [ "$(get 0x66C2 s16)" = 1 ] || break
done
[ "$(get 0x66C2 s16)" = 2 ] || fail "0x66C2 reads '$(get 0x66C2 s16)' after the step code, not 2"
echo "step code 1000 gave 0x66C2 = 2"
exec 3>&-
kill -0 "$pid" 2>/dev/null || fail "fmgs-server ended"
echo "ok"
