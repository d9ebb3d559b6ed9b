"""Cost of converting SVG to PNG against rsvg-convert, the command-line converter over the same drawing
library: one heavy file (many shapes, gradients, a blur, dashed strokes), and many small files converted in
one process, where rsvg-convert starts once per file.

Targets: the heavy file in at most 1.1 times rsvg-convert's time; the small files in at most half of its
time per file. Prints both ratios and exits non-zero when a target is missed.

Run with `make bench-render`, or PYTHONPATH=build/python python3 bench/bench_render.py."""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

import pexalo.svg  # noqa: F401
from pexalo.svg.converters import Converter
from pexalo.svg.saving import ImageSaveOptions

SMALL_FILES = 200
REPEAT = 5


def heavy_svg(count=6000, seed=7):
    rng = random.Random(seed)
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="1600" height="1200" viewBox="0 0 1600 1200">',
             '<defs><linearGradient id="g" x1="0" x2="1"><stop offset="0" stop-color="#36c"/>'
             '<stop offset="1" stop-color="#fc3"/></linearGradient>'
             '<filter id="b"><feGaussianBlur stdDeviation="3"/></filter></defs>',
             '<rect width="1600" height="1200" fill="url(#g)"/>']
    for i in range(count):
        x, y, r = rng.uniform(0, 1600), rng.uniform(0, 1200), rng.uniform(2, 40)
        colour = "#%06x" % rng.randrange(1 << 24)
        if i % 3 == 0:
            parts.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" fill-opacity="0.6"/>' % (x, y, r, colour))
        elif i % 3 == 1:
            d = "M%.1f %.1f" % (x, y) + "".join(" Q%.1f %.1f %.1f %.1f" % (x + rng.uniform(-60, 60), y + rng.uniform(-60, 60),
                                                                         x + rng.uniform(-60, 60), y + rng.uniform(-60, 60))
                                                 for _ in range(4))
            parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="2" stroke-dasharray="6 3"/>' % (d, colour))
        else:
            parts.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s" rx="4"/>' % (x, y, r * 2, r, colour))
    parts.append('<g filter="url(#b)"><circle cx="800" cy="600" r="200" fill="#fff" fill-opacity="0.5"/></g>')
    parts.append("</svg>")
    return "\n".join(parts)


def small_svg(i):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 16 16">'
            '<path d="M2 2h12v12H2z" fill="#%06x"/><circle cx="8" cy="8" r="%d" fill="#fff"/></svg>'
            % ((i * 2654435761) & 0xFFFFFF, 2 + i % 5))


def best(run):
    times = []
    for _ in range(REPEAT):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    return min(times)


def main():
    rsvg = shutil.which("rsvg-convert")
    if rsvg is None:
        sys.exit("rsvg-convert is not installed (Debian package librsvg2-bin)")
    work = tempfile.mkdtemp()
    try:
        heavy = os.path.join(work, "heavy.svg")
        with open(heavy, "w") as f:
            f.write(heavy_svg())
        small = []
        for i in range(SMALL_FILES):
            small.append(os.path.join(work, "icon%03d.svg" % i))
            with open(small[-1], "w") as f:
                f.write(small_svg(i))
        options = ImageSaveOptions()
        Converter.convert_svg(heavy, options, os.path.join(work, "warm.png"))  # loads the engine once

        ours = best(lambda: Converter.convert_svg(heavy, options, os.path.join(work, "ours.png")))
        theirs = best(lambda: subprocess.run([rsvg, heavy, "-o", os.path.join(work, "theirs.png")], check=True))
        heavy_ratio = ours / theirs
        print("heavy file: %.1f ms here, %.1f ms rsvg-convert, ratio %.2f (target <= 1.10)"
              % (ours * 1e3, theirs * 1e3, heavy_ratio))

        def ours_small():
            for path in small:
                Converter.convert_svg(path, options, path[:-4] + ".png")

        def theirs_small():
            for path in small:
                subprocess.run([rsvg, path, "-o", path[:-4] + ".r.png"], check=True)

        ours = best(ours_small) / SMALL_FILES
        theirs = best(theirs_small) / SMALL_FILES
        small_ratio = ours / theirs
        print("small files: %.2f ms a file here, %.2f ms rsvg-convert, ratio %.2f (target <= 0.50)"
              % (ours * 1e3, theirs * 1e3, small_ratio))
    finally:
        shutil.rmtree(work)
    if heavy_ratio > 1.10 or small_ratio > 0.50:
        sys.exit("a target was missed")


if __name__ == "__main__":
    main()
