"""The PNGs of a real icon theme match those of rsvg-convert, the command-line converter over the same
drawing library, pixel for pixel."""
import glob
import os
import shutil
import subprocess
import tempfile
import unittest

import pexalo.svg  # noqa: F401
from pexalo.svg.converters import Converter
from pexalo.svg.saving import ImageSaveOptions

from render_support import read_png

THEME = "/usr/share/icons/Adwaita/scalable"
SAMPLE = 40


@unittest.skipUnless(os.path.isdir(THEME) and shutil.which("rsvg-convert"),
                     "needs the Adwaita icon theme and rsvg-convert")
class IconThemeTest(unittest.TestCase):
    def test_icons_match_rsvg_convert(self):
        icons = sorted(glob.glob(os.path.join(THEME, "*", "*.svg")))
        icons = icons[:: max(1, len(icons) // SAMPLE)]
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        for icon in icons:
            with self.subTest(icon=os.path.relpath(icon, THEME)):
                ours, theirs = os.path.join(work, "ours.png"), os.path.join(work, "theirs.png")
                Converter.convert_svg(icon, ImageSaveOptions(), ours)
                subprocess.run(["rsvg-convert", icon, "-o", theirs], check=True)
                with open(ours, "rb") as a, open(theirs, "rb") as b:
                    self.assertEqual(read_png(a.read()), read_png(b.read()))


if __name__ == "__main__":
    unittest.main()
