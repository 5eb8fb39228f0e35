# The offset space on the scenario the demo checked ($scenario: the
# parked-at-the-gate one and its fragments, or the one A320_DEMO_SCENARIO
# names in data/sample/sim/, such as cruise-fl350).
sim create
sim load "data/sample/sim/$scenario.txt"
