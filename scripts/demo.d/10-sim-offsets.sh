# The offset space on the parked-at-the-gate scenario (and its fragments).
sim create
sim load data/sample/sim/parked-at-gate.txt
