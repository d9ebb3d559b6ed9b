"""XPS output as an independent reader sees it: vector pages (paths, brushes, clips, opacity, transforms,
text as outlines) that look as the PNG of the same document does at 96 and 192 dpi, images only for images
and what has no vector form, and a package whose parts, content types and relationships hold together."""
import base64
import io
import os
import re
import shutil
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zipfile

import pexalo.svg  # noqa: F401
from pexalo.graphix import Color, PointF, RectangleF, SizeF
from pexalo.svg.converters import Converter
from pexalo.svg.drawing import FillRule, IDrawingFactory, Resolution, WebImageFormat
from pexalo.svg.rendering.image import ImageDevice, ImageRenderingOptions
from pexalo.svg.rendering.xps import XpsDevice, XpsRenderingOptions
from pexalo.svg.saving import ImageSaveOptions, PdfSaveOptions, XpsSaveOptions

from render_support import font_file, make_png, pixels_apart, xps_page_png

XPS = "http://schemas.microsoft.com/xps/2005/06"
RELATIONSHIPS = "http://schemas.openxmlformats.org/package/2006/relationships"
CONTENT_TYPES = "http://schemas.openxmlformats.org/package/2006/content-types"

SVG = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="240" '
       'height="120">%s</svg>')
PICTURE = base64.b64encode(make_png(48, 32, lambda x, y: (x * 5, y * 7, 200 - x * 4))).decode()

# name, the document's content, the XPS elements its page must hold, and whether it holds images
DOCUMENTS = [
    ("paths", '<path d="M10 10 h80 v40 h-80 z M30 20 h40 v20 h-40 z" fill="#c40" fill-rule="evenodd"/>'
     '<polyline points="110,50 140,10 170,50 200,10" fill="none" stroke="#036" stroke-width="6" '
     'stroke-linejoin="round" stroke-linecap="round"/>'
     '<path d="M10 90 C 60 60 120 120 230 90" fill="none" stroke="black" stroke-width="3"/>',
     ["Path"], False),
    ("gradients", '<defs><linearGradient id="l" x1="0" y1="0" x2="1" y2="1" spreadMethod="reflect">'
     '<stop offset="0" stop-color="#f00"/><stop offset="0.5" stop-color="#ff0" stop-opacity="0.5"/>'
     '<stop offset="1" stop-color="#00f"/></linearGradient>'
     '<radialGradient id="r" cx="170" cy="60" r="50" fx="150" fy="50" gradientUnits="userSpaceOnUse">'
     '<stop offset="0" stop-color="white"/><stop offset="1" stop-color="#080"/></radialGradient></defs>'
     '<rect x="10" y="10" width="100" height="100" fill="url(#l)" transform="rotate(10 60 60)"/>'
     '<circle cx="170" cy="60" r="50" fill="url(#r)"/>',
     ["LinearGradientBrush", "RadialGradientBrush"], False),
    ("image", '<image x="20" y="20" width="48" height="32" xlink:href="data:image/png;base64,%s"/>'
     '<image x="100" y="20" width="48" height="32" transform="rotate(20 124 36)" '
     'xlink:href="data:image/png;base64,%s"/>'
     '<rect x="170" y="20" width="50" height="64" fill="#39c"/>' % (PICTURE, PICTURE),
     ["ImageBrush"], True),
    ("clip", '<defs><clipPath id="c"><circle cx="120" cy="60" r="45"/></clipPath></defs>'
     '<g clip-path="url(#c)"><rect width="240" height="120" fill="#963"/>'
     '<rect x="100" width="20" height="120" fill="#fff"/></g>',
     ["Clip="], False),
    ("opacity", '<rect x="10" y="10" width="120" height="90" fill="navy"/>'
     '<g opacity="0.5"><rect x="60" y="30" width="120" height="80" fill="#e20"/>'
     '<rect x="100" y="50" width="120" height="60" fill="#2e0"/></g>'
     '<circle cx="200" cy="40" r="30" fill="#000" fill-opacity="0.3"/>',
     ['Opacity="0.5"'], False),
    ("transforms", '<g transform="translate(120 60) rotate(30) scale(1.5 0.8)">'
     '<rect x="-40" y="-30" width="80" height="60" fill="#a0a" stroke="#000" stroke-width="4"/></g>',
     ["RenderTransform"], False),
    ("text", '<text x="10" y="50" font-family="DejaVu Sans" font-size="28">Vector text</text>'
     '<text x="10" y="95" font-family="DejaVu Serif" font-size="20" fill="#c00" '
     'transform="rotate(-3 10 95)">Привет, κόσμε</text>',
     ["Path"], False),
    ("filter", '<defs><filter id="f"><feGaussianBlur stdDeviation="4"/></filter></defs>'
     '<circle cx="60" cy="60" r="40" fill="#06c" filter="url(#f)"/>'
     '<rect x="130" y="20" width="90" height="80" fill="#c60"/>',
     ["ImageBrush", "Path"], True),
    # compositing operators but "over" have no SVG form: cairo draws them as images
    ("blend", '<rect width="240" height="120" fill="#48c"/><circle cx="80" cy="60" r="40" fill="#e80" '
     'style="mix-blend-mode:multiply"/>', ["ImageBrush"], True),
    ("pattern", '<defs><pattern id="p" width="16" height="16" patternUnits="userSpaceOnUse">'
     '<rect width="8" height="8" fill="#333"/><circle cx="12" cy="12" r="3" fill="#c33"/></pattern></defs>'
     '<rect x="10" y="10" width="220" height="100" fill="url(#p)"/>',
     ["VisualBrush"], False),
    ("mask", '<defs><linearGradient id="fade"><stop offset="0" stop-color="white"/>'
     '<stop offset="1" stop-color="white" stop-opacity="0"/></linearGradient>'
     '<mask id="m"><rect width="240" height="120" fill="url(#fade)"/></mask></defs>'
     '<rect x="10" y="10" width="220" height="100" fill="#070" mask="url(#m)"/>',
     ["OpacityMask"], True),
]


def resolution(dpi):
    return Resolution.from_dots_per_inch(float(dpi))


def with_resolution(options, dpi):
    options.horizontal_resolution = resolution(dpi)
    options.vertical_resolution = resolution(dpi)
    return options


def page_markup(path, number=1):
    with zipfile.ZipFile(path) as z:
        return z.read("Documents/1/Pages/%d.fpage" % number).decode()


class XpsTestCase(unittest.TestCase):
    def setUp(self):
        if not shutil.which("xpstopng"):
            self.skipTest("xpstopng is not installed")
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)

    def out(self, name):
        return os.path.join(self.dir, name)

    def assert_looks_alike(self, png, xps, dpi, limit=0.01):
        apart = pixels_apart(png, xps_page_png(xps, dpi))
        self.assertLessEqual(apart, limit, "%.2f%% of the pixels differ at %d dpi" % (apart * 100, dpi))


class ConvertedPagesTest(XpsTestCase):
    def test_documents_become_vector_pages_that_look_as_their_png(self):
        if not font_file("DejaVuSans.ttf"):
            self.skipTest("the DejaVu fonts are not installed")
        for name, content, elements, holds_images in DOCUMENTS:
            document = SVG % content
            for dpi in (96, 192):
                with self.subTest(document=name, dpi=dpi):
                    for options, name in ((XpsSaveOptions(), "a.xps"), (ImageSaveOptions(), "a.png")):
                        Converter.convert_svg(document, self.dir, with_resolution(options, dpi), self.out(name))
                    with open(self.out("a.png"), "rb") as f:
                        self.assert_looks_alike(f.read(), self.out("a.xps"), dpi)
                    markup = page_markup(self.out("a.xps"))
                    for element in elements:
                        self.assertIn(element, markup)
                    with zipfile.ZipFile(self.out("a.xps")) as z:
                        images = [n for n in z.namelist() if n.startswith("Documents/1/Resources/Images/")]
                    self.assertEqual(bool(images), holds_images, images)

    def test_only_the_filter_result_is_an_image(self):
        document = SVG % DOCUMENTS[7][1]
        Converter.convert_svg(document, self.dir, with_resolution(XpsSaveOptions(), 192), self.out("f.xps"))
        markup = page_markup(self.out("f.xps"))
        # the blurred circle is one image of two pixels to the unit, and so is the drawing's unit; the
        # rectangle stays a path
        self.assertEqual(markup.count("<ImageBrush"), 1)
        self.assertIn('<Path Data="F 1 M 260,40 L 440,40 L 440,200 L 260,200 Z" Fill="#FFCC6600"/>', markup)
        with zipfile.ZipFile(self.out("f.xps")) as z:
            [image] = [n for n in z.namelist() if n.endswith(".png")]
            width = int.from_bytes(z.read(image)[16:20], "big")
        self.assertEqual(width, 480)

    def test_large_documents_are_vector_pages_on_both_vector_outputs(self):
        # the area bound of raster images once refused these on XPS pages, measured in pixels, but not on
        # PDF pages, measured in points
        document = ('<svg xmlns="http://www.w3.org/2000/svg" width="17000" height="17000">'
                    '<rect width="100%" height="100%" fill="#36c"/></svg>')
        for options, name in ((XpsSaveOptions(), "big.xps"), (PdfSaveOptions(), "big.pdf")):
            with self.subTest(output=name):
                Converter.convert_svg(document, self.dir, options, self.out(name))
                self.assertGreater(os.path.getsize(self.out(name)), 0)
        self.assertIn('Width="17000" Height="17000"', page_markup(self.out("big.xps")))
        with zipfile.ZipFile(self.out("big.xps")) as z:
            self.assertFalse([n for n in z.namelist() if "/Images/" in n])
        with self.assertRaisesRegex(RuntimeError, r"ArgumentOutOfRangeException\): The page of 17000 x 17000 "
                                    r"pixels is too large for a raster image"):
            Converter.convert_svg(document, self.dir, ImageSaveOptions(), self.out("big.png"))

    def test_text_is_drawn_as_outlines(self):
        document = SVG % DOCUMENTS[6][1]
        Converter.convert_svg(document, self.dir, XpsSaveOptions(), self.out("t.xps"))
        markup = page_markup(self.out("t.xps"))
        # one outline for each glyph drawn, each where its glyph stands, and no page image
        glyphs = re.findall(r'<Path RenderTransform="([^"]*)" Data="F 1 M', markup)
        self.assertEqual(len(glyphs), len("Vectortext" + "Привет,κόσμε"))
        first = [float(v) for v in glyphs[0].split(",")]
        for got, expected in zip(first, (1, 0, 0, 1, 10, 50)):
            self.assertAlmostEqual(got, expected, delta=0.01)
        self.assertNotIn("ImageBrush", markup)


class PackageTest(XpsTestCase):
    def test_parts_content_types_and_relationships_hold_together(self):
        # two pages show the same image: it is stored once, and each page names it as a resource it needs
        with XpsDevice(XpsRenderingOptions(), self.out("p.xps")) as device:
            for _ in range(2):
                device.begin_page(SizeF(240.0, 120.0))
                device.draw_image(base64.b64decode(PICTURE), WebImageFormat.PNG, RectangleF(10.0, 10.0, 48.0, 32.0))
                device.end_page()
        with zipfile.ZipFile(self.out("p.xps")) as z:
            names = set(z.namelist())
            types = ET.fromstring(z.read("[Content_Types].xml"))
            defaults = {d.get("Extension"): d.get("ContentType") for d in types.iter("{%s}Default" % CONTENT_TYPES)}
            for name in names - {"[Content_Types].xml"}:
                self.assertIn(name.rsplit(".", 1)[-1], defaults, name)
            self.assertEqual(defaults["png"], "image/png")

            root = ET.fromstring(z.read("_rels/.rels"))
            [start] = root.iter("{%s}Relationship" % RELATIONSHIPS)
            self.assertTrue(start.get("Type").endswith("/fixedrepresentation"))
            sequence = ET.fromstring(z.read(start.get("Target").lstrip("/")))
            [reference] = sequence.iter("{%s}DocumentReference" % XPS)
            document = ET.fromstring(z.read(reference.get("Source").lstrip("/")))
            pages = [p.get("Source") for p in document.iter("{%s}PageContent" % XPS)]
            self.assertEqual(pages, ["/Documents/1/Pages/1.fpage", "/Documents/1/Pages/2.fpage"])

            images = [n for n in names if n.startswith("Documents/1/Resources/Images/")]
            self.assertEqual(len(images), 1)
            for page in pages:
                markup = ET.fromstring(z.read(page.lstrip("/")))
                self.assertEqual(markup.tag, "{%s}FixedPage" % XPS)
                used = {e.get("ImageSource") for e in markup.iter("{%s}ImageBrush" % XPS)}
                rels = page.rsplit("/", 1)
                needed = ET.fromstring(z.read("%s/_rels/%s.rels" % (rels[0].lstrip("/"), rels[1])))
                targets = {r.get("Target") for r in needed.iter("{%s}Relationship" % RELATIONSHIPS)
                           if r.get("Type").endswith("/required-resource")}
                self.assertEqual(used, targets)
                self.assertEqual(used, {"/" + images[0]})


class DeviceDrawingTest(XpsTestCase):
    """The device's own drawing calls end as vector elements too, and look as on an image device."""

    def draw(self, device):
        factory = IDrawingFactory._cast_to(device).value
        device.begin_page(SizeF(200.0, 100.0))
        context = device.graphic_context
        context.fill_brush = factory.create_solid_brush(Color.from_argb(255, 200, 40, 0))
        context.transformation_matrix = factory.create_matrix(0.9, 0.3, -0.3, 0.9, 20.0, 0.0)
        device.add_rect(RectangleF(10.0, 10.0, 80.0, 40.0))
        device.fill(FillRule.NONZERO)
        context.transformation_matrix = factory.create_matrix(1.0, 0.0, 0.0, 1.0, 0.0, 0.0)
        context.fill_brush = factory.create_solid_brush(Color.from_argb(160, 0, 60, 200))
        device.save_graphic_context()
        device.add_rect(RectangleF(100.0, 10.0, 40.0, 80.0))
        device.clip(FillRule.NONZERO)
        device.add_rect(RectangleF(80.0, 30.0, 100.0, 40.0))
        device.fill(FillRule.NONZERO)
        device.restore_graphic_context()
        device.draw_image(base64.b64decode(PICTURE), WebImageFormat.PNG, RectangleF(10.0, 60.0, 48.0, 32.0))
        device.fill_text("Device", PointF(150.0, 90.0))
        device.end_page()

    def test_device_calls_are_vector_elements(self):
        for dpi in (96, 192):
            with self.subTest(dpi=dpi):
                png = io.BytesIO()
                with ImageDevice(with_resolution(ImageRenderingOptions(), dpi), png) as device:
                    self.draw(device)
                with XpsDevice(with_resolution(XpsRenderingOptions(), dpi), self.out("d.xps")) as device:
                    self.draw(device)
                self.assert_looks_alike(png.getvalue(), self.out("d.xps"), dpi)
                markup = page_markup(self.out("d.xps"))
                self.assertIn("Clip=", markup)
                self.assertEqual(markup.count("<ImageBrush"), 1)

    def test_page_sides_are_bounded(self):
        # an image on a page of more than 2^23 units a side made cairo fail an assertion and end the process
        for size in (SizeF(4194305.0, 10.0), SizeF(10.0, 1e9), SizeF(3e38, 3e38)):
            with self.subTest(size=size):
                device = XpsDevice(io.BytesIO())
                with self.assertRaisesRegex(RuntimeError, r"ArgumentOutOfRangeException\): An XPS page is at most "
                                            r"4194304 pixels on each side"):
                    device.begin_page(size)
        stream = io.BytesIO()
        with XpsDevice(stream) as device:
            device.begin_page(SizeF(4194304.0, 4194304.0))
            device.draw_image(base64.b64decode(PICTURE), WebImageFormat.PNG,
                              RectangleF(4194256.0, 4194272.0, 48.0, 32.0))
            device.end_page()
        with zipfile.ZipFile(stream) as z:
            self.assertIn(b'Width="4194304" Height="4194304"', z.read("Documents/1/Pages/1.fpage"))


if __name__ == "__main__":
    unittest.main()
