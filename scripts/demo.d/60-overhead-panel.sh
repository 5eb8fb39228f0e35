# overhead-panel: its lower window at the bottom right, small enough to leave
# the others uncovered (its pictures scale with the window); the engine start
# pictures in its home. Once it runs, the crew's first actions go through its
# hardware key byte (0x66D2, one code at a time, taken when it reads 0 again):
# EXT PWR then BUS TIE power the parked aircraft; in the cruise scenario the
# six fuel pumps are switched on too, or the engines starve.
h=$(make_home overhead-panel)
cp -n assets/panel/Starter1.bmp assets/panel/Starter2.bmp assets/panel/Starter3.bmp "$h/"
first_layout overhead-panel "$h" 1530 600 380 218
start overhead-panel "$h"
overhead_codes="78 79"
overhead_done="EXT PWR and BUS TIE: the aircraft is powered"
case "${A320_DEMO_SCENARIO:-}" in
  *cruise*)
    overhead_codes="$overhead_codes 89 90 91 92 94 95"
    overhead_done="$overhead_done, and the six fuel pumps on"
    ;;
esac
# Waits up to 30 s for the key byte to read 0 (the panel took the last code).
overhead_key_free() {
  local i
  for i in $(seq 1 300); do
    [ "$("$1" get 0x66D2 u8)" = 0 ] && return 0
    sleep 0.1
  done
  return 1
}
press_overhead() {
  local simexe=$1 done=$2 code
  shift 2
  for code in "$@"; do
    overhead_key_free "$simexe" || break
    "$simexe" set 0x66D2 u8 "$code"
  done
  if overhead_key_free "$simexe"; then
    echo "demo: pressed on the overhead panel: $done"
  else
    echo "demo: the overhead panel took no key code; press EXT PWR and BUS TIE on it" >&2
  fi
}
start_helper press_overhead "$(bin sim-offsets)" "$overhead_done" $overhead_codes
