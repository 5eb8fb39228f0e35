#!/usr/bin/env bash
# The drift angle the PFD block computes reaches the autopilot: the real
# fmgs-server on the cruise scenario, TRK-FPA selected by an FCU key record,
# then 67.7 ft/s of sideways speed (5 degrees of drift at 460 kt) moves the
# heading word 0x07CC by about 910 units (5 x 65536 / 360).
set -u
program=$1
offsets=$2
scenario=$3
. "$(dirname "$0")/server_space.sh"

own_port
"$offsets" create || fail "sim-offsets create failed"
"$offsets" load "$scenario" || fail "sim-offsets load failed"
start_linked_server
send_fcu_key HDGTK
# The baseline once TRK-FPA is taken (its lamp, bit 3 of 0x66C8, is lit) and
# the pass that lit it has written the heading word.
trk_fpa() {
  local lamps
  lamps=$(get 0x66C8 u8)
  [ $((${lamps:-0} & 8)) -ne 0 ]
}
start=$(now_ms)
until trk_fpa; do
  [ $(($(now_ms) - start)) -lt 30000 ] || fail "TRK-FPA not taken: 0x66C8 reads $(get 0x66C8 u8)"
  sleep 0.05
done
after_a_pass
before=$(get 0x07CC u16)
"$offsets" set 0x2DC8 f64 67.7 || fail "sim-offsets set failed"
# Within 16 units of the expected 910, with the word's wrap at 65536.
moved() {
  local d=$(((($(get 0x07CC u16) - before) % 65536 + 65536) % 65536))
  [ "$d" -ge 894 ] && [ "$d" -le 926 ]
}
start=$(now_ms)
until moved; do
  [ $(($(now_ms) - start)) -lt 5000 ] ||
    fail "0x07CC went from $before to $(get 0x07CC u16), not about 910 units on"
  sleep 0.05
done
echo "0x07CC went from $before to $(get 0x07CC u16)"
exec 3>&-
kill -0 "$pid" 2>/dev/null || fail "fmgs-server ended"
echo "ok"
