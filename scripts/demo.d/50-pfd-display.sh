# pfd-display (captain): right of the MCDU, below the FCU. Covered until the
# overhead's power record arrives and the simulator link is open.
h=$(make_home pfd-display)
first_layout pfd-display "$h" 680 318
start pfd-display "$h"
