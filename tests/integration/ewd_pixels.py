# Pixel checks of an E/WD picture (8-bit binary PPM of its window): the N1
# layout of the sample aircraft, green N1 needles at the angle of 85 %, white
# dial rings. With --server: the EPR dial places and the corners black (the
# server's picture on cruise). With --client: a 539 x 539 window and green
# memo text in the memo area. Prints what is wrong and exits 1.
# Usage: python3 ewd_pixels.py PPM --server|--client
import math, os, sys
import pixels

pixels.folder = os.path.dirname(sys.argv[1]) or "."
w, h, pixel = pixels.read(os.path.splitext(os.path.basename(sys.argv[1]))[0])
def px(x, y):
    return pixel(int(round(x)), int(round(y)))
ppu, centre = 37.8, (w / 2, h / 2)
def at(x, y):  # picture units (x right, y up) to pixels
    return centre[0] + x * ppu, centre[1] - y * ppu
def green(c): return c[1] > 150 and c[0] < 110 and c[2] < 110
def white(c): return min(c) > 180
def black(c): return max(c) < 30
errors = []
angle = math.radians(135 - 1.8 * 85)  # counter-clockwise from up
for side, cx in (("left", -4.5), ("right", -0.5)):
    cy = 4.0  # the N1 layout of the sample aircraft
    for r in (0.6, 0.9):
        p = at(cx - r * math.sin(angle), cy + r * math.cos(angle))
        if not green(px(*p)):
            errors.append("%s N1 needle at %.0f,%.0f is %s" % (side, p[0], p[1], px(*p)))
    # The ring at the top of the dial (75 %: no tick there).
    top = [px(*at(cx, cy + r / 100)) for r in range(115, 135)]
    if not any(white(c) for c in top):
        errors.append("%s N1 ring not white: %s" % (side, top))
    if "--server" in sys.argv and not black(px(*at(cx, 5.5))):
        # Where the EPR dials would stand in the EPR layout: nothing.
        errors.append("%s EPR dial place not black: %s" % (side, px(*at(cx, 5.5))))
if "--server" in sys.argv:
    for x, y in ((-6.8, -6.8), (6.8, 6.8), (6.8, -6.8), (-6.8, 6.8), (-2.5, 6.5)):
        if not black(px(*at(x, y))):
            errors.append("not black at %s: %s" % ((x, y), px(*at(x, y))))
if "--client" in sys.argv:
    if (w, h) != (539, 539):
        errors.append("window %dx%d" % (w, h))
    memo = [px(x, y) for x in range(int(at(-6.0, 0)[0]), int(at(1.0, 0)[0]))
            for y in range(int(at(0, -3.7)[1]), int(at(0, -6.7)[1]))]
    if sum(green(c) for c in memo) < 20:
        errors.append("no green memo text")
if errors:
    print("\n".join(errors))
    sys.exit(1)
