# procedure-manager edits the server's navigation folder. Its window finds
# no room beside the cockpit's on a 1920x1080 screen, so it opens only when
# asked for (A320_DEMO_EDITOR=1), at the bottom right over part of the ND,
# the E/WD and the overhead panel. It keeps no layout file: its window is
# placed by Qt's own start option.
if [ -n "${A320_DEMO_EDITOR:-}" ]; then
  start procedure-manager "$run/fmgs-server/navdata" -qwindowgeometry 818x554+1102+526
fi
