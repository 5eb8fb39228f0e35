# nd-display: a placeholder window until its display is built; it keeps no layout
# file, so Qt's own start option places it.
start nd-display "$(make_home nd-display)" -qwindowgeometry 320x120+1540+420
