"""PDF output as independent readers see it: text kept as text in embedded subset fonts, paths as paths
whatever else the document holds, pages that look as the PNG of the same document does, links as link
annotations, and files that qpdf finds sound."""
import base64
import io
import os
import shutil
import subprocess
import tempfile
import unittest

import pexalo.svg as svg
from pexalo.svg import services
from pexalo.graphix import Color, RectangleF, SizeF
from pexalo.svg.converters import Converter
from pexalo.svg.drawing import FillRule, IDrawingFactory, WebImageFormat
from pexalo.svg.rendering import SvgRenderer
from pexalo.svg.rendering.image import ImageDevice
from pexalo.svg.rendering.pdf import PdfDevice, PdfRenderingOptions
from pexalo.svg.rendering.pdf.encryption import PdfEncryptionAlgorithm, PdfEncryptionInfo, PdfPermissions
from pexalo.svg.saving import ImageSaveOptions, PdfSaveOptions

from pexalo.svg.drawing import Unit
from render_support import (font_file, make_png, page_difference, pdf_fonts, pdf_links, pdf_page_png, pdf_text,
                            qpdf_check, renamed_font)

SVG = '<svg xmlns="http://www.w3.org/2000/svg" width="240" height="60">%s</svg>'

# name, the document's content, the fonts its PDF embeds, the words pdftotext finds in it
TEXT_DOCUMENTS = [
    ("plain", '<text x="10" y="30" font-family="DejaVu Sans" font-size="20">Hello text</text>',
     {"DejaVuSans"}, "Hello text"),
    ("tspans", '<text x="6" y="30" font-family="DejaVu Sans" font-size="16">One <tspan font-weight="bold">two'
     '</tspan> <tspan font-style="italic" fill="#c00">three</tspan> <tspan dy="12" font-size="10">four</tspan>'
     '</text>', {"DejaVuSans", "DejaVuSans-Bold", "DejaVuSans-Oblique"}, "One two three four"),
    ("two fonts", '<text x="6" y="24" font-family="DejaVu Sans" font-size="16">Sans line</text>'
     '<text x="6" y="50" font-family="DejaVu Serif" font-size="16" fill="#036">Serif line</text>',
     {"DejaVuSans", "DejaVuSerif"}, "Sans line\nSerif line"),
    ("non-Latin", '<text x="6" y="36" font-family="DejaVu Sans" font-size="18">Привет, κόσμε</text>',
     {"DejaVuSans"}, "Привет, κόσμε"),
    ("turned and stroked", '<g transform="rotate(5 120 30)"><text x="20" y="36" font-family="DejaVu Sans Mono" '
     'font-size="18" stroke="#06c" stroke-width="0.5">Turned</text></g>',
     {"DejaVuSansMono"}, "Turned"),
]

TILE = base64.b64encode(make_png(4, 4, lambda x, y: (200, 60 * x, 60 * y))).decode()
LABEL = '<text x="12" y="40" font-family="DejaVu Sans" font-size="20" fill="#111">%s</text>'
# name, a drawing that has parts without a vector form or with a paint of its own, and the text drawn over it
MIXED_DOCUMENTS = [
    ("mask", '<mask id="m"><rect width="240" height="30" fill="#fff"/></mask>'
     '<rect width="240" height="60" fill="#9cf" mask="url(#m)"/>', "Under a mask"),
    ("filter", '<filter id="f"><feGaussianBlur stdDeviation="3"/></filter>'
     '<rect x="20" y="10" width="120" height="40" fill="#f96" filter="url(#f)"/>', "Over a blur"),
    ("image", '<image width="240" height="60" preserveAspectRatio="none" href="data:image/png;base64,%s"/>' % TILE,
     "Over an image"),
    ("pattern", '<pattern id="p" width="12" height="12" patternUnits="userSpaceOnUse">'
     '<circle cx="6" cy="6" r="4" fill="#6c6"/></pattern><rect width="240" height="60" fill="url(#p)"/>',
     "Over a pattern"),
    ("group opacity", '<g opacity="0.5"><rect x="20" y="10" width="200" height="40" fill="#c6f"/></g>',
     "Over a group"),
]


def pdf_images(path):
    """[(width, height, horizontal ppi)] of the images pdfimages finds on a PDF's pages."""
    out = subprocess.run(["pdfimages", "-list", path], capture_output=True, text=True, check=True).stdout
    return [(int(f[3]), int(f[4]), int(f[12])) for f in (line.split() for line in out.splitlines()[2:])
            if f[2] == "image"]


class PdfTextTest(unittest.TestCase):
    def setUp(self):
        if not (font_file("DejaVuSans.ttf") and font_file("DejaVuSerif.ttf")):
            self.skipTest("the DejaVu fonts are not installed")
        if not all(shutil.which(tool) for tool in ("pdffonts", "pdftotext", "pdftoppm", "pdfimages")):
            self.skipTest("poppler's tools are not installed")
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)

    def out(self, name):
        return os.path.join(self.dir, name)

    def check_pdf(self, path, fonts, words, png):
        """The PDF embeds exactly `fonts`, has `words` as its text and looks like `png`."""
        self.assertEqual(pdf_fonts(path), {(name, True) for name in fonts})
        self.assertEqual(pdf_text(path).split(), words.split())
        self.assertLess(page_difference(png, pdf_page_png(path)), 32)

    def png_of(self, content, configuration=None):
        path = self.out("page.png")
        if configuration:
            Converter.convert_svg(content, self.dir, configuration, ImageSaveOptions(), path)
        else:
            Converter.convert_svg(content, self.dir, ImageSaveOptions(), path)
        with open(path, "rb") as f:
            return f.read()

    def test_converted_text_stays_text_in_embedded_fonts(self):
        for name, content, fonts, words in TEXT_DOCUMENTS:
            with self.subTest(document=name):
                document = SVG % content
                Converter.convert_svg(document, self.dir, PdfSaveOptions(), self.out("text.pdf"))
                self.check_pdf(self.out("text.pdf"), fonts, words, self.png_of(document))

    def test_text_stays_text_over_masks_filters_images_and_patterns(self):
        for name, drawing, words in MIXED_DOCUMENTS:
            with self.subTest(document=name):
                document = SVG % (drawing + LABEL % words)
                Converter.convert_svg(document, self.dir, PdfSaveOptions(), self.out("mixed.pdf"))
                self.check_pdf(self.out("mixed.pdf"), {"DejaVuSans"}, words, self.png_of(document))

    def test_filter_results_are_images_at_the_resolution_asked_for(self):
        document = svg.SVGDocument(SVG % (MIXED_DOCUMENTS[1][1] + LABEL % "Sharp"), self.dir)
        for dpi in (96, 300):
            with self.subTest(dpi=dpi):
                options = PdfRenderingOptions()
                options.horizontal_resolution = options.vertical_resolution = Unit.from_dots_per_inch(float(dpi))
                with PdfDevice(options, self.out("blur.pdf")) as device:
                    SvgRenderer().render(device, document)
                images = pdf_images(self.out("blur.pdf"))
                self.assertTrue(images)
                self.assertTrue(all(abs(ppi - dpi) <= 1 for _, _, ppi in images), images)
                self.assertEqual(pdf_text(self.out("blur.pdf")).split(), ["Sharp"])

    def test_documents_drawn_on_a_device_page_under_a_turn_and_a_clip(self):
        # An SVG image takes its place among the device's own shapes, under their transformation and clip (the
        # format given is a hint; the data says what it is).
        image = (SVG % (MIXED_DOCUMENTS[4][1] + LABEL % "Turned")).encode()

        def draw(device):
            factory = IDrawingFactory._cast_to(device).value
            device.begin_page(SizeF(240.0, 160.0))
            context = device.graphic_context
            context.fill_brush = factory.create_solid_brush(Color.from_argb(255, 230, 120, 0))
            device.add_rect(RectangleF(0.0, 0.0, 240.0, 40.0))
            device.fill(FillRule.NONZERO)
            device.add_rect(RectangleF(10.0, 20.0, 200.0, 130.0))
            device.clip(FillRule.NONZERO)
            context.transformation_matrix = factory.create_matrix(0.9, 0.3, -0.3, 0.9, 40.0, 10.0)
            device.draw_image(image, WebImageFormat.PNG, RectangleF(0.0, 20.0, 240.0, 60.0))
            device.end_page()

        png = io.BytesIO()
        with ImageDevice(png) as device:
            draw(device)
        with PdfDevice(self.out("device.pdf")) as device:
            draw(device)
        path = self.out("device.pdf")
        self.assertEqual(pdf_fonts(path), {("DejaVuSans", True)})
        self.assertEqual("".join(pdf_text(path).split()), "Turned")  # turned glyphs are read as they stand apart
        self.assertLess(page_difference(png.getvalue(), pdf_page_png(path)), 32)

    def test_a_font_from_the_configurations_folder_is_embedded(self):
        folder = os.path.join(self.dir, "fonts")
        os.mkdir(folder)
        renamed_font(folder, font_file("DejaVuSerif.ttf"), "DejaVu Serif", "Pexalo Serif")
        configuration = svg.Configuration()
        agent = configuration.get_service(services.IUserAgentService._type_of())
        agent.fonts_settings.set_fonts_lookup_folder(folder)
        document = SVG % '<text x="10" y="36" font-family="Pexalo Serif" font-size="20">Folder font</text>'
        Converter.convert_svg(document, self.dir, configuration, PdfSaveOptions(), self.out("folder.pdf"))
        # Its outlines are DejaVu Serif's, under that name; without the folder the text would be in the
        # system's sans-serif.
        self.check_pdf(self.out("folder.pdf"), {"DejaVuSerif"}, "Folder font", self.png_of(document, configuration))

    def test_documents_rendered_on_a_pdf_device_keep_their_text(self):
        name, content, fonts, words = TEXT_DOCUMENTS[1]
        document = SVG % content
        png = self.png_of(document)
        renders = [("render_to", lambda doc, device: doc.render_to(device)),
                   ("renderer", lambda doc, device: SvgRenderer().render(device, doc))]
        for how, render in renders:
            with self.subTest(how=how):
                doc = svg.SVGDocument(document, self.dir)
                with PdfDevice(self.out(how + ".pdf")) as device:
                    render(doc, device)
                self.check_pdf(self.out(how + ".pdf"), fonts, words, png)


LINKED = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="200" '
          'height="100">%s</svg>')
SQUARE = '<rect x="10" y="10" width="50" height="30" fill="#36c"/>'
# name, the document's content, its link annotations: page, URI and area in points from the lower left corner
# (the page is 150 x 75 points)
LINK_DOCUMENTS = [
    ("href", '<a href="https://example.org/a">%s</a>' % SQUARE, [(0, "https://example.org/a", [7.5, 45, 45, 67.5])]),
    ("xlink:href under a transform", '<g transform="translate(100 20)"><a xlink:href="https://example.org/b">'
     '<rect width="40" height="40"/></a></g>', [(0, "https://example.org/b", [75, 30, 105, 60])]),
    ("href over xlink:href, a non-ASCII target", '<a href="https://example.org/\u00fc b" '
     'xlink:href="https://example.org/other">%s</a>' % SQUARE,
     [(0, "https://example.org/%C3%BC%20b", [7.5, 45, 45, 67.5])]),
    ("cut at the page's edge", '<a href="https://example.org/edge"><rect x="180" width="60" height="20"/></a>',
     [(0, "https://example.org/edge", [135, 60, 150, 75])]),
    ("after a shape that covers the page", '<rect width="200" height="100" fill="#eee"/>'
     '<a href="https://example.org/a">%s</a>' % SQUARE, [(0, "https://example.org/a", [7.5, 45, 45, 67.5])]),
    ("over a mask", '<mask id="m"><rect width="200" height="25" fill="#fff"/></mask>'
     '<a id="known" href="https://example.org/masked"><rect x="10" y="10" width="50" height="30" mask="url(#m)"/>'
     '</a>', [(0, "https://example.org/masked", [7.5, 45, 45, 67.5])]),
    ("inside text, a word of it", '<text x="100" y="40" font-family="DejaVu Sans" font-size="16">go '
     '<a href="https://example.org/t">here</a> now</text>', [(0, "https://example.org/t", [94.5, 44.2, 120.8, 54.8])]),
    ("through use, an area for each use", '<defs><a id="l" href="https://example.org/u"><rect width="20" height="20"/>'
     '</a></defs><use xlink:href="#l" x="10" y="10"/><use href="#l" x="100" y="60"/>',
     [(0, "https://example.org/u", [7.5, 52.5, 22.5, 67.5]), (0, "https://example.org/u", [75, 15, 90, 30])]),
    ("an id another element has too, in a group with opacity and under a filter",
     '<filter id="f"><feGaussianBlur stdDeviation="1"/></filter><a id="twice" href="https://example.org/twice">'
     '<rect x="10" y="10" width="50" height="30" filter="url(#f)"/></a><g id="twice" opacity="0.5">'
     '<a href="https://example.org/faint"><rect x="100" y="10" width="20" height="20"/></a></g>',
     [(0, "https://example.org/twice", [7.5, 45, 45, 67.5]), (0, "https://example.org/faint", [75, 52.5, 90, 67.5])]),
    ("a link in a pattern's tile gives none, the others stay", '<pattern id="p" width="10" height="10" '
     'patternUnits="userSpaceOnUse"><a href="https://example.org/tile"><circle cx="5" cy="5" r="3"/></a></pattern>'
     '<rect x="100" width="100" height="100" fill="url(#p)"/><a href="https://example.org/a">%s</a>' % SQUARE,
     [(0, "https://example.org/a", [7.5, 45, 45, 67.5])]),
    ("none: an empty target, only in defs", '<a href="">%s</a><defs><a href="https://example.org/defs">'
     '<rect width="9" height="9"/></a></defs>' % SQUARE, []),
]


class PdfLinkTest(unittest.TestCase):
    def setUp(self):
        if not shutil.which("qpdf"):
            self.skipTest("qpdf is not installed")
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)

    def out(self, name):
        return os.path.join(self.dir, name)

    def assert_sound(self, path, password=None):
        status, said = qpdf_check(path, password)
        self.assertEqual(status, 0, said)
        self.assertNotIn("WARNING", said.upper())

    def test_links_become_link_annotations(self):
        for name, content, links in LINK_DOCUMENTS:
            with self.subTest(document=name):
                Converter.convert_svg(LINKED % content, self.dir, PdfSaveOptions(), self.out("links.pdf"))
                self.assert_sound(self.out("links.pdf"))
                self.assertEqual(pdf_links(self.out("links.pdf")), links)

    def test_selectors_see_links_as_they_stand(self):
        # The links' ids and targets are the document's own in what is drawn: a link without an id and one
        # with a target keep the style that their selectors give them.
        document = LINKED % ('<style>a:not([id]) rect { fill: #c00 } a[href] rect { stroke: #090; stroke-width: 6 }'
                             '</style><a href="https://example.org/s">%s</a>' % SQUARE)
        Converter.convert_svg(document, self.dir, PdfSaveOptions(), self.out("styled.pdf"))
        Converter.convert_svg(document, self.dir, ImageSaveOptions(), self.out("styled.png"))
        with open(self.out("styled.png"), "rb") as f:
            self.assertLess(page_difference(f.read(), pdf_page_png(self.out("styled.pdf"))), 32)
        self.assertEqual(pdf_links(self.out("styled.pdf")), [(0, "https://example.org/s", [5.2, 42.8, 47.2, 69.8])])

    def test_links_of_several_pages_and_encrypted_files(self):
        name, content, links = LINK_DOCUMENTS[0]
        options = PdfRenderingOptions()
        options.encryption = PdfEncryptionInfo("user", "owner", PdfPermissions.PRINT_DOCUMENT,
                                               PdfEncryptionAlgorithm.RC4_128)
        doc = svg.SVGDocument(LINKED % content, self.dir)
        path = self.out("two.pdf")
        with PdfDevice(options, path) as device:
            SvgRenderer().render(device, [doc, doc])  # the same document twice, on two pages
        self.assert_sound(path, "user")
        self.assertEqual(pdf_links(path, "user"), [(page,) + links[0][1:] for page in (0, 1)])


if __name__ == "__main__":
    unittest.main()
