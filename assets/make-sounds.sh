#!/usr/bin/env bash
# Makes the 29 aural alert samples in Sounds/ with espeak-ng (English voice)
# and sox (silence trimmed, level normalised, 16-bit mono 22050 Hz PCM).
# The programs load them by index in the order below. Also writes the length
# of each sample as sox measures it, for the tests.
# Needs espeak-ng and sox (scripts/setup). Run by hand; its output is committed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out="$here/Sounds"
lengths="$here/../tests/fixtures/audio/sample-lengths.txt"
mkdir -p "$out" "$(dirname "$lengths")"

# file name | spoken text
samples=(
  "sink rate|sink rate"
  "pull up|pull up"
  "terrain|terrain"
  "dont sink|don't sink"
  "too low gear|too low, gear"
  "too low terrain|too low, terrain"
  "too low flaps|too low, flaps"
  "glideslope|glide slope"
  "2500|twenty five hundred"
  "2000|two thousand"
  "1000|one thousand"
  "500|five hundred"
  "400|four hundred"
  "300|three hundred"
  "200|two hundred"
  "100|one hundred"
  "50|fifty"
  "40|forty"
  "30|thirty"
  "20|twenty"
  "10|ten"
  "hundred above|hundred above"
  "minimum|minimum"
  "retard|retard"
  "traffic traffic|traffic, traffic"
  "climb climb|climb, climb"
  "descend descend|descend, descend"
  "clear of conflict|clear of conflict"
  "terrain ahead|terrain ahead"
)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
: >"$lengths"
for entry in "${samples[@]}"; do
  name=${entry%%|*}
  words=${entry#*|}
  espeak-ng -v en -s 165 -w "$tmp/voice.wav" "$words"
  sox -D "$tmp/voice.wav" -r 22050 -c 1 -b 16 -e signed-integer "$out/$name.wav" \
    silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse gain -n -1
  printf '%s.wav\t%s\n' "$name" "$(soxi -D "$out/$name.wav")" >>"$lengths"
done
