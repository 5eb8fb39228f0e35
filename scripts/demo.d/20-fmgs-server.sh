# fmgs-server: the sample navigation data (the editor works in the same
# folder), its aural samples in "Sounds", and the aircraft and thrust lever
# calibration that match the parked scenario, and the sample terrain linked in
# (the programs only read it). Its window at the top, right of the FCU.
h=$(make_home fmgs-server)
mkdir -p "$h/navdata" "$h/Sounds"
cp -rn data/sample/navdata/. "$h/navdata/"
cp -rn assets/Sounds/. "$h/Sounds/"
cp -n data/sample/AIRCRAFT.cfg data/sample/throttle.cfg "$h/"
[ -e "$h/EGPWS data" ] || ln -sfn "$root/data/sample/EGPWS data" "$h/EGPWS data"
first_layout fmgs-server "$h" 864 0
start fmgs-server "$h"
