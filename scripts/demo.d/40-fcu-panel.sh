# fcu-panel: across the top of the screen.
h=$(make_home fcu-panel)
first_layout fcu-panel "$h" 0 0
start fcu-panel "$h"
