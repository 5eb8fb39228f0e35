# ewd-display: right of the ND, below the MCDU; it shows its picture once the
# overhead's power record arrives through the server.
h=$(make_home ewd-display)
first_layout ewd-display "$h" 1241 595 485 485
start ewd-display "$h"
