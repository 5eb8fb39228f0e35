# fcu-panel: at the top left, at 0.6 of its design size (its picture scales
# with the window), so the PFD and ND below it get the room.
h=$(make_home fcu-panel)
first_layout fcu-panel "$h" 0 0 864 188
start fcu-panel "$h"
