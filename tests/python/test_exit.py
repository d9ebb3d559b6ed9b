"""The interpreter ends while library objects are still alive: documents, devices in the middle of a page
or between pages, managed streams, Python files held by managed code, iterators, observers, nodes holding
their trees, objects in reference cycles and a thread in the middle of a call. The process ends with status
0 and says nothing on stderr, and a device that was never ended leaves its target absent or whole, never half-written."""
import io
import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest
import zipfile

from render_support import read_png

PRELUDE = """
import io, os, sys, threading, time
import _pexalo_testctl as testctl
import pexalo.svg as svg
from pexalo.graphix import RectangleF, SizeF
from pexalo.svg.drawing import FillRule
from pexalo.svg.rendering import SvgRenderer
from pexalo.svg.rendering.image import ImageDevice
from pexalo.svg.rendering.pdf import PdfDevice
from pexalo.svg.rendering.xps import XpsDevice
folder = sys.argv[1]
SVG = '<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6"><rect width="4" height="4"/><g/></svg>'
kept = []

def target(name):
    return os.path.join(folder, name)

def drawn(device, pages, open_page):
    for _ in range(pages):
        device.begin_page(SizeF(8.0, 6.0))
        device.add_rect(RectangleF(0.0, 0.0, 4.0, 4.0))
        device.fill(FillRule.NONZERO)
        device.end_page()
    if open_page:
        device.begin_page(SizeF(8.0, 6.0))
        device.add_rect(RectangleF(0.0, 0.0, 2.0, 2.0))
    kept.append(device)
    return device
"""

# Devices of each kind left undisposed: between pages and in the middle of one, to a path, to a Python
# file on disk and to one in memory; and one whose document was rendered whole, to a path.
DEVICES = """
for name, cls in (("image", ImageDevice), ("pdf", PdfDevice), ("xps", XpsDevice)):
    drawn(cls(target(name + "-between")), 1, False)
    drawn(cls(target(name + "-open")), 2, True)
    f = open(target(name + "-file"), "wb")
    drawn(cls(f), 1, True)
    drawn(cls(io.BytesIO()), 1, False)
    done = cls(target(name + "-rendered"))
    SvgRenderer().render(done, svg.SVGDocument(SVG, "."))
    kept.append(done)
"""

OTHERS = """
from pexalo.svg.dom.mutations import MutationObserver, MutationObserverInit
from pexalo.svg.net import ByteArrayContent, StreamContent
doc = svg.SVGDocument(SVG, ".")
root = doc.document_element
walker = doc.create_node_iterator(root)
walker.next_node()
children = iter(root.child_nodes)
next(children)
observer = testctl.make("mutation_observer", "", MutationObserver)
init = MutationObserverInit()
init.attributes = True
observer.observe(root, init)
root.set_attribute("x", "1")  # a record waits, never taken
stream = ByteArrayContent(b"abc").read_as_stream()
stream.read(1)
content = StreamContent(io.BytesIO(b"held by managed code"))
on_disk = StreamContent(open(target("read.bin"), "rb"))

# Nodes that hold the trees they are in: a leaf of a made subtree with an attribute of its own, and a node
# moved into a document that nothing else holds.
made = doc.create_element("p")
leaf = made.append_child(doc.create_element("c"))
del made
svg.dom.Element._cast_to(leaf).value.set_attribute_node(doc.create_attribute("k"))
attr = svg.dom.Element._cast_to(leaf).value.get_attribute_node("k")
moved = svg.SVGDocument(SVG, ".").document_element.append_child(root.first_child)

class Cycle:
    pass

cycle = Cycle()
cycle.me, cycle.doc, cycle.device = cycle, doc, drawn(ImageDevice(io.BytesIO()), 0, True)
cycle.leaf, cycle.attr = leaf, attr
del cycle

class Slow(io.RawIOBase):
    def readable(self):
        return True

    def readinto(self, b):
        time.sleep(0.05)
        memoryview(b)[:1] = b"<"
        return 1

# A thread in the middle of loading a document when the main thread ends.
threading.Thread(target=lambda: svg.SVGDocument(Slow(), "."), daemon=True).start()
time.sleep(0.2)
"""


def whole(kind, data):
    if kind == "image":
        return read_png(data)[:2] == (8, 6)
    if kind == "pdf":
        return data.startswith(b"%PDF-") and data.rstrip().endswith(b"%%EOF")
    with zipfile.ZipFile(io.BytesIO(data)) as package:
        return package.testzip() is None


class ExitTest(unittest.TestCase):
    def run_script(self, body):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        with open(os.path.join(folder, "read.bin"), "wb") as f:
            f.write(b"bytes on disk")
        code = PRELUDE + textwrap.dedent(body) + "\nprint('ended')\n"
        done = subprocess.run([sys.executable, "-c", code, folder], capture_output=True, text=True, timeout=120)
        self.assertEqual((done.returncode, done.stdout.strip(), done.stderr), (0, "ended", ""))
        return folder

    def files(self, folder):
        found = {}
        for name in os.listdir(folder):
            with open(os.path.join(folder, name), "rb") as f:
                found[name] = f.read()
        return found

    def test_devices_left_open(self):
        files = self.files(self.run_script(DEVICES))
        for kind in ("image", "pdf", "xps"):
            with self.subTest(kind=kind):
                self.assertTrue(whole(kind, files[kind + "-rendered"]))
                # never ended: nothing written at their paths, nothing in the Python file
                self.assertNotIn(kind + "-between", files)
                self.assertNotIn(kind + "-open", files)
                self.assertEqual(files[kind + "-file"], b"")
        leftovers = set(files) - {k + s for k in ("image", "pdf", "xps") for s in ("-rendered", "-file")}
        self.assertEqual(leftovers, {"read.bin"})  # no temporary files either

    def test_documents_streams_iterators_observers_and_a_busy_thread(self):
        self.run_script(OTHERS)


if __name__ == "__main__":
    unittest.main()
