#!/usr/bin/env python3
"""Lays PNG files out on one sheet for review: contact_sheet.py OUT.png COLUMNS[xCELL] FILE...
Each cell (CELL pixels square, 300 by default) shows the picture shrunk to fit over a
checkerboard, with its name."""

import os
import struct
import subprocess
import sys
import tempfile


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def main(argv):
    out, layout, files = argv[1], argv[2], argv[3:]
    cols, _, cell = layout.partition("x")
    cols, cell, label = int(cols), int(cell or 300), 28
    rows = (len(files) + cols - 1) // cols
    base = os.path.commonpath([os.path.dirname(os.path.abspath(f)) for f in files])
    w, h = cols * cell, rows * (cell + label)
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             'width="%d" height="%d"><defs><pattern id="ck" width="20" height="20" '
             'patternUnits="userSpaceOnUse"><rect width="20" height="20" fill="#9aa0a6"/>'
             '<rect width="10" height="10" fill="#c8ccd0"/><rect x="10" y="10" width="10" '
             'height="10" fill="#c8ccd0"/></pattern></defs>'
             '<rect width="100%%" height="100%%" fill="#ffffff"/>' % (w, h)]
    for i, f in enumerate(files):
        x, y = (i % cols) * cell, (i // cols) * (cell + label)
        iw, ih = png_size(f)
        k = min(1.0, (cell - 10) / iw, (cell - 10) / ih)
        dw, dh = iw * k, ih * k
        parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="url(#ck)"/>' % (
            x + 2, y + 2, cell - 4, cell - 4))
        parts.append('<image x="%g" y="%g" width="%g" height="%g" xlink:href="%s"/>' % (
            x + (cell - dw) / 2, y + (cell - dh) / 2, dw, dh,
            esc(os.path.relpath(os.path.abspath(f), base))))
        parts.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="13" '
                     'text-anchor="middle">%s (%dx%d)</text>' % (
                         x + cell / 2, y + cell + 18, esc(os.path.basename(f)), iw, ih))
    parts.append("</svg>")
    # rsvg-convert reads pictures only from the SVG's own folder and below
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, dir=base,
                                     prefix=".contact") as t:
        t.write("\n".join(parts))
    r = subprocess.run(["rsvg-convert", "-o", out, t.name], stderr=subprocess.PIPE, text=True)
    if r.returncode:
        sys.exit("contact sheet: " + r.stderr.strip())
    os.unlink(t.name)


if __name__ == "__main__":
    main(sys.argv)
