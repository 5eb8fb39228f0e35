# ewd-display: right of the ND, below the server's window; it shows its
# picture once the overhead's power record arrives through the server.
h=$(make_home ewd-display)
first_layout ewd-display "$h" 1480 382 440 440
start ewd-display "$h"
