"""Several Python threads using the library at once: each with documents of its own and all on shared ones,
loading, editing, converting, drawing and saving. Python files and sequences that the library calls back
let other threads run in the middle of a call, and may end or free what the call is using. Each thread
ends, nothing deadlocks, and every call ends in a result or its error."""
import io
import os
import random
import sys
import tempfile
import threading
import time
import traceback
import unittest

import pexalo.svg as svg
from pexalo.graphix import SizeF
from pexalo.svg.converters import Converter
from pexalo.svg.rendering import SvgRenderer
from pexalo.svg.rendering.image import ImageDevice
from pexalo.svg.rendering.pdf import PdfDevice
from pexalo.svg.saving import ImageSaveOptions, PdfSaveOptions, XpsSaveOptions

from render_support import read_png

SVG = ('<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">'
       '<rect id="r" width="5" height="5" fill="red"/><g id="g"/></svg>')
THREADS = 6


def document():
    return svg.SVGDocument(SVG, ".")


class Switching(io.RawIOBase):
    """A file in memory that gives other threads a turn on every call, and runs `meddle` first."""

    def __init__(self, data=b"", meddle=None):
        self.inner, self.meddle = io.BytesIO(data), meddle

    def _turn(self):
        time.sleep(0)
        if self.meddle:
            self.meddle()

    def readable(self):
        return True

    def writable(self):
        return True

    def seekable(self):
        return True

    def seek(self, offset, whence=0):
        self._turn()
        return self.inner.seek(offset, whence)

    def tell(self):
        return self.inner.tell()

    def readinto(self, b):
        self._turn()
        return self.inner.readinto(b)

    def write(self, b):
        self._turn()
        return self.inner.write(b)


def run_threads(work, seconds):
    """Runs `work(index)` on THREADS threads with a short switch interval; the errors of each thread."""
    errors = []

    def guarded(index):
        try:
            work(index)
        except BaseException as e:  # noqa: B902  reported by the test
            errors.append("thread %d: %s" % (index, traceback.format_exc()))

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1e-5)
    try:
        threads = [threading.Thread(target=guarded, args=(i,), daemon=True) for i in range(THREADS)]
        for t in threads:
            t.start()
        for t in threads:
            t.join(seconds)
        stuck = [t.name for t in threads if t.is_alive()]
    finally:
        sys.setswitchinterval(interval)
    return stuck, errors


class ThreadsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def path(self, index, name):
        return os.path.join(self.dir.name, "%d-%s" % (index, name))

    def test_own_and_shared_documents(self):
        shared = document()

        def work(index):
            for i in range(12):
                own = svg.SVGDocument(Switching(SVG.encode()), ".")
                for doc in (own, shared):
                    circle = doc.create_element_ns("http://www.w3.org/2000/svg", "circle")
                    circle.set_attribute("r", str(i))
                    doc.document_element.append_child(circle)
                    doc.query_selector_all("circle")
                    while doc.document_element.child_nodes.length > 12:
                        try:
                            doc.document_element.remove_child(doc.document_element.last_child)
                        except RuntimeError as e:  # another thread took that child off the shared document
                            if doc is own or "NotFoundError" not in str(e):
                                raise
                own.save(self.path(index, "own.svg"))
                Converter.convert_svg(shared if i % 2 else own, ImageSaveOptions(), self.path(index, "t.png"))
                if i % 4 == 0:
                    Converter.convert_svg(own, PdfSaveOptions(), self.path(index, "t.pdf"))
                f = Switching()
                with ImageDevice(f) as device:
                    SvgRenderer().render(device, shared)
                self.assertEqual(read_png(f.inner.getvalue())[:2], (20, 10))

        stuck, errors = run_threads(work, 120)
        self.assertEqual((stuck, errors), ([], []))
        with open(self.path(0, "t.png"), "rb") as f:
            self.assertEqual(read_png(f.read())[:2], (20, 10))
        self.assertLessEqual(shared.document_element.child_nodes.length, 13)

    def test_threads_that_end_and_free_what_others_use(self):
        # Callbacks end devices and documents that other threads are in the middle of using, and drop the
        # last references to shared ones; managed errors about disposed or missing objects are expected.
        docs = [document() for _ in range(3)]
        devices = []
        stop = time.monotonic() + 3

        def meddle():
            r = random.random()
            if r < 0.2:
                for device in devices[-1:]:  # a copy: other threads change the list
                    device.__exit__(None, None, None)
            elif r < 0.4:
                random.choice(docs).__exit__(None, None, None)
            elif r < 0.5:
                docs[random.randrange(3)] = document()

        class Documents:
            def __len__(self):
                return 3

            def __getitem__(self, i):
                if i >= 3:
                    raise IndexError(i)
                meddle()
                return random.choice(docs)

        def step(index):
            r = random.randrange(7)
            if r == 0:
                docs[random.randrange(3)] = document()
            elif r == 1:
                random.choice(docs).document_element.append_child(random.choice(docs).create_element("g"))
            elif r == 2:
                device = ImageDevice(Switching(meddle=meddle))
                devices.append(device)
                SvgRenderer().render(device, Documents())
            elif r == 3:
                device = PdfDevice(Switching(meddle=meddle))
                devices.append(device)
                SvgRenderer().render(device, random.choice(docs))
                device.begin_page(SizeF(4.0, 4.0))  # left open for another thread to end
            elif r == 4:
                options = random.choice([ImageSaveOptions(), PdfSaveOptions(), XpsSaveOptions()])
                Converter.convert_svg(random.choice(docs), options, self.path(index, "c"))
            elif r == 5:
                svg.SVGDocument(Switching(SVG.encode(), meddle=meddle), ".")
            else:
                random.choice(docs).save(self.path(index, "s.svg"))
            if len(devices) > 30:
                del devices[:15]

        def work(index):
            while time.monotonic() < stop:
                try:
                    step(index)
                except RuntimeError as e:
                    if not any(kind in str(e) for kind in ("ObjectDisposedException", "InvalidOperationException")):
                        raise

        stuck, errors = run_threads(work, 60)
        self.assertEqual((stuck, errors), ([], []))


if __name__ == "__main__":
    unittest.main()
