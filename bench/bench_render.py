"""Cost of converting SVG to PNG against rsvg-convert, the command-line converter over the same drawing
library: one heavy file (many shapes, gradients, a blur, dashed strokes), converted in this process once
the engine has started; and the 150 smallest icons of Papirus (Debian's papirus-icon-theme, 48x48/apps)
converted by one fresh process of ours, timed whole (the interpreter's start, the import and the engine's
first use with it) as rsvg-convert is timed when it starts once per file; its line says how that time
divides. Runs alternate between the sides, each run writing new files into an empty folder of its own;
medians and ranges are printed.

Targets: the heavy file in at most rsvg-convert's time; the icons in at most 0.09 of its time, each PNG file
at most 1.15 times as large as rsvg-convert's; and for both, every pixel the same (no tolerance), so that
neither side is timed on less work. Exits non-zero when a target is missed.

Run with `make bench`, or PYTHONPATH=build/python python3 bench/bench_render.py."""
import os
import random
import statistics
import shutil
import subprocess
import sys
import tempfile
import textwrap
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "python"))
from render_support import read_png  # noqa: E402

import pexalo.svg  # noqa: F401,E402
from pexalo.svg.converters import Converter
from pexalo.svg.saving import ImageSaveOptions

ICONS = "/usr/share/icons/Papirus/48x48/apps"
SMALL_FILES = 150
REPEAT = 5

# A batch conversion as a user runs it: one process that converts every file named into the folder named.
# It prints the seconds that its import took and those that its conversions took, the first among them
# starting the engine.
BATCH = textwrap.dedent("""
    import os, sys, time
    start = time.perf_counter()
    from pexalo.svg.converters import Converter
    from pexalo.svg.saving import ImageSaveOptions
    imported = time.perf_counter()
    folder, options = sys.argv[1], ImageSaveOptions()
    for path in sys.argv[2:]:
        Converter.convert_svg(path, options, os.path.join(folder, os.path.basename(path)[:-4] + ".png"))
    print(imported - start, time.perf_counter() - imported)
""")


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


def in_turns(ours, theirs, work):
    # Seconds of each side, runs alternating, each given a new empty folder under `work` to write into (so
    # that no side overwrites files and the other makes new ones). Returns the medians, the ratios sorted,
    # and the folders of each side's last run.
    mine, other, folders = [], [], [None, None]
    for _ in range(REPEAT):
        for side, (run, times) in enumerate(((ours, mine), (theirs, other))):
            folders[side] = tempfile.mkdtemp(dir=work)
            start = time.perf_counter()
            run(folders[side])
            times.append(time.perf_counter() - start)
    return statistics.median(mine), statistics.median(other), sorted(a / b for a, b in zip(mine, other)), folders


def timed_run(command):
    start = time.perf_counter()
    subprocess.run(command, check=True)
    return time.perf_counter() - start


def report(what, ours, theirs, ratios, target, how=""):
    ratio = statistics.median(ratios)
    print("%s: %.1f ms here%s, %.1f ms rsvg-convert, ratio %.3f (%.3f-%.3f), target <= %.2f %s"
          % (what, ours * 1e3, how, theirs * 1e3, ratio, ratios[0], ratios[-1], target,
             "met" if ratio <= target else "MISSED"))
    return ratio <= target


def same_pixels(what, names, folders):
    # Whether every pixel of each file named is the same in both folders, no tolerance: each side then did
    # the whole of the work timed.
    def pixels(folder, name):
        with open(os.path.join(folder, name), "rb") as f:
            return read_png(f.read())

    differ = [name for name in names if pixels(folders[0], name) != pixels(folders[1], name)]
    print("%s pixels, every one compared with no tolerance: %d of %d files the same as rsvg-convert's, target all "
          "%s%s" % (what, len(names) - len(differ), len(names), "met" if not differ else "MISSED",
                    "".join(" " + name for name in differ[:5])))
    return not differ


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
        *times, folders = in_turns(
            lambda folder: Converter.convert_svg(heavy, options, os.path.join(folder, "heavy.png")),
            lambda folder: subprocess.run([rsvg, heavy, "-o", os.path.join(folder, "heavy.png")], check=True),
            work)
        met &= report("heavy file", *times, 1.0)
        met &= same_pixels("heavy file", ["heavy.png"], folders)

        icons = smallest_icons()
        names = [os.path.basename(path)[:-4] + ".png" for path in icons]
        importing, converting = [], []

        def ours_icons(folder):
            out = subprocess.run([sys.executable, "-c", BATCH, folder] + icons, capture_output=True, text=True)
            if out.returncode != 0:
                sys.exit("the batch conversion failed:\n" + out.stderr)
            imported, converted = out.stdout.split()
            importing.append(float(imported))
            converting.append(float(converted))

        def theirs_icons(folder):
            for path, name in zip(icons, names):
                subprocess.run([rsvg, path, "-o", os.path.join(folder, name)], check=True)

        *times, folders = in_turns(ours_icons, theirs_icons, work)
        # How the fresh process's time divides: the interpreter's own start (its site hooks included), timed
        # alone as a process that does nothing; the import and the conversions, timed inside the batch; and
        # the rest, the batch's own start beside the interpreter's and the exit.
        bare = statistics.median(timed_run([sys.executable, "-c", "pass"]) for _ in range(REPEAT))
        importing, converting = statistics.median(importing), statistics.median(converting)
        met &= report("%d icons" % len(icons), *times, 0.09,
                      " (a fresh process: %.1f ms the interpreter's start alone, %.1f ms the import, %.1f ms "
                      "converting, %.1f ms the rest)" % (bare * 1e3, importing * 1e3, converting * 1e3,
                                                         (times[0] - bare - importing - converting) * 1e3))
        sizes = [[os.path.getsize(os.path.join(folder, name)) for folder in folders] + [name] for name in names]
        ours, theirs, worst = sum(s[0] for s in sizes), sum(s[1] for s in sizes), max(sizes, key=lambda s: s[0] / s[1])
        print("icon files: %d bytes here, %d rsvg-convert, ratio %.3f; the largest ratio of one file %.3f (%s), "
              "target <= 1.15 %s" % (ours, theirs, ours / theirs, worst[0] / worst[1], worst[2],
                                     "met" if worst[0] <= 1.15 * worst[1] else "MISSED"))
        met &= worst[0] <= 1.15 * worst[1]
        met &= same_pixels("icon", names, folders)
    finally:
        shutil.rmtree(work)
    if not met:
        sys.exit("a target was missed")


if __name__ == "__main__":
    main()
