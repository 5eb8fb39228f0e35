# ewd-display: beside the MCDU, below the FCU; it shows its picture once the
# overhead's power record arrives through the server.
h=$(make_home ewd-display)
first_layout ewd-display "$h" 700 360
start ewd-display "$h"
