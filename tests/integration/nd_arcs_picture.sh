#!/usr/bin/env bash
# A picture, not a test: the real fmgs-server on the cruise scenario, the
# sample fixes TEKOT OKTET BODRU PERUS AGEVU typed through the MCDU terminal's
# exact key records, the ND in ARC at 80 NM; at 460 kt the path turns on arcs
# of about 6 NM at OKTET and BODRU. Run from the build folder:
#   ASAN_OPTIONS=detect_leaks=0 ../../tests/integration/nd_arcs_picture.sh \
#     server/shell/fmgs-server tools/sim-offsets/sim-offsets \
#     ../../data/sample/sim/cruise-fl350.txt /tmp/nd_arcs.png
set -u
program=$1
offsets=$2
scenario=$3
out=$4
. "$(dirname "$0")/server_picture.sh"
cp -r "$src/data/sample/navdata" "$home/navdata"
layout "$home/configA320.cfg" 0 900 376 382 1  0 0 0 0 0  0 0 525 525 1  0 0 0 0 0  0 0 0 0 0  0 0 0 0 0
start_picture_server
wait_window 30 ND
send_keys plan ARCmode NDscale80
sleep 3
import -window "$window" "$out" || fail "no picture taken"
kill -0 "$pid" 2>/dev/null || fail "fmgs-server ended"
echo ok
