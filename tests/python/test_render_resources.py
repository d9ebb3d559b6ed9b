"""The files a drawn document reads: each reference resolves against the document's base, or its address,
as the object model resolves it, however the document was made and drawn; one without a base reads none."""
import io
import os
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
             for base in ("about:blank", "urn:x", "x:")]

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

    def test_named_pipes_that_a_document_references_draw_as_nothing(self):
        # The drawing engine opens what a document references below its folder; a named pipe that no one
        # writes would keep it waiting for ever. Drawn in a process of its own, which would otherwise hang.
        for name in ("pipe.png", "pipe.svg"):
            os.mkfifo(os.path.join(self.site, name))
        refs = ['<image href="%s.png" width="20" height="10"/>', '<image href="%s.svg" width="20" height="10"/>',
                '<use href="%s.svg#r"/>', '<rect width="20" height="10" fill="url(%s.svg#lime)"/>',
                '<filter id="f"><feImage href="%s.png"/></filter><rect width="20" height="10" filter="url(#f)"/>']
        program = """if True:
            import io, sys
            from pexalo.svg import SVGDocument
            from pexalo.svg.rendering.image import ImageDevice
            for ref in %r:
                pages = []
                for name in ("pipe", "missing"):
                    buffer = io.BytesIO()
                    with ImageDevice(buffer) as device:
                        SVGDocument(%r %% (ref %% name), sys.argv[1]).render_to(device)
                    pages.append(buffer.getvalue())
                print(pages[0] == pages[1])
        """ % (refs, page("", "%s"))
        run = subprocess.run([sys.executable, "-c", program, self.folder], capture_output=True, text=True,
                             timeout=120)
        self.assertEqual((run.returncode, run.stdout.split()), (0, ["True"] * len(refs)), run.stderr[-2000:])

    def test_every_way_of_drawing_reads_the_same_files(self):
        out = os.path.join(self.top, "out")
        chosen = ("linked sheet", "imported sheet importing beside itself", "paint named by a linked sheet in a "
                  "subfolder", "PNG image")
        for kind, before, inside, _ in (k for k in KINDS if k[0] in chosen):
            text = self.text_of(before, inside)
            sources = [("document", (SVGDocument(text, self.folder),), True),
                       ("path", (os.path.join(self.site, "d.svg"),), True),
                       ("Url", (Url(self.folder + "d.svg"),), True)]
            sources += [("content, base " + name, (text, base), base.startswith(("file:", "/")))
                        for name, base in (("folder URL", self.folder), ("folder path", self.site),
                                           ("folder path with slash", self.site + "/"), ("none", ""),
                                           ("about:blank", "about:blank"))]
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


if __name__ == "__main__":
    unittest.main()
