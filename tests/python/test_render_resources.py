"""The files a drawn document reads: each reference resolves against the document's base, or its address,
as the object model resolves it, however the document was made and drawn; one without a base reads none."""
import contextlib
import io
import json
import os
import selectors
import signal
import socket
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

from pexalo.svg import SVGDocument, Url
from pexalo.svg.converters import Converter
from pexalo.svg.dom.css import IViewCSS
from pexalo.svg.rendering.image import ImageDevice
from pexalo.svg.rendering.pdf import PdfDevice
from pexalo.svg.rendering.xps import XpsDevice
from pexalo.svg.saving import ImageSaveOptions, PdfSaveOptions, XpsSaveOptions

from render_support import make_png, pdf_page_png, read_png

LIME = (0, 255, 0, 255)
PICTURE = ('<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect id="r" width="20" height="10" '
           'fill="lime"/><linearGradient id="lime"><stop stop-color="lime"/></linearGradient></svg>')
FILES = {  # below the document's folder "site", and one beside it
    "site/a.css": "rect { fill: lime }",
    "site/sub/b.css": "rect { fill: lime }",
    "site/sub/c.css": '@import "b.css";',
    "out.css": "rect { fill: lime }",
    "site/g.svg": PICTURE,
    "site/sub/g.svg": PICTURE,
    "site/sub/p.css": "rect { fill: url(g.svg#lime) }",  # beside the sheet, not the document
    "q.css": 'rect { fill: url("site/g.svg#lime") }',
}
# What the document links ahead of its root and holds inside it, over a rectangle drawn black; whether it is
# a sheet whose rules the computed style then shows as lime (a paint server's address it shows as written).
KINDS = [
    ("linked sheet", '<?xml-stylesheet type="text/css" href="a.css"?>', "", True),
    ("linked sheet importing beside itself", '<?xml-stylesheet type="text/css" href="sub/c.css"?>', "", True),
    ("linked sheet outside the folder", '<?xml-stylesheet type="text/css" href="../out.css"?>', "", True),
    ("linked sheet by file URL", '<?xml-stylesheet type="text/css" href="{top}/out.css"?>', "", True),
    ("imported sheet", "", '<style>@import url(a.css);</style>', True),
    ("imported sheet importing beside itself", "", '<style>@import "sub/c.css";</style>', True),
    ("imported sheet outside the folder", "", '<style>@import "../out.css";</style>', True),
    ("paint named by a linked sheet in a subfolder", '<?xml-stylesheet type="text/css" href="sub/p.css"?>', "",
     False),
    ("paint named by an imported sheet outside the folder", "", '<style>@import "../q.css";</style>', False),
    ("PNG image", "", '<image href="a.png" width="20" height="10" preserveAspectRatio="none"/>', False),
    ("SVG image", "", '<image href="g.svg" width="20" height="10"/>', False),
    ("use of another file", "", '<use href="g.svg#r"/>', False),
    ("paint in another file", "", '<rect width="20" height="10" fill="url(g.svg#lime)"/>', False),
]


def page(before, inside):
    return ('%s<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="20" height="10"/>%s'
            '</svg>' % (before, inside))


def drawn_on_image(doc):
    buffer = io.BytesIO()
    with ImageDevice(buffer) as device:
        doc.render_to(device)
    return read_png(buffer.getvalue())[2][5][5]


class ResourcesResolveAgainstTheBaseTest(unittest.TestCase):
    def setUp(self):
        self.top = os.path.realpath(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.top)
        self.site = os.path.join(self.top, "site")
        os.makedirs(os.path.join(self.site, "sub"))
        for name, text in FILES.items():
            with open(os.path.join(self.top, name), "w") as f:
                f.write(text)
        with open(os.path.join(self.site, "a.png"), "wb") as f:
            f.write(make_png(4, 4, lambda x, y: (0, 255, 0)))
        self.folder = "file://" + self.site + "/"
        # A base of another scheme than file names no folder; taken for a path, it would name the working one.
        self.addCleanup(os.chdir, os.getcwd())
        os.chdir(self.site)

    def text_of(self, before, inside):
        text = page(before.replace("{top}", "file://" + self.top), inside)
        with open(os.path.join(self.site, "d.svg"), "w") as f:
            f.write(text)
        return text

    def makers(self, text):
        """(how, make, whether the document's folder is its base)"""
        path = os.path.join(self.site, "d.svg")
        return [
            ("path", lambda: SVGDocument(path), True),
            ("Url", lambda: SVGDocument(Url(self.folder + "d.svg")), True),
            ("text, folder base", lambda: SVGDocument(text, self.folder), True),
            ("text, file base", lambda: SVGDocument(text, self.folder + "d.svg"), True),
            ("stream, folder base", lambda: SVGDocument(io.BytesIO(text.encode()), self.folder), True),
            ("text, no base", lambda: SVGDocument(text, ""), False),
        ] + [("text, base " + base, lambda base=base: SVGDocument(text, base), False)
             for base in ("about:blank", "urn:x", "x:")] + [
            # A path holding a NUL names no file; cut at the NUL, each would name the document's folder. Nor
            # does a file: URL on another host, whose path is the folder's.
            ("text, base %r" % base, lambda base=base: SVGDocument(text, base), False)
            for base in (self.site + "/\0/", self.site + "/d.svg\0.png", self.site + "/\0",
                         "file://elsewhere" + self.site + "/")]

    def test_what_the_model_reads_is_drawn(self):
        for kind, before, inside, sheet in KINDS:
            text = self.text_of(before, inside)
            for how, make, based in self.makers(text):
                with self.subTest(kind=kind, made=how):
                    doc = make()
                    if sheet:
                        view = IViewCSS._cast_to(doc.default_view).value
                        fill = view.get_computed_style(doc.document_element.first_element_child, None)
                        self.assertEqual(fill.get_property_value("fill") == "rgb(0, 255, 0)", based)
                    pixel = drawn_on_image(doc)
                    self.assertEqual(pixel == LIME, based, pixel)
                    # The tree as it now stands is drawn, edits included, against the same base.
                    doc.document_element.set_attribute("data-edited", "1")
                    self.assertEqual(drawn_on_image(doc) == LIME, based)

    def test_files_changed_between_two_drawings_are_read_again(self):
        # The drawing engine keeps what it read of a document's files with the document, for its next
        # drawing: a file changed since, or made since, is read again.
        def paint(colour):
            for name in ("g.svg", "sub/g.svg"):
                with open(os.path.join(self.site, name), "w") as f:
                    f.write(PICTURE.replace('fill="lime"', 'fill="%s"' % colour[0])
                            .replace('stop-color="lime"', 'stop-color="%s"' % colour[0]))
            with open(os.path.join(self.site, "a.png"), "wb") as f:
                f.write(make_png(4, 4, lambda x, y: colour[1]))

        lime, red = ("lime", (0, 255, 0)), ("red", (255, 0, 0))
        for kind, before, inside, sheet in KINDS:
            if sheet:
                continue  # read by the object model, once
            with self.subTest(kind=kind):
                doc = SVGDocument(self.text_of(before, inside), self.folder + "d.svg")
                self.assertEqual(drawn_on_image(doc), LIME)
                paint(red)
                self.assertEqual(drawn_on_image(doc), (255, 0, 0, 255))
                paint(lime)
        doc = SVGDocument(self.text_of("", KINDS[9][2]), self.folder + "d.svg")
        os.remove(os.path.join(self.site, "a.png"))
        self.assertEqual(drawn_on_image(doc), (0, 0, 0, 255))
        paint(lime)
        self.assertEqual(drawn_on_image(doc), LIME)

    def test_sheets_the_cascade_does_not_read_are_not_drawn(self):
        os.mkfifo(os.path.join(self.site, "pipe.css"))  # the drawing would wait on it for ever
        with open(os.path.join(self.site, "large.css"), "w") as f:
            f.write("rect { fill: lime } /* %s */" % ("x" * (4 << 20)))
        plain = "data:text/plain,rect%7Bfill:lime%7D"
        for href in ("pipe.css", "large.css", plain):
            for before, inside in (('<?xml-stylesheet type="text/css" href="%s"?>' % href, ""),
                                   ("", '<style>@import url("%s");</style>' % href)):
                text = self.text_of(before, inside)
                for how, make, _ in self.makers(text)[:3]:
                    with self.subTest(sheet=before + inside, made=how):
                        doc = make()
                        view = IViewCSS._cast_to(doc.default_view).value
                        fill = view.get_computed_style(doc.document_element.first_element_child, None)
                        self.assertEqual(fill.get_property_value("fill"), "rgb(0, 0, 0)")
                        self.assertEqual(drawn_on_image(doc), (0, 0, 0, 255))

    def test_every_way_of_drawing_reads_the_same_files(self):
        out = os.path.join(self.top, "out")
        chosen = ("linked sheet", "imported sheet importing beside itself", "paint named by a linked sheet in a "
                  "subfolder", "PNG image")
        for kind, before, inside, _ in (k for k in KINDS if k[0] in chosen):
            text = self.text_of(before, inside)
            sources = [("document", (SVGDocument(text, self.folder),), True),
                       ("path", (os.path.join(self.site, "d.svg"),), True),
                       ("Url", (Url(self.folder + "d.svg"),), True)]
            sources += [("content, base " + name, (text, base),
                         base.startswith(("file:///", "/")) and "\0" not in base)
                        for name, base in (("folder URL", self.folder), ("folder path", self.site),
                                           ("folder path with slash", self.site + "/"), ("none", ""),
                                           ("about:blank", "about:blank"), ("NUL", self.site + "/\0/"),
                                           ("file after a NUL", self.site + "/d.svg\0.png"),
                                           ("another host", "file://elsewhere" + self.site + "/"))]
            for how, source, based in sources:
                for options in (ImageSaveOptions(), PdfSaveOptions(), XpsSaveOptions()):
                    with self.subTest(kind=kind, source=how, output=type(options).__name__):
                        Converter.convert_svg(*source, options, out)
                        self.assertEqual(self.lime(out, options), based)
            for device in (PdfDevice, XpsDevice):
                with self.subTest(kind=kind, device=device.__name__):
                    buffer = io.BytesIO()
                    with device(buffer) as d:
                        SVGDocument(text, self.folder).render_to(d)
                    with open(out, "wb") as f:
                        f.write(buffer.getvalue())
                    self.assertTrue(self.lime(out, PdfSaveOptions() if device is PdfDevice else XpsSaveOptions()))

    def lime(self, path, options):
        """Whether the middle of the page written at `path` is lime."""
        if isinstance(options, XpsSaveOptions):
            with zipfile.ZipFile(path) as z:
                page_parts = [z.read(n).decode() for n in z.namelist() if n.endswith(".fpage")]
                images = [z.read(n) for n in z.namelist() if n.startswith("Documents/1/Resources/Images/")]
            return "#FF00FF00" in "".join(page_parts) or any(read_png(i)[2][0][0] == LIME for i in images)
        if isinstance(options, PdfSaveOptions):
            png = pdf_page_png(path)
            if png is None:
                self.skipTest("pdftoppm is not installed")
            rows = read_png(png)[2]
            return rows[len(rows) // 2][len(rows[0]) // 2][:3] == LIME[:3]
        with open(path, "rb") as f:
            return read_png(f.read())[2][5][5] == LIME


# The ways a document names a file, for the table below: what it links ahead of its root and holds inside it.
REFERENCES = [
    ("image", "", '<image href="{}" width="20" height="10"/>'),
    ("use", "", '<use href="{}#r"/>'),
    ("paint server", "", '<rect width="20" height="10" fill="url({}#lime)"/>'),
    ("filter feImage", "", '<filter id="f"><feImage href="{}"/></filter><rect width="20" height="10" '
     'filter="url(#f)"/>'),
    ("linked sheet", '<?xml-stylesheet type="text/css" href="{}"?>', ""),
    ("imported sheet", "", '<style>@import url("{}");</style>'),
    # A PDF page's links are drawn apart, in a process of the drawing host's own.
    ("image beside a link, on a PDF page", "", '<a href="http://example.invalid/"><rect width="5" height="5"/></a>'
     '<image href="{}" width="20" height="10"/>'),
]
# Runs the cases given as JSON, printing one answer a line as each ends: for a reference, whether the document
# draws as it does where the file is missing; for a call that names the file, whether it is refused. The data
# bound, which the drawing host keeps, makes a device read for ever fail the drawing rather than fill memory.
CASE_RUNNER = r"""if True:
    import io, json, os, resource, sys, tempfile
    from pexalo.graphix import RectangleF, SizeF
    from pexalo.svg import SVGDocument, Url
    from pexalo.svg.converters import Converter
    from pexalo.svg.drawing import WebImageFormat
    from pexalo.svg.rendering.image import ImageDevice
    from pexalo.svg.rendering.pdf import PdfDevice
    from pexalo.svg.saving import ImageSaveOptions

    page, references = sys.argv[1], {way: (before, inside) for way, before, inside in json.loads(sys.argv[2])}

    def drawn(way, folder, name):
        buffer = io.BytesIO()
        pdf = way.endswith("PDF page")
        with (PdfDevice if pdf else ImageDevice)(buffer) as device:
            if way == "draw_image":
                svg = page % ("", '<image href="file://%s/%s" width="20" height="10"/>' % (folder, name))
                device.begin_page(SizeF(20.0, 10.0))
                device.draw_image(svg.encode(), WebImageFormat.PNG, RectangleF(0.0, 0.0, 20.0, 10.0))
            else:
                before, inside = references[way]
                text = page % (before.format(name), inside.format(name))
                SVGDocument(text, "file://" + folder + "/").render_to(device)
        return b"/URI" in buffer.getvalue() if pdf else buffer.getvalue()  # whether the page kept its link

    def refused(call):
        try:
            call()
        except RuntimeError:
            return True
        return False

    def answer(way, folder, name):
        path = os.path.join(folder, name)
        if way == "document by path":
            return refused(lambda: SVGDocument(path))
        if way == "document by URL":
            return refused(lambda: SVGDocument(Url("file://" + path)))
        if way == "conversion of the file":
            return refused(lambda: Converter.convert_svg(path, ImageSaveOptions(), out))
        try:
            return drawn(way, folder, name) == drawn(way, folder, "missing-file")
        except RuntimeError as e:
            return str(e)

    out = os.path.join(tempfile.mkdtemp(), "out.png")
    if "libasan" not in os.environ.get("LD_PRELOAD", ""):  # the address sanitizer reserves as it goes
        held = next(int(l.split()[1]) for l in open("/proc/self/status") if l.startswith("VmData:")) * 1024
        resource.setrlimit(resource.RLIMIT_DATA, (held + (512 << 20), resource.RLIM_INFINITY))
    for case in json.loads(sys.stdin.readline()):
        print(json.dumps(answer(*case)), flush=True)
"""


class FilesThatAreNotRegularTest(unittest.TestCase):
    """No file that is not a regular file, nor one larger than any local file that is read, keeps a load or a
    drawing waiting, reading for ever or filling memory: a document's reference to one draws as one to a
    missing file, and a call that names one is refused."""

    CASE_TIMEOUT = 30  # seconds; a case takes a fraction of one

    def setUp(self):
        site = os.path.realpath(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, site)
        os.mkfifo(os.path.join(site, "silent"))
        writer = os.open(os.path.join(site, "silent"), os.O_RDWR)  # a writer that never writes
        self.addCleanup(os.close, writer)
        os.mkfifo(os.path.join(site, "pipe"))
        listener = socket.socket(socket.AF_UNIX)
        listener.bind(os.path.join(site, "socket"))
        listener.listen()
        self.addCleanup(listener.close)
        os.mkdir(os.path.join(site, "folder"))
        with open(os.path.join(site, "sparse"), "wb") as f:
            f.truncate(4 << 30)  # next to nothing on disk, 4 GiB to a reader
        self.files = [("named pipe with a silent writer", site, "silent"),
                      ("named pipe without a writer", site, "pipe"), ("socket", site, "socket"),
                      ("folder", site, "folder"), ("sparse file of 4 GiB", site, "sparse")]
        # Read through a document in /dev; the runner's stdin is a pipe that no one writes.
        self.files += [("/dev/" + name, "/dev", name) for name in ("zero", "urandom", "stdin", "tty")]

    def answers(self, cases):
        """Each case's answer, "hung" where it took longer than its timeout, "died" where its process did."""
        answers = []
        while len(answers) < len(cases):
            with tempfile.TemporaryFile("w+") as errors:
                # A session of its own, so that a drawing host left waiting goes with it.
                child = subprocess.Popen([sys.executable, "-c", CASE_RUNNER, page("%s", "%s"), json.dumps(REFERENCES)],
                                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=errors, text=True,
                                         start_new_session=True)
                with child, selectors.DefaultSelector() as lines:
                    child.stdin.write(json.dumps(cases[len(answers):]) + "\n")
                    child.stdin.flush()
                    lines.register(child.stdout, selectors.EVENT_READ)
                    while len(answers) < len(cases):
                        line = child.stdout.readline() if lines.select(self.CASE_TIMEOUT) else None
                        if not line:
                            errors.seek(0)
                            answers.append("hung" if line is None else "died: " + errors.read()[-2000:])
                            break
                        answers.append(json.loads(line))
                    with contextlib.suppress(ProcessLookupError):
                        os.killpg(child.pid, signal.SIGKILL)
        return answers

    def test_no_reference_or_call_waits_on_a_file_that_is_not_regular(self):
        ways = [way for way, _, _ in REFERENCES] + ["draw_image"]
        calls = ["document by path", "document by URL", "conversion of the file"]
        cases = [(way, folder, name) for _, folder, name in self.files for way in ways + calls]
        kinds = [kind for kind, _, _ in self.files for _ in ways + calls]
        for kind, (way, _, _), answer in zip(kinds, cases, self.answers(cases)):
            with self.subTest(file=kind, way=way):
                self.assertIs(answer, True)


if __name__ == "__main__":
    unittest.main()
