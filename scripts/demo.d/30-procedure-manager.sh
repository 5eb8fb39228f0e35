# procedure-manager edits the server's navigation folder. It keeps no layout
# file: its window is placed by Qt's own start option.
start procedure-manager "$run/fmgs-server/navdata" -qwindowgeometry 818x554+700+360
