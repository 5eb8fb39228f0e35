# The offset space on the parked-at-the-gate scenario (and its fragments), or
# on the one A320_DEMO_SCENARIO names in data/sample/sim/ (cruise-fl350).
sim create
sim load "data/sample/sim/${A320_DEMO_SCENARIO:-parked-at-gate}.txt"
