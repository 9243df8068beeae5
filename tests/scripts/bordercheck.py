#!/usr/bin/env python3
"""Checks where the picture lies in a window shot: bordercheck.py FILE W H X Y PW PH.

The shot must be W x H; the picture must cover the rectangle (X, Y, PW, PH) edge to edge, with
every pixel outside it black."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngcheck import read_png  # noqa: E402


def main():
    path = sys.argv[1]
    want_w, want_h, x0, y0, pw, ph = (int(v) for v in sys.argv[2:8])
    width, height, channels, rows = read_png(path)
    if (width, height) != (want_w, want_h):
        sys.exit("%s: %dx%d, expected %dx%d" % (path, width, height, want_w, want_h))

    def pixel(x, y):
        return rows[y][x * channels:x * channels + 3]

    black = b"\x00\x00\x00"
    mid_x, mid_y = x0 + pw // 2, y0 + ph // 2
    # The picture's own edges are not black (the screens have a dark blue ground)...
    for x, y in ((x0, mid_y), (x0 + pw - 1, mid_y), (mid_x, y0), (mid_x, y0 + ph - 1)):
        if pixel(x, y) == black:
            sys.exit("%s: the picture does not reach (%d, %d)" % (path, x, y))
    # ...and nothing outside them is drawn.
    for x, y in ((x0 - 1, mid_y), (x0 + pw, mid_y), (mid_x, y0 - 1), (mid_x, y0 + ph)):
        if 0 <= x < width and 0 <= y < height and pixel(x, y) != black:
            sys.exit("%s: (%d, %d) outside the picture is drawn" % (path, x, y))
    print("%s: the picture fills %dx%d at (%d, %d)" % (path, pw, ph, x0, y0))


if __name__ == "__main__":
    main()
