# overhead-panel: its lower window below the FCU, above the PFD (its pictures
# scale with the window; F11 or its menu's "Enlarge" shows it over the screen
# to read); the upper window, shown from the lower one's menu, right of it in
# the room left below the FCU and the server's window, so it covers no other
# window. The engine start pictures in its home. Once it runs, the crew's
# first actions go through its hardware key byte (0x66D2, one code at a
# time, taken when it reads 0 again): EXT PWR then BUS TIE power the parked
# aircraft. In the
# cruise scenario the panel finds both engines running and takes their
# masters, generators, bleeds, the six fuel pumps and BUS TIE as on by
# itself (a code for one of them would turn it off); the crew sets the
# batteries, packs, engine pumps and FUEL MODE SEL to AUTO, and the lights
# and signs for cruise (the panel starts with all on).
# The first code waits for the panel's lamp word (0x66D3): a code taken
# before the panel has read the simulator finds no external power available
# and is lost.
h=$(make_home overhead-panel)
cp -n assets/panel/Starter1.bmp assets/panel/Starter2.bmp assets/panel/Starter3.bmp "$h/"
first_layout overhead-panel "$h" 0 188 474 272 474 188 390 176
# A lamp word left by an earlier run would pass for this panel's first one.
sim set 0x66D3 u16 0
start overhead-panel "$h"
overhead_codes="78 79"
overhead_done="EXT PWR and BUS TIE"
case "${A320_DEMO_SCENARIO:-}" in
  *cruise*)
    # BAT 1 and 2, PACK 1 and 2, the engine pumps, FUEL MODE SEL to AUTO;
    # wing, runway turn-off and nose lights off, the landing lights
    # retracted, SEAT BELTS off and NO SMOKING on AUTO.
    overhead_codes="81 82 46 47 83 84 93 10 14 17 20 23 34 37"
    overhead_done="batteries, packs, engine pumps on, fuel mode AUTO, cruise lights and signs"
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
# Waits up to 30 s for the panel's first lamp word, then a second more.
overhead_running() {
  local i
  for i in $(seq 1 300); do
    if [ "$("$1" get 0x66D3 u16)" != 0 ]; then
      sleep 1
      return 0
    fi
    sleep 0.1
  done
  return 1
}
press_overhead() {
  local simexe=$1 done=$2 code
  shift 2
  overhead_running "$simexe" || true
  for code in "$@"; do
    overhead_key_free "$simexe" || break
    "$simexe" set 0x66D2 u8 "$code"
  done
  if overhead_key_free "$simexe"; then
    echo "demo: pressed on the overhead panel: $done"
  else
    echo "demo: the overhead panel took no key code; press EXT PWR and BUS TIE on it" >&2
    return 1
  fi
}
