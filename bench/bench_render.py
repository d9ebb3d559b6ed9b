"""Cost of converting SVG to PNG against rsvg-convert, the command-line converter over the same drawing
library: one heavy file (many shapes, gradients, a blur, dashed strokes), and the 150 smallest icons of
Papirus (Debian's papirus-icon-theme, 48x48/apps) converted in one process, where rsvg-convert starts once
per file. Runs alternate between the sides; medians and ranges are printed.

Targets: the heavy file in at most rsvg-convert's time; the icons in at most 0.09 of its time, with the
same pixels and PNG files at most 1.15 times as large. Exits non-zero when a target is missed.

Run with `make bench-render`, or PYTHONPATH=build/python python3 bench/bench_render.py."""
import os
import random
import statistics
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "python"))
from render_support import read_png  # noqa: E402

import pexalo.svg  # noqa: F401,E402
from pexalo.svg.converters import Converter
from pexalo.svg.saving import ImageSaveOptions

ICONS = "/usr/share/icons/Papirus/48x48/apps"
SMALL_FILES = 150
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


def smallest_icons():
    files = {os.path.realpath(os.path.join(ICONS, name)) for name in os.listdir(ICONS) if name.endswith(".svg")}
    return sorted(files, key=lambda path: (os.path.getsize(path), path))[:SMALL_FILES]


def in_turns(ours, theirs):
    # Seconds of each side, runs alternating; returns the medians, and the ratios sorted.
    mine, other = [], []
    for _ in range(REPEAT):
        for run, times in ((ours, mine), (theirs, other)):
            start = time.perf_counter()
            run()
            times.append(time.perf_counter() - start)
    return statistics.median(mine), statistics.median(other), sorted(a / b for a, b in zip(mine, other))


def report(what, ours, theirs, ratios, target):
    ratio = statistics.median(ratios)
    print("%s: %.1f ms here, %.1f ms rsvg-convert, ratio %.3f (%.3f-%.3f), target <= %.2f %s"
          % (what, ours * 1e3, theirs * 1e3, ratio, ratios[0], ratios[-1], target, "met" if ratio <= target else "MISSED"))
    return ratio <= target


def main():
    rsvg = shutil.which("rsvg-convert")
    if rsvg is None:
        sys.exit("rsvg-convert is not installed (Debian package librsvg2-bin)")
    if not os.path.isdir(ICONS):
        sys.exit("the Papirus icons are not installed (Debian package papirus-icon-theme)")
    work = tempfile.mkdtemp()
    met = True
    try:
        heavy = os.path.join(work, "heavy.svg")
        with open(heavy, "w") as f:
            f.write(heavy_svg())
        options = ImageSaveOptions()
        Converter.convert_svg(heavy, options, os.path.join(work, "warm.png"))  # loads the engine once
        met &= report("heavy file", *in_turns(
            lambda: Converter.convert_svg(heavy, options, os.path.join(work, "ours.png")),
            lambda: subprocess.run([rsvg, heavy, "-o", os.path.join(work, "theirs.png")], check=True)), 1.0)

        icons = smallest_icons()
        ours_dir, theirs_dir = os.path.join(work, "ours"), os.path.join(work, "theirs")
        os.mkdir(ours_dir)
        os.mkdir(theirs_dir)
        target = lambda folder, path: os.path.join(folder, os.path.basename(path)[:-4] + ".png")

        def ours_icons():
            # New files each run, as a batch conversion makes them.
            for path in icons:
                if os.path.exists(target(ours_dir, path)):
                    os.unlink(target(ours_dir, path))
            for path in icons:
                Converter.convert_svg(path, options, target(ours_dir, path))

        def theirs_icons():
            for path in icons:
                subprocess.run([rsvg, path, "-o", target(theirs_dir, path)], check=True)

        met &= report("%d icons" % len(icons), *in_turns(ours_icons, theirs_icons), 0.09)
        size = lambda folder: sum(os.path.getsize(target(folder, path)) for path in icons)
        size_ratio = size(ours_dir) / size(theirs_dir)
        print("icon files: %d bytes here, %d rsvg-convert, ratio %.3f, target <= 1.15 %s"
              % (size(ours_dir), size(theirs_dir), size_ratio, "met" if size_ratio <= 1.15 else "MISSED"))
        met &= size_ratio <= 1.15

        def pixels(folder, path):
            with open(target(folder, path), "rb") as f:
                return read_png(f.read())

        differ = [path for path in icons if pixels(ours_dir, path) != pixels(theirs_dir, path)]
        print("icon pixels: %d of %d the same as rsvg-convert's" % (len(icons) - len(differ), len(icons)))
        met &= not differ
    finally:
        shutil.rmtree(work)
    if not met:
        sys.exit("a target was missed")


if __name__ == "__main__":
    main()
