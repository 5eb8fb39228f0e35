# pfd-display (captain): right of the MCDU, below the FCU, the ND's size
# beside it. Covered until the overhead's power record arrives and the
# simulator link is open; its red flags stay until the IRS is aligned.
h=$(make_home pfd-display)
first_layout pfd-display "$h" 679 316 400 400
start pfd-display "$h"
