#!/usr/bin/env bash
# fmgs-server runs its input/output pass once the simulator link opens: the
# server starts without a simulator; when the offset space appears it opens it
# (its start words show it), and soon after its pass has set the
# control-disconnect byte 0x310A to 255 and made the panel exchange's fixed
# writes. A flap lever moved from 0 to 1 at rest then comes back as 1+F. The
# limits are tries of the half-second open and 50 ms passes, generous for a
# loaded machine.
set -u
program=$1
offsets=$2
. "$(dirname "$0")/server_space.sh"

start_server
[ -z "$(get 0x310A u8)" ] || fail "an offset space exists before it was made"

"$offsets" create || fail "sim-offsets create failed"
made=$(now_ms)
wait_for_start_words 5000 "$made" # the start words: the link is open
opened=$(now_ms)
echo "start words $((opened - made)) ms after the space was made"
wait_for 0x310A u8 255 3000 "$opened"
echo "0x310A = 255 $(($(now_ms) - opened)) ms after the link opened"

expect 0x07C8 s32 1
expect 0x07D0 s32 1
expect 0x2EE0 s32 1

"$offsets" set 0x0BDC s32 3277 || fail "sim-offsets set failed"
wait_for 0x0BDC s32 6553 3000 "$(now_ms)"
kill -0 "$pid" 2>/dev/null || fail "fmgs-server ended while its passes ran"
echo "ok"
