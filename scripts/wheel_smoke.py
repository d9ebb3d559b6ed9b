"""What an installed wheel must do, run by the interpreter of a virtual environment that holds the wheel
alone, from a folder outside the source tree: import the package from the environment, convert a document
to PNG on the bundled runtime, have no test controls, and name the hook folders beside its own file, also
through the entry point that packaging tools look up. Exits non-zero after printing each failed check."""
import importlib.metadata
import os
import struct
import sys

failures = []


def check(ok, what):
    print("%s: %s" % ("ok" if ok else "FAILED", what))
    if not ok:
        failures.append(what)


def hook_entry_point():
    group = "pyinstaller40"
    found = importlib.metadata.entry_points()
    found = found.select(group=group) if hasattr(found, "select") else found.get(group, [])
    return [entry for entry in found if entry.name == "hook-dirs"]


import pexalo.svg as svg  # noqa: E402
from pexalo.svg.converters import Converter  # noqa: E402
from pexalo.svg.saving import ImageSaveOptions  # noqa: E402

check(os.path.realpath(svg.__file__).startswith(os.path.realpath(sys.prefix) + os.sep),
      "pexalo.svg comes from the environment (%s)" % svg.__file__)

target = os.path.abspath("smoke.png")
doc = svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80">'
                      '<rect width="50" height="30" fill="teal"/></svg>', ".")
Converter.convert_svg(doc, ImageSaveOptions(), target)
with open(target, "rb") as f:
    png = f.read()
check(png[:8] == b"\x89PNG\r\n\x1a\n", "the conversion writes a PNG")
check(png[12:16] == b"IHDR" and struct.unpack(">II", png[16:24]) == (120, 80), "the PNG is 120 by 80 pixels")

try:
    import _pexalo_testctl  # noqa: F401
    check(False, "the test controls are not installed")
except ImportError:
    check(True, "the test controls are not installed")

here = os.path.dirname(svg.__file__)
expected = [os.path.join(here, "__pyinstaller")] + [
    os.path.join(here, name, "__pyinstaller") for name in ("svg", "graphix", "introspex", "lifekeep", "trellum")]
check(svg.get_pyinstaller_hook_dirs() == expected, "the hook folders lie beside the module's file")
entries = hook_entry_point()
check(len(entries) == 1 and entries[0].load()() == expected, "the hook entry point gives the same folders")

sys.exit(1 if failures else 0)
