# pfd-display (captain): at the bottom left, below the FCU and the lower
# overhead, the ND's size beside it: the largest squares that leave the MCDU
# its column. Covered until the overhead's power record arrives and the
# simulator link is open; its red flags stay until the IRS is aligned.
h=$(make_home pfd-display)
first_layout pfd-display "$h" 1 460 620 620
start pfd-display "$h"
