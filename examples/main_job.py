"""The main job: convert a sample SVG of our own to PNG, PDF and the other outputs, and say where they are."""
import os
import sys

import pexalo.svg as svg
from pexalo.svg.converters import Converter
from pexalo.svg.rendering.image import ImageFormat
from pexalo.svg.saving import ImageSaveOptions, PdfSaveOptions, XpsSaveOptions

here = os.path.dirname(os.path.abspath(__file__))
source = os.path.join(here, "sample.svg")
out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "example"))
os.makedirs(out, exist_ok=True)

print("pexalo.svg", svg.VERSION)
jobs = [("sample.png", ImageSaveOptions()), ("sample.pdf", PdfSaveOptions()), ("sample.xps", XpsSaveOptions())]
jobs += [("sample." + name.lower(), ImageSaveOptions(getattr(ImageFormat, name)))
         for name in ("JPEG", "GIF", "BMP", "TIFF", "WEBP")]
for name, options in jobs:
    target = os.path.join(out, name)
    Converter.convert_svg(source, options, target)
    print("wrote %s (%d bytes)" % (target, os.path.getsize(target)))
