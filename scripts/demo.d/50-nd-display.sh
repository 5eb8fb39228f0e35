# nd-display (captain): right of the PFD, the same size, with its
# own copy of the sample navigation data and the sample terrain linked in
# (its map and terrain workers read them from its home). Covered until the
# overhead panel powers the aircraft and the simulator link is open.
h=$(make_home nd-display)
mkdir -p "$h/navdata"
cp -rn data/sample/navdata/. "$h/navdata/"
[ -e "$h/EGPWS data" ] || ln -sfn "$root/data/sample/EGPWS data" "$h/EGPWS data"
first_layout nd-display "$h" 621 460 620 620
start nd-display "$h"
