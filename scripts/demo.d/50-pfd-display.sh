# pfd-display: a placeholder window until its display is built; it keeps no layout
# file, so Qt's own start option places it.
start pfd-display "$(make_home pfd-display)" -qwindowgeometry 320x120+1540+570
