#!/usr/bin/env bash
# Starts fmgs-server while no offset space exists, then makes the space with
# sim-offsets and checks that the server opens it and writes its start words
# (the FCU windows, the EFIS filter, ND mode and range). It tries every half
# second: five seconds are ten tries, however slow a loaded machine is.
set -u
program=$1
offsets=$2
. "$(dirname "$0")/server_space.sh"

start_server
[ -z "$(get 0x66C4 u16)" ] || fail "an offset space exists before it was made"

"$offsets" create || fail "sim-offsets create failed"
made=$(now_ms)
wait_for_start_words 5000 "$made" # the start words: the link is open
echo "start words $(($(now_ms) - made)) ms after the space was made"

# The speed word is not checked: the first main pass pulls the speed knob
# (the start with no flight phase), and the word then carries the window.
expect 0x66C2 s16 0
expect 0x66C6 s16 9999
expect 0x66CA u8 2
expect 0x78EC u8 2
expect 0x78ED u8 0
echo "ok"
