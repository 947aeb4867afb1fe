#!/usr/bin/env python3
"""Writes, in place of each SVG named, a picture of the same size that is small on
disk but slow to rasterize, taking turns between two kinds:
  long strokes: 2,000 stroked paths zigzagging across the whole picture;
  huge: 400 paths whose points lie a billion units out and whose round-joined
        strokes are a million units wide.

  slow_pictures.py FILE...
"""
import random
import re
import sys

LONG_STROKES = 2000
HUGE_PATHS = 400


def size_of(svg):
    box = re.search(r'viewBox="([^"]*)"', svg)
    if box:
        _, _, w, h = (float(v) for v in box.group(1).replace(",", " ").split())
    else:
        w, h = (float(re.search(r'%s="([0-9.]+)' % side, svg).group(1)) for side in ("width", "height"))
    return w, h


def long_strokes(w, h, rnd):
    def path():
        points = " ".join("L%d %d" % (rnd.uniform(0, w), rnd.choice((0, h))) for _ in range(40))
        return '<path d="M0 0 %s" fill="none" stroke="#102030" stroke-width="3"/>' % points
    return "".join(path() for _ in range(LONG_STROKES))


def huge(w, h, rnd):
    def path():
        return ('<path d="M-1e9 %d L%d %d L%d 1e9 L%d %d" fill="none" stroke="#102030" '
                'stroke-width="1e6" stroke-linejoin="round" stroke-linecap="round"/>'
                % (rnd.uniform(0, h), rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(0, w),
                   rnd.uniform(0, w), rnd.uniform(0, h)))
    return "".join(path() for _ in range(HUGE_PATHS))


def main(files):
    rnd = random.Random(7)
    for n, name in enumerate(files):
        with open(name) as f:
            w, h = size_of(f.read())
        body = (long_strokes, huge)[n % 2](w, h, rnd)
        with open(name, "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">%s</svg>'
                    % (w, h, w, h, body))


if __name__ == "__main__":
    main(sys.argv[1:])
