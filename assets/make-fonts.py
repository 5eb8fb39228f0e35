#!/usr/bin/python3
"""Makes the fonts the programs ship with, from Debian's font packages.

- fonts/Quartz.ttf: the seven-segment face of fonts-dseg under the family
  name "Quartz" (the licence reserves the original name, so every name
  record that carries it is rewritten);
- fonts/LiberationSans-*.ttf: the face that stands for "Arial".

Needs fonts-dseg, fonts-liberation2 and python3-fonttools (scripts/setup).
Run by hand when the sources change; its output is committed.
"""
import pathlib
import shutil

from fontTools.ttLib import TTFont

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE / "fonts"
DSEG = pathlib.Path("/usr/share/fonts/truetype/dseg/DSEG7Classic-Regular.ttf")
LIBERATION = pathlib.Path("/usr/share/fonts/truetype/liberation2")

NAMES = {
    1: "Quartz",           # family
    2: "Regular",          # subfamily
    3: "Quartz Regular",   # unique id
    4: "Quartz",           # full name
    6: "Quartz-Regular",   # PostScript name
    16: "Quartz",          # typographic family
    17: "Regular",         # typographic subfamily
    19: "12:34",           # sample text
}


def make_quartz():
    font = TTFont(DSEG, recalcTimestamp=False)
    table = font["name"]
    for record in table.names:
        if record.nameID in NAMES:
            record.string = NAMES[record.nameID]
    for record in table.names:
        text = record.toUnicode()
        if record.nameID not in (0, 13) and "DSEG" in text:
            raise SystemExit(f"name {record.nameID} still carries the reserved name: {text!r}")
    font.save(OUT / "Quartz.ttf")
    shutil.copyfile("/usr/share/doc/fonts-dseg/copyright", OUT / "Quartz-LICENSE.txt")


def copy_liberation():
    for style in ("Regular", "Bold"):
        shutil.copyfile(LIBERATION / f"LiberationSans-{style}.ttf", OUT / f"LiberationSans-{style}.ttf")
    shutil.copyfile("/usr/share/doc/fonts-liberation2/copyright", OUT / "LiberationSans-LICENSE.txt")


if __name__ == "__main__":
    OUT.mkdir(exist_ok=True)
    make_quartz()
    copy_liberation()
