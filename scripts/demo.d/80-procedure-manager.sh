# procedure-manager edits the server's navigation folder. Its window finds
# no room beside the cockpit's on a 1920x1080 screen, so it opens only when
# asked for (A320_DEMO_EDITOR=1), over the right of the ND, the E/WD and the
# MCDU's lowest keys. It keeps no layout file: its window is placed by Qt's
# own start option. Without a window manager the window shown last lies on
# top and a click raises none, so it starts last, a second on, the server
# (the slowest to show its window) listening since 20-fmgs-server.sh.
if [ -n "${A320_DEMO_EDITOR:-}" ]; then
  sleep 1
  start procedure-manager "$run/fmgs-server/navdata" -qwindowgeometry 818x554+1102+526
fi
