#!/usr/bin/python3
"""find_picture.py PICTURE [SCREEN.png]: whether PICTURE appears, pixel for
pixel, on the X screen ($DISPLAY); prints where it is and exits 0, or exits 1.
With SCREEN.png, the screen is saved there too (to look at what was seen)."""
import sys

import numpy
from PIL import Image, ImageGrab


def find(screen, picture):
    height, width = picture.shape[:2]
    rows = numpy.lib.stride_tricks.sliding_window_view(screen, (width, 3), axis=(1, 2))[:, :, 0]
    # Where the picture's first row lies, then the whole picture there.
    for y, x in zip(*numpy.nonzero((rows[: screen.shape[0] - height + 1] == picture[0]).all(axis=(2, 3)))):
        if (screen[y : y + height, x : x + width] == picture).all():
            return x, y
    return None


def main():
    picture = numpy.asarray(Image.open(sys.argv[1]).convert("RGB"))
    grabbed = ImageGrab.grab(xdisplay="")
    if len(sys.argv) > 2:
        grabbed.save(sys.argv[2])
    at = find(numpy.asarray(grabbed.convert("RGB")), picture)
    if at is None:
        return 1
    print(f"found at {at[0]} {at[1]}")
    return 0


sys.exit(main())
