# Pixel readers of the pictures the integration scripts take (8-bit binary PPM
# files NAME.ppm in a folder), imported by their checks: `read` for every
# picture, the rest for the ND pictures. Run as
#   python3 pixels.py FOLDER WINDOW NAME CONDITION
# it takes pictures of the X window WINDOW as NAME.ppm until one holds
# CONDITION (a Python expression over the readers below) and is the same as
# the one taken before it, so a picture is judged only once the window has
# settled; exit 1 when none does within 90 s.
import functools, math, subprocess, sys, time

folder = "."

# The picture NAME as its width, its height and its pixel at (x, y) as an RGB
# tuple, black outside the picture.
@functools.lru_cache(maxsize=None)
def read(name):
    data = open(folder + "/" + name + ".ppm", 'rb').read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace(): pos += 1
        end = pos
        while not data[end:end + 1].isspace(): end += 1
        fields.append(data[pos:end]); pos = end
    pos += 1
    width, height = int(fields[1]), int(fields[2])
    def pixel(x, y):
        if not (0 <= x < width and 0 <= y < height): return (0, 0, 0)
        i = pos + 3 * (y * width + x)
        return tuple(data[i:i + 3])
    return width, height, pixel
white = lambda p: min(p) > 150
cyan = lambda p: p[0] < 100 and p[1] > 150 and p[2] > 150
green = lambda p: p[1] > 150 and p[0] < 120 and p[2] < 120
red = lambda p: p[0] > 200 and p[1] < 60 and p[2] < 60
# How many pixels of picture NAME from column x0 and row y0 up to x1 and y1
# pass `test`.
def count(name, test, x0, y0, x1, y1):
    w, h, at = read(name)
    return sum(1 for y in range(max(0, y0), min(h, y1)) for x in range(max(0, x0), min(w, x1))
               if test(at(x, y)))
def size(name):
    width, height, _ = read(name)
    return width, height
def arc_at(name, unit):
    width, height, at = read(name)
    cx, cy = width / 2, height / 2
    found = 0
    for degrees in (-38, -33, 33, 38):
        a = math.radians(degrees)
        r = 4 * unit - 5
        while r <= 4 * unit + 3:
            if white(at(int(cx + r * math.sin(a)), int(cy + 2 * unit - r * math.cos(a)))):
                found += 1
                break
            r += 0.5
    return found
@functools.lru_cache(maxsize=None)
def labels(name):
    width, height, at = read(name)
    cx, cy, unit = width / 2, height / 2, 90.7
    out = []
    for right, up in ((2.45, -0.35), (1.6, -0.9), (-2.45, -0.35), (-1.6, -0.9)):
        x0, y0 = int(cx + right * unit), int(cy - up * unit)
        out.append(sorted((x, y) for x in range(x0 - 30, x0 + 31) for y in range(y0 - 12, y0 + 13)
                          if cyan(at(x, y))))
    return out
def differing(a, b):
    w, h, pa = read(a)
    w2, h2, pb = read(b)
    if (w, h) != (w2, h2): return 1.0
    return sum(1 for y in range(0, h, 3) for x in range(0, w, 3) if pa(x, y) != pb(x, y)) / ((w // 3) * (h // 3))

if __name__ == "__main__":
    folder, window, name, condition = sys.argv[1:5]
    deadline = time.monotonic() + 90
    last = None
    while time.monotonic() < deadline:
        shot = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
        if shot and shot == last:
            with open(folder + "/" + name + ".ppm", "wb") as f:
                f.write(shot)
            read.cache_clear()
            labels.cache_clear()
            if eval(condition): sys.exit(0)
        last = shot
        time.sleep(0.1)
    sys.exit(1)
