# ewd-display: a placeholder window until its display is built; it keeps no layout
# file, so Qt's own start option places it.
start ewd-display "$(make_home ewd-display)" -qwindowgeometry 320x120+1540+720
