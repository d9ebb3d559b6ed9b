"""Python files and sequences that misbehave while the library uses them: answers of the wrong type or size,
errors, files that close themselves, and callbacks that call into the library again (load or save another
document, end the device that is writing). Every use ends in a result or the Python error, and what a use
that succeeded wrote is a whole file."""
import gc
import io
import os
import tempfile
import threading
import unittest
import zipfile

import pexalo.svg as svg
from pexalo.graphix import PointF, RectangleF, SizeF
from pexalo.svg.builder import LengthType, SVGBuilderExtensions
from pexalo.svg.converters import Converter
from pexalo.svg.datatypes import SVGStringList
from pexalo.svg.drawing import FillRule
from pexalo.svg.imagevectorization import BezierPathBuilder, ImageVectorizer, ImageVectorizerConfiguration
from pexalo.svg.net import MultipartContent, StreamContent
from pexalo.svg.rendering import SvgRenderer
from pexalo.svg.rendering.image import ImageDevice
from pexalo.svg.rendering.pdf import PdfDevice
from pexalo.svg.rendering.xps import XpsDevice

from render_support import read_png
from test_render_convert import solid_png

SVG = '<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6"><rect width="4" height="4"/></svg>'


def document(text=SVG):
    return svg.SVGDocument(text, ".")


class HostileFile(io.RawIOBase):
    """A binary file over bytes in memory whose methods can be replaced: `hooks` maps a method name to
    a function of (file, the method's own answer as a function)."""

    def __init__(self, data=b"", **hooks):
        self.inner, self.hooks, self.calls = io.BytesIO(data), hooks, 0

    def _answer(self, name, own):
        self.calls += 1
        if self.calls > 100000:
            raise AssertionError("called without end")
        hook = self.hooks.get(name)
        return own() if hook is None else hook(self, own)

    def readable(self):
        return self._answer("readable", lambda: True)

    def writable(self):
        return self._answer("writable", lambda: True)

    def seekable(self):
        return self._answer("seekable", lambda: True)

    def readinto(self, b):
        return self._answer("readinto", lambda: self.inner.readinto(b))

    def write(self, b):
        return self._answer("write", lambda: self.inner.write(b))

    def seek(self, offset, whence=0):
        return self._answer("seek", lambda: self.inner.seek(offset, whence))

    def tell(self):
        return self._answer("tell", lambda: self.inner.tell())

    def flush(self):
        return self._answer("flush", lambda: None)


def raising(f, own):
    raise LookupError("from the file")


def closing(f, own):
    answer = own()
    f.close()
    return answer


def reentering(f, own):
    """Loads, changes, converts and saves another document in the middle of the call."""
    other = svg.SVGDocument(io.BytesIO(SVG.encode()), ".")
    other.document_element.set_attribute("width", "3")
    with tempfile.TemporaryDirectory() as folder:
        other.save(os.path.join(folder, "other.svg"))
        Converter.convert_svg(other, svg.saving.PdfSaveOptions(), os.path.join(folder, "other.pdf"))
    return own()


ANSWERS = [
    ("text", lambda f, own: "3"),
    ("float", lambda f, own: 1.5),
    ("huge", lambda f, own: 2**70),
    ("negative", lambda f, own: -7),
    ("none", lambda f, own: None),
    ("object", lambda f, own: object()),
    ("too many", lambda f, own: (own(), 1 << 20)[1]),
    ("raises", raising),
    ("closes", closing),
    ("reenters", reentering),
]
METHODS = ["readable", "writable", "seekable", "readinto", "write", "seek", "tell", "flush"]


def draw(device):
    device.begin_page(SizeF(8.0, 6.0))
    device.add_rect(RectangleF(0.0, 0.0, 4.0, 4.0))
    device.fill(FillRule.NONZERO)
    device.end_page()
    device.__exit__(None, None, None)


def whole_png(data):
    return read_png(data)[:2] == (8, 6)


def whole_pdf(data):
    return data.startswith(b"%PDF-") and data.rstrip().endswith(b"%%EOF")


def whole_xps(data):
    with zipfile.ZipFile(io.BytesIO(data)) as package:
        return package.testzip() is None


# name, use of a file, check of what a use that succeeded left in the file (None: the file is read)
WRITERS = [
    ("image device", lambda f: draw(ImageDevice(f)), whole_png),
    ("pdf device", lambda f: draw(PdfDevice(f)), whole_pdf),
    ("xps device", lambda f: draw(XpsDevice(f)), whole_xps),
]
READERS = [
    ("document", lambda f: svg.SVGDocument(f, ".").document_element.local_name, "svg"),
    ("navigate", lambda f: (lambda d: (d.navigate(f, "."), d.document_element.local_name)[1])(svg.SVGDocument()),
     "svg"),
    ("stream content", lambda f: StreamContent(f).read_as_string(), SVG),
]


class MisbehavingFileTest(unittest.TestCase):
    def run_case(self, use, data, method, answer):
        f = HostileFile(data, **{method: answer})
        try:
            return f, use(f), None
        except SystemError as e:
            self.fail("SystemError: %s" % e)
        except Exception as e:
            return f, None, e

    def test_writers(self):
        for name, use, whole in WRITERS:
            for method in METHODS:
                for label, answer in ANSWERS:
                    with self.subTest(use=name, method=method, answer=label):
                        f, _, error = self.run_case(use, b"", method, answer)
                        if error is None and not f.closed:
                            self.assertTrue(whole(f.inner.getvalue()))

    def test_readers(self):
        for name, use, expected in READERS:
            for method in METHODS:
                for label, answer in ANSWERS:
                    with self.subTest(use=name, method=method, answer=label):
                        _, result, error = self.run_case(use, SVG.encode(), method, answer)
                        if error is None:
                            self.assertEqual(result, expected)

    def test_the_file_errors_that_reach_the_caller(self):
        cases = [
            ("readinto", ANSWERS[0][1], TypeError, ""),
            ("readinto", ANSWERS[6][1], OSError, "outside 0 to"),
            ("readinto", ANSWERS[4][1], BlockingIOError, "readinto"),
            ("readinto", raising, LookupError, "from the file"),
            ("write", raising, LookupError, "from the file"),
            ("write", ANSWERS[3][1], OSError, "returned -7"),
        ]
        for method, answer, error, text in cases:
            with self.subTest(method=method, error=error.__name__):
                use = (lambda f: draw(ImageDevice(f))) if method == "write" else READERS[0][1]
                with self.assertRaisesRegex(error, text):
                    use(HostileFile(SVG.encode() if method != "write" else b"", **{method: answer}))

    def test_raster_readers(self):
        png = solid_png(4, 4, (0, 0, 0))
        uses = [lambda f: ImageVectorizer(ImageVectorizerConfiguration()).vectorize(f).document_element,
                lambda f: Converter.convert_image_to_svg(ImageVectorizerConfiguration(), f,
                                                         os.path.join(self.folder, "traced.svg"))]
        with tempfile.TemporaryDirectory() as self.folder:
            for use in uses:
                for method in ("readinto", "seek", "tell"):
                    for label, answer in ANSWERS:
                        with self.subTest(method=method, answer=label):
                            self.run_case(use, png, method, answer)

    def test_a_device_ended_from_inside_its_own_write(self):
        for cls, whole in ((ImageDevice, whole_png), (PdfDevice, whole_pdf), (XpsDevice, whole_xps)):
            with self.subTest(device=cls.__name__):
                devices = []

                def end_it(f, own):
                    devices[0].__exit__(None, None, None)
                    return own()

                f = HostileFile(write=end_it)
                devices.append(cls(f))
                draw(devices[0])
                self.assertTrue(whole(f.inner.getvalue()))
                with self.assertRaisesRegex(RuntimeError, "ObjectDisposedException"):
                    devices[0].begin_page(SizeF(1.0, 1.0))

    def test_a_pdf_device_freed_in_the_middle_of_a_document(self):
        # Its unfinished document goes without a trace, its pages written nowhere.
        f = io.BytesIO()
        device = PdfDevice(f)
        device.begin_page(SizeF(4.0, 4.0))
        device.end_page()
        device.begin_page(SizeF(4.0, 4.0))
        del device
        gc.collect()
        self.assertEqual(f.getvalue(), b"")


def dispose(owner):
    owner.__exit__(None, None, None)


def dispose_from_a_thread(owner):
    thread = threading.Thread(target=dispose, args=(owner,))
    thread.start()
    thread.join()  # the calling thread waits here without the interpreter lock


class DisposedFromItsOwnCallbackTest(unittest.TestCase):
    """An object disposed from inside a Python callback of its own member (here the file it reads or
    writes), on the calling thread or on another while the callback waits: the member ends in a result or
    ObjectDisposedException, and every later use of the object raises ObjectDisposedException."""

    # name, the owner of a file, the member that drives the file, the file's method that disposes the
    # owner, a later use
    CASES = [
        ("stream content bytes", StreamContent, lambda o, f: o.read_as_byte_array(), "readinto",
         lambda o: o.read_as_byte_array()),
        ("stream content stream", StreamContent, lambda o, f: o.read_as_stream(), "readinto",
         lambda o: o.read_as_stream()),
        ("stream content text", StreamContent, lambda o, f: o.read_as_string(), "readinto",
         lambda o: o.read_as_string()),
        ("multipart part", StreamContent, lambda o, f: multipart(o).read_as_byte_array(), "readinto",
         lambda o: o.read_as_byte_array()),
        ("document navigating", lambda f: svg.SVGDocument(), lambda o, f: o.navigate(f, "."), "readinto",
         lambda o: o.document_element),
        ("renderer", lambda f: SvgRenderer(), lambda o, f: o.render(PdfDevice(f), document()), "write",
         lambda o: o.render(PdfDevice(io.BytesIO()), document())),
        ("pdf device", PdfDevice, lambda o, f: draw(o), "write", lambda o: o.begin_page(SizeF(1.0, 1.0))),
    ]

    def test_owners_disposed_by_their_own_file(self):
        for name, make, use, method, later in self.CASES:
            for how in (dispose, dispose_from_a_thread):
                with self.subTest(owner=name, how=how.__name__):
                    for _ in range(3):  # what a fault touches depends on the heap
                        owner = []

                        def hook(f, own):
                            if owner:
                                how(owner.pop())
                            return own()

                        f = HostileFile(SVG.encode() if method == "readinto" else b"", **{method: hook})
                        made = make(f)
                        owner.append(made)
                        try:
                            use(made, f)
                        except RuntimeError as e:
                            self.assertIn("ObjectDisposedException", str(e))
                        with self.assertRaisesRegex(RuntimeError, "ObjectDisposedException"):
                            later(made)

    def test_nodes_refuse_while_the_disposal_of_their_document_waits(self):
        # The document is disposed from inside its own member: the disposal waits for the member to end,
        # and meanwhile the document's nodes refuse as they do once it ran, on every document disposed so.
        for how in (dispose, dispose_from_a_thread):
            with self.subTest(how=how.__name__):
                doc = svg.SVGDocument()
                root, other = doc.document_element, document().document_element
                seen = []

                def hook(f, own):
                    if not seen:
                        how(doc)
                        for node in (root, other):
                            try:
                                seen.append(node.get_attribute("width"))
                            except RuntimeError as e:
                                seen.append(str(e))
                    return own()

                try:
                    doc.navigate(HostileFile(SVG.encode(), readinto=hook), ".")
                except RuntimeError as e:
                    self.assertIn("ObjectDisposedException", str(e))
                self.assertIn("ObjectDisposedException", seen[0])
                self.assertEqual(seen[1], "8")  # a node of another document goes on
                with self.assertRaisesRegex(RuntimeError, "ObjectDisposedException"):
                    root.get_attribute("width")


def multipart(*parts):
    whole = MultipartContent()
    for part in parts:
        whole.add(part)
    return whole


class Items:
    """A sequence that makes its items anew on each access, and may lie about its length, fail, or run
    `hook` on each access."""

    def __init__(self, make, count=3, length=None, fail_at=None, hook=None):
        self.make, self.count, self.length, self.fail_at, self.hook = make, count, length, fail_at, hook

    def __len__(self):
        if isinstance(self.length, BaseException):
            raise self.length
        return self.count if self.length is None else self.length

    def __getitem__(self, i):
        if self.hook:
            self.hook()
        if i == self.fail_at:
            raise LookupError("item %d" % i)
        if not 0 <= i < self.count:
            raise IndexError(i)
        return self.make(i)


def generator_failing_midway(make):
    yield make(0)
    yield make(1)
    raise LookupError("midway")


class NoNumber:
    def __index__(self):
        raise LookupError("index")

    def __float__(self):
        raise LookupError("float")


def sequence_cases(make, by_length):
    """(label, collection, the error it must end in, or None when it is read as it stands). A member that
    takes any iterable reads a sequence to its IndexError and never asks its length; one that takes an
    array asks it, and reads the items up to that length or to the first IndexError, as Python's own
    iteration of a sequence does."""
    length_error = (lambda error: error) if by_length else (lambda error: None)
    return [
        ("list", [make(i) for i in range(3)], None),
        ("fresh items", Items(make), None),
        ("length too long", Items(make, length=5), None),
        ("length raises", Items(make, length=LookupError("length")), length_error(LookupError)),
        ("length too large", Items(make, length=2**40), length_error(OverflowError)),
        ("negative length", Items(make, length=-1), length_error(ValueError)),
        ("item raises", Items(make, fail_at=1), LookupError),
        ("collecting", Items(make, hook=gc.collect), None),
        ("reentering", Items(make, hook=lambda: document().document_element.set_attribute("x", "1")), None),
        ("no number", [NoNumber(), NoNumber()], TypeError),
        ("mixed", [make(0), None, "x", 1], (TypeError, RuntimeError)),
    ]


# name, use of a collection, item maker, result of the three items in order (None: not compared), whether
# the member takes an array (read by length) rather than any iterable
COLLECTION_USES = [
    ("lengths", lambda s: SVGBuilderExtensions.format_svg_lengths(s, LengthType.PX), float, "0px 1px 2px", True),
    ("string list", lambda s: list(SVGStringList(s)), lambda i: "s%d" % i, ["s0", "s1", "s2"], False),
    ("tokens", lambda s: document().document_element.class_list.add(s), lambda i: "t%d" % i, None, True),
    ("bezier", lambda s: BezierPathBuilder().build(s), lambda i: PointF(float(i), 1.0),
     "M 0 1 C 0.667 1 1.333 1 2 1", False),
]


class MisbehavingSequenceTest(unittest.TestCase):
    def test_collections_read_by_members(self):
        for name, use, make, expected, by_length in COLLECTION_USES:
            for label, items, error in sequence_cases(make, by_length):
                with self.subTest(use=name, items=label):
                    if error is None:
                        result = use(items)
                        if expected is not None:
                            self.assertEqual(result, expected)
                    else:
                        with self.assertRaises(error):
                            use(items)

    def test_iterables_that_fail_midway(self):
        for use, make in ((lambda s: list(SVGStringList(s)), str),
                          (lambda s: BezierPathBuilder().build(s), lambda i: PointF(float(i), 0.0))):
            with self.assertRaisesRegex(LookupError, "midway"):
                use(generator_failing_midway(make))

    def test_documents_made_anew_by_a_sequence_are_the_ones_drawn(self):
        # Each document lives only until the next is fetched; drawing must still find each of them, and
        # objects made meanwhile must not be taken for them.
        colours = ["red", "lime", "blue"]
        clutter = []

        def make(i):
            clutter.append(svg.SVGDocument())  # new objects, made where freed ones were
            return document('<svg xmlns="http://www.w3.org/2000/svg" width="2" height="2">'
                            '<rect width="2" height="2" fill="%s"/></svg>' % colours[i])

        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "page.png")
            with ImageDevice(path) as device:
                SvgRenderer().render(device, Items(make, hook=gc.collect))
            pixels = []
            for i in range(3):
                page = path if i == 0 else os.path.join(folder, "page_%d.png" % (i + 1))
                with open(page, "rb") as f:
                    pixels.append(read_png(f.read())[2][1][1])
        self.assertEqual(pixels, [(255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255)])


if __name__ == "__main__":
    unittest.main()
